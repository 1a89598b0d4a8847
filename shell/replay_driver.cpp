// SPDX-License-Identifier: MIT
// The replay driver.
#include "shell/replay_driver.h"

#include <algorithm>

#include "file_names/save_names.h"
#include "files/open_save.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"
#include "session/editor_copy.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/replay_events.h"
#include "shell/undo_commands.h"

namespace zuv {
namespace {

// Posted messages handled after one event at most; a handler that keeps posting is cut off.
constexpr int kMaxMessagesPerEvent = 100000;
// Paints in a row after one event at most: each repaint that asks for another is served.
constexpr int kMaxPaintsPerIdle = 64;

// The host of an editor that only paints: every other service is a no-op.
class PaintOnlyHost : public Host {
 public:
  // Answers at once, so a paint that shows a message cannot wait for a user.
  MessageResult messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
    return MessageResult::Ok;
  }
};

}  // namespace

ReplayDriver::ReplayDriver(std::ostream& out) : out_(out), host_(out), editor_(host_) {}

void ReplayDriver::start(const std::string& diagram) {
  // If creation is refused, no size is set and no diagram is opened.
  if (!onCreate(editor_, kDefaultClientWidth, kDefaultClientHeight)) return closeWindowIfAsked();
  onSize(editor_, kDefaultClientWidth, kDefaultClientHeight);
  idle();
  if (diagram != "-") {
    // The answer has to be queued before the command is sent, because the file dialog is asked for
    // while the command runs.
    host_.answerNextFileDialog(diagram);
    onCommand(editor_, IDM_OPEN, 0);
    idle();
    // Remembered for writeDiagram(), which then refuses to write.
    openFailed_ = !editor_.fileOpen;
  }
  closeWindowIfAsked();
}

bool ReplayDriver::run(const ReplayScript& script) {
  for (const ReplayEvent& event : script.events) {
    // Tested before each event, so a failure recorded earlier, even before run(), stops the script
    // here.
    if (failure_) break;
    const ReplayEventKind* kind = findReplayEvent(event.name);
    if (!kind) continue;
    // Events that are not available or come after the window closed are counted too; unknown names
    // are not.
    ++eventsRun_;
    if (!kind->run) {
      out_ << "line " << event.line << ": " << event.name << ": not available yet\n";
      continue;
    }
    if (kind->windowEvent && windowClosed_) {
      out_ << "line " << event.line << ": " << event.name << ": the window is closed\n";
      continue;
    }
    // Modifier keys held for one event must not leak into the next.
    host_.shift = host_.ctrl = false;
    kind->run(*this, event);
    // Errors the host collected during the event become failures of the replay; clearing the list
    // keeps them from being reported again.
    for (std::string& error : host_.errors) fail(std::move(error));
    host_.errors.clear();
    if (kind->windowEvent) {
      idle();
      closeWindowIfAsked();
      if (afterEvent && !windowClosed_ && !operationInProgress(editor_))
        if (std::optional<std::string> reason = afterEvent(editor_))
          fail("line " + std::to_string(event.line) + ": " + *reason);
    }
  }
  return !failure_;
}

void ReplayDriver::idle() {
  for (int n = 0; n < kMaxMessagesPerEvent && !host_.posted.empty() && !windowClosed_; ++n) {
    // The message is copied and removed before it is handled, since its handler may post more to
    // the same queue.
    ReplayHost::Posted m = host_.posted.front();
    host_.posted.pop_front();
    onPrivateMessage(editor_, m.message, m.wparam, m.lparam);
  }
  // Painting waits until the message loop above has ended, so one paint can cover the changes of
  // several messages.
  for (int n = 0; n < kMaxPaintsPerIdle && host_.paintPending && !windowClosed_; ++n) host_.paintNow();
}

void paintFreshFullRepaint(const Editor& editor, const ReplayPainter& painter) {
  PaintOnlyHost host;
  // The copy is tied to the silent host, so painting it does not reach the replay's own host.
  Editor copy(host);
  copyEditorInto(editor, copy);
  // A flash on the screen is part of the picture: the repaint shows it again.
  if (!copy.view.focusElement) copy.view.focusElement = copy.view.flashedElement;
  copy.view.flashedElement = {};
  // The painter clears the picture first: an exact repaint of the whole window.
  requestFullRepaint(copy, true);
  copy.redraw.settleAfterPass = false;
  for (int n = 0; n < kMaxPaintsPerIdle && copy.redraw.redrawState != REDRAW_NONE; ++n) painter(copy, true);
}

void ReplayDriver::closeWindowIfAsked() {
  // The flag makes this a one-time step, so it can be called after every event.
  if (!host_.windowDestroyed || windowClosed_) return;
  windowClosed_ = true;
  out_ << "window closed\n";
  onDestroy(editor_);
  // Cleared after onDestroy(), which drops messages posted during the teardown as well.
  host_.posted.clear();
}

