// SPDX-License-Identifier: MIT
// The main window of talvex.
#include "app/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <utility>

#include "app/canvas_widget.h"
#include "app/edit_menu.h"
#include "app/frame_strip.h"
#include "app/mnemonic_text.h"
#include "app/qt_host.h"
#include "app/qtgui/windows1252.h"
#include "app/translations.h"
#include "files/autosave.h"
#include "files/open_save.h"
#include "platform/translation.h"
#include "session/editor.h"
#include "session/transaction.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/menu_keys.h"
#include "shell/menu_layout.h"
#include "shell/status_texts.h"
#include "shell/undo_commands.h"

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

// The settings keys of the recent-diagrams list, of the autosave interval in seconds and of
// the window's place when it closed.
constexpr char kRecentKey[] = "recentDiagrams";
constexpr char kAutosaveKey[] = "autosaveSeconds";
constexpr char kFrameKey[] = "window/frame";
constexpr char kMaximizedKey[] = "window/maximized";

// Some screen shows enough of the frame to take hold of it.
bool onSomeScreen(const QRect& frame) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = frame & screen->availableGeometry();
    if (seen.width() >= 64 && seen.height() >= 32) return true;
  }
  return false;
}

// A menu text, translated, with its mnemonic marked for Qt.
QString withMnemonic(std::string_view text, size_t at) { return zuv::withMnemonic(shownText(text), at); }

// The mnemonics of one menu level, by entry (separators have none).
std::vector<size_t> mnemonicsOf(const std::vector<MenuEntry>& entries) {
  // The letters are chosen from the texts as they are shown, translated.
  std::vector<std::string> texts;
  std::vector<bool> disabled;
  for (const MenuEntry& e : entries) {
    texts.push_back(e.kind == MenuEntry::Kind::Separator ? std::string() : translated(kTextContext, e.text));
    disabled.push_back(e.disabled);
  }
  return mnemonicPositions(std::vector<std::string_view>(texts.begin(), texts.end()), disabled);
}

// A local .zuv file, the one file dragged, or empty.
QString droppedDiagram(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  return path.endsWith(QLatin1String(".zuv"), Qt::CaseInsensitive) && QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

void EditorWindow::addEntries(QMenu* menu, const std::vector<MenuEntry>& entries) {
  const std::vector<size_t> mnemonics = mnemonicsOf(entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    const QString text = withMnemonic(entry.text, mnemonics[i]);
    switch (entry.kind) {
      case MenuEntry::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuEntry::Kind::Submenu:
        addEntries(menu->addMenu(text), entry.children);
        break;
      case MenuEntry::Kind::RecentDiagrams:
        recentMenu_ = menu->addMenu(text);
        break;
      case MenuEntry::Kind::Item: {
        QAction* action = menu->addAction(text);
        action->setProperty(kCommandProperty, int(entry.command));
        action->setEnabled(!entry.disabled);
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(standardShortcut(entry.command))));
        const int id = entry.command;
        connect(action, &QAction::triggered, this, [this, id] { command(id); });
        break;
      }
    }
  }
}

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
  // What the user agreed diagrams may do, and the editor the user chose for every diagram.
  editor_->trust = TrustStore(TrustStore::defaultPath());
  editor_->userEditor = QSettings().value(QLatin1String(kUserEditorKey)).toString().toLocal8Bit().toStdString();
  setWindowIcon(programIcon());
  canvas_ = new CanvasWidget(*editor_, this);
  setCentralWidget(canvas_);
  host_->setCanvas(canvas_);
  connect(host_.get(), &QtHost::timerTick, this, [this] {
    if (destroyed_) return;
    onTimer(*editor_);
    if (autosave_) autosave_->tick(host_->tickCount());
  });
  buildMenus();
  connectEditMenu(*this);
  loadRecentDiagrams();
  connect(host_.get(), &QtHost::diagramUsed, this, &EditorWindow::rememberDiagram);
  connect(host_.get(), &QtHost::messageDone, this, &EditorWindow::updateTitle);
  connect(host_.get(), &QtHost::messageDone, canvas_, &CanvasWidget::noteSelection);
  setAcceptDrops(true);
  strip_ = new FrameStripWidget(menuBar());
  canvas_->setFrameStrip(strip_);
  buildStatusBar();
  connect(host_.get(), &QtHost::resultShown, this, [this](const QString& text) {
    lastResult_ = text;
    refreshStatus();
  });
  canvas_->setAfterInput([this] { refreshStatus(); });
  restoreRememberedPlace();
  canvas_->setFocus();
  onCreate(*editor_, canvas_->width(), canvas_->height());
  updateTitle();
}

void EditorWindow::updateTitle() {
  const std::string& file = editor_->currentFileName;
  const bool named = !file.empty() && file != "*.zuv";
  QString name = named ? QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).fileName() : tr("untitled");
  // A literal "[*]" in a file name would be taken for the marker.
  name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  QString title = name + QStringLiteral("[*] \u2014 ") + QString::fromLatin1(kWindowCaption);
  if (!waitingFor_.isEmpty()) title += tr(" - waiting for %1 to end").arg(waitingFor_);
  setWindowTitle(title);
  setWindowModified(editor_->diagramChanged);
}

