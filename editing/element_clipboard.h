// SPDX-License-Identifier: MIT
// Copy and paste of elements between diagrams: the highlighted elements (or the selected
// one) with everything they own, as bytes for the clipboard, and their copies pasted into
// a diagram, re-linked as "Duplicate" re-links, following the pointer as its copies do.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "platform/translation.h"

namespace zuv {

struct Editor;

// The clipboard's type of the bytes below; a picture of the elements goes with them.
inline constexpr std::string_view kElementsMimeType = "application/x-zuv-elements";

// The bytes of the elements to copy: "ZUVELEM1", the record size and the count (32-bit
// little-endian each), then each record's link in its diagram (32 bits) and its bytes; and
// the records themselves. Empty, after a message, when nothing is highlighted or selected.
struct CopiedElements {
  std::vector<uint8_t> bytes;
  std::vector<Record> records;
};
CopiedElements copyElements(Editor& editor);
// Appends copies of the records, re-linked among themselves (a node without its owner
// becomes a free node), which then follow the pointer until the next button release as the
// copies of "Duplicate" do. Bytes that are not such a list change nothing and say so.
void pasteElements(Editor& editor, std::span<const uint8_t> bytes);
// Edit → "Select all": highlights every element in record order up to the highlight list's
// limit, and says how many were left out.
void selectAllElements(Editor& editor);

inline constexpr std::string_view kNothingToCopyMessage =
    ZUV_TRANSLATE_NOOP("zuv", "You have got to highlight some elements, or select one, before you can copy them.");
inline constexpr std::string_view kNoElementsToPasteMessage = ZUV_TRANSLATE_NOOP(
    "zuv", "The clipboard holds no ZUV elements to paste. Copy elements with Edit/Copy in TALVEX first.");
inline constexpr std::string_view kNoRoomToPasteMessage =
    ZUV_TRANSLATE_NOOP("zuv", "The diagram has no room for the elements on the clipboard. Nothing was pasted.");

}  // namespace zuv
