// SPDX-License-Identifier: MIT
// The diagram database: one contiguous byte block (header, settings, element records)
// with typed little-endian accessors at the file's byte offsets.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "database/record_flags.h"

namespace zuv {

static_assert(std::endian::native == std::endian::little, "the block is read in place as little-endian");

// Sizes of the block and its parts. A record's element number is computed with the
// constant record size; walks step by the header's recordStride (always 1284 once loaded).
inline constexpr uint32_t kHeaderSize = 11961;
inline constexpr uint32_t kRecordSize = 1284;
inline constexpr uint32_t kTemplateRecords = 10;
inline constexpr uint32_t kTemplateSize = kHeaderSize + kTemplateRecords * kRecordSize;  // 24801
inline constexpr uint32_t kStartupSize = kTemplateSize + 128;                            // 24929
inline constexpr uint32_t kDatabaseVersion = 10;
inline constexpr uint32_t kMaxRecords = 65535;

// Element type codes (u16 at record offset 4).
enum ElementType : uint16_t {
  ET_NODE = 0,
  ET_DATA = 3,
  ET_SHARED_DATA = 4,
  ET_SYNC_WIRE = 10,
  ET_SYNC_WIRE_2WAY = 11,
  ET_SYNC_WIRE_2WAY_B = 12,
  ET_SIGNAL_WIRE = 13,
  ET_SIGNAL_WIRE_2WAY = 14,
  ET_DATA_WIRE = 15,
  ET_HARDWARE_WIRE = 17,
  ET_MUTEX_WIRE = 22,
  ET_COMMENT = 30,
  ET_CONDITION = 32,
  ET_ACTION = 33,
  ET_HARDWARE = 50,
  ET_SHARED_HARDWARE = 51,
  ET_EXEC_ICON = 60,
  ET_TEXTFILE_ICON = 61,
  ET_MAKE_ICON = 62,
  ET_INVALID = 0xFFFF,  // never stored by this system; walks skip it where the rules say so
};

// Data kinds: kindFlags & 0xE0 of a data element.
enum DataKind : uint8_t {
  DK_SIMPLE = 0x00,
  DK_POINTER = 0x20,
  DK_STRUCTURE = 0x40,
  DK_ARRAY = 0x60,
  DK_GENERIC = 0x80,
};

// Human-readable name of an element type code ("node", "data", ...); "unknown" otherwise.
std::string_view elementTypeName(uint16_t type);

// The empty record every new element starts from (1284 bytes).
std::vector<uint8_t> emptyRecordImage();

class DiagramDatabase;

// Reads and writes of little-endian values and NUL-terminated texts in a byte buffer.
// Texts are bounded by their buffer size, so a field without NUL never reads past it.
namespace bytes {
template <typename T>
inline T get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
inline void put(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
inline std::string_view text(const uint8_t* p, size_t size) {
  const void* nul = std::memchr(p, 0, size);
  size_t n = nul ? static_cast<const uint8_t*>(nul) - p : size;
  return {reinterpret_cast<const char*>(p), n};
}
// Stores at most size - 1 characters and a NUL; the bytes after the NUL stay as they were.
inline void setText(uint8_t* p, size_t size, std::string_view s) {
  size_t n = s.size() < size - 1 ? s.size() : size - 1;
  if (n) std::memmove(p, s.data(), n);
  p[n] = 0;
}
}  // namespace bytes

#define ZUV_FIELD(Type, getter, setter, offset)                \
  Type getter() const { return bytes::get<Type>(at(offset)); } \
  void setter(Type v) const { bytes::put<Type>(writableAt(offset), v); }
#define ZUV_TEXT(getter, setter, offset, size)                                           \
  std::string_view getter() const { return bytes::text(at(offset), size); }              \
  void setter(std::string_view s) const { bytes::setText(writableAt(offset), size, s); } \
  static constexpr size_t getter##Size = size;

// A handle to one element record: the database and the record's link (its byte offset
// from the block start). It stays valid when the block moves; a default handle is "none".
// Text views returned by the accessors are valid until the block next changes size.
class Record {
 public:
  Record() = default;
  Record(DiagramDatabase* db, uint32_t link) : db_(db), link_(link) {}

  explicit operator bool() const { return db_ != nullptr; }
  bool operator==(const Record& o) const { return db_ == o.db_ && link_ == o.link_; }

