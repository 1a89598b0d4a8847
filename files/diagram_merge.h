// SPDX-License-Identifier: MIT
// The three-way merge of diagrams: every field of the header, the settings and each record
// merged on its own; records appended on both sides kept, theirs renumbered behind ours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

// A field both sides changed differently; the merge kept ours.
struct MergeConflict {
  std::string where;  // "element 7", "header", "settings"
  std::string field;  // a field's name, or "record" for one freed on one side and changed on the other
  std::string base, ours, theirs;
};
// "element N field: base B, ours O, theirs T".
std::string describeConflict(const MergeConflict& c);

struct MergeResult {
  std::vector<uint8_t> image;  // the merged file, with its checksum
  std::vector<MergeConflict> conflicts;
  std::vector<std::string> problems;  // links of the result that lead to no element in use
  // The number theirs' element n has in the result (n itself below the base's record count).
  uint32_t theirsAppendedFrom = 0, theirsShift = 0;
  uint32_t theirsNumber(uint32_t n) const { return n < theirsAppendedFrom ? n : n + theirsShift; }
  std::string error;  // when nothing could be merged
};

// All three blocks must have a valid layout. Records appended on theirs go behind ours, and
// every link to them (owner, root, target, spare link, make-icon lists, file numbers) and their
// element numbers are renumbered, as "Import diagram" relocates links.
MergeResult mergeDiagrams(DiagramDatabase& base, DiagramDatabase& ours, DiagramDatabase& theirs);

// Replaces each non-zero link among spareLink, rootLink, ownerLink and targetLink by map(link).
void relocateLinks(Record r, const std::function<uint32_t(uint32_t)>& map);

// Renumbers a record's links and element numbers for records moved: every element number k at
// or above `from` becomes k + shift (links 0 stay 0; links that name no record stay as they are).
void relocateRecord(Record r, uint32_t from, uint32_t shift, uint32_t recordCount);

}  // namespace zuv