EditorWindow::~EditorWindow() {
  host_->stopTimer();
  editor_->autosave = nullptr;
  autosave_.reset();
  host_->setCanvas(nullptr);
  // The canvas goes before the editor it reaches: losing the focus as the window goes
  // releases its keys into the editor.
  delete takeCentralWidget();
}

void EditorWindow::buildMenus() {
  std::vector<std::string_view> titles;
  std::vector<std::string> shown;
  for (const Menu& menu : mainMenuBar())
    titles.push_back(menu.title), shown.push_back(translated(kTextContext, menu.title));
  const std::vector<size_t> mnemonics = mnemonicPositions(std::vector<std::string_view>(shown.begin(), shown.end()));
  for (size_t i = 0; i < titles.size(); ++i)
    addEntries(menuBar()->addMenu(withMnemonic(titles[i], mnemonics[i])), mainMenuBar()[i].entries);
}

QAction* EditorWindow::actionFor(int command) const {
  for (QAction* action : menuBar()->findChildren<QAction*>())
    if (action->property(kCommandProperty).toInt() == command && !action->menu()) return action;
  return nullptr;
}

void EditorWindow::command(int id) {
  if (destroyed_) return;
  onCommand(*editor_, static_cast<uintptr_t>(id), 0);
  refreshStatus();
}

void EditorWindow::buildStatusBar() {
  modeLabel_ = new QLabel(this);
  elementLabel_ = new QLabel(this);
  for (QLabel* label : {modeLabel_, elementLabel_}) label->setTextFormat(Qt::PlainText);
  modeLabel_->setMinimumWidth(1);
  statusBar()->addWidget(modeLabel_, 1);
  statusBar()->addPermanentWidget(elementLabel_);
  statusBar()->setSizeGripEnabled(false);
}

// The status bar comes on top of the frame's size, so the client area keeps its own.
int EditorWindow::heightWithStatusBar(int height) const { return height + statusBar()->sizeHint().height(); }

void EditorWindow::refreshStatus() {
  if (destroyed_ || !modeLabel_) return;
  const std::string mode = modeText(*editor_);
  modeLabel_->setText(mode.empty() ? lastResult_ : QString::fromLatin1(mode.c_str()));
  modeLabel_->setToolTip(modeLabel_->text());
  // The pointer's last position on the canvas names nothing once it has left it.
  elementLabel_->setText(canvas_->pointerInside() ? fromWindows1252(elementUnderPointerText(*editor_)) : QString());
  strip_->setFileName(editor_->currentFileName);
}

QString EditorWindow::statusText() const { return modeLabel_->text(); }
QString EditorWindow::elementUnderPointerStatus() const { return elementLabel_->text(); }

void EditorWindow::openAtStartup(const QString& path) {
  // A diagram file that does not exist yet is a new diagram of that name.
  if (!QFileInfo::exists(path) && path.endsWith(QStringLiteral(".zuv"), Qt::CaseInsensitive)) {
    host_->rememberFolder(path);
    startNamedDiagram(*editor_, QFile::encodeName(path).toStdString());
    return;
  }
  openThroughOpen(path);
}

void EditorWindow::startAutosave(const std::string& directory, uint32_t intervalMs) {
  editor_->autosave = nullptr;
  autosave_ = std::make_unique<Autosave>(*editor_, directory, intervalMs);
  editor_->autosave = autosave_.get();
}

uint32_t EditorWindow::autosaveIntervalSetting() {
  const int seconds = QSettings().value(QLatin1String(kAutosaveKey), 30).toInt();
  return seconds > 0 ? uint32_t(seconds) * 1000 : 0;
}

void EditorWindow::offerRecoveryAtStartup() {
  if (destroyed_ || !autosave_ || editor_->fileOpen) return;
  // A recovered diagram is a step of its own, undone back to the diagram as it was opened.
  Transaction scope(*editor_, MessageRole::Operation, "Recover");
  autosave_->offerAtStartup();
}

void EditorWindow::openThroughOpen(const QString& path) {
  host_->answerNextFileDialog(path);
  command(IDM_OPEN);
}

void EditorWindow::loadRecentDiagrams() {
  std::vector<std::string> paths;
  for (const QString& p : QSettings().value(QLatin1String(kRecentKey)).toStringList())
    paths.push_back(QFile::encodeName(p).toStdString());
  recent_ = RecentDiagrams(paths);
  fillRecentMenu();
}

void EditorWindow::storeRecentDiagrams() {
  QStringList paths;
  for (const std::string& p : recent_.paths()) paths << QFile::decodeName(QByteArray::fromStdString(p));
  QSettings().setValue(QLatin1String(kRecentKey), paths);
  fillRecentMenu();
}