  DiagramDatabase* database() const { return db_; }
  uint32_t link() const { return link_; }
  // The record's index, (offset - 11961) / 1284.
  uint32_t index() const { return (link_ - kHeaderSize) / kRecordSize; }
  uint8_t* data() const;

  // Record layout (1284 bytes; offset, width, field). Fields of different element types
  // share offsets: the accessor names say which use applies.
  ZUV_FIELD(uint8_t, status, setStatus, 0)          // bit 0 in use, see the bit helpers
  ZUV_FIELD(uint8_t, kindFlags, setKindFlags, 1)    // data kind / node visibility
  ZUV_FIELD(uint8_t, styleFlags, setStyleFlags, 2)  // bit 0 = wire
  ZUV_FIELD(uint8_t, markFlags, setMarkFlags, 3)    // bit 7 highlighted
  ZUV_FIELD(uint16_t, elementType, setElementType, 4)
  ZUV_FIELD(uint16_t, elementNumber, setElementNumber, 6)
  ZUV_FIELD(uint16_t, fileNumber, setFileNumber, 8)
  ZUV_FIELD(uint8_t, ringCount, setRingCount, 10)
  ZUV_FIELD(uint8_t, layoutFlags, setLayoutFlags, 11)  // node layout; generic data composeWhere
  ZUV_FIELD(uint32_t, handlerRow, setHandlerRow, 12)   // row * 24
  ZUV_FIELD(uint32_t, spareLink, setSpareLink, 20)
  ZUV_FIELD(uint32_t, rootLink, setRootLink, 24)
  ZUV_FIELD(uint32_t, ownerLink, setOwnerLink, 28)    // wires: start end
  ZUV_FIELD(uint32_t, targetLink, setTargetLink, 32)  // wires: destination end
  ZUV_FIELD(int32_t, x, setX, 36)                     // wires: start x
  ZUV_FIELD(int32_t, y, setY, 40)                     // wires: start y
  ZUV_FIELD(int32_t, width, setWidth, 44)             // wires: end x
  ZUV_FIELD(int32_t, height, setHeight, 48)           // wires: end y
  ZUV_FIELD(int32_t, centerX, setCenterX, 52)         // wires: middle bend x
  ZUV_FIELD(int32_t, centerY, setCenterY, 56)         // wires: middle bend y
  ZUV_FIELD(int32_t, ringStepX, setRingStepX, 60)
  ZUV_FIELD(int32_t, wirePoint1X, setWirePoint1X, 60)
  ZUV_FIELD(int32_t, ringStepY, setRingStepY, 64)
  ZUV_FIELD(int32_t, wirePoint1Y, setWirePoint1Y, 64)
  ZUV_FIELD(int32_t, ringRadiusStep, setRingRadiusStep, 68)
  ZUV_FIELD(int32_t, wirePoint3X, setWirePoint3X, 68)
  ZUV_FIELD(int32_t, wirePoint3Y, setWirePoint3Y, 72)
  ZUV_FIELD(int16_t, labelOffsetX, setLabelOffsetX, 76)
  ZUV_FIELD(int16_t, labelOffsetY, setLabelOffsetY, 78)
  ZUV_FIELD(uint8_t, ringNumber, setRingNumber, 80)        // conditions, actions; wires: start ring
  ZUV_FIELD(uint8_t, endRingNumber, setEndRingNumber, 81)  // wires: destination ring
  ZUV_FIELD(uint32_t, color, setColor, 82)                 // red in the low byte
  ZUV_FIELD(int32_t, wireCurveStartX, setWireCurveStartX, 86)
  ZUV_FIELD(uint8_t, functionKind, setFunctionKind, 90)  // node; hardware "ACCESS BY:"
  ZUV_FIELD(int32_t, wireCurveEndY, setWireCurveEndY, 90)
  ZUV_FIELD(uint8_t, memoryTypeIndex, setMemoryTypeIndex, 91)
  ZUV_FIELD(uint8_t, pointerMemoryTypeIndex, setPointerMemoryTypeIndex, 92)
  ZUV_FIELD(uint8_t, threadDepth, setThreadDepth, 93)
  ZUV_FIELD(uint8_t, dataTypeIndex, setDataTypeIndex, 94)
  ZUV_FIELD(uint8_t, referenceKind, setReferenceKind, 95)
  ZUV_FIELD(int32_t, wireCurveStartY, setWireCurveStartY, 96)
  ZUV_FIELD(uint8_t, childNodeCount, setChildNodeCount, 100)
  ZUV_FIELD(uint8_t, childDataCount, setChildDataCount, 101)
  ZUV_FIELD(uint8_t, flowLevel, setFlowLevel, 102)
  ZUV_FIELD(uint16_t, signalNumber, setSignalNumber, 104)
  ZUV_FIELD(uint16_t, replySignalNumber, setReplySignalNumber, 106)
  ZUV_FIELD(int32_t, wireCurveCtl1X, setWireCurveCtl1X, 108)
  ZUV_FIELD(int32_t, wireCurveCtl1Y, setWireCurveCtl1Y, 112)
  ZUV_FIELD(int32_t, wireCurveCtl2X, setWireCurveCtl2X, 116)
  ZUV_FIELD(int32_t, wireCurveCtl2Y, setWireCurveCtl2Y, 120)
  ZUV_FIELD(int32_t, wireCurveEndX, setWireCurveEndX, 124)
  ZUV_TEXT(label, setLabel, 132, 64)
  ZUV_TEXT(wirePassedParams, setWirePassedParams, 132, 192)
  ZUV_TEXT(filespec, setFilespec, 196, 128)
  ZUV_TEXT(initialValue, setInitialValue, 196, 128)
  ZUV_TEXT(elementText, setElementText, 196, 1024)
  ZUV_TEXT(returnedType, setReturnedType, 324, 64)
  ZUV_TEXT(wireReturnParam, setWireReturnParam, 324, 64)
  ZUV_TEXT(passedParams, setPassedParams, 388, 384)
  ZUV_TEXT(initializerText, setInitializerText, 388, 896)
  ZUV_TEXT(prototypePrefix, setPrototypePrefix, 772, 64)
  ZUV_TEXT(prototypePostfix, setPrototypePostfix, 836, 64)

