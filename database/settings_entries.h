// SPDX-License-Identifier: MIT
// The entries of the settings' name tables (memory, primitive and structure types) that a
// data element names, for the generator's refusal of an empty one and Import template's
// warning about the entries it would empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

enum class NameTable { MemoryType, PrimitiveType, StructureType };

struct TableEntry {
  NameTable table;
  uint32_t index;  // into the table, from 0
  bool operator==(const TableEntry&) const = default;
};

// The entries a data element's own fields name: a simple variable its data type and memory
// type, a structure its structure type and memory type, a pointer its own memory type, an
// array its data type and its own memory type. None for other elements.
std::vector<TableEntry> namedTableEntries(Record element);

// The entry's text in the diagram's settings.
std::string_view tableEntryText(const DiagramDatabase& db, TableEntry entry);

// The entry as the "Language and editor" dialog lists it: "memory type 4", "structure type 5".
std::string describeEntry(TableEntry entry);

}  // namespace zuv
