// SPDX-License-Identifier: MIT
// The Host of a replay: answers message boxes, file dialogs and modal dialogs from what the
// script queued, prints every message shown, and stands in for the window's services.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialog_model.h"
#include "platform/host.h"

namespace zuv {

// One queued user action on the next modal dialog.
struct DialogAction {
  enum Kind { Set, Check, Uncheck, Click, Ok, Cancel };
  Kind kind = Ok;
  int id = 0;
  std::string controlName;  // when set, the control is found by this text instead of id
  std::string text;
  int line = 0;  // script line, for messages
};

class ReplayHost : public Host {
 public:
  explicit ReplayHost(std::ostream& out) : out_(out) {}

  MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  std::optional<FileChoice> openFileDialog() override { return fileDialog("open"); }
  std::optional<FileChoice> saveFileDialog() override { return fileDialog("save"); }
  bool runDialog(DialogModel& dialog) override;
  void invalidate(bool erase) override {
    paintPending = true;
    erasePending = erasePending || erase;
  }
  void paintNow() override;
  void postMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
  void startTimer(int milliseconds) override { timerPeriod = milliseconds; }
  void stopTimer() override { timerPeriod = 0; }
  void setCursorShape(CursorShape shape) override { cursor = shape; }
  bool shiftDown() const override { return shift; }
  bool ctrlDown() const override { return ctrl; }
  void confineCursor(const ClientRect& rect) override { cursorConfinedTo = rect; }
  void releaseCursor() override { cursorConfinedTo.reset(); }
  void notBuiltYet(std::string_view what) override { out_ << what << " is not built yet\n"; }
  // Programs of the double-click actions run for real, as in the editor, but the replay
  // waits for each to end so that the script's next events see what it did.
  bool startProgram(const std::vector<std::string>& argv) override;
  // Without it (a fuzzer's replay) programs of either kind are reported and not run.
  bool startsPrograms = true;
  // Command lines are reported, never run: a replay must not start programs.
  bool startCommand(std::string_view commandLine) override;
  bool runCommandAndWait(std::string_view commandLine) override;
  // The external editor runs for real, as in the editor; the run is reported with its words.
  bool runProgramAndWait(const std::vector<std::string>& argv) override;
  // A clock that moves on by one millisecond at every reading, so waits on it end.
  uint32_t tickCount() const override { return ++clock_; }
  bool copyCanvasToClipboard() override { return true; }
  void showResult(std::string_view text) override { lastResult = text; }
  // A script runs where it is started: before any file dialog, generated files of the
  // start-up diagram go to the current directory, not the home folder.
  std::string fileDialogFolder() const override { return lastFolder_.empty() ? std::string(".") : lastFolder_; }
  // The replay's own clipboard: what "Copy" put there, for "Paste".
  void putElementsOnClipboard(const std::vector<uint8_t>& bytes, const ClientRect&) override { clipboard = bytes; }
  std::vector<uint8_t> elementsOnClipboard() override { return clipboard; }
  std::vector<uint8_t> clipboard;
  void destroyWindow() override { windowDestroyed = true; }
  void quit(int exitCode) override { quitCode = exitCode; }

  // What the script queued.
  void queueAnswer(MessageResult answer) { answers_.push_back(answer); }
  void queueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void queueDialogAction(DialogAction action) { dialogActions_.push_back(std::move(action)); }
  // A one-off answer for the next file dialog, ahead of what the script queued.
  void answerNextFileDialog(std::string path) { files_.push_front(std::move(path)); }

  // The text of the last message box, if one was shown.
  const std::optional<std::string>& lastMessage() const { return lastMessage_; }
  // Problems the replay cannot carry on after (a dialog without the control the script names).
  std::vector<std::string> errors;

  // Window state the driver reads.
  struct Posted {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
  };
  std::deque<Posted> posted;
  bool paintPending = false;
  bool erasePending = false;
  int timerPeriod = 0;
  CursorShape cursor = CursorShape::Arrow;
  std::optional<ClientRect> cursorConfinedTo;
  bool shift = false, ctrl = false;
  bool windowDestroyed = false;
  std::optional<int> quitCode;
  // The result of the last command (the status bar's text in the window).
  std::string lastResult;
  // Serves a paint request on a picture, cleared first when erase is set; without one,
  // paint requests are only acknowledged.
  std::function<void(bool erase)> painter;

 private:
  std::optional<FileChoice> fileDialog(std::string_view which);
  bool applyDialogAction(DialogModel& dialog, const DialogAction& action, bool& closed, bool& accepted);

  std::ostream& out_;
  std::deque<MessageResult> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<DialogAction> dialogActions_;
  std::optional<std::string> lastMessage_;
  mutable uint32_t clock_ = 0;
  std::string lastFolder_;
};

// A message or dialog text on one output line: CR, LF and tab written as \r, \n and \t.
std::string oneLine(std::string_view text);

}  // namespace zuv
