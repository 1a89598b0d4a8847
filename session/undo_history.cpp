// SPDX-License-Identifier: MIT
// The undo history of the diagram block.
#include "session/undo_history.h"

#include "database/record_flags.h"
#include "platform/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <optional>

namespace zuv {
namespace {

using namespace block_units;

// The header's view fields: checksum (0-3), view origin (14-21), zoom level (30).
constexpr uint32_t kViewFieldsEnd = 31;
constexpr bool isViewField(uint32_t offset) {
  return offset < 4 || (offset >= 14 && offset < 22) || offset == 30;
}
// Both pointers stand for the start of the block and must reach 31 bytes. The bytes between the
// fields are skipped, so a local `view` buffer keeps undefined gaps that must not be read.
void copyViewFields(uint8_t* to, const uint8_t* from) {
  for (uint32_t i = 0; i < kViewFieldsEnd; ++i)
    if (isViewField(i)) to[i] = from[i];
}
constexpr uint32_t kMarkFlagsOffset = 3;

// The first / last byte where a and b differ, eight bytes at a time; size when none does /
// given that one does.
uint32_t firstDifference(const uint8_t* a, const uint8_t* b, uint32_t size) {
  uint32_t i = 0;
  // The lowest set bit of the XOR lies in the first differing byte, as the low byte of a word is
  // the one at the lowest address. With a difference at index 10, the word at 8 has its lowest set
  // bit among 16 to 23, and 8 + 2 gives 10.
  for (; i + 8 <= size; i += 8)
    if (const uint64_t x = bytes::get<uint64_t>(a + i) ^ bytes::get<uint64_t>(b + i))
      return i + std::countr_zero(x) / 8;
  while (i < size && a[i] == b[i]) ++i;
  return i;
}
uint32_t lastDifference(const uint8_t* a, const uint8_t* b, uint32_t size) {
  uint32_t j = size;
  // Words are taken from the end, so the highest set bit counts. With size 20 and the last
  // difference at 13, the word at 12 has its top set bit among 8 to 15, giving 12 + 1. The byte
  // loop below has no lower bound and relies on a difference being there.
  for (; j >= 8; j -= 8)
    if (const uint64_t x = bytes::get<uint64_t>(a + j - 8) ^ bytes::get<uint64_t>(b + j - 8))
      return j - 8 + uint32_t(63 - std::countl_zero(x)) / 8;
  while (a[j - 1] == b[j - 1]) --j;
  return j - 1;
}

// The first and last differing bytes of two unit parts of equal length (view fields count
// as equal); false when there is none.
bool differingSpan(uint32_t unit, const uint8_t* a, const uint8_t* b, uint32_t size, uint32_t& first,
                   uint32_t& last) {
  const uint32_t start = unitStart(unit);
  if (start >= kViewFieldsEnd) {
    // Most units of a run that differs are equal: memcmp tells so fastest.
    if (std::memcmp(a, b, size) == 0) return false;
    first = firstDifference(a, b, size);
    last = lastDifference(a, b, size);
    return true;
  }
  // The index counts from the start of the unit while view fields are known by block offset, hence
  // start + i.
  auto differs = [&](uint32_t i) { return a[i] != b[i] && !isViewField(start + i); };
  uint32_t i = 0;
  while (i < size && !differs(i)) ++i;
  if (i == size) return false;
  // No bound is needed going backwards: the byte found at i stops the loop at the latest.
  uint32_t j = size - 1;
  while (!differs(j)) --j;
  first = i;
  last = j;
  return true;
}

constexpr uint32_t kRecordCountOffset = 10;
uint64_t recordAreaEnd(uint16_t records) { return kHeaderSize + uint64_t(records) * kRecordSize; }

// A large block is compared on several threads of this many bytes.
constexpr uint64_t kBytesPerThread = uint64_t(8) << 20;

}  // namespace

// Counts capacity, not size, so the result changes whenever the vectors are replaced. Code that
// alters a stored step subtracts this from stepBytes_ first and adds it again afterwards.
size_t UndoHistory::Step::memory() const {
  return sizeof(Step) + name.capacity() + pieces.capacity() * sizeof(Piece) + bytes.capacity();
}

// Called ahead of an allocation. It throws the same exception a real shortage would, so the
// callers' bad_alloc handlers serve both cases.
void UndoHistory::need(size_t bytes) const {
  if (allocationLimit_ && committed_.memory() + stepBytes_ + bytes > *allocationLimit_) throw std::bad_alloc();
}

bool UndoHistory::restart(const DiagramDatabase& db) {
  ++version_;
  steps_.clear();
  cursor_ = 0;
  stepBytes_ = 0;
  saved_ = 0;
  operation_.reset();
  active_ = false;
  // A block shorter than the header leaves the history inactive, which is not a failure: the
  // result is still true.
  if (db.databaseSize() >= kHeaderSize) {
    try {
      need(db.databaseSize());
      committed_.assign(db.data(), db.databaseSize());
      active_ = true;
    } catch (const std::bad_alloc&) {
      drop();
      return false;
    }
  }
  changed();
  savedStateChanged();
  return true;
}

void UndoHistory::drop() {
  ++version_;
  steps_.clear();
  cursor_ = 0;
  stepBytes_ = 0;
  // With no saved position, differsFromSaved() is true from here on, even if the block equals the
  // one on disk, until a save or restart sets the mark again.
  saved_.reset();
  committed_.clear();
  active_ = false;
  droppedNotice_ = true;
  changed();
  savedStateChanged();
}

void UndoHistory::beginOperation(std::string_view name) {
  operation_ = std::string(name);
  changed();
}

void UndoHistory::endOperation() {
  operation_.reset();
  changed();
}

// The result is in increasing unit order, which the binary search in unitImage and the merge in
// rebuild depend on. Taking the larger unit count brings in units that exist on one side only.
std::vector<UndoHistory::UnitChange> UndoHistory::changedUnits(const std::vector<uint8_t>& block) const {
  const size_t a = committed_.size(), b = block.size();
  const uint32_t n = std::max(unitCount(a), unitCount(b));
  // A large block is compared in slices side by side, each slice's changes in order.
  const int threads = a == b ? threadsFor(a, kBytesPerThread) : 1;
  if (threads == 1) return changedUnits(block, 0, n);
  std::vector<std::vector<UnitChange>> slices(static_cast<size_t>(threads));
  std::atomic<bool> outOfMemory = false;
  // Each slice writes its own element of a vector sized beforehand, so no lock is needed. Ten
  // units on three threads split into 0-3, 3-6 and 6-10, upper ends excluded. A bad_alloc is
  // carried out of the slices by the flag and thrown again on the calling thread, where
  // takeChanges handles it.
  runSideBySide(threads, [&](int i) {
    try {
      slices[size_t(i)] =
          changedUnits(block, uint32_t(uint64_t(n) * i / threads), uint32_t(uint64_t(n) * (i + 1) / threads));
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  if (outOfMemory) throw std::bad_alloc();
  size_t total = 0;
  for (const std::vector<UnitChange>& slice : slices) total += slice.size();
  std::vector<UnitChange> units;
  units.reserve(total);
  for (const std::vector<UnitChange>& slice : slices) units.insert(units.end(), slice.begin(), slice.end());
  return units;
}

std::vector<UndoHistory::UnitChange> UndoHistory::changedUnits(const std::vector<uint8_t>& block, uint32_t from,
                                                               uint32_t to) const {
  std::vector<UnitChange> units;
  const size_t a = committed_.size(), b = block.size();
  uint8_t count[2];
  committed_.read(kRecordCountOffset, count, 2);
  // The smaller of the two record areas, so that a unit below this end is a record both in the
  // committed state and in the block.
  const uint64_t recordsEnd = std::min(recordAreaEnd(bytes::get<uint16_t>(count)),
                                       recordAreaEnd(bytes::get<uint16_t>(block.data() + kRecordCountOffset)));
  uint8_t image[kLargestUnit];
  for (uint32_t u = from; u < to; ++u) {
    const uint32_t start = unitStart(u), sa = partSize(u, a), sb = partSize(u, b);
    // A unit of another length is a change without looking at its bytes, and never a highlight
    // change. This covers units added or removed at the end of the block too.
    if (sa != sb) {
      units.push_back({u, false});
      continue;
    }
    // Most units are as they were: compared with the copy as it is kept.
    if (start >= kViewFieldsEnd && committed_.unitEquals(u, block.data() + start, sa)) continue;
    committed_.readUnit(u, image);
    uint32_t first = 0, last = 0;
    if (!differingSpan(u, image, block.data() + start, sa, first, last)) continue;
    // Only a whole record whose flags byte alone differs, and in that byte the highlight bit
    // alone, counts as a highlight change. If another flag changes along with it, the XOR has
    // further bits and the change is substantive.
    const bool mark = u >= kHeaderUnits && unitEnd(u) <= recordsEnd && first == kMarkFlagsOffset &&
                      last == kMarkFlagsOffset && (image[first] ^ block[start + first]) == kMarkHighlight;
    units.push_back({u, mark});
  }
  return units;
}

// The changed span of a unit (the whole unit when its length changed).
struct UndoHistory::Span {
  uint32_t offset;
  // Both pointers are to the start of the span, not of the unit, and borrow the caller's buffers.
  // newStep reuses its image for the next unit, so there only the offset and sizes outlive the
  // loop pass.
  const uint8_t* before;
  uint32_t beforeSize;
  const uint8_t* after;
  uint32_t afterSize;
};

std::optional<UndoHistory::Span> UndoHistory::changedSpan(uint32_t unit, const uint8_t* before, uint32_t beforeSize,
                                                          const uint8_t* after, uint32_t afterSize) {
  uint32_t offset = unitStart(unit);
  // Units of equal length are narrowed to the bytes from the first to the last difference. Such a
  // span can run across view fields: differences at 12 and 24 take in 14 to 21, which is why apply
  // puts the view fields back after writing the pieces.
  if (beforeSize == afterSize) {
    uint32_t first = 0, last = 0;
    if (!differingSpan(unit, before, after, beforeSize, first, last)) return std::nullopt;
    before += first;
    after += first;
    offset += first;
    beforeSize = afterSize = last - first + 1;
  }
  return Span{offset, before, beforeSize, after, afterSize};
}

void UndoHistory::addPiece(Step& step, uint32_t unit, const uint8_t* before, uint32_t beforeSize, const uint8_t* after,
                           uint32_t afterSize) const {
  if (const std::optional<Span> span = changedSpan(unit, before, beforeSize, after, afterSize)) keep(step, *span);
}

void UndoHistory::keep(Step& step, const Span& span) {
  // The position is the size before appending. It is an index, not a pointer, because the vector
  // may move as it grows.
  step.pieces.push_back({span.offset, span.beforeSize, span.afterSize, step.bytes.size()});
  if (step.holdsBefore)
    step.bytes.insert(step.bytes.end(), span.before, span.before + span.beforeSize);
  else
    step.bytes.insert(step.bytes.end(), span.after, span.after + span.afterSize);
}

// Starts from the committed bytes and lays the step's piece over them. That is right only for a
// step next to the current state, steps_[cursor_ - 1] or steps_[cursor_], since other steps differ
// from states the copy does not hold.
std::vector<uint8_t> UndoHistory::unitImage(const Step& step, uint32_t unit) const {
  const uint32_t start = unitStart(unit);
  std::vector<uint8_t> image(partSize(unit, committed_.size()));
  if (!image.empty()) committed_.readUnit(unit, image.data());
  auto piece = std::lower_bound(step.pieces.begin(), step.pieces.end(), start,
                                [](const Piece& p, uint32_t s) { return p.offset < s; });
  // The search may land on a later unit's piece. The step then did not change this unit, and both
  // sides equal the committed bytes.
  if (piece == step.pieces.end() || unitOf(piece->offset) != unit) return image;
  const uint8_t* side = step.bytes.data() + piece->data;
  const uint32_t size = piece->size(step.holdsBefore);
  // A unit whose length changed is kept whole on both sides.
  if (piece->beforeSize != piece->afterSize) return std::vector<uint8_t>(side, side + size);
  std::memcpy(image.data() + (piece->offset - start), side, size);
  return image;
}

// `block` becomes the after side of the step, or its before side when rebaseBefore is set; the
// side held stays as it was. The sizes are carried over unchanged, so this serves only a block of
// the committed size.
void UndoHistory::rebuild(Step& step, const std::vector<uint32_t>& units, bool rebaseBefore,
                          const std::vector<uint8_t>& block) const {
  Step rebuilt;
  rebuilt.name = step.name;
  rebuilt.sizeBefore = step.sizeBefore;
  rebuilt.sizeAfter = step.sizeAfter;
  rebuilt.holdsBefore = step.holdsBefore;
  need(step.bytes.size() + units.size() * kRecordSize);
  size_t next = 0;  // the next of `units`
  auto addRebuilt = [&](uint32_t u) {
    const uint32_t start = unitStart(u), size = partSize(u, block.size());
    const std::vector<uint8_t> other = unitImage(step, u);
    const uint8_t* current = block.data() + start;
    if (rebaseBefore)
      addPiece(rebuilt, u, current, size, other.data(), uint32_t(other.size()));
    else
      addPiece(rebuilt, u, other.data(), uint32_t(other.size()), current, size);
  };
  // A merge of two increasing lists. With pieces in units 2, 5 and 9 and `units` holding 3 and 5,
  // unit 2 is copied, 3 is added, 5 is rebuilt and 9 is copied. A rebuilt unit whose two sides
  // have become equal gets no piece.
  for (const Piece& p : step.pieces) {
    const uint32_t u = unitOf(p.offset);
    while (next < units.size() && units[next] < u) addRebuilt(units[next++]);
    if (next < units.size() && units[next] == u) {
      addRebuilt(units[next++]);
      continue;
    }
    const uint8_t* data = step.bytes.data() + p.data;
    rebuilt.pieces.push_back({p.offset, p.beforeSize, p.afterSize, rebuilt.bytes.size()});
    rebuilt.bytes.insert(rebuilt.bytes.end(), data, data + p.size(step.holdsBefore));
  }
  while (next < units.size()) addRebuilt(units[next++]);
  rebuilt.pieces.shrink_to_fit();
  rebuilt.bytes.shrink_to_fit();
  step = std::move(rebuilt);
}

void UndoHistory::syncCommitted(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units) {
  if (block.size() > committed_.size()) need(block.size() - committed_.size());
  committed_.resize(block.size());
  // Units beyond the new end have no bytes in the block; the resize has already removed them from
  // the copy.
  std::vector<uint32_t> written;
  written.reserve(units.size());
  for (const UnitChange& c : units)
    if (partSize(c.unit, block.size()) > 0) written.push_back(c.unit);
  committed_.writeUnits(written, block.data());
  // The view fields go along whether or not they were compared.
  setCommittedViewFields(block.data());
}

void UndoHistory::setCommittedViewFields(const uint8_t* from) {
  // The view fields are only part of unit 0, so the unit is read, patched and written back whole.
  uint8_t head[kHeaderUnit];
  committed_.readUnit(0, head);
  copyViewFields(head, from);
  committed_.writeUnit(0, head);
}

void UndoHistory::newStep(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units,
                          std::string_view name) {
  Step step;
  step.name = std::string(name);
  step.sizeBefore = uint32_t(committed_.size());
  step.sizeAfter = uint32_t(block.size());
  // The spans first, so that the step's bytes are taken once at their exact size: growing
  // them as they come would hold up to three times a large step's size for a moment.
  std::vector<Piece> pieces;
  pieces.reserve(units.size());
  size_t bytes = 0;
  uint8_t image[kLargestUnit];
  for (const UnitChange& c : units) {
    const uint32_t start = unitStart(c.unit), before = partSize(c.unit, committed_.size());
    if (before > 0) committed_.readUnit(c.unit, image);
    if (const std::optional<Span> span =
            changedSpan(c.unit, image, before, block.data() + start, partSize(c.unit, block.size()))) {
      // `data` is a running total of before sizes: sizes 4, 0 and 10 give positions 0, 4 and 4 and
      // a total of 14. A unit that did not exist before takes no bytes.
      pieces.push_back({span->offset, span->beforeSize, span->afterSize, bytes});
      bytes += span->beforeSize;
    }
  }
  need(bytes + pieces.size() * sizeof(Piece));
  step.bytes.resize(bytes);
  // The before bytes must be read while the copy still holds the old state, ahead of
  // syncCommitted.
  for (const Piece& p : pieces) committed_.read(p.offset, step.bytes.data() + p.data, p.beforeSize);
  step.pieces = std::move(pieces);
  syncCommitted(block, units);
  // A new step replaces whatever could have been redone.
  while (steps_.size() > cursor_) {
    stepBytes_ -= steps_.back().memory();
    steps_.pop_back();
  }
  // A saved position beyond the cursor was reached through the steps just discarded and can no
  // longer be returned to. One equal to the cursor is the state this step starts from and stays
  // valid.
  if (saved_ && *saved_ > cursor_) saved_.reset();
  stepBytes_ += step.memory();
  steps_.push_back(std::move(step));
  ++cursor_;
  ++version_;
  trim();
}

void UndoHistory::trim() {
  // Removing the oldest step shifts every position down by one: a saved position of 3 becomes 2,
  // while 0 is lost because undo cannot reach it any more. A single step over the byte limit
  // removes itself too, so that change cannot be undone.
  while (!steps_.empty() && (steps_.size() > kMaxSteps || stepBytes_ > kMaxBytes)) {
    stepBytes_ -= steps_.front().memory();
    steps_.pop_front();
    if (cursor_ > 0) --cursor_;
    if (saved_) saved_ = *saved_ == 0 ? std::optional<size_t>() : std::optional<size_t>(*saved_ - 1);
  }
}

void UndoHistory::fold(const std::vector<uint8_t>& block, const std::vector<UnitChange>& units) {
  std::vector<uint32_t> indices;
  for (const UnitChange& c : units) indices.push_back(c.unit);
  // The step that led here now leads to the folded state, and the one that can be redone
  // starts from it; both are rebuilt, from the sides they hold, before the copy moves on.
  if (cursor_ > 0) {
    // This step now covers its own changes and the folded ones, so undoing it leads to the same
    // earlier state as before. Steps further away join states that have not changed. Should
    // rebuild throw, takeChanges drops the history, which also resets stepBytes_.
    Step& led = steps_[cursor_ - 1];
    stepBytes_ -= led.memory();
    rebuild(led, indices, false, block);
    stepBytes_ += led.memory();
  }
  if (cursor_ < steps_.size()) {
    // Its held after side stays, so redo still arrives at the same state, while undoing it later
    // leads back to the folded one.
    Step& next = steps_[cursor_];
    stepBytes_ -= next.memory();
    rebuild(next, indices, true, block);
    stepBytes_ += next.memory();
  }
  syncCommitted(block, units);
}

UndoHistory::Outcome UndoHistory::commit(const DiagramDatabase& db, std::string_view name, bool foldOnly) {
  const Outcome outcome = takeChanges(db, name, foldOnly);
  savedStateChanged();
  return outcome;
}

UndoHistory::Outcome UndoHistory::takeChanges(const DiagramDatabase& db, std::string_view name, bool foldOnly) {
  const std::vector<uint8_t>& block = db.block();
  if (db.databaseSize() < kHeaderSize) return Outcome::Unchanged;
  if (!active_) {
    // After a drop the history starts again from here once there is memory for the copy.
    try {
      // Changes made while the history was inactive become part of this new starting state and
      // cannot be undone.
      need(block.size());
      committed_.assign(block.data(), block.size());
    } catch (const std::bad_alloc&) {
      committed_.clear();
      return Outcome::Unchanged;
    }
    active_ = true;
    changed();
    return Outcome::Unchanged;
  }
  try {
    const std::vector<UnitChange> units = changedUnits(block);
    if (units.empty()) {
      // No unit differs, so the sizes are equal and only the view fields are brought up to date.
      syncCommitted(block, units);
      return Outcome::Unchanged;
    }
    const bool substantive =
        std::any_of(units.begin(), units.end(), [](const UnitChange& c) { return !c.highlightOnly; });
    // A change of size cannot be folded, as rebuild keeps the sizes recorded in the steps. At
    // equal size, a highlight change alone folds, and a changed record becomes a step unless
    // foldOnly is set.
    if (block.size() != committed_.size() || (substantive && !foldOnly)) {
      newStep(block, units, name);
      changed();
      return Outcome::Step;
    }
    fold(block, units);
    return Outcome::Folded;
  } catch (const std::bad_alloc&) {
    drop();
    return Outcome::Dropped;
  }
}

// Writes only the step's pieces into the block, so on entry the block must match the committed
// copy except for view fields; other uncommitted changes would survive into the result. On false
// the copy has already moved on, and the caller has to drop the history.
bool UndoHistory::apply(DiagramDatabase& db, Step& step) {
  const bool toBefore = step.holdsBefore;
  const uint32_t target = toBefore ? step.sizeBefore : step.sizeAfter;
  uint8_t view[kViewFieldsEnd];
  copyViewFields(view, db.data());
  // The side the step holds from now on: the current bytes of its pieces, from the copy.
  size_t heldSize = 0;
  for (const Piece& p : step.pieces) heldSize += p.size(!toBefore);
  need(heldSize + (target > committed_.size() ? target - committed_.size() : 0));
  std::vector<uint8_t> held(heldSize);
  std::vector<Piece> pieces = step.pieces;
  size_t at = 0;
  // The bytes about to be overwritten are saved from the copy first, and each piece is given its
  // position among them. They become the held side once the block has been written.
  for (Piece& p : pieces) {
    p.data = at;
    committed_.read(p.offset, held.data() + at, p.size(!toBefore));
    at += p.size(!toBefore);
  }
  // Resized before the writes, so that pieces lying past the old end have room. When the block
  // grows, every added unit has a piece that holds it whole.
  committed_.resize(target);
  for (const Piece& p : step.pieces) committed_.write(p.offset, step.bytes.data() + p.data, p.size(toBefore));
  setCommittedViewFields(view);
  // The block last: when it cannot be resized, it is as it was.
  if (db.databaseSize() != target && !db.resize(target)) return false;
  for (const Piece& p : step.pieces) std::memcpy(db.data() + p.offset, step.bytes.data() + p.data, p.size(toBefore));
  // Undo and redo leave the view where it is.
  copyViewFields(db.data(), view);
  stepBytes_ -= step.memory();
  step.bytes = std::move(held);
  step.pieces = std::move(pieces);
  step.holdsBefore = !toBefore;
  stepBytes_ += step.memory();
  return true;
}

bool UndoHistory::undo(DiagramDatabase& db) {
  if (!active_ || !canUndo()) return false;
  try {
    // With cursor_ at 3 this applies steps_[2] and leaves the cursor at 2; redo then applies the
    // same steps_[2], which by now holds its after bytes.
    if (!apply(db, steps_[cursor_ - 1])) {
      drop();
      return false;
    }
  } catch (const std::bad_alloc&) {
    drop();
    return false;
  }
  --cursor_;
  ++version_;
  changed();
  savedStateChanged();
  return true;
}

bool UndoHistory::redo(DiagramDatabase& db) {
  if (!active_ || !canRedo()) return false;
  try {
    // The step at the cursor holds its after bytes, either from the undo that passed it or from a
    // rebuild in fold.
    if (!apply(db, steps_[cursor_])) {
      drop();
      return false;
    }
  } catch (const std::bad_alloc&) {
    drop();
    return false;
  }
  ++cursor_;
  ++version_;
  changed();
  savedStateChanged();
  return true;
}

bool UndoHistory::revert(DiagramDatabase& db) {
  if (!active_ || db.databaseSize() < kHeaderSize) return false;
  // Takes no memory beyond the block's (it also serves a block that failed to shrink).
  uint8_t view[kViewFieldsEnd];
  copyViewFields(view, db.data());
  if (db.databaseSize() != committed_.size() && !db.resize(uint32_t(committed_.size()))) {
    drop();
    return false;
  }
  // Only units that differ are written. The comparison includes the view fields, so unit 0 may be
  // overwritten with the committed view, and the copy below restores the current one.
  for (uint32_t u = 0, n = unitCount(committed_.size()); u < n; ++u) {
    uint8_t* at = db.data() + unitStart(u);
    if (!committed_.unitEquals(u, at, partSize(u, committed_.size()))) committed_.readUnit(u, at);
  }
  copyViewFields(db.data(), view);
  // The steps and the cursor stay as they are, but a copy of the block taken during the abandoned
  // operation must be recognised as out of date.
  ++version_;
  changed();
  savedStateChanged();
  return true;
}

}  // namespace zuv
