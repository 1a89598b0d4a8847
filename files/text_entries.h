// SPDX-License-Identifier: MIT
// A record, the header or the settings as the named values the lossless text lists: what the
// element-level diff compares and the three-way merge merges, and what the merge rebuilds from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/record_fields.h"

namespace zuv::text_form {

// One value: a field by its name ("type" for an element's type, "free" for a free record),
// or "bytes N" for a 32-byte piece at offset N that holds bytes no field gives (the piece's
// hexadecimal digits). Texts are quoted on one line.
struct Entry {
  std::string key, value;
  bool view = false;  // view state
};
using Entries = std::vector<Entry>;

// A record of a record area of `records` records.
Entries recordEntries(const uint8_t* record, uint32_t records);
// The header's fields (from offset 0 up to the settings) or the settings', over a whole header.
Entries headerEntries(const uint8_t* header, uint32_t records);
Entries settingsEntries(const uint8_t* header, uint32_t records);

// Rebuilds a record from its entries: the empty record, the pieces, then the fields. Returns
// why it cannot (a field its type does not have, a value that does not fit).
std::optional<std::string> buildRecord(const Entries& entries, uint8_t* record);
// Rebuilds the header and the settings of a header (the record count is left to the caller).
std::optional<std::string> buildHeader(const Entries& header, const Entries& settings, uint8_t* out);

// The value of `key`, or null.
const std::string* findEntry(const Entries& entries, std::string_view key);

}  // namespace zuv::text_form
