// SPDX-License-Identifier: MIT
// The text forms of a diagram: the listing (`zuv dump`) and the lossless text (`zuv text`),
// the listing's lines with every byte no field names (free records, the bytes after a text's
// NUL, reserved bytes, the trailing bytes) as hexadecimal runs, from which the file is rebuilt
// byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

enum class TextForm {
  Listing,               // the header, the settings and every element in use
  ListingWithoutView,    // the same without the checksums, the view origin and the zoom level
  Lossless,              // every byte: `zuv text`
};

// The first line of the lossless text.
inline constexpr std::string_view kTextFormFirstLine = "zuv text 1";

// Writes the form of a block with a valid layout; `computedChecksum` is the block's. A large
// diagram's records are written on several threads (`threads`, 0: as the CPUs allow); the text
// is the same whatever their number.
void writeDiagramText(DiagramDatabase& db, std::ostream& out, TextForm form, uint32_t computedChecksum,
                      int threads = 0);

// A text that cannot be read back: the line (from 1) and why.
struct TextError {
  size_t line = 0;
  std::string message;
};

struct TextReadOptions {
  // The checksum computed afresh even when the text is unchanged (a wrong one stays wrong
  // otherwise, so that the file comes back as it was).
  bool fixChecksum = false;
};

// The file image a lossless text describes. An unchanged text gives the file it was made of;
// an edited one gets a fresh checksum. Elements the text leaves out are free empty records.
std::variant<std::vector<uint8_t>, TextError> readDiagramText(std::string_view text, TextReadOptions options = {});

}  // namespace zuv
