// SPDX-License-Identifier: MIT
// The question asked before the diagram is left.
#include "files/leaving_question.h"

#include "files/open_save.h"
#include "session/editor.h"

namespace zuv {

// Turns the user's answer and the save's result into one verdict for the caller, and gives unsaved
// work a last chance before the window closes for want of memory.
Leaving askToSaveChanges(Editor& e) {
  if (!e.diagramChanged) return Leaving::Proceed;
  switch (e.host.messageBox(kSaveChangesQuestion, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageResult::Yes:
      switch (saveDiagram(e)) {
        case SAVE_DONE: return Leaving::Proceed;
        case SAVE_FAILED: return Leaving::SaveFailed;
        case SAVE_CANCELLED: return Leaving::Cancelled;
      }
      // Without this return, any other result would fall through into No and discard the autosave.
      return Leaving::Cancelled;
    case MessageResult::No:
      if (e.autosave) e.autosave->discard();
      return Leaving::Proceed;
    default:
      return Leaving::Cancelled;
  }
}

void exitAfterAllocationFailure(Editor& e) {
  if (e.autosave) e.autosave->writeNow();
  e.host.messageBox(kResizeFailedMessage, kCaptionProgramError, MessageIcon::Warning);
  // A block shorter than a header is not offered, since saveDiagram would refuse it; a cancelled
  // save leads to Save as just like a failed one.
  if (e.diagramChanged && e.db.databaseSize() >= kHeaderSize &&
      e.host.messageBox(kSaveChangesQuestion, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNo) ==
          MessageResult::Yes &&
      saveDiagram(e) != SAVE_DONE)
    (void)saveDiagramAs(e);
  e.host.destroyWindow();
}

}  // namespace zuv
