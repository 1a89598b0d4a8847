// SPDX-License-Identifier: MIT
// The main window of talvex: caption, placement, icon, the menu bar built from the shell's
// menu table, the canvas, and the window's life from create to destroy.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/menu_layout.h"
#include "shell/recent_diagrams.h"
#include "view/view_wheel.h"

class QAction;
class QLabel;
class QMenu;

namespace zuv {

struct Editor;
class Autosave;
class CanvasWidget;
class FrameStripWidget;
class QtHost;

class EditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit EditorWindow(QWidget* parent = nullptr);
  ~EditorWindow() override;

  Editor& editor() { return *editor_; }
  QtHost& host() { return *host_; }
  CanvasWidget* canvas() { return canvas_; }
  FrameStripWidget* frameStrip() { return strip_; }
  // The status bar's two texts: the mode or the last result, and the element under the pointer.
  QString statusText() const;
  QString elementUnderPointerStatus() const;
  // The menu action that sends this command, or nullptr when no menu item sends it.
  QAction* actionFor(int command) const;

  // A menu command, as choosing it from the menu sends it.
  void command(int id);
  // Opens a file at start-up as "Open..." would, the file dialog answered with the path; a
  // .zuv file that does not exist yet names the start-up diagram, which the first Save
  // then creates.
  void openAtStartup(const QString& path);
  // "Recent diagrams": opens the diagram through Open's questions, or removes a diagram that
  // is no longer there from the list and says so.
  void openRecent(const QString& path);
  const RecentDiagrams& recentDiagrams() const { return recent_; }
  QMenu* recentMenu() const { return recentMenu_; }
  // Keeps an autosave of the diagram in the directory, written after intervalMs of unsaved
  // changes (0: none).
  void startAutosave(const std::string& directory, uint32_t intervalMs);
  Autosave* autosave() { return autosave_.get(); }
  // At start-up, when no diagram file was opened: offers the autosaves left behind.
  void offerRecoveryAtStartup();
  // The autosave interval of the user's settings ("autosaveSeconds", 30 by default).
  static uint32_t autosaveIntervalSetting();
  // Posts a private message to be handled when the event loop reaches it.
  void postPrivateMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
  // Takes the window off the screen, then (from the event loop) offers to save and ends.
  void destroyWindow();
  bool destroyed() const { return destroyed_; }
  // "NAME[*] — Win32 TALVEX Corvantis": the diagram file's name ("untitled" before one is
  // chosen), the modified marker shown while the diagram has unsaved changes.
  void updateTitle();
  // While a program runs that the window waits for, the title says so (empty: none).
  void setWaitingFor(const QString& program) {
    waitingFor_ = program;
    updateTitle();
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The wheel on the canvas scrolls and zooms; a .zuv file dropped on the window is opened.
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildStatusBar();
  // The status bar after a message: the mode (or the last command's result) and the
  // element under the pointer.
  void refreshStatus();
  // The window's height with the status bar below the client area.
  int heightWithStatusBar(int height) const;
  void addEntries(QMenu* menu, const std::vector<MenuEntry>& entries);
  // Open, its file dialog answered with the path.
  void openThroughOpen(const QString& path);
  // The recent-diagrams list in the user's settings, and its submenu.
  void loadRecentDiagrams();
  void storeRecentDiagrams();
  void fillRecentMenu();
  void rememberDiagram(const QString& path);
  // Sizes and places the window so that its frame is frame_; false while the window manager
  // has not reported the frame yet.
  bool placeByFrame();
  // The frame and maximised state the window had when it last closed (in the settings
  // file), where some screen shows them; else 625 x 440 at (5, 10), shown normally.
  void restoreRememberedPlace();
  void rememberPlace();

  static constexpr int kFramePollMilliseconds = 20, kFramePollTries = 250;

  std::unique_ptr<QtHost> host_;
  std::unique_ptr<Editor> editor_;
  std::unique_ptr<Autosave> autosave_;
  CanvasWidget* canvas_ = nullptr;
  FrameStripWidget* strip_ = nullptr;
  QLabel* modeLabel_ = nullptr;
  QLabel* elementLabel_ = nullptr;
  QString lastResult_;
  QMenu* recentMenu_ = nullptr;
  RecentDiagrams recent_;
  ViewWheel wheel_;
  QString waitingFor_;
  QString dragged_;  // the diagram file of the drag over the window
  bool destroyed_ = false;
  bool placed_ = false;
  QRect frame_;
};

// The program's icon, drawn from the bundled picture.
QIcon programIcon();

}  // namespace zuv
