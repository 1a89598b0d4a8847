// SPDX-License-Identifier: MIT
// Small predicates over element records that the generator's rules are written in.
#pragma once

#include <string_view>

#include "database/diagram_database.h"
#include "database/record_flags.h"

namespace zuv::codegen {

// Node visibility (kindFlags & kKindVisibility).
enum NodeVisibility : uint8_t {
  VIS_PRIVATE = 0x00,
  VIS_FILE = kKindVisibilityFile,
  VIS_PUBLIC = kKindVisibilityPublic,
  VIS_EXTERNAL = kKindVisibilityExternal
};
// Node functionKind.
enum FunctionKind : uint8_t { FK_INLINE = 0, FK_NORMAL = 1, FK_ISR = 2, FK_LIBRARY = 3 };
// Double-click action of nodes and icons (styleFlags & kStyleAction).
enum DoubleClickAction : uint8_t {
  ACT_AUTO_FILE = 0x00,
  ACT_CUSTOM_FILE = kStyleCustomFileAction,
  ACT_COMMAND = kStyleCommandAction,
  ACT_CHILD_DIAGRAM = kStyleChildDiagramAction
};
// Visibility and lifetime of data (styleFlags bits 5 to 7).
enum DataVisibility : uint8_t {
  DV_SHAREABLE = 0x00,
  DV_FILE = kStyleDataFile,
  DV_PUBLIC = kStyleDataPublic,
  DV_SHAREABLE_TEMPORARY = kStyleSharedTemporary
};
// Text-file icon modes (markFlags & kMarkTextFileMode).
enum TextFileMode : uint8_t {
  TFM_INCLUDE = kMarkTextFileInclude,
  TFM_FILE_CONTENTS = kMarkTextFileContents,
  TFM_OWN_TEXT = kMarkTextFileOwnText
};
inline constexpr uint8_t kConditionIf = kMarkConditionIf, kConditionWhile = kMarkConditionWhile;

inline bool isNode(Record r) { return r && r.isInUse() && r.elementType() == ET_NODE; }
inline bool isExecWireType(uint16_t t) { return t == ET_SYNC_WIRE || t == ET_SYNC_WIRE_2WAY || t == ET_SYNC_WIRE_2WAY_B; }
inline bool isTwoWayType(uint16_t t) { return t == ET_SYNC_WIRE_2WAY || t == ET_SYNC_WIRE_2WAY_B; }
inline bool isDataType(uint16_t t) { return t == ET_DATA || t == ET_SHARED_DATA; }
inline bool isDataWireType(uint16_t t) { return t == ET_DATA_WIRE || t == ET_HARDWARE_WIRE; }

inline uint8_t doubleClickAction(Record r) { return r.styleFlags() & kStyleAction; }
inline bool labelIsFunctionName(Record r) { return r.styleFlags() & kStyleLabelIsFunctionName; }
inline uint8_t dataVisibility(Record r) { return r.styleFlags() & (kStyleDataShareability | kStyleSharedTemporary); }
inline bool forceNotInstantiated(Record r) { return r.styleFlags() & kStyleNotInstantiated; }
inline bool forceExternal(Record r) { return r.status() & kStatusExternal; }
inline bool isDataKind(Record r, uint8_t kind) { return r.elementType() == ET_DATA && r.dataKind() == kind; }
inline uint8_t dataTypeOf(Record r) { return r.dataTypeIndex() & 0x0F; }

// Shareable data in the naming sense (type 4, bits 5-6 clear, so also shareable
// temporary): such names carry the element number, and an owner does not "have" them.
inline bool hasNumberedName(Record r) {
  return r.elementType() == ET_SHARED_DATA && (r.styleFlags() & kStyleDataShareability) == 0;
}
// Shareable data passed by address to the nodes it is wired to (bits 5-7 all clear).
inline bool isPassedShareable(Record r) {
  return r.elementType() == ET_SHARED_DATA && dataVisibility(r) == DV_SHAREABLE;
}

// A "Passed:" or "Returned:" text is void when the letters occur anywhere in it.
inline bool isVoidText(std::string_view text) { return text.find("void") != std::string_view::npos; }

}  // namespace zuv::codegen
