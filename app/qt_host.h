// SPDX-License-Identifier: MIT
// The Host on Qt: message boxes, file dialogs and modal dialogs, invalidation and painting
// of the canvas, posted private messages, the view timer, the cursor, processes, beep,
// clock, clipboard and printer. Tests replace the user-facing boxes and dialogs with
// stand-ins that answer without showing anything.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/host.h"

class QDialog;
namespace zuv {

// The settings key (talvex.conf) of the user's "External editor for every diagram".
inline constexpr char kUserEditorKey[] = "externalEditor";

class CanvasWidget;
class EditorWindow;

class QtHost : public QObject, public Host {
  Q_OBJECT

 public:
  explicit QtHost(EditorWindow& window);
  // An open dialog without owner goes with the window, without its closing steps.
  ~QtHost() override;

  void setCanvas(CanvasWidget* canvas) { canvas_ = canvas; }

  MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  std::optional<FileChoice> openFileDialog() override { return fileDialog(FileDialogKind::Open); }
  std::optional<FileChoice> saveFileDialog() override { return fileDialog(FileDialogKind::Save); }
  std::optional<FileChoice> templateFileDialog() override { return fileDialog(FileDialogKind::Template); }
  bool runDialog(DialogModel& dialog) override;
  // A dialog without owner, shown beside the main window; the main event loop serves both.
  void showModelessDialog(std::shared_ptr<DialogModel> dialog, std::function<void()> closed) override;
  void raiseModelessDialog() override;

  void invalidate(bool erase) override;
  void paintNow() override;
  void postMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
  void showPointerReadout(int32_t worldX, int32_t worldY) override;

  void startTimer(int milliseconds) override { timer_.start(milliseconds); }
  void stopTimer() override { timer_.stop(); }

  void setCursorShape(CursorShape shape) override;
  void confineCursor(const ClientRect& rect) override;
  void releaseCursor() override;
  void moveCursor(int clientX, int clientY) override;
  bool shiftDown() const override;
  bool ctrlDown() const override;

  bool startProgram(const std::vector<std::string>& argv) override;
  bool startCommand(std::string_view commandLine) override;
  bool runCommandAndWait(std::string_view commandLine) override;
  bool runProgramAndWait(const std::vector<std::string>& argv) override;
  void beep() override;
  uint32_t tickCount() const override { return static_cast<uint32_t>(clock_.elapsed()); }
  bool copyCanvasToClipboard() override;
  void showResult(std::string_view text) override;
  std::string fileDialogFolder() const override;
  void userEditorChanged(const std::string& command) override;
  void putElementsOnClipboard(const std::vector<uint8_t>& bytes, const ClientRect& picture) override;
  std::vector<uint8_t> elementsOnClipboard() override;
  void diagramFileUsed(const std::string& path) override;
  void messageHandled() override { emit messageDone(); }
  // The manual: share/doc/zuv/manual.html beside the program's bin/ folder, or doc/ of the
  // build tree (empty when neither is there).
  static QString manualPath();
  void showManual() override;
  // The element whose dialog opens, in global pixels as the canvas shows it (empty: none, or
  // out of sight).
  QRect dialogElementOnScreen() const;
  void aboutToolkit() override;
  // Stands in for the desktop's browser in tests: gets the address Help would open.
  std::function<void(const QUrl&)> openUrlStandIn;
  PrinterInfo defaultPrinter() const override;
  bool hasPrinter() const override;
  std::unique_ptr<PrintedPage> startPrinting(std::string_view documentName, const std::string& pdfFile) override;
  std::optional<FileChoice> pdfFileDialog() override;
  void exportPicture(bool wholeDiagram) override;
  ScreenResolution screenResolution() const override;

  void destroyWindow() override;
  void quit(int exitCode) override;

  // Stand-ins for tests and for the start-up file; each answers instead of the real box or
  // dialog while it is set.
  enum class FileDialogKind { Open, Save, Pdf, Export, Template };
  struct MessageBoxRequest {
    QString text, caption;
    MessageIcon icon;
    MessageButtons buttons;
  };
  std::function<MessageResult(const MessageBoxRequest&)> messageBoxStandIn;
  std::function<std::optional<QString>(FileDialogKind)> fileDialogStandIn;
  std::function<bool(DialogModel&)> dialogStandIn;
  // Off: the host behaves as on a system without printers (tests never print for real).
  bool usePrinters = true;
  // Answers the next open-file dialog with this path, once (a save dialog that comes first,
  // from Open's save question, is shown as usual).
  void answerNextFileDialog(const QString& path) { presetFile_ = path; }
  // File dialogs start in this file's folder (the diagram's, or the one last chosen).
  void rememberFolder(const QString& path);
  const QString& lastFolder() const { return lastFolder_; }

 signals:
  void timerTick();
  // A diagram file was opened or saved.
  void diagramUsed(const QString& path);
  // The result of the last command, for the status bar.
  void resultShown(const QString& text);
  // After each outermost window message.
  void messageDone();

 private:
  MessageResult trustQuestion(const MessageBoxRequest& request, QWidget* owner);
  void placeBesideDialogElement(QDialog& dialog);
  std::optional<FileChoice> fileDialog(FileDialogKind kind);
  std::optional<QString> runFileDialog(FileDialogKind kind);
  // A save dialog for a file of one of the filters (the first is the default); the
  // default extension follows the chosen filter.
  std::optional<QString> saveAsDialog(FileDialogKind kind, const QString& title, const QStringList& filters);

  EditorWindow& window_;
  CanvasWidget* canvas_ = nullptr;
  QTimer timer_;
  QElapsedTimer clock_;
  std::optional<QString> presetFile_;
  QPointer<QWidget> modeless_;
  QString lastFolder_;
};

}  // namespace zuv
