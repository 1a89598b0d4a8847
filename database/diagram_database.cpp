// SPDX-License-Identifier: MIT
// The built-in template, block management and link resolution of the diagram database.
#include "database/diagram_database.h"

#include <array>

namespace zuv {

namespace {

constexpr std::string_view kDefaultPrelude =
    "/* THIS TEXT WILL BE INSERTED AT START OF SOURCE FILE */\r\n"
    "/* NOTE, talvex00.c should be compiled with all projects */\r\n"
    "\r\n"
    "/* put your include files here! */\r\n"
    "\r\n"
    "#define bit unsigned char /* if no bit datatype */\r\n"
    "#define U8 unsigned char\r\n"
    "#define U16 unsigned int\r\n"
    "#define U32 unsigned long\r\n"
    "#define S8 signed char\r\n"
    "#define S16 signed int\r\n"
    "#define S32 signed long\r\n"
    "#define F32 float\r\n"
    "#define F64 double\r\n"
    "\r\n"
    "/* These are in talvex00.c ... */\r\n"
    "extern bit issig(U8);\r\n"
    "extern void postsig(U8);\r\n";
// The text goes into the 2001-byte sourcePrelude field, so 488 characters leave room for the
// terminating NUL. An edit to the text has to update this count.
static_assert(kDefaultPrelude.size() == 488);

// Checks no bounds and writes no NUL. The caller must pick an offset where the text fits its
// field, and the terminator comes from the zero-filled buffer.
void putText(std::vector<uint8_t>& b, uint32_t offset, std::string_view s) {
  std::copy(s.begin(), s.end(), b.begin() + offset);
}

}  // namespace

std::string_view elementTypeName(uint16_t type) {
  switch (type) {
    case ET_NODE: return "node";
    case ET_DATA: return "data";
    case ET_SHARED_DATA: return "shared-data";
    case ET_SYNC_WIRE: return "exec-wire-1way";
    case ET_SYNC_WIRE_2WAY: return "exec-wire-2way";
    case ET_SYNC_WIRE_2WAY_B: return "exec-wire-2way-b";
    case ET_SIGNAL_WIRE: return "signal-wire";
    case ET_SIGNAL_WIRE_2WAY: return "signal-wire-2way";
    case ET_DATA_WIRE: return "data-wire";
    case ET_HARDWARE_WIRE: return "hardware-wire";
    case ET_MUTEX_WIRE: return "mutex-wire";
    case ET_COMMENT: return "comment";
    case ET_CONDITION: return "condition";
    case ET_ACTION: return "action";
    case ET_HARDWARE: return "hardware";
    case ET_SHARED_HARDWARE: return "shared-hardware";
    case ET_EXEC_ICON: return "exec-icon";
    case ET_TEXTFILE_ICON: return "textfile-icon";
    case ET_MAKE_ICON: return "make-icon";
    default: return "unknown";
  }
}

std::vector<uint8_t> emptyRecordImage() {
  // The status byte stays 0, so a record made from this image does not count as in use until its
  // status is set.
  std::vector<uint8_t> r(kRecordSize, 0);
  bytes::put<uint16_t>(&r[6], 1);  // elementNumber
  bytes::put<uint16_t>(&r[8], 1);  // fileNumber
  r[10] = 1;                       // ringCount
  r[80] = 1;                       // ringNumber
  r[81] = 1;                       // endRingNumber
  r[94] = 5;                       // dataTypeIndex
  r[95] = 1;                       // referenceKind
  return r;
}

std::vector<uint8_t> DiagramDatabase::templateImage() {
  std::vector<uint8_t> b(kTemplateSize, 0);
  bytes::put<uint32_t>(&b[4], kDatabaseVersion);
  bytes::put<uint16_t>(&b[8], kRecordSize);
  // Together with the stride this makes hasValidLayout hold: 11961 + 10 * 1284 = 24801, exactly
  // the template's size.
  bytes::put<uint16_t>(&b[10], kTemplateRecords);
  b[265] = 2;     // indentSpaces
  b[267] = 0x08;  // displayPrefs: new nodes grow down
  putText(b, 394, "C");
  putText(b, 402, "/*");
  putText(b, 406, "*/");
  putText(b, 410, "NOTEPAD ");
  const std::array<std::string_view, 6> memory = {"data", "idata", "bdata", "xdata", "pdata", "code"};
  // Each name has a 48-byte slot, so "idata" at index 1 lands at 477 + 48 = 525. The order
  // matters, because the tables are read by index.
  for (size_t i = 0; i < memory.size(); ++i) putText(b, kMemoryTypesOffset + kTypeNameSize * i, memory[i]);
  const std::array<std::string_view, 9> primitive = {"bit", "U8", "U16", "U32", "S8", "S16", "S32", "F32", "F64"};
  for (size_t i = 0; i < primitive.size(); ++i) putText(b, kPrimitiveTypesOffset + kTypeNameSize * i, primitive[i]);
  // Index 15 is the last of the 16 slots; those between "F64" at index 8 and this one stay empty.
  putText(b, kPrimitiveTypesOffset + kTypeNameSize * 15, "reference");
  const std::array<std::string_view, 4> structures = {"RECT", "MSG", "PAINTSTRUCT", "WNDCLASS"};
  for (size_t i = 0; i < structures.size(); ++i) putText(b, kStructureTypesOffset + kTypeNameSize * i, structures[i]);
  putText(b, kFunctionAffixesOffset, "reentrant");
  putText(b, kFunctionAffixesOffset + kFunctionAffixSize, "interrupt 1");
  putText(b, 7913, "static bit fASYNC");
  const std::vector<uint8_t> empty = emptyRecordImage();
  // Records follow the header back to back: record 0 starts at 11961, record 1 at 13245.
  for (uint32_t i = 0; i < kTemplateRecords; ++i)
    std::copy(empty.begin(), empty.end(), b.begin() + kHeaderSize + i * kRecordSize);
  return b;
}

std::string_view DiagramDatabase::defaultPrelude() { return kDefaultPrelude; }

DiagramDatabase::DiagramDatabase() { resetToStartup(); }

DiagramDatabase::DiagramDatabase(const DiagramDatabase& other) { *this = other; }

DiagramDatabase::DiagramDatabase(DiagramDatabase&& other) noexcept { *this = std::move(other); }

DiagramDatabase& DiagramDatabase::operator=(const DiagramDatabase& other) {
  if (this == &other) return *this;
  block_ = other.block_;
  borrowed_ = other.borrowed_;
  // A copy of an owned block must point at its own vector, not at the other object's. Borrowed
  // bytes are shared instead, and the copied keeper keeps them alive for both.
  base_ = borrowed_ ? other.base_ : block_.data();
  size_ = other.size_;
  onRelocated_ = other.onRelocated_;
  sizeLimit_ = other.sizeLimit_;
  lost_ = other.lost_;
  return *this;
}

DiagramDatabase& DiagramDatabase::operator=(DiagramDatabase&& other) noexcept {
  if (this == &other) return *this;
  block_ = std::move(other.block_);  // keeps its buffer, so base_ stays valid
  borrowed_ = std::move(other.borrowed_);
  copiedFrom_ = std::move(other.copiedFrom_);
  base_ = other.base_;
  size_ = other.size_;
  onRelocated_ = std::move(other.onRelocated_);
  sizeLimit_ = other.sizeLimit_;
  lost_ = other.lost_;
  // Leaves the source with an empty block and size 0. Without this its base_ would still point
  // into the buffer that now belongs to this object.
  other.block_.clear();
  other.useOwnBlock();
  return *this;
}

const std::vector<uint8_t>& DiagramDatabase::block() const {
  useOwnBlock();
  return block_;
}

// Const because block() and writableData() are const; the members it changes are mutable. With
// nothing borrowed it just refreshes base_ and size_, which is needed after each change to block_
// that may move its buffer.
void DiagramDatabase::useOwnBlock() const {
  if (borrowed_) {
    // Copy first, release second: dropping the keeper may free the bytes that base_ points at.
    block_.assign(base_, base_ + size_);
    borrowed_.reset();
  }
  base_ = block_.data();
  size_ = uint32_t(block_.size());
}

void DiagramDatabase::copyBorrowedBlock() const {
  // The second reference must be taken before useOwnBlock drops the first. In a call such as
  // a.setLabel(b.label()), the argument may still view the borrowed bytes while the setter
  // triggers the copy.
  copiedFrom_ = borrowed_;
  useOwnBlock();
}

void DiagramDatabase::resetToStartup() {
  std::vector<uint8_t> b = templateImage();
  // Adds the 128 zero bytes between kTemplateSize and kStartupSize; they lie beyond the last
  // record.
  b.resize(kStartupSize, 0);
  putText(b, 3557, kDefaultPrelude);
  replaceBlock(std::move(b));
}

void DiagramDatabase::resetToTemplate() { replaceBlock(templateImage()); }

void DiagramDatabase::replaceBlock(std::vector<uint8_t> bytes) {
  // Must precede useOwnBlock, which would otherwise copy the old borrowed bytes over the new
  // block.
  borrowed_.reset();
  copiedFrom_.reset();
  block_ = std::move(bytes);
  useOwnBlock();
  lost_ = false;
  // Comes last, so the listener sees the database already in its new state.
  notifyRelocated();
}

void DiagramDatabase::borrowBlock(std::span<const uint8_t> bytes, std::shared_ptr<const void> keeper) {
  block_ = {};
  // A non-null borrowed_ is what marks the block as borrowed, so a missing keeper is replaced by a
  // dummy object. Otherwise writes would go straight to the caller's bytes.
  borrowed_ = keeper ? std::move(keeper) : std::make_shared<int>(0);
  copiedFrom_.reset();
  // The const_cast only fits the pointer type; the setters go through writableData, which copies
  // the bytes before writing.
  base_ = const_cast<uint8_t*>(bytes.data());
  size_ = uint32_t(bytes.size());
  lost_ = false;
  notifyRelocated();
}

bool DiagramDatabase::resize(uint32_t newSize) {
  if (sizeLimit_ && newSize > *sizeLimit_) return false;
  try {
    // Inside the try because copying borrowed bytes allocates too. If the resize below then
    // throws, base_ and size_ already describe the finished copy.
    useOwnBlock();
    block_.resize(newSize, 0);
  } catch (const std::bad_alloc&) {
    return false;  // the block is as it was
  }
  // A block cut back to a fraction of its memory ("Delete entire diagram") gives it back.
  if (newSize < block_.capacity() / 2 && block_.capacity() - newSize > (size_t(1) << 20)) block_.shrink_to_fit();
  // Resizing or shrinking may have moved the buffer, so base_ and size_ are taken again before the
  // listener runs.
  useOwnBlock();
  // Text views end with a size change, so the bytes kept for them can go.
  copiedFrom_.reset();
  lost_ = false;
  notifyRelocated();
  return true;
}

Record DiagramDatabase::resolveLink(uint32_t link) {
  if (link < kHeaderSize || !hasValidLayout()) return {};
  // Added in 64 bits, so a link close to the 32-bit limit cannot wrap round and pass as small.
  if (uint64_t(link) + recordStride() > recordAreaEnd()) return {};
  // Only exact record starts resolve: 13245 is record 1, 13246 is none. Whether the record is in
  // use is left to the caller.
  if ((link - kHeaderSize) % recordStride() != 0) return {};
  return Record(this, link);
}

Record DiagramDatabase::findRootOwner(Record element) {
  // Owner chains are short in diagrams this editor builds; files from outside may hold
  // cycles, so the walk stops after visiting every record once.
  Record current = element;
  uint32_t steps = 0;
  const uint32_t limit = recordCount();
  while (current) {
    Record owner = resolveLink(current.ownerLink());
    // With 10 records an owner chain without a cycle makes at most 9 moves, so the limit of 10
    // does not cut it short. In a cycle the walk ends on whichever member it has reached, and a
    // record that owns itself is its own root.
    if (!owner || owner == current || ++steps > limit) break;
    current = owner;
  }
  return current;
}

}  // namespace zuv