  // Bit helpers of the flag bytes.
  bool isInUse() const { return status() & kStatusInUse; }
  bool isWire() const { return styleFlags() & kStyleWire; }
  bool isHighlighted() const { return markFlags() & 0x80; }
  uint8_t dataKind() const { return kindFlags() & 0xE0; }
  uint8_t nodeVisibility() const { return kindFlags() & 0x06; }
  uint8_t conditionKind() const { return markFlags() & 0x03; }
  bool exitAfterAction() const { return styleFlags() & 0x20; }
  bool interThread() const { return styleFlags() & 0x20; }
  bool noAutoSemicolon() const { return markFlags() & 0x08; }
  uint8_t textFileMode() const { return markFlags() & 0x70; }
  bool cycleMark() const { return markFlags() & 0x04; }
  bool isTotemPole() const { return layoutFlags() & 0x04; }
  bool isGrowDown() const { return (layoutFlags() & 0x0C) == 0x0C; }

 private:
  uint8_t* at(uint32_t offset) const { return data() + offset; }
  uint8_t* writableAt(uint32_t offset) const;

  DiagramDatabase* db_ = nullptr;
  uint32_t link_ = 0;
};

// The whole diagram. The buffer's size is databaseSize, the number of bytes a save writes;
// capacity grows geometrically so appending records is amortised constant time.
class DiagramDatabase {
 public:
  // Header layout (little-endian; zero means the default unless stated):
  //   OFFSET  SIZE  FIELD
  //        0     4  checksum            (computed on save, checked on open)
  //        4     4  version             (10)
  //        8     2  recordStride        (1284)
  //       10     2  recordCount
  //       14     4  viewOriginX         (signed)
  //       18     4  viewOriginY         (signed)
  //       30     1  zoomLevel           (signed exponent)
  //       35     2  projectNumber       (unaligned)
  //       37     2  subProjectNumber    (unaligned)
  //      263 11698  settings area, replaced as a whole by "Import template"
  //      264..7961  scrollPrefs, indentSpaces, sourceFileOptions, displayPrefs, texts below
  static constexpr uint32_t kSettingsOffset = 263;
  static constexpr uint32_t kSettingsSize = kHeaderSize - kSettingsOffset;
  static constexpr uint32_t kTypeNameSize = 48;
  static constexpr uint32_t kTypeNameCount = 16;
  static constexpr uint32_t kMemoryTypesOffset = 477;
  static constexpr uint32_t kPrimitiveTypesOffset = 1249;
  static constexpr uint32_t kStructureTypesOffset = 2021;
  static constexpr uint32_t kFunctionAffixesOffset = 5561;
  static constexpr uint32_t kFunctionAffixSize = 64;
  static constexpr uint32_t kFunctionAffixCount = 8;
  static constexpr uint32_t kOsServiceCallsOffset = 7097;
  static constexpr uint32_t kOsServiceCallSize = 96;
  static constexpr uint32_t kOsServiceCallCount = 8;

