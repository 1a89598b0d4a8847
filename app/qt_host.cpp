// SPDX-License-Identifier: MIT
// The Host on Qt.
#include "app/qt_host.h"

#include "file_names/installed_files.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/canvas_widget.h"
#include "app/diagram_file_dialog.h"
#include "app/dialog_placement.h"
#include "app/editor_window.h"
#include "app/model_dialog.h"
#include "app/picture_export.h"
#include "app/printer_page.h"
#include "app/qtgui/windows1252.h"
#include "app/translations.h"
#include "editing/element_clipboard.h"
#include "file_names/installed_files.h"
#include "platform/dialog_model.h"
#include "platform/translation.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The paper of the user's locale.
PaperSize localePaper() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter : PaperSize::A4;
}

// A command line as the shell runs it.
QStringList shellArguments(std::string_view commandLine) { return {"-c", fromWindows1252(commandLine)}; }

}  // namespace

QtHost::QtHost(EditorWindow& window) : window_(window) {
  clock_.start();
  connect(&timer_, &QTimer::timeout, this, &QtHost::timerTick);
}

MessageResult QtHost::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                 MessageButtons buttons) {
  // Line breaks come as CR LF, and as LF CR in a few texts.
  MessageBoxRequest request{shownText(text).replace("\r\n", "\n").replace("\n\r", "\n"), shownText(caption), icon,
                            buttons};
  if (messageBoxStandIn) return messageBoxStandIn(request);
  // Owned by the dialog that is open (modal, or the active one without owner), else by the
  // main window while it is on the screen.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  if (!owner && window_.isVisible()) owner = &window_;
  if (buttons == MessageButtons::RunAlwaysCancel || buttons == MessageButtons::ReadAlwaysCancel ||
      buttons == MessageButtons::WriteAlwaysCancel)
    return trustQuestion(request, owner);
  // A box without caption is titled like the main window, not after the program file.
  const QString title = request.caption.isEmpty() ? QString::fromLatin1(kWindowCaption) : request.caption;
  QMessageBox box(qtIcon(icon), title, request.text, QMessageBox::NoButton, owner);
  // Texts carry the diagram's names and fields, shown as they stand.
  box.setTextFormat(Qt::PlainText);
  // The buttons in order, the first the default; Escape and the close button choose the
  // one that does nothing.
  std::vector<std::pair<QAbstractButton*, MessageResult>> choices;
  auto add = [&](QMessageBox::StandardButton standard, MessageResult result) {
    choices.emplace_back(box.addButton(standard), result);
  };
  auto addNamed = [&](const char* text, QMessageBox::ButtonRole role, MessageResult result) {
    choices.emplace_back(box.addButton(QString::fromLatin1(text), role), result);
  };
  switch (buttons) {
    case MessageButtons::Ok: add(QMessageBox::Ok, MessageResult::Ok); break;
    case MessageButtons::YesNo:
      add(QMessageBox::Yes, MessageResult::Yes);
      add(QMessageBox::No, MessageResult::No);
      break;
    case MessageButtons::OkCancel:
      add(QMessageBox::Ok, MessageResult::Ok);
      add(QMessageBox::Cancel, MessageResult::Cancel);
      break;
    case MessageButtons::YesNoCancel:
      add(QMessageBox::Yes, MessageResult::Yes);
      add(QMessageBox::No, MessageResult::No);
      add(QMessageBox::Cancel, MessageResult::Cancel);
      break;
    case MessageButtons::RecoverDiscardLater:
      addNamed("&Recover", QMessageBox::AcceptRole, MessageResult::Recover);
      addNamed("&Discard", QMessageBox::DestructiveRole, MessageResult::Discard);
      addNamed("&Later", QMessageBox::RejectRole, MessageResult::Later);
      break;
    case MessageButtons::OverwriteCancel:
      addNamed("&Overwrite", QMessageBox::AcceptRole, MessageResult::Overwrite);
      add(QMessageBox::Cancel, MessageResult::Cancel);
      break;
    case MessageButtons::RunAlwaysCancel:
    case MessageButtons::ReadAlwaysCancel:
    case MessageButtons::WriteAlwaysCancel: break;  // asked by trustQuestion
  }
  box.setDefaultButton(qobject_cast<QPushButton*>(choices.front().first));
  const MessageResult escape = escapeAnswer(buttons);
  for (const auto& [button, result] : choices)
    if (result == escape) box.setEscapeButton(button);
  box.exec();
  for (const auto& [button, result] : choices)
    if (box.clickedButton() == button) return result;
  return escape;
}

