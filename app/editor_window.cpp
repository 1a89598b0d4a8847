// The main window of talvex.
#include "app/editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

#include "app/canvas_widget.h"
#include "app/edit_menu.h"
#include "app/frame_strip.h"
#include "app/qt_host.h"
#include "files/open_save.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/menu_layout.h"

static void initTalvexResources() { Q_INIT_RESOURCE(talvex); }

namespace zuv {
namespace {

// The private messages travel as one Qt event type through the event queue.
const QEvent::Type kPrivateMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PrivateMessageEvent : public QEvent {
 public:
  PrivateMessageEvent(uint32_t message, uintptr_t wparam, intptr_t lparam)
      : QEvent(kPrivateMessageEvent), message(message), wparam(wparam), lparam(lparam) {}
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

constexpr char kCommandProperty[] = "talvexCommand";

void addEntries(EditorWindow* window, QMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    switch (entry.kind) {
      case MenuEntry::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuEntry::Kind::Submenu:
        addEntries(window, menu->addMenu(QString::fromLatin1(entry.text)), entry.children);
        break;
      case MenuEntry::Kind::Item: {
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setProperty(kCommandProperty, int(entry.command));
        action->setEnabled(!entry.disabled);
        const int id = entry.command;
        QObject::connect(action, &QAction::triggered, window, [window, id] { window->command(id); });
        break;
      }
    }
  }
}

}  // namespace

QIcon programIcon() {
  initTalvexResources();
  QSvgRenderer svg(QStringLiteral(":/talvex/talvex.svg"));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    icon.addPixmap(pixmap);
  }
  return icon;
}

EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent) {
  host_ = std::make_unique<QtHost>(*this);
  editor_ = std::make_unique<Editor>(*host_);
  setWindowTitle(QString::fromLatin1(kWindowCaption));
  setWindowIcon(programIcon());
  canvas_ = new CanvasWidget(*editor_, this);
  setCentralWidget(canvas_);
  host_->setCanvas(canvas_);
  connect(host_.get(), &QtHost::timerTick, this, [this] {
    if (!destroyed_) onTimer(*editor_);
  });
  buildMenus();
  connectEditMenu(*this);
  strip_ = new FrameStripWidget(menuBar());
  canvas_->setFrameStrip(strip_);
  setGeometry(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
  canvas_->setFocus();
  onCreate(*editor_, canvas_->width(), canvas_->height());
}

EditorWindow::~EditorWindow() {
  host_->stopTimer();
  host_->setCanvas(nullptr);
  // The canvas goes while the editor still exists: losing the focus sends it key releases.
  delete canvas_;
}

void EditorWindow::buildMenus() {
  for (const Menu& menu : mainMenuBar()) addEntries(this, menuBar()->addMenu(QString::fromLatin1(menu.title)), menu.entries);
}

QAction* EditorWindow::actionFor(int command) const {
  for (QAction* action : menuBar()->findChildren<QAction*>())
    if (action->property(kCommandProperty).toInt() == command && !action->menu()) return action;
  return nullptr;
}

void EditorWindow::command(int id) {
  if (!destroyed_) onCommand(*editor_, static_cast<uintptr_t>(id), 0);
}

void EditorWindow::openAtStartup(const QString& path) {
  // A diagram file that does not exist yet is a new diagram of that name.
  if (!QFileInfo::exists(path) && path.endsWith(QStringLiteral(".zuv"), Qt::CaseInsensitive)) {
    host_->rememberFolder(path);
    startNamedDiagram(*editor_, QFile::encodeName(path).toStdString());
    return;
  }
  host_->answerNextFileDialog(path);
  command(IDM_OPEN);
}

void EditorWindow::postPrivateMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  QCoreApplication::postEvent(this, new PrivateMessageEvent(message, wparam, lparam));
}

void EditorWindow::customEvent(QEvent* event) {
  if (event->type() != kPrivateMessageEvent) return QMainWindow::customEvent(event);
  auto* m = static_cast<PrivateMessageEvent*>(event);
  if (!destroyed_) onPrivateMessage(*editor_, m->message, m->wparam, m->lparam);
}

void EditorWindow::destroyWindow() {
  if (destroyed_) return;
  destroyed_ = true;
  host_->stopTimer();
  hide();
  // The save question comes after the window has gone from the screen.
  QTimer::singleShot(0, this, [this] { onDestroy(*editor_); });
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // The window's Close item destroys the window like "Exit".
  event->ignore();
  destroyWindow();
}

void EditorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // 625 x 440 is the outer size, frame included. A window manager reports its frame some
  // time after the window is mapped (the frame-extents property), so look until it is
  // known; without a window manager there is no frame and the geometry is already right.
  auto* poll = new QTimer(this);
  poll->setInterval(kFramePollMilliseconds);
  connect(poll, &QTimer::timeout, this, [this, poll, tries = 0]() mutable {
    if (!placeByFrame() && ++tries < kFramePollTries) return;
    poll->stop();
    poll->deleteLater();
  });
  poll->start();
}

bool EditorWindow::placeByFrame() {
  const QWindow* handle = windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  if (frame.isNull()) return false;
  resize(kWindowWidth - frame.left() - frame.right(), kWindowHeight - frame.top() - frame.bottom());
  move(kWindowX, kWindowY);
  return true;
}

}  // namespace zuv
