// SPDX-License-Identifier: MIT
// What the core asks of the windowing system and the OS: message boxes, file dialogs,
// modal dialogs, invalidation, private messages, the timer, the cursor, processes, beep,
// clock, clipboard and printer. Implemented on Qt by app/, by fakes in tests, and by the
// replay driver for zuv.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuv {

class DialogModel;
class Surface;

enum class MessageIcon { None, Warning, Question, Information };
// The button sets of message boxes. Escape and closing the box choose the last button of
// YesNoCancel, RecoverDiscardLater, OverwriteCancel and the three trust questions.
// RunAlwaysCancel: "Run" (Yes), "Run always for this diagram" (Always), "Cancel";
// ReadAlwaysCancel and WriteAlwaysCancel the same with "Read" and "Write".
enum class MessageButtons {
  Ok,
  YesNo,
  OkCancel,
  YesNoCancel,
  RecoverDiscardLater,
  OverwriteCancel,
  RunAlwaysCancel,
  ReadAlwaysCancel,
  WriteAlwaysCancel
};
enum class MessageResult { Ok, Yes, No, Cancel, Recover, Discard, Later, Overwrite, Always };

// The answer of Escape, of closing the box, and of a box nobody answers: OK, else the
// choice that does nothing.
constexpr MessageResult escapeAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::YesNo: return MessageResult::No;
    case MessageButtons::RecoverDiscardLater: return MessageResult::Later;
    default: return MessageResult::Cancel;
  }
}

// Captions used by the system's messages. An empty caption is a box with no caption
// (the system default).
inline constexpr std::string_view kCaptionProgramError = "PROGRAM OR USER ERROR";
inline constexpr std::string_view kCaptionTalvex = "TALVEX";
inline constexpr std::string_view kCaptionUserWarning = "USER WARNING";

// A file dialog's answer: the chosen path (at most 255 bytes) and where its extension
// starts (the index of the first character after the dot, 0 when there is none).
struct FileChoice {
  std::string path;
  size_t extensionOffset = 0;
};

// The choice of a path, its extension after the last dot of its last component.
inline FileChoice fileChoiceOf(std::string path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const size_t extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? 0 : dot + 1;
  return FileChoice{std::move(path), extension};
}

enum class CursorShape { Arrow, CrossHair, Forbidden };

// Private messages the editor posts to itself.
enum PrivateMessage : uint32_t {
  UM_FOLLOW_POINTER = 1280,
  UM_DRAG_STEP = 1281,
  UM_PLACE_STEP = 1282,
  UM_FULL_REPAINT = 1284,
};

// Pointer message flags: the buttons and keys held while the pointer message was generated.
enum MouseFlags : unsigned {
  MK_LBUTTON = 0x01,
  MK_RBUTTON = 0x02,
  MK_SHIFT = 0x04,
  MK_CONTROL = 0x08,
  MK_MBUTTON = 0x10,
};

// A rectangle in client (device) coordinates, right and bottom exclusive.
struct ClientRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The main window's frame around its client area: a 4-pixel sizing border, a 19-pixel
// caption and a one-line 19-pixel menu bar.
inline constexpr int kFrameBorder = 4, kFrameTop = 4 + 19 + 19;

// Pixels per inch of the screen the window is on.
struct ScreenResolution {
  int dotsPerInchX = 96, dotsPerInchY = 96;
};

// Resolution and printable size of the default printer; all zero when there is none (a
// host may answer with the PDF page printing falls back to instead).
struct PrinterInfo {
  int dotsPerInchX = 0, dotsPerInchY = 0;
  int pageWidthPixels = 0, pageHeightPixels = 0;
};

