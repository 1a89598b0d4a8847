// SPDX-License-Identifier: MIT
// Which fields name which table, by data kind: memory types and structure types are
// numbered from 1 (0 is none), a simple variable's data type from 0, an array's from 1.
#include "database/settings_entries.h"

namespace zuv {

namespace {

constexpr uint8_t kReferenceType = 15;  // "reference": a fixed entry, never empty

void addMemoryType(std::vector<TableEntry>& entries, uint8_t field) {
  const uint8_t i = field & 0x0F;
  if (i != 0) entries.push_back({NameTable::MemoryType, i - 1u});
}

}  // namespace

std::vector<TableEntry> namedTableEntries(Record r) {
  std::vector<TableEntry> entries;
  if (!r.isInUse() || (r.elementType() != ET_DATA && r.elementType() != ET_SHARED_DATA)) return entries;
  const uint8_t type = r.dataTypeIndex() & 0x0F;
  switch (r.dataKind()) {
    case DK_SIMPLE:
      if (type != kReferenceType) entries.push_back({NameTable::PrimitiveType, type});
      addMemoryType(entries, r.memoryTypeIndex());
      break;
    case DK_STRUCTURE:
      if (type != 0) entries.push_back({NameTable::StructureType, type - 1u});
      addMemoryType(entries, r.memoryTypeIndex());
      break;
    case DK_POINTER:
      addMemoryType(entries, r.pointerMemoryTypeIndex());
      break;
    case DK_ARRAY:
      if (type != 0) entries.push_back({NameTable::PrimitiveType, type - 1u});
      addMemoryType(entries, r.pointerMemoryTypeIndex());
      break;
    default:
      break;
  }
  return entries;
}

std::string_view tableEntryText(const DiagramDatabase& db, TableEntry e) {
  switch (e.table) {
    case NameTable::MemoryType: return db.memoryType(e.index);
    case NameTable::PrimitiveType: return db.primitiveType(e.index);
    case NameTable::StructureType: return db.structureType(e.index);
  }
  return {};
}

std::string describeEntry(TableEntry e) {
  const char* table = e.table == NameTable::MemoryType      ? "memory type "
                      : e.table == NameTable::PrimitiveType ? "primitive data type "
                                                            : "structure type ";
  return table + std::to_string(e.index + 1);
}

}  // namespace zuv