ClientPoint ReplayDriver::worldToClient(int64_t x, int64_t y) const {
  // The zoom level is read only from a block of more than 30 bytes; a smaller one counts as zoom
  // 0.
  const int zoom = editor_.db.databaseSize() > 30 ? editor_.db.zoomLevel() : 0;
  // Positive zoom shrinks and negative zoom enlarges: at zoom 2 world 100 becomes 25, at zoom -1
  // it becomes 200. The view origin is subtracted afterwards, so it is in zoomed units. The limits
  // 62 and 30 keep the shift counts valid.
  auto toView = [zoom](int64_t w) { return zoom >= 0 ? (w >> std::min(zoom, 62)) : w * (int64_t(1) << std::min(-zoom, 30)); };
  return {static_cast<int>(toView(x) - editor_.view.viewLeft), static_cast<int>(toView(y) - editor_.view.viewTop)};
}

// Keeping a second block under the same name replaces the first.
void ReplayDriver::keep(const std::string& name) { kept_[name] = editor_.db.block(); }

void ReplayDriver::expectSame(int line, const std::string& name) {
  const std::string where = "line " + std::to_string(line) + ": ";
  const auto kept = kept_.find(name);
  if (kept == kept_.end()) return fail(where + "nothing was kept as \"" + name + "\"");
  const std::vector<uint8_t>& a = kept->second;
  const std::vector<uint8_t>& b = editor_.db.block();
  // Passing both ends lets blocks of different length be compared; if one is the beginning of the
  // other, the difference is reported at the shorter one's size.
  const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (diff.first == a.end() && diff.second == b.end()) return;
  const size_t at = size_t(diff.first - a.begin());
  std::string place = at < kHeaderSize ? "in the header" : "in record " + std::to_string((at - kHeaderSize) / kRecordSize);
  fail(where + "the diagram (" + std::to_string(b.size()) + " bytes) differs from \"" + name + "\" (" +
       std::to_string(a.size()) + " bytes) from byte " + std::to_string(at) + ", " + place);
}

void ReplayDriver::fail(std::string reason) {
  out_ << "failed: " << reason << '\n';
  // Each reason is printed, but only the first is kept.
  if (!failure_) failure_ = std::move(reason);
}

bool ReplayDriver::writeDiagram(const std::string& path) {
  DiagramDatabase& db = editor_.db;
  // The empty diagram a refused file leaves must not take the place of anything.
  if (openFailed_) {
    fail("not writing " + path + ": the diagram could not be opened");
    return false;
  }
  // Checked before prepareForSave(), which is given the database to work on.
  if (db.databaseSize() < kHeaderSize) {
    fail("cannot write " + path + ": the diagram is empty");
    return false;
  }
  prepareForSave(db, editor_.view.viewLeft, editor_.view.viewTop);
  // Through Save's own file code: the same refusals, the same kept tail, the same crash safety.
  FileStatus saved = saveDiagramImage(path, db.block(), *editor_.fileSystem);
  if (saved) {
    out_ << "wrote " << path << '\n';
    return true;
  }
  host_.messageBox(kCannotSaveMessage, kCaptionProgramError, MessageIcon::Warning, MessageButtons::Ok);
  fail("cannot write " + path + ": " + saved.error->description);
  return false;
}

void ReplayDriver::printOutcome() {
  out_ << "outcome " << (failure_ ? "failed" : "ok") << ": " << eventsRun_ << " events, ";
  const DiagramDatabase& db = editor_.db;
  // The record count is asked for only when the block is large enough to hold a header.
  if (db.databaseSize() >= kHeaderSize) out_ << db.recordCount() << " records, ";
  out_ << db.databaseSize() << " bytes, file "
       << (editor_.fileOpen ? editor_.currentFileName : std::string("none")) << ", "
       << (editor_.diagramChanged ? "changed" : "unchanged") << (windowClosed_ ? ", window closed" : "") << '\n';
}

int runReplay(const std::string& diagram, std::string_view scriptText, const std::optional<std::string>& output,
              std::ostream& out, std::ostream& err, const ReplayPainter& painter, bool trust,
              const std::function<std::optional<std::string>(Editor&)>& afterEvent,
              std::optional<std::vector<uint8_t>> diagramImage) {
  ReplayScript script = parseReplayScript(scriptText);
  // A script with errors ends here, before an editor exists or the diagram is touched.
  if (!script.errors.empty()) {
    for (const std::string& e : script.errors) err << "zuv replay: " << e << '\n';
    return 2;
  }
  ReplayDriver driver(out);
  driver.afterEvent = afterEvent;
  // The lambda holds references, which is sound because the driver that stores it and the caller's
  // painter both last until this function returns.
  if (painter) driver.host().painter = [&driver, &painter](bool erase) { painter(driver.editor(), erase); };
  driver.editor().trustEverything = trust;
  // Trust and the image must be in place before start(), which already opens the diagram.
  if (diagramImage) driver.editor().readAhead = Editor::ReadAhead{diagram, std::move(*diagramImage)};
  driver.start(diagram);
  bool ok = driver.run(script);
  // A failed replay writes no output. The outcome is printed after the write so that it also
  // covers a failed one.
  if (ok && output) ok = driver.writeDiagram(*output);
  driver.printOutcome();
  return ok ? 0 : 1;
}

}  // namespace zuv