// One page being printed, on the default printer or into a PDF file: the geometry of the
// device and a surface that draws on the page in device dots, its origin at the page's
// printable top-left. Destroying it without finish() abandons the document.
class PrintedPage {
 public:
  virtual ~PrintedPage() = default;
  virtual PrinterInfo printer() const = 0;
  virtual Surface& surface() = 0;
  // Ends the page and the document; false when they could not be completed.
  virtual bool finish() = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Modal message box; answers Ok for an OK-only box.
  virtual MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                   MessageButtons buttons = MessageButtons::Ok) = 0;

  // Open and save file dialogs with the "TALVEX Data Files " / "*.zuv" filter and default
  // extension "zuv"; nullopt when the user cancels.
  virtual std::optional<FileChoice> openFileDialog() { return std::nullopt; }
  virtual std::optional<FileChoice> saveFileDialog() { return std::nullopt; }
  // The open dialog of Import template, which offers the templates installed with the
  // program; the plain open dialog where a host has no such place.
  virtual std::optional<FileChoice> templateFileDialog() { return openFileDialog(); }

  // Runs a modal dialog on its model until the user presses OK (and ok() closes it) or
  // Cancel. Returns true for OK.
  virtual bool runDialog(DialogModel& /*dialog*/) { return false; }
  // Shows a dialog without owner that stays open ("Text find") and leaves the main window
  // usable: the main window's messages go on in the main event loop while it is open. It
  // returns at once and runs `closed` when the dialog has closed. The default runs it as a
  // modal dialog, so that `closed` has run when it returns (scripts, tests).
  virtual void showModelessDialog(std::shared_ptr<DialogModel> dialog, std::function<void()> closed) {
    runDialog(*dialog);
    closed();
  }
  // Brings the open dialog without owner to the front.
  virtual void raiseModelessDialog() {}

  // Window invalidation and painting.
  virtual void invalidate(bool /*erase*/) {}
  virtual void invalidateRect(const ClientRect& /*rect*/, bool erase) { invalidate(erase); }
  virtual void paintNow() {}
  virtual void postMessage(uint32_t /*message*/, uintptr_t /*wparam*/ = 0, intptr_t /*lparam*/ = 0) {}
  // Redraws the pointer read-out in the window frame for a world position (the window
  // calls drawPointerReadout of view/paint_driver.h on its frame surface).
  virtual void showPointerReadout(int32_t /*worldX*/, int32_t /*worldY*/) {}
  // The window's outer rectangle around a client area, in client coordinates. The editor's
  // cursor confinement assumes the standard frame; a window may report its own.
  virtual ClientRect windowRect(const ClientRect& client) const {
    return {client.left - kFrameBorder, client.top - kFrameTop, client.right + kFrameBorder,
            client.bottom + kFrameBorder};
  }

  // The 250 ms view timer.
  virtual void startTimer(int /*milliseconds*/) {}
  virtual void stopTimer() {}

  // Pointer.
  virtual void setCursorShape(CursorShape /*shape*/) {}
  virtual void confineCursor(const ClientRect& /*rect*/) {}
  virtual void releaseCursor() {}
  virtual void moveCursor(int /*clientX*/, int /*clientY*/) {}
  virtual bool shiftDown() const { return false; }
  virtual bool ctrlDown() const { return false; }

  // Starts a program with its arguments, argv[0] looked up on PATH, without a shell and
  // without waiting for it. False when the program could not be started.
  virtual bool startProgram(const std::vector<std::string>& /*argv*/) { return false; }

  // Something the user asked for that is not built yet (a replay prints it; the window
  // shows nothing).
  virtual void notBuiltYet(std::string_view /*what*/) {}

  // Processes: a command line started detached, or run until it ends. False when it
  // could not be started.
  virtual bool startCommand(std::string_view /*commandLine*/) { return false; }
  virtual bool runCommandAndWait(std::string_view /*commandLine*/) { return false; }
  // Runs a program with its arguments, argv[0] looked up on PATH, without a shell, and waits
  // until it ends. The window keeps painting and shows that it waits, but takes no input.
  // False when the program could not be started.
  virtual bool runProgramAndWait(const std::vector<std::string>& /*argv*/) { return false; }

  virtual void beep() {}
  virtual uint32_t tickCount() const { return 0; }

  // Clipboard: hands over the canvas picture; false on failure. Like paintNow, it serves a
  // paint still waiting before it returns, so that the picture is the view as shown.
  virtual bool copyCanvasToClipboard() { return false; }
  // Copied elements (editing/element_clipboard.h), with the piece of the canvas picture
  // they cover (client pixels) for programs that take pictures (a paint still waiting is
  // served first, as by copyCanvasToClipboard); and what the clipboard holds of that type
  // (empty: none).
  virtual void putElementsOnClipboard(const std::vector<uint8_t>& /*bytes*/, const ClientRect& /*picture*/) {}
  virtual std::vector<uint8_t> elementsOnClipboard() { return {}; }

  // The result of the last command, for the status bar ("Saved /path"); a replay keeps it.
  virtual void showResult(std::string_view /*text*/) {}
  // The folder of the file last chosen in a file dialog; empty when none was.
  virtual std::string fileDialogFolder() const { return {}; }

  // A diagram file was opened or saved (the window lists it under "Recent diagrams").
  virtual void diagramFileUsed(const std::string& /*path*/) {}
  // The user's "External editor for every diagram" was set (the window keeps it in its
  // settings).
  virtual void userEditorChanged(const std::string& /*command*/) {}

  virtual PrinterInfo defaultPrinter() const { return {}; }
  // A default printer is installed.
  virtual bool hasPrinter() const { return false; }
  // Starts a document of that name and its first page on the default printer, without a
  // print dialog, or in the PDF file named when one is given (the page printing without a
  // printer falls back to: see view/view_scrolling.h). nullptr when it could not be started.
  virtual std::unique_ptr<PrintedPage> startPrinting(std::string_view /*documentName*/,
                                                     const std::string& /*pdfFile*/ = {}) {
    return nullptr;
  }
  // The save dialog for a PDF file (filter "*.pdf", default extension "pdf").
  virtual std::optional<FileChoice> pdfFileDialog() { return std::nullopt; }
  // "Export...": asks for a PNG, SVG or PDF file name (the format follows the name) and
  // writes a picture of the current view or of the whole diagram into it.
  virtual void exportPicture(bool /*wholeDiagram*/) {}
  virtual ScreenResolution screenResolution() const { return {}; }

  // Help: the installed manual in the desktop's browser; the toolkit's About box.
  virtual void showManual() {}
  virtual void aboutToolkit() {}

  // The outermost window message has been handled (the window's title follows the file's
  // name and diagramChanged from here).
  virtual void messageHandled() {}

  // Ends the application (the main window is destroyed).
  virtual void destroyWindow() {}
  // Ends the message loop with the exit code once the current message has been handled.
  virtual void quit(int /*exitCode*/) {}
};

}  // namespace zuv