  // The start-up block: template, 128 spare zero bytes and the default prelude.
  DiagramDatabase();
  DiagramDatabase(const DiagramDatabase& other);
  DiagramDatabase(DiagramDatabase&& other) noexcept;
  DiagramDatabase& operator=(const DiagramDatabase& other);
  DiagramDatabase& operator=(DiagramDatabase&& other) noexcept;

  // The built-in empty template (24801 bytes, empty prelude).
  static std::vector<uint8_t> templateImage();
  // The default prelude text (488 characters, CR LF line ends).
  static std::string_view defaultPrelude();

  // Block management. databaseSize is 0 only after a failed resize that lost the block
  // (the editor then refuses to save); the bytes stay readable so nothing reads freed memory.
  uint32_t databaseSize() const { return lost_ ? 0 : size_; }
  uint8_t* data() { return base_; }
  const uint8_t* data() const { return base_; }
  // data() to write through: a borrowed block is copied first.
  uint8_t* writableData() const {
    if (borrowed_) copyBorrowedBlock();
    return base_;
  }
  const std::vector<uint8_t>& block() const;
  // Replaces the whole block (open, merge, reset); notifies the relocation listener.
  void replaceBlock(std::vector<uint8_t> bytes);
  // Makes bytes that live elsewhere (a mapped file) the block, to be read only: `keeper`
  // keeps them alive while they are. The setters, writableData, resize and block() first copy
  // them into a block of its own (texts viewed before stay readable until the size changes);
  // nothing may be written through data() meanwhile.
  void borrowBlock(std::span<const uint8_t> bytes, std::shared_ptr<const void> keeper);
  // Resizes the block to newSize bytes (new bytes are zero); false and unchanged on failure.
  bool resize(uint32_t newSize);
  // The largest block the allocator will grant (none: no limit beyond the machine's), so the
  // out-of-memory paths can be exercised.
  void setSizeLimit(std::optional<uint32_t> limit) { sizeLimit_ = limit; }
  // Records that the block was lost (databaseSize 0) after a fatal resize failure.
  void markBlockLost() { lost_ = true; }
  void resetToStartup();
  void resetToTemplate();

  // Called whenever the block may have moved (grown, replaced, cut back), so the editor can
  // forget the element references it holds, as it would with plain addresses.
  void setRelocationListener(std::function<void()> listener) { onRelocated_ = std::move(listener); }
  void notifyRelocated() const {
    if (onRelocated_) onRelocated_();
  }

  // Records.
  // Offset just past the record area: 11961 + recordCount * recordStride.
  uint64_t recordAreaEnd() const { return kHeaderSize + uint64_t(recordCount()) * recordStride(); }
  // True when the header's counts describe a record area that lies inside the block with
  // the standard stride; every walk relies on this (loaded files are checked before adoption).
  bool hasValidLayout() const {
    return !lost_ && size_ >= kHeaderSize && recordStride() == kRecordSize && recordAreaEnd() <= size_;
  }
  Record recordAt(uint32_t index) { return Record(this, kHeaderSize + index * uint32_t(recordStride())); }
  // None for 0 and for anything that is not the start of a record inside the record area.
  Record resolveLink(uint32_t link);
  uint32_t linkTo(const Record& r) const { return r.link(); }
  // Follows ownerLink to an element without owner; stops at cycles and unresolvable links
  // (returning the last element reached).
  Record findRootOwner(Record element);

  // Walks every record in use in index order; the callback returns false to stop early.
  template <typename F>
  void forEachInUse(F&& f) {
    if (!hasValidLayout()) return;
    const uint32_t n = recordCount();
    for (uint32_t i = 0; i < n; ++i) {
      Record r = recordAt(i);
      if (!r.isInUse()) continue;
      if constexpr (std::is_same_v<decltype(f(r)), bool>) {
        if (!f(r)) return;
      } else {
        f(r);
      }
    }
  }