// "Run" (or "Read"), "Run always for this diagram" and "Cancel", which Escape chooses and is
// the default: a question about what a diagram may do is refused unless the user agrees.
MessageResult QtHost::trustQuestion(const MessageBoxRequest& request, QWidget* owner) {
  const MessageButtons kind = request.buttons;
  QMessageBox box(QMessageBox::Question, request.caption, request.text, QMessageBox::NoButton, owner);
  // The program string is the diagram's: markup in it must not hide part of what runs.
  box.setTextFormat(Qt::PlainText);
  const std::string_view verb = kind == MessageButtons::RunAlwaysCancel    ? ZUV_TRANSLATE_NOOP("zuv", "Run")
                                : kind == MessageButtons::ReadAlwaysCancel ? ZUV_TRANSLATE_NOOP("zuv", "Read")
                                                                           : ZUV_TRANSLATE_NOOP("zuv", "Write");
  const std::string_view alwaysText = kind == MessageButtons::RunAlwaysCancel
                                          ? ZUV_TRANSLATE_NOOP("zuv", "Run always for this diagram")
                                      : kind == MessageButtons::ReadAlwaysCancel
                                          ? ZUV_TRANSLATE_NOOP("zuv", "Read always for this diagram")
                                          : ZUV_TRANSLATE_NOOP("zuv", "Write always for this diagram");
  QPushButton* once = box.addButton(shownText(verb), QMessageBox::AcceptRole);
  QPushButton* always = box.addButton(shownText(alwaysText), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == once) return MessageResult::Yes;
  if (box.clickedButton() == always) return MessageResult::Always;
  return MessageResult::Cancel;
}

