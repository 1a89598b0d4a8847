// SPDX-License-Identifier: MIT
// The undo history of the diagram block: the differences between the states the user's
// operations left, and a copy of the last committed state to find the next one by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/diagram_database.h"
#include "session/block_copy.h"

namespace zuv {

// The block is compared in units (session/block_copy.h) with the committed copy, which
// keeps each unit without its runs of zeros (a full diagram in a few megabytes). A step
// keeps, for each unit that changed, where the changed span lies and its length before and
// after, the block's size before and after, and the bytes of one side only: the side away
// from the current state (a step that can be undone holds its before bytes, one that can be
// redone its after bytes), the other side being the committed copy's. Undo and redo swap
// the two, so the step of "Delete entire diagram" never holds the diagram twice.
//
// Never a step on their own: the view fields of the header (checksum, view origin, zoom
// level), which are view state and which undo and redo leave as they are, and the highlight
// marks of records (selection state), which are kept with the state they were changed in.
class UndoHistory {
 public:
  // The history forgets its oldest steps beyond 100 steps or 256 MB of steps, whichever
  // comes first.
  static constexpr size_t kMaxSteps = 100;
  static constexpr size_t kMaxBytes = size_t(256) << 20;

  enum class Outcome {
    Unchanged,  // nothing but view fields differs from the committed state
    Step,       // a new step
    Folded,     // the changes were added to the current state without a step
    Dropped,    // memory ran out: the history has been emptied
  };

  // Starts afresh on the block as it stands: no steps, and this state is the one on disk.
  // False when the copy could not be taken (the history is dropped).
  bool restart(const DiagramDatabase& db);
  // Compares the block with the committed state. Changes beyond the view fields and the
  // highlight marks become a step named `name`; other changes, and any change when `fold`
  // is set, are added to the current state (so that undo leaves them in place), except
  // that a changed block size is always a step.
  Outcome commit(const DiagramDatabase& db, std::string_view name, bool fold);
  // Puts the committed state back (an operation given up half-way). False when the block
  // could not be resized (the history is dropped and the block is as it was).
  bool revert(DiagramDatabase& db);
  // One step back or forward; false when there is none or the block could not be resized
  // (the history is then dropped and the block is as it was).
  bool undo(DiagramDatabase& db);
  bool redo(DiagramDatabase& db);

  size_t undoCount() const { return cursor_; }
  size_t redoCount() const { return steps_.size() - cursor_; }
  bool canUndo() const { return cursor_ > 0; }
  bool canRedo() const { return cursor_ < steps_.size(); }
  std::string_view undoName() const { return canUndo() ? std::string_view(steps_[cursor_ - 1].name) : ""; }
  std::string_view redoName() const { return canRedo() ? std::string_view(steps_[cursor_].name) : ""; }

  // Moves on whenever the current state becomes another one (a step, undo, redo, revert,
  // restart), so a copy of the block can tell whether it is still the current state.
  uint64_t stateVersion() const { return version_; }

  // The current state is the one on disk / no state of the history is.
  void markSaved() {
    saved_ = cursor_;
    savedStateChanged();
  }
  void forgetSaved() {
    saved_.reset();
    savedStateChanged();
  }
  bool atSavedState() const { return saved_ && *saved_ == cursor_; }
  // The block differs from the state last opened or saved (view state and what a paint
  // derives aside): a step lies between them, or the saved state is no longer known.
  bool differsFromSaved() const { return !atSavedState(); }
  // Called with differsFromSaved() after every restart, commit, undo, redo, revert and move
  // of the saved mark, whatever takes the steps.
  void setSavedStateListener(std::function<void(bool differs)> listener) { savedListener_ = std::move(listener); }

  // An operation (a placement, a drag, a group move) has begun and not yet ended; its name
  // is the step's when it ends.
  void beginOperation(std::string_view name);
  void endOperation();
  bool operationPending() const { return operation_.has_value(); }
  std::string_view operationName() const { return operation_ ? std::string_view(*operation_) : ""; }

  // True once after the history was dropped for want of memory, so the shell can say so.
  bool takeDropped() { return std::exchange(droppedNotice_, false); }
  // Memory held by the steps, and by the committed copy of the block.
  size_t stepBytes() const { return stepBytes_; }
  size_t copyBytes() const { return committed_.memory(); }
  size_t stepCount() const { return steps_.size(); }
  std::vector<uint8_t> committed() const { return committed_.bytes(); }

  // The most memory the history may take (steps and copy); beyond it an allocation fails as
  // if the machine had run out (tests of the drop).
  void setAllocationLimit(std::optional<size_t> limit) { allocationLimit_ = limit; }
  // Called whenever what Undo and Redo offer may have changed.
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  struct Piece {
    uint32_t offset, beforeSize, afterSize;
    size_t data;  // index of the held side's bytes in Step::bytes
    uint32_t size(bool before) const { return before ? beforeSize : afterSize; }
  };
  struct Step {
    std::string name;
    uint32_t sizeBefore = 0, sizeAfter = 0;
    bool holdsBefore = true;    // which side `bytes` holds: the before side while it can be undone
    std::vector<Piece> pieces;  // in increasing offset, at most one per unit
    std::vector<uint8_t> bytes;
    size_t memory() const;
  };
  struct UnitChange {
    uint32_t unit;
    bool highlightOnly;
  };

  std::vector<UnitChange> changedUnits(const std::vector<uint8_t>& block) const;
  std::vector<UnitChange> changedUnits(const std::vector<uint8_t>& block, uint32_t from, uint32_t to) const;
  void addPiece(Step& step, uint32_t unit, const uint8_t* before, uint32_t beforeSize, const uint8_t* after,
                uint32_t afterSize) const;
  // The changed part of a unit that a step keeps, and keeping its held side in a step.
  struct Span;
  static std::optional<Span> changedSpan(uint32_t unit, const uint8_t* before, uint32_t beforeSize,
                                         const uint8_t* after, uint32_t afterSize);
  static void keep(Step& step, const Span& span);
  // The bytes of a unit on the side a step holds, the committed copy being the other side.
  std::vector<uint8_t> unitImage(const Step& step, uint32_t unit) const;
  void setCommittedViewFields(const uint8_t* from);
  // A step's pieces with those of `units` rebuilt from the given images of the two sides.
  void rebuild(Step& step, const std::vector<uint32_t>& units, bool rebaseBefore,
               const std::vector<uint8_t>& block) const;
  void newStep(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units, std::string_view name);
  void fold(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units);
  void syncCommitted(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units);
  bool apply(DiagramDatabase& db, Step& step);
  void trim();
  void drop();
  void need(size_t bytes) const;
  void changed() const {
    if (listener_) listener_();
  }
  void savedStateChanged() const {
    if (savedListener_) savedListener_(differsFromSaved());
  }
  Outcome takeChanges(const DiagramDatabase& db, std::string_view name, bool fold);

  BlockCopy committed_;
  bool active_ = false;
  std::deque<Step> steps_;
  size_t cursor_ = 0;  // steps_[cursor_ - 1] led to the current state
  uint64_t version_ = 0;
  std::optional<size_t> saved_;
  size_t stepBytes_ = 0;
  std::optional<std::string> operation_;
  bool droppedNotice_ = false;
  std::optional<size_t> allocationLimit_;
  std::function<void()> listener_;
  std::function<void(bool)> savedListener_;
};

}  // namespace zuv