  // Header fields.
  ZUV_FIELD(uint32_t, checksum, setChecksum, 0)
  ZUV_FIELD(uint32_t, version, setVersion, 4)
  ZUV_FIELD(uint16_t, recordStride, setRecordStride, 8)
  ZUV_FIELD(uint16_t, recordCount, setRecordCount, 10)
  ZUV_FIELD(int32_t, viewOriginX, setViewOriginX, 14)
  ZUV_FIELD(int32_t, viewOriginY, setViewOriginY, 18)
  ZUV_FIELD(int8_t, zoomLevel, setZoomLevel, 30)
  ZUV_FIELD(uint16_t, projectNumber, setProjectNumber, 35)
  ZUV_FIELD(uint16_t, subProjectNumber, setSubProjectNumber, 37)
  ZUV_FIELD(uint8_t, scrollPrefs, setScrollPrefs, 264)
  ZUV_FIELD(uint8_t, indentSpaces, setIndentSpaces, 265)
  ZUV_FIELD(uint8_t, sourceFileOptions, setSourceFileOptions, 266)
  ZUV_FIELD(uint8_t, displayPrefs, setDisplayPrefs, 267)
  ZUV_TEXT(sourceExtension, setSourceExtension, 394, 8)
  ZUV_TEXT(commentPrefix, setCommentPrefix, 402, 4)
  ZUV_TEXT(commentPostfix, setCommentPostfix, 406, 4)
  ZUV_TEXT(editorFilename, setEditorFilename, 410, 67)
  ZUV_TEXT(sourcePrelude, setSourcePrelude, 3557, 2001)
  ZUV_TEXT(asyncFlagDeclaration, setAsyncFlagDeclaration, 7913, 48)

  // Indexed text tables of the settings area (index below the table's count).
  std::string_view memoryType(uint32_t i) const { return tableText(kMemoryTypesOffset, kTypeNameSize, i); }
  std::string_view primitiveType(uint32_t i) const { return tableText(kPrimitiveTypesOffset, kTypeNameSize, i); }
  std::string_view structureType(uint32_t i) const { return tableText(kStructureTypesOffset, kTypeNameSize, i); }
  std::string_view functionAffix(uint32_t i) const { return tableText(kFunctionAffixesOffset, kFunctionAffixSize, i); }
  std::string_view osServiceCall(uint32_t i) const { return tableText(kOsServiceCallsOffset, kOsServiceCallSize, i); }
  void setMemoryType(uint32_t i, std::string_view s) { setTableText(kMemoryTypesOffset, kTypeNameSize, i, s); }
  void setPrimitiveType(uint32_t i, std::string_view s) { setTableText(kPrimitiveTypesOffset, kTypeNameSize, i, s); }
  void setStructureType(uint32_t i, std::string_view s) { setTableText(kStructureTypesOffset, kTypeNameSize, i, s); }
  void setFunctionAffix(uint32_t i, std::string_view s) {
    setTableText(kFunctionAffixesOffset, kFunctionAffixSize, i, s);
  }
  void setOsServiceCall(uint32_t i, std::string_view s) {
    setTableText(kOsServiceCallsOffset, kOsServiceCallSize, i, s);
  }

 private:
  uint8_t* at(uint32_t offset) const { return base_ + offset; }
  uint8_t* writableAt(uint32_t offset) const { return writableData() + offset; }
  std::string_view tableText(uint32_t base, uint32_t size, uint32_t i) const {
    return bytes::text(at(base + size * i), size);
  }
  void setTableText(uint32_t base, uint32_t size, uint32_t i, std::string_view s) {
    bytes::setText(writableAt(base + size * i), size, s);
  }

  // Points the block at block_ (dropping borrowed bytes), or copies borrowed bytes into it.
  void useOwnBlock() const;
  // useOwnBlock for a write, keeping the borrowed bytes alive for the views taken of them.
  void copyBorrowedBlock() const;

  // The block is block_, or the borrowed bytes while borrowed_ holds their keeper; base_ and
  // size_ describe whichever it is.
  mutable std::vector<uint8_t> block_;
  mutable std::shared_ptr<const void> borrowed_;
  mutable std::shared_ptr<const void> copiedFrom_;  // the bytes borrowed before a write, until resized
  mutable uint8_t* base_ = nullptr;
  mutable uint32_t size_ = 0;
  std::function<void()> onRelocated_;
  std::optional<uint32_t> sizeLimit_;
  bool lost_ = false;
};

inline uint8_t* Record::data() const { return db_->data() + link_; }
inline uint8_t* Record::writableAt(uint32_t offset) const { return db_->writableData() + link_ + offset; }

#undef ZUV_FIELD
#undef ZUV_TEXT

}  // namespace zuv
