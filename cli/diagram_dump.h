// SPDX-License-Identifier: MIT
// A stable, diff-friendly text listing of a diagram: the header settings and every record in
// use with the fields its type uses. Texts are quoted with escapes, links shown as element
// numbers, so the listing is plain ASCII and one field per line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "database/diagram_database.h"
#include "files/diagram_text.h"

namespace zuv::cli {

// Writes the listing; the block must have a valid layout (checkImage passed). The block's
// computed checksum may be given when the caller has it already. A large diagram's records are
// listed on several threads: `threads` of them, or with 0 as many as the CPUs the process may
// use allow; the listing is the same whatever the number. `form` may leave the view state out.
void dumpDiagram(DiagramDatabase& db, std::ostream& out, std::optional<uint32_t> computedChecksum = std::nullopt,
                 int threads = 0, TextForm form = TextForm::Listing);

// "text" with \" \\ \r \n \t and \xNN for every other byte outside printable ASCII.
std::string quoteText(std::string_view text);

// How a link reads in the listing: "none", "element N", or "invalid (offset)".
std::string describeLink(DiagramDatabase& db, uint32_t link);

// Number of records in use of each type name.
std::map<std::string, uint32_t> countElementsByType(DiagramDatabase& db);

}  // namespace zuv::cli