std::optional<QString> QtHost::runFileDialog(FileDialogKind kind) {
  if (presetFile_ && kind == FileDialogKind::Open) {
    std::optional<QString> preset = std::move(presetFile_);
    presetFile_.reset();
    return preset;
  }
  if (fileDialogStandIn) return fileDialogStandIn(kind);
  // Without an owner window, each time from fresh settings, in the folder last used.
  // Import template starts among the installed templates, the diagram's folder a click away.
  const QString templates = QString::fromStdString(templateDirectory());
  const bool offerTemplates = kind == FileDialogKind::Template && QFileInfo(templates).isDir();
  DiagramFileDialog dialog(kind == FileDialogKind::Save ? DiagramFileDialog::Kind::Save : DiagramFileDialog::Kind::Open,
                           offerTemplates ? templates : lastFolder_);
  if (offerTemplates) {
    QList<QUrl> places = dialog.sidebarUrls();
    places.prepend(QUrl::fromLocalFile(templates));
    if (!lastFolder_.isEmpty()) places.prepend(QUrl::fromLocalFile(lastFolder_));
    dialog.setSidebarUrls(places);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void QtHost::diagramFileUsed(const std::string& path) {
  emit diagramUsed(QFile::decodeName(QByteArray::fromStdString(path)));
}

void QtHost::userEditorChanged(const std::string& command) {
  QSettings().setValue(QLatin1String(kUserEditorKey), QString::fromLocal8Bit(command));
}

void QtHost::rememberFolder(const QString& path) { lastFolder_ = QFileInfo(path).absolutePath(); }

void QtHost::showResult(std::string_view text) {
  emit resultShown(QFile::decodeName(QByteArray(text.data(), qsizetype(text.size()))));
}

std::string QtHost::fileDialogFolder() const { return QFile::encodeName(lastFolder_).toStdString(); }

std::optional<FileChoice> QtHost::fileDialog(FileDialogKind kind) {
  std::optional<QString> chosen = runFileDialog(kind);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  if (kind != FileDialogKind::Template) rememberFolder(*chosen);
  return fileChoiceOf(QFile::encodeName(*chosen).toStdString());
}

bool QtHost::runDialog(DialogModel& dialog) {
  if (dialogStandIn) {
    dialog.open();
    return dialogStandIn(dialog);
  }
  ModelDialog qtDialog(dialog, &window_);
  placeBesideDialogElement(qtDialog);
  return qtDialog.exec() == QDialog::Accepted;
}

QRect QtHost::dialogElementOnScreen() const {
  const Editor& editor = window_.editor();
  const Record e = editor.edit.dialogElement;
  if (!e || !canvas_) return {};
  // A wire's box spans its ends and bends; any other element's is its own rectangle.
  int32_t l = e.x(), t = e.y(), r = e.x() + e.width(), b = e.y() + e.height();
  if (e.isWire()) {
    const int32_t xs[] = {e.x(), e.width(), e.centerX(), e.wirePoint1X(), e.wirePoint3X()};
    const int32_t ys[] = {e.y(), e.height(), e.centerY(), e.wirePoint1Y(), e.wirePoint3Y()};
    l = *std::min_element(std::begin(xs), std::end(xs)), r = *std::max_element(std::begin(xs), std::end(xs));
    t = *std::min_element(std::begin(ys), std::end(ys)), b = *std::max_element(std::begin(ys), std::end(ys));
  }
  const Point topLeft = worldToDevice(editor, l, t), bottomRight = worldToDevice(editor, r, b);
  const QRect client = QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x, bottomRight.y)).normalized();
  // Only the part the canvas shows counts.
  const QRect shown = client & canvas_->rect();
  return shown.isEmpty() ? QRect() : QRect(canvas_->mapToGlobal(shown.topLeft()), shown.size());
}

void QtHost::placeBesideDialogElement(QDialog& dialog) {
  dialog.adjustSize();
  const QMargins frame = window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
  const QScreen* screen = window_.screen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  dialog.move(placeNextTo(dialogElementOnScreen(), dialog.size().grownBy(frame), available, window_.frameGeometry()));
}

void QtHost::showModelessDialog(std::shared_ptr<DialogModel> model, std::function<void()> closed) {
  if (dialogStandIn) {
    model->open();
    dialogStandIn(*model);
    closed();
    return;
  }
  // No nested event loop: the dialog's and the main window's messages are served by the
  // main one, each message of the main window a transaction of its own.
  auto* qtDialog = new ModelDialog(*model);
  qtDialog->setModal(false);
  connect(qtDialog, &QDialog::finished, this, [qtDialog, model, closed = std::move(closed)] {
    closed();
    qtDialog->deleteLater();
  });
  // Beside the main window, so that it hides nothing it finds, and given the keyboard. Its
  // frame is taken to be as thick as the main window's.
  qtDialog->adjustSize();
  const QMargins frame = window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
  const QScreen* screen = window_.screen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  qtDialog->move(placeBeside(window_.frameGeometry(), qtDialog->size().grownBy(frame), available));
  modeless_ = qtDialog;
  qtDialog->show();
  qtDialog->raise();
  qtDialog->activateWindow();
}

QtHost::~QtHost() {
  if (!modeless_) return;
  modeless_->blockSignals(true);
  delete modeless_.data();
}

void QtHost::raiseModelessDialog() {
  if (!modeless_) return;
  modeless_->raise();
  modeless_->activateWindow();
}

void QtHost::invalidate(bool erase) {
  if (canvas_) canvas_->invalidate(erase);
}

void QtHost::paintNow() {
  if (canvas_) canvas_->paintNow();
}

void QtHost::postMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  window_.postPrivateMessage(message, wparam, lparam);
}

