// SPDX-License-Identifier: MIT
// One user operation, one transaction: the shell opens one when a message from the window
// system arrives and commits it when the message returns, so that whatever the operation
// changed is one step of the undo history. A placement, drag, selection rectangle, "Move"
// or "Duplicate" spans the messages from its start to its end.
#pragma once

#include <string_view>

#include "session/undo_history.h"

namespace zuv {

struct Editor;

enum class MessageRole {
  Paint,      // what the paint derives (levels, curves, ring numbers) joins the current state
  Passive,    // pointer moves, timer, size, focus, private messages: a step only when an
              // operation ended in them
  Operation,  // commands, keys, buttons, double-clicks: whatever they changed is a step
};

// Brackets one message. The first one opened is the transaction; messages that arrive while
// it is open (a paint at once, a modal dialog's repaints) join it. `name` names the step the
// message takes or the operation it begins (none: named after the mode it leaves the mouse
// editor in).
class Transaction {
 public:
  Transaction(Editor& editor, MessageRole role, std::string_view name = {});
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Save wrote the block during the transaction: what the message changed up to the save
  // is committed now and the saved mark set on it, so that a change the message goes on to
  // make (Yes at the question before "Delete entire diagram") counts as unsaved.
  void noteSaved();

 private:
  void commit();

  Editor& editor_;
  MessageRole role_;
  std::string_view name_;
  Transaction* joined_;  // the open transaction this message joined, or none
  bool painted_ = false;
};

// A placement, drag, selection rectangle, group move or duplicate is under way.
bool operationInProgress(const Editor& editor);

inline constexpr std::string_view kHistoryDroppedMessage =
    "There was not enough memory to keep the undo history, so it has been cleared. The diagram itself is "
    "unchanged.";

}  // namespace zuv
