// SPDX-License-Identifier: MIT
// The scripted, printing Host of the replay driver.
#include "shell/replay_host.h"

#include <filesystem>
#include <system_error>

#include <algorithm>

#include "platform/process_runner.h"

namespace zuv {
namespace {

// Plays the user's part in a replay: message boxes, file dialogs and modal dialogs take their
// replies from three separate queues and print what happened. Order therefore counts within a
// queue but not between queues. When a queue has nothing to offer, the box or dialog gets its
// escape or cancel reply, so a replay never waits for input. Paint requests and posted messages
// are only recorded until paintNow or the driver serves them, and programs are reported and, if
// startsPrograms allows it, run to their end.
std::string_view answerName(MessageResult r) {
  switch (r) {
    case MessageResult::Ok: return "ok";
    case MessageResult::Yes: return "yes";
    case MessageResult::No: return "no";
    case MessageResult::Cancel: return "cancel";
    case MessageResult::Always: return "always";
    case MessageResult::Recover: return "recover";
    case MessageResult::Discard: return "discard";
    case MessageResult::Later: return "later";
    case MessageResult::Overwrite: return "overwrite";
  }
  return "";
}

// Tells whether a box with these buttons could give this answer: Later, for example, fits
// RecoverDiscardLater and no other set. A new button set needs a case here, or no queued answer
// will fit it.
bool fits(MessageResult answer, MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return answer == MessageResult::Ok;
    case MessageButtons::YesNo: return answer == MessageResult::Yes || answer == MessageResult::No;
    case MessageButtons::OkCancel: return answer == MessageResult::Ok || answer == MessageResult::Cancel;
    case MessageButtons::YesNoCancel:
      return answer == MessageResult::Yes || answer == MessageResult::No || answer == MessageResult::Cancel;
    case MessageButtons::RecoverDiscardLater:
      return answer == MessageResult::Recover || answer == MessageResult::Discard || answer == MessageResult::Later;
    case MessageButtons::OverwriteCancel: return answer == MessageResult::Overwrite || answer == MessageResult::Cancel;
    // The trust questions: yes runs (or reads), always also remembers, no and cancel refuse.
    case MessageButtons::RunAlwaysCancel:
    case MessageButtons::ReadAlwaysCancel:
    case MessageButtons::WriteAlwaysCancel:
      return answer == MessageResult::Yes || answer == MessageResult::Always || answer == MessageResult::No ||
             answer == MessageResult::Cancel;
  }
  return false;
}


}  // namespace

std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out;
}

