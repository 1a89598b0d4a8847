// SPDX-License-Identifier: MIT
// The named fields of the header, the settings and each element type, in the order the text
// forms list them: how each value is written, read back and copied.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_buffer.h"

namespace zuv::text_form {

enum class Format : uint8_t {
  Number,      // decimal
  Flags,       // a byte as 0xNN
  Hex32,       // 0xNNNNNNNN
  Status,      // 0xNN and the names of the status bits
  Style,       // 0xNN and the style bits that mean something for the type
  NodeKind,    // 0xNN, visibility and the datatype-node mark
  DataKind,    // simple, pointer, structure, array, generic, or "kind 0xNN"
  HandlerRow,  // the row number, or "invalid (offset)"
  Link,        // "none", "element N" or "invalid (offset)"
  Pair,        // two numbers
  Curve,       // the eight numbers of a wire's curve cache
  Text,        // quoted; one line a row of a text with line ends
};

// When the listing shows a field (a text form accepts every field of the type either way).
enum class When : uint8_t { Always, NonZero, NotEmpty, LowKindBits, GenericData };

struct Field {
  std::string_view name;
  Format format;
  uint16_t offset;
  uint16_t size;        // bytes of the number (of each of a pair); a text's buffer size
  uint16_t second = 0;  // a pair: offset of the second number
  bool isSigned = false;
  uint8_t mask = 0;     // the bits of a byte the field holds (0: the whole number)
  When when = When::Always;
  bool view = false;    // view state: the checksum, the view origin and the zoom level
};

// The fields of a record of the type (common ones first), of the header, of the settings.
std::span<const Field> recordFields(uint16_t elementType);
std::span<const Field> headerFields();
std::span<const Field> settingsFields();
// The field of that name among `fields`, or null.
const Field* findField(std::span<const Field> fields, std::string_view name);

// Whether the listing shows the field of this record or header (at `base`).
bool isShown(const Field& f, const uint8_t* base);

// Writes the value (no name, no line end). Links are shown as element numbers of a record
// area of `records` records; `type` is the record's element type (for the style bits).
void appendValue(TextBuffer& out, const Field& f, const uint8_t* base, uint16_t type, uint32_t records);
// Writes "name: value" lines at the indentation; a text with line ends takes a row a line.
void appendField(TextBuffer& out, int indent, const Field& f, const uint8_t* base, uint16_t type, uint32_t records);

// Copies the bytes the field's value determines from src to dst (a text: its characters and
// the NUL after them, when there is room for one).
void copyField(const Field& f, const uint8_t* src, uint8_t* dst);

// Reads a value as appendValue writes it into the field at `base`; a text value is quoted.
// Returns the reason when it cannot. A link to an element sets *linkedElement to its number.
std::optional<std::string> parseValue(const Field& f, std::string_view value, uint8_t* base,
                                      std::optional<uint32_t>* linkedElement = nullptr);
// Stores a text in a text field: refused when longer than the buffer (a text that fills the
// buffer has no NUL, as in files that hold one).
std::optional<std::string> storeText(const Field& f, std::string_view text, uint8_t* base);

// Decodes a quoted text as appendQuotedAt writes it; false when it is not one.
bool decodeQuoted(std::string_view quoted, std::string& text);
// The element type a type line names ("node", "unknown (99)"), or none.
std::optional<uint16_t> elementTypeCode(std::string_view name);
// The empty record every element starts from.
const std::vector<uint8_t>& emptyRecord();
// The link to element n of a record area.
uint32_t linkToElement(uint32_t n);

}  // namespace zuv::text_form