void QtHost::showPointerReadout(int32_t worldX, int32_t worldY) {
  if (canvas_) canvas_->showPointerReadout(worldX, worldY);
}

void QtHost::setCursorShape(CursorShape shape) {
  if (!canvas_) return;
  switch (shape) {
    case CursorShape::CrossHair: return canvas_->setCursor(Qt::CrossCursor);
    case CursorShape::Forbidden: return canvas_->setCursor(Qt::ForbiddenCursor);
    default: return canvas_->setCursor(Qt::ArrowCursor);
  }
}

void QtHost::confineCursor(const ClientRect& rect) {
  if (canvas_) canvas_->confineCursor(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

void QtHost::releaseCursor() {
  if (canvas_) canvas_->releaseCursor();
}

void QtHost::moveCursor(int clientX, int clientY) {
  if (canvas_) QCursor::setPos(canvas_->mapToGlobal(QPoint(clientX, clientY)));
}

bool QtHost::shiftDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool QtHost::ctrlDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool QtHost::startProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  QStringList arguments;
  for (size_t i = 1; i < argv.size(); ++i) arguments << fromWindows1252(argv[i]);
  return QProcess::startDetached(fromWindows1252(argv.front()), arguments);
}

bool QtHost::startCommand(std::string_view commandLine) {
  return QProcess::startDetached(QStringLiteral("/bin/sh"), shellArguments(commandLine));
}

bool QtHost::runCommandAndWait(std::string_view commandLine) {
  // Blocks the user-interface thread until the program ends, as the editor round trip needs.
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral("/bin/sh"), shellArguments(commandLine));
  if (!process.waitForStarted(-1)) return false;
  process.waitForFinished(-1);
  return true;
}

bool QtHost::runProgramAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.setProgram(fromWindows1252(argv.front()));
  QStringList arguments;
  for (size_t i = 1; i < argv.size(); ++i) arguments << fromWindows1252(argv[i]);
  process.setArguments(arguments);
  process.start();
  if (!process.waitForStarted(-1)) return false;
  // The window keeps painting (a frozen window looks like a hang) and says what it waits
  // for, but takes no input until the program ends.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  window_.setWaitingFor(process.program());
  QEventLoop loop;
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  window_.setWaitingFor({});
  QApplication::restoreOverrideCursor();
  return true;
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::putElementsOnClipboard(const std::vector<uint8_t>& bytes, const ClientRect& area) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kElementsMimeType.data(), qsizetype(kElementsMimeType.size())),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  if (canvas_) {
    canvas_->paintNow();
    // The piece of the picture the elements cover, with a margin for their labels; the
    // whole picture when none of it is in sight.
    const QImage& picture = canvas_->picture();
    const qreal ratio = picture.devicePixelRatio();
    const QRect logical =
        QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom)).adjusted(-16, -16, 48, 16);
    const QRect device = QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toAlignedRect();
    const QRect shown = device & picture.rect();
    data->setImageData(shown.isEmpty() ? picture : picture.copy(shown));
  }
  QGuiApplication::clipboard()->setMimeData(data);
}

std::vector<uint8_t> QtHost::elementsOnClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString type = QString::fromLatin1(kElementsMimeType.data(), qsizetype(kElementsMimeType.size()));
  if (!data || !data->hasFormat(type)) return {};
  const QByteArray bytes = data->data(type);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QString QtHost::manualPath() {
  const QDir bin(QCoreApplication::applicationDirPath());
  for (const char* relative : {"../share/doc/zuv/manual.html", "../doc/manual.html"}) {
    const QString path = bin.absoluteFilePath(QLatin1String(relative));
    if (QFileInfo(path).isFile()) return QDir::cleanPath(path);
  }
  return {};
}

