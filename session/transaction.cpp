// SPDX-License-Identifier: MIT
// The transaction of one user operation and its commit into the undo history.
#include "session/transaction.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {
namespace {

bool isRectangleMode(int mode) { return mode == EM_RECT_ARMED || mode == EM_RECT_ANCHORED || mode == EM_RECT_DRAGGING; }

// The name of an operation that began without a command naming it.
std::string_view operationOfMode(const Editor& e) {
  if (!e.highlights.duplicates.empty()) return "Duplicate";
  if (e.highlights.groupMovePending) return "Move";
  switch (e.edit.editMode) {
    case EM_DRAGGING: return "Drag";
    case EM_NEW_FOLLOWING:
    case EM_NEW_PLACING: return "Placement";
    default: return isRectangleMode(e.edit.editMode) ? "Selection rectangle" : "Edit";
  }
}

}  // namespace

Transaction::Transaction(Editor& editor, MessageRole role, std::string_view name)
    : editor_(editor), role_(role), name_(name), joined_(editor.transaction) {
  if (joined_) {
    if (role == MessageRole::Paint) joined_->painted_ = true;
  } else {
    editor_.transaction = this;
  }
}

Transaction::~Transaction() {
  if (joined_) return;
  editor_.transaction = nullptr;
  commit();
  if (!operationInProgress(editor_)) settlePicture(editor_);
  editor_.host.messageHandled();
}

void Transaction::commit() {
  UndoHistory& h = editor_.history;
  if (operationInProgress(editor_)) {
    if (!h.operationPending()) h.beginOperation(name_.empty() ? operationOfMode(editor_) : name_);
  } else {
    const bool ended = h.operationPending();
    const std::string name(ended ? h.operationName() : name_.empty() ? operationOfMode(editor_) : name_);
    if (ended) h.endOperation();
    UndoHistory::Outcome outcome = UndoHistory::Outcome::Unchanged;
    // A timer tick's repaint while scrolling derives what comes into view: no step.
    if (role_ == MessageRole::Paint || (role_ == MessageRole::Passive && !ended && painted_))
      outcome = h.commit(editor_.db, name, true);
    else if (role_ == MessageRole::Operation || ended)
      outcome = h.commit(editor_.db, name, false);
    // A step is a change of the diagram, whether or not the operation said so.
    if (outcome == UndoHistory::Outcome::Step) editor_.diagramChanged = true;
  }
  if (h.takeDropped()) editor_.host.messageBox(kHistoryDroppedMessage, kCaptionTalvex, MessageIcon::Warning);
}

void Transaction::noteSaved() {
  UndoHistory& h = editor_.history;
  // The file holds a state half-way through an operation, which no step will restore.
  if (operationInProgress(editor_)) return h.forgetSaved();
  // A message that saved is an operation: what it changed before the save is its step.
  role_ = MessageRole::Operation;
  commit();
  h.markSaved();
  editor_.diagramChanged = false;
}

bool operationInProgress(const Editor& e) {
  switch (e.edit.editMode) {
    case EM_NEW_FOLLOWING:
    case EM_NEW_PLACING:
    case EM_DRAGGING:
    case EM_RECT_ANCHORED:
    case EM_RECT_DRAGGING: return true;
    default: return e.highlights.groupMovePending || !e.highlights.duplicates.empty();
  }
}

void Editor::diagramSaved() {
  diagramChanged = false;
  std::error_code error;
  const std::filesystem::path saved = std::filesystem::absolute(currentFileName, error);
  host.showResult("Saved " + (error ? currentFileName : saved.lexically_normal().string()));
  if (transaction) {
    transaction->noteSaved();
  } else {
    history.markSaved();
  }
  if (autosave) autosave->discard();
}

}  // namespace zuv