MessageResult ReplayHost::messageBox(std::string_view text, std::string_view caption, MessageIcon,
                                     MessageButtons buttons) {
  out_ << "message [" << caption << "] " << oneLine(text) << '\n';
  // Stored as it is, not through oneLine, so an expect text with \n in quotes is compared with the
  // real line feed.
  lastMessage_ = std::string(text);
  // A queued answer that does not fit this box waits for the next box it fits.
  if (!answers_.empty() && fits(answers_.front(), buttons)) {
    MessageResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  // Only the front answer is tried. With overwrite and then yes queued, a YesNo box gets its
  // escape answer and both stay in the queue.
  const MessageResult fallback = escapeAnswer(buttons);
  out_ << "default answer " << answerName(fallback) << '\n';
  return fallback;
}

std::optional<FileChoice> ReplayHost::fileDialog(std::string_view which) {
  if (files_.empty()) {
    out_ << which << " dialog cancel (no file queued)\n";
    return std::nullopt;
  }
  // The entry itself may be empty, which is a cancel the script asked for. The caller sees the
  // same result as for an empty queue, but the printed line differs.
  std::optional<std::string> path = std::move(files_.front());
  files_.pop_front();
  if (!path) {
    out_ << which << " dialog cancel\n";
    return std::nullopt;
  }
  FileChoice choice = fileChoiceOf(*path);
  // The save dialog adds the default extension to a name typed without one.
  if (which == "save" && choice.extensionOffset == 0) {
    choice.path += ".zuv";
    // The offset is that of the first letter after the dot: "plan" becomes "plan.zuv", 8
    // characters long, and the offset is 5.
    choice.extensionOffset = choice.path.size() - 3;
  }
  out_ << which << " dialog " << choice.path << '\n';
  std::error_code error;
  // The error_code form does not throw; on failure the last folder is kept. An absolute folder
  // stays right if the current directory changes later.
  const std::filesystem::path folder = std::filesystem::absolute(choice.path, error).parent_path();
  if (!error) lastFolder_ = folder.string();
  return choice;
}

bool ReplayHost::applyDialogAction(DialogModel& dialog, const DialogAction& a, bool& closed, bool& accepted) {
  if (a.kind == DialogAction::Ok) {
    // ok() may decline to close the dialog. The action still counts as done, and runDialog goes on
    // with the next one.
    if (dialog.ok() == DialogOutcome::Close) closed = accepted = true;
    return true;
  }
  if (a.kind == DialogAction::Cancel) {
    dialog.cancel();
    closed = true;
    return true;
  }
  int id = a.id;
  // A text wins over the identifier. Either way the code below works with an id that has been
  // looked up; a control that is not found is a script error and returns false.
  if (!a.controlName.empty()) {
    const DialogControl* named = dialog.controlNamed(a.controlName);
    if (!named) {
      errors.push_back("line " + std::to_string(a.line) + ": the dialog \"" + oneLine(dialog.caption()) +
                       "\" has no control \"" + oneLine(a.controlName) + "\"");
      return false;
    }
    id = named->id;
  } else if (!dialog.control(id)) {
    errors.push_back("line " + std::to_string(a.line) + ": the dialog \"" + oneLine(dialog.caption()) +
                     "\" has no control " + std::to_string(id));
    return false;
  }
  const DialogControl* c = dialog.control(id);
  // Text set on a combo box must equal one of its items exactly; for other kinds of control it
  // goes straight to setText.
  if (a.kind == DialogAction::Set && c->kind == ControlKind::ComboBox &&
      std::find(c->items.begin(), c->items.end(), a.text) == c->items.end()) {
    errors.push_back("line " + std::to_string(a.line) + ": the list \"" + oneLine(c->label) + "\" has no entry \"" +
                     oneLine(a.text) + "\"");
    return false;
  }
  switch (a.kind) {
    case DialogAction::Set: dialog.setText(id, a.text); break;
    case DialogAction::Check: dialog.setChecked(id, true); break;
    case DialogAction::Uncheck: dialog.setChecked(id, false); break;
    case DialogAction::Click: dialog.click(id); break;
    default: break;
  }
  return true;
}

bool ReplayHost::runDialog(DialogModel& dialog) {
  dialog.open();
  // Read once after open(), so the closing line names the same caption even if an action changes
  // it.
  const std::string caption = oneLine(dialog.caption());
  while (!dialogActions_.empty()) {
    DialogAction action = std::move(dialogActions_.front());
    dialogActions_.pop_front();
    bool closed = false, accepted = false;
    if (!applyDialogAction(dialog, action, closed, accepted)) {
      // After a script error the dialog is still cancelled, so the editor gets an ordinary reply
      // while the problem waits in errors.
      dialog.cancel();
      out_ << "dialog [" << caption << "] cancel\n";
      return false;
    }
    if (closed) {
      out_ << "dialog [" << caption << "] " << (accepted ? "ok" : "cancel") << '\n';
      return accepted;
    }
    // An action other than ok or cancel, such as a click, can also end the dialog; that counts as
    // accepted. Actions still queued are left for the next dialog.
    if (dialog.closeRequested()) {
      out_ << "dialog [" << caption << "] closed\n";
      return true;
    }
  }
  dialog.cancel();
  out_ << "dialog [" << caption << "] cancel (no dialog actions left)\n";
  return false;
}

void ReplayHost::paintNow() {
  // Like the window's synchronous update: nothing to do unless something was invalidated.
  if (!paintPending) return;
  const bool erase = erasePending;
  // Cleared before the painter runs, so an invalidate() made while painting stays pending and is
  // not lost.
  paintPending = erasePending = false;
  if (painter) painter(erase);
}

void ReplayHost::postMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  posted.push_back({message, wparam, lparam});
}

bool ReplayHost::startProgram(const std::vector<std::string>& argv) {
  out_ << "program";
  for (const std::string& word : argv) out_ << " [" << oneLine(word) << ']';
  // Reports success, so the caller carries on as if the program had started.
  if (!startsPrograms) {
    out_ << " not run\n";
    return true;
  }
  const std::optional<pid_t> pid = startProgramDetached(argv);
  // Waiting here keeps the replay in step: files the program writes are there before the next
  // event.
  if (pid) waitForProgram(*pid);
  out_ << (pid ? " started\n" : " could not be started\n");
  return pid.has_value();
}

bool ReplayHost::startCommand(std::string_view commandLine) {
  out_ << "command line (not run) " << oneLine(commandLine) << '\n';
  return true;
}

bool ReplayHost::runCommandAndWait(std::string_view commandLine) { return startCommand(commandLine); }

bool ReplayHost::runProgramAndWait(const std::vector<std::string>& argv) {
  out_ << "program";
  for (const std::string& word : argv) out_ << " [" << oneLine(word) << ']';
  if (!startsPrograms) {
    out_ << " not run\n";
    return true;
  }
  // The zuv:: is needed: without it the name would find this member function, which would call
  // itself without end.
  const bool started = zuv::runProgramAndWait(argv);
  out_ << (started ? " ended\n" : " could not be started\n");
  return started;
}

}  // namespace zuv