void QtHost::showManual() {
  const QString path = manualPath();
  if (path.isEmpty()) {
    messageBox(toWindows1252(tr("The ZUV editor manual is not installed (share/doc/zuv/manual.html).")), kCaptionTalvex,
               MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  const QUrl url = QUrl::fromLocalFile(path);
  if (openUrlStandIn) return openUrlStandIn(url);
  if (!QDesktopServices::openUrl(url))
    messageBox(toWindows1252(tr("No program could be started to show %1.").arg(path)), kCaptionTalvex,
               MessageIcon::Warning, MessageButtons::Ok);
}

void QtHost::aboutToolkit() { QMessageBox::aboutQt(&window_); }

bool QtHost::copyCanvasToClipboard() {
  if (!canvas_) return false;
  // A paint still waiting (a scroll just before) is served first: the copy is the view as
  // the window is about to show it, not the picture it replaces.
  canvas_->paintNow();
  QGuiApplication::clipboard()->setImage(canvas_->picture());
  return true;
}

bool QtHost::hasPrinter() const { return usePrinters && !QPrinterInfo::defaultPrinter().isNull(); }

std::unique_ptr<PrintedPage> QtHost::startPrinting(std::string_view documentName, const std::string& pdfFile) {
  if (!pdfFile.empty()) return PrinterPage::inPdfFile(documentName, QFile::decodeName(pdfFile.c_str()), localePaper());
  if (!hasPrinter()) return nullptr;
  return PrinterPage::onDefaultPrinter(documentName);
}

std::optional<QString> QtHost::saveAsDialog(FileDialogKind kind, const QString& title, const QStringList& filters) {
  if (fileDialogStandIn) return fileDialogStandIn(kind);
  QFileDialog dialog(nullptr, title, lastFolder_);
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "Name (*.ext)": the extension a name typed without one gets.
  auto suffixOf = [](const QString& filter) { return filter.section(QStringLiteral("*."), 1).section(')', 0, 0); };
  dialog.setDefaultSuffix(suffixOf(filters.front()));
  connect(&dialog, &QFileDialog::filterSelected, &dialog,
          [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<FileChoice> QtHost::pdfFileDialog() {
  const std::optional<QString> chosen =
      saveAsDialog(FileDialogKind::Pdf, QStringLiteral("Save page as PDF"), {QStringLiteral("PDF document (*.pdf)")});
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  return fileChoiceOf(QFile::encodeName(*chosen).toStdString());
}

void QtHost::exportPicture(bool wholeDiagram) {
  const std::optional<QString> chosen = saveAsDialog(
      FileDialogKind::Export, QStringLiteral("Export"),
      {QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("PDF document (*.pdf)")});
  if (!chosen || chosen->isEmpty()) return;
  const std::string path = QFile::encodeName(*chosen).toStdString();
  const std::optional<PictureFormat> format = pictureFormatOf(path);
  if (!format) {
    messageBox("Export writes PNG, SVG and PDF files: please give a name that ends in .png, .svg or .pdf.",
               kCaptionTalvex, MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  // Written whole or not at all: an old file of that name stays until the new one is complete.
  const FileStatus written = zuv::exportPicture(window_.editor(), *format, wholeDiagram, path);
  if (!written) {
    const int error = written.error->systemError;
    messageBox(
        "TALVEX could not write the file " + path + (error ? std::string(": ") + std::strerror(error) : "") + ".",
        kCaptionProgramError, MessageIcon::Warning, MessageButtons::Ok);
  }
}

PrinterInfo QtHost::defaultPrinter() const {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // Without a printer, the page a PDF file would get, on the paper of the user's locale.
  if (!hasPrinter()) return pdfFallbackPage(localePaper());
  QPrinter printer(info, QPrinter::HighResolution);
  const int dpi = printer.resolution();
  const QRect page = printer.pageLayout().paintRectPixels(dpi);
  return {dpi, dpi, page.width(), page.height()};
}

ScreenResolution QtHost::screenResolution() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {int(screen->logicalDotsPerInchX()), int(screen->logicalDotsPerInchY())};
}

void QtHost::destroyWindow() { window_.destroyWindow(); }

void QtHost::quit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace zuv