void EditorWindow::fillRecentMenu() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  int n = 0;
  for (const std::string& p : recent_.paths()) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(p));
    QString label = QDir::toNativeSeparators(path);
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(label));
    connect(action, &QAction::triggered, this, [this, path] { openRecent(path); });
  }
  recentMenu_->setEnabled(n > 0);
}

void EditorWindow::rememberDiagram(const QString& path) {
  recent_.add(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
  storeRecentDiagrams();
}

void EditorWindow::openRecent(const QString& path) {
  if (destroyed_) return;
  if (!QFileInfo(path).isFile()) {
    const QString text = QStringLiteral("The diagram %1 is no longer there. It has been removed from \"Recent diagrams\".")
                             .arg(QDir::toNativeSeparators(path));
    host_->messageBox(toWindows1252(text), kCaptionTalvex, MessageIcon::Warning, MessageButtons::Ok);
    recent_.remove(QFile::encodeName(path).toStdString());
    storeRecentDiagrams();
    return;
  }
  openThroughOpen(path);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  dragged_ = destroyed_ ? QString() : droppedDiagram(event->mimeData());
  if (!dragged_.isEmpty()) event->acceptProposedAction();
}

void EditorWindow::dragLeaveEvent(QDragLeaveEvent*) { dragged_.clear(); }

void EditorWindow::dropEvent(QDropEvent* event) {
  // The file accepted when the drag came in: a source may no longer hand over its data
  // once the button is released.
  const QString path = std::exchange(dragged_, QString());
  if (destroyed_ || path.isEmpty()) return;
  event->acceptProposedAction();
  // Open's questions come once the drag has ended.
  QTimer::singleShot(0, this, [this, path] {
    if (!destroyed_) openThroughOpen(path);
  });
}

void EditorWindow::wheelEvent(QWheelEvent* event) {
  // The canvas passes its wheel events on to the window.
  const QPoint at = canvas_->mapFrom(this, event->position().toPoint());
  if (destroyed_ || !canvas_->rect().contains(at)) return QMainWindow::wheelEvent(event);
  WheelTurn turn;
  turn.clientX = at.x();
  turn.clientY = at.y();
  turn.deltaX = event->angleDelta().x();
  turn.deltaY = event->angleDelta().y();
  turn.ctrl = event->modifiers() & Qt::ControlModifier;
  turn.shift = event->modifiers() & Qt::ShiftModifier;
  turn.linesPerNotch = QApplication::wheelScrollLines();
  wheel_.turn(*editor_, turn);
  event->accept();
}

void EditorWindow::postPrivateMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  QCoreApplication::postEvent(this, new PrivateMessageEvent(message, wparam, lparam));
}

void EditorWindow::customEvent(QEvent* event) {
  if (event->type() != kPrivateMessageEvent) return QMainWindow::customEvent(event);
  auto* m = static_cast<PrivateMessageEvent*>(event);
  if (destroyed_) return;
  onPrivateMessage(*editor_, m->message, m->wparam, m->lparam);
  refreshStatus();
}

void EditorWindow::destroyWindow() {
  if (destroyed_) return;
  destroyed_ = true;
  host_->stopTimer();
  rememberPlace();
  hide();
  QTimer::singleShot(0, this, [this] { onDestroy(*editor_); });
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // The window's Close item is "Exit": the question about unsaved changes comes while the
  // window is still on the screen, and Cancel keeps it open.
  event->ignore();
  if (!destroyed_) QTimer::singleShot(0, this, [this] { command(IDM_EXIT); });
}

void EditorWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Back from another program: the file check asks its question from the event loop, not
  // from inside the activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !destroyed_)
    QTimer::singleShot(0, this, [this] {
      if (!destroyed_ && !QApplication::activeModalWidget()) onActivate(*editor_);
    });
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
  if (isMaximized()) return true;
  const QWindow* handle = windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  if (frame.isNull()) return false;
  resize(frame_.width() - frame.left() - frame.right(), frame_.height() - frame.top() - frame.bottom());
  move(frame_.topLeft());
  return true;
}

void EditorWindow::restoreRememberedPlace() {
  const QSettings settings;
  const QRect remembered = settings.value(QLatin1String(kFrameKey)).toRect();
  const bool usable = remembered.isValid() && onSomeScreen(remembered);
  frame_ = usable ? remembered : QRect(kWindowX, kWindowY, kWindowWidth, heightWithStatusBar(kWindowHeight));
  // Without a window manager there is no frame, and this is already the frame's place.
  setGeometry(frame_);
  if (usable && settings.value(QLatin1String(kMaximizedKey)).toBool()) setWindowState(Qt::WindowMaximized);
}

void EditorWindow::rememberPlace() {
  QSettings settings;
  settings.setValue(QLatin1String(kMaximizedKey), isMaximized());
  // A maximised window keeps the normal place it had before.
  if (!isMaximized()) settings.setValue(QLatin1String(kFrameKey), frameGeometry());
}

}  // namespace zuv
