// SPDX-License-Identifier: MIT
// The texts shown through Qt's translation system: with the tests' pseudo-translation
// (tests/fixtures/translations/talvex_eo.ts, built into tests/translations/) a menu, a
// dialog and a message of the core appear translated; without one, as they are.
#include <QMenuBar>
#include <QTimer>
#include <QTranslator>

#include "app/model_dialog.h"
#include "app/translations.h"
#include "gui_test_support.h"
#include "platform/translation.h"
#include "session/editor.h"
#include "shell/command_ids.h"

namespace zuv::test {
namespace {

class PseudoTranslation : public WindowFixture {
 protected:
  void SetUp() override {
    guiApplication();
    ASSERT_TRUE(loadTranslation(QLocale(QLocale::Esperanto), {QStringLiteral(ZUV_BINARY_DIR "/tests/translations")}));
    installCoreTranslator();
    WindowFixture::SetUp();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    setTranslator(nullptr);
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
};

TEST_F(PseudoTranslation, AMenuADialogAndAMessageAreTranslated) {
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  EXPECT_EQ(menus.front()->text(), "[&File]");  // the mnemonic chosen from the translated text
  EXPECT_EQ(window->actionFor(IDM_OPEN)->text(), "[&Open...]");

  window->host().dialogStandIn = nullptr;
  QString caption;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<ModelDialog*>(QApplication::activeModalWidget())) {
      caption = d->windowTitle();
      d->reject();
    }
  });
  window->command(IDM_PREFERENCES);
  EXPECT_EQ(caption, "[TALVEX preferences]");

  window->editor().diagramChanged = true;
  answers.push_back(MessageResult::No);
  files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
  window->command(IDM_OPEN);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "[The current diagram has changed. Do you want to save it?]");
}

TEST(NoTranslation, TheCoreTextsStayAsTheyAre) {
  EXPECT_EQ(translated(kTextContext, "File"), "File");
  guiApplication();
  installCoreTranslator();  // no catalogue loaded: every text is its own
  EXPECT_EQ(translated(kTextContext, "The current diagram has changed. Do you want to save it?"),
            "The current diagram has changed. Do you want to save it?");
  setTranslator(nullptr);
}

}  // namespace
}  // namespace zuv::test
