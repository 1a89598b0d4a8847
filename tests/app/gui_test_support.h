// SPDX-License-Identifier: MIT
// The application object of the GUI tests (offscreen unless a platform is chosen) and a
// main window whose boxes and dialogs are answered by stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_window.h"
#include "app/qt_host.h"
#include "platform/dialog_model.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"

namespace zuv::test {

inline QApplication& guiApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows' settings (recent diagrams) go to a folder of the test run's own.
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return a;
  }();
  return *app;
}

// Waits until the window has the first start's frame (the status bar below the client area
// on top of it): the platform reports the frame some polls after showing it, and a resize
// in the middle of a test would repaint.
inline bool waitUntilPlaced(EditorWindow& window) {
  const QRect wanted(kWindowX, kWindowY, kWindowWidth, kWindowHeight + window.statusBar()->sizeHint().height());
  return QTest::qWaitFor([&] { return window.frameGeometry() == wanted; }, 8000);
}

// The real main window, shown offscreen; every message box is recorded and answered from
// a queue (what Escape chooses when it is empty), file dialogs and dialogs from queues too.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApplication();
    QSettings().clear();  // each test starts without recent diagrams
    window = std::make_unique<EditorWindow>();
    QtHost& host = window->host();
    host.messageBoxStandIn = [this](const QtHost::MessageBoxRequest& r) {
      messages.push_back(r.text.toStdString());
      captions.push_back(r.caption.toStdString());
      if (r.buttons == MessageButtons::Ok) return MessageResult::Ok;
      if (answers.empty()) return escapeAnswer(r.buttons);
      MessageResult a = answers.front();
      answers.pop_front();
      return a;
    };
    host.fileDialogStandIn = [this](QtHost::FileDialogKind) -> std::optional<QString> {
      if (files.empty()) return std::nullopt;
      QString f = files.front();
      files.pop_front();
      return f;
    };
    host.dialogStandIn = [this](DialogModel& d) {
      if (dialogs.empty()) {
        d.cancel();
        return false;
      }
      auto answer = std::move(dialogs.front());
      dialogs.pop_front();
      return answer(d);
    };
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override { window.reset(); }
  // A real change of the diagram, committed with a command as the window commits it: the
  // diagram then counts as changed.
  void changeTheDiagram() {
    window->editor().db.setSubProjectNumber(uint16_t(window->editor().db.subProjectNumber() + 1));
    window->command(IDM_NORMAL_SIZE);
  }

  std::unique_ptr<EditorWindow> window;
  std::vector<std::string> messages, captions;
  std::deque<MessageResult> answers;
  std::deque<QString> files;
  std::deque<std::function<bool(DialogModel&)>> dialogs;
};

}  // namespace zuv::test
