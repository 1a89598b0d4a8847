// SPDX-License-Identifier: MIT
// The named values of records and of the header, and records rebuilt from them.
#include "files/text_entries.h"

#include <cstring>

#include "database/diagram_database.h"

namespace zuv::text_form {
namespace {

// Turns raw record and header bytes into key and value entries, and back. Reading lists the shown
// fields and copies each into an expected image; the real bytes are then compared with that image,
// and what differs is listed as hexadecimal pieces. Building starts from a blank image, lays the
// pieces down and parses the fields over them. Both directions must use the same blank
// (emptyRecord for records, zeros for the header), because bytes equal to it get no entry.
constexpr size_t kPiece = 32;

// The text is copied out because the next call clears and refills the shared buffer.
std::string valueOf(const Field& f, const uint8_t* base, uint16_t type, uint32_t records, TextBuffer& buffer) {
  buffer.clear();
  appendValue(buffer, f, base, type, records);
  return std::string(buffer.text());
}

// The 32-byte pieces of [from, from + n) where `actual` differs from `expected`.
void addPieces(Entries& out, const uint8_t* actual, const uint8_t* expected, size_t from, size_t n) {
  // A differing piece is listed whole, field bytes included, and the last may be short: a
  // 1284-byte record ends with "bytes 1280", 4 bytes long.
  for (size_t piece = from; piece < from + n; piece += kPiece) {
    const size_t len = std::min(kPiece, from + n - piece);
    if (std::memcmp(actual + piece, expected + piece, len) == 0) continue;
    TextBuffer hex;
    hex.hex(actual + piece, len);
    out.push_back({"bytes " + std::to_string(piece), std::string(hex.text())});
  }
}

void addFields(Entries& out, std::span<const Field> fields, const uint8_t* base, uint16_t type, uint32_t records,
               uint8_t* expected) {
  TextBuffer buffer;
  for (const Field& f : fields)
    if (isShown(f, base)) {
      out.push_back({std::string(f.name), valueOf(f, base, type, records, buffer), f.view});
      // A field that is not shown is left out of `expected`, so its bytes surface in a piece if
      // they differ from the blank.
      copyField(f, base, expected);
    }
}

// Applies the pieces first and the fields after, as the reader of the text does.
std::optional<std::string> apply(const Entries& entries, std::span<const Field> fields, uint8_t* base, size_t size,
                                 size_t pieceFrom) {
  // A piece also carries the bytes of fields listed by name, so applied second it would undo a
  // field value changed since. An error leaves `base` partly written.
  for (const Entry& e : entries) {
    if (e.key.rfind("bytes ", 0) != 0) continue;
    const size_t offset = std::stoul(e.key.substr(6));
    // Two digits make a byte: 8 digits at offset 1280 end at 1284 and still fit a record.
    if (offset < pieceFrom || offset + e.value.size() / 2 > size) return "bytes out of place: " + e.key;
    for (size_t i = 0; i + 1 < e.value.size(); i += 2)
      base[offset + i / 2] = uint8_t(std::stoul(e.value.substr(i, 2), nullptr, 16));
  }
  for (const Entry& e : entries) {
    if (e.key.rfind("bytes ", 0) == 0 || e.key == "type") continue;
    const Field* f = findField(fields, e.key);
    if (!f) return "unknown field \"" + e.key + "\"";
    if (auto error = parseValue(*f, e.value, base)) return error;
  }
  return std::nullopt;
}

std::vector<uint8_t> headerExpected(const uint8_t* header) {
  std::vector<uint8_t> expected(kHeaderSize, 0);
  // The record count alone causes no piece, but it appears inside "bytes 0" when another byte
  // there differs.
  std::memcpy(&expected[10], header + 10, 2);
  for (const Field& f : headerFields()) copyField(f, header, expected.data());
  for (const Field& f : settingsFields())
    if (isShown(f, header)) copyField(f, header, expected.data());
  return expected;
}

}  // namespace

Entries recordEntries(const uint8_t* rec, uint32_t records) {
  Entries out;
  std::vector<uint8_t> expected = emptyRecord();
  if (!(rec[0] & 0x01)) {
    out.push_back({"type", "free"});
  } else {
    const uint16_t type = bytes::get<uint16_t>(rec + 4);
    std::string name(elementTypeName(type));
    if (name == "unknown") name += " (" + std::to_string(type) + ")";
    out.push_back({"type", name});
    std::memcpy(&expected[4], rec + 4, 2);
    addFields(out, recordFields(type), rec, type, records, expected.data());
  }
  addPieces(out, rec, expected.data(), 0, kRecordSize);
  return out;
}

namespace {

// The fields of one part of the header, and its pieces [from, from + n).
Entries partEntries(std::span<const Field> fields, const uint8_t* header, uint32_t records, size_t from, size_t n) {
  Entries out;
  std::vector<uint8_t> expected(kHeaderSize, 0);
  addFields(out, fields, header, 0, records, expected.data());
  // Pieces are compared against the fields of both parts, not just those listed here.
  const std::vector<uint8_t> all = headerExpected(header);
  addPieces(out, header, all.data(), from, n);
  return out;
}

}  // namespace

Entries headerEntries(const uint8_t* header, uint32_t records) {
  return partEntries(headerFields(), header, records, 0, DiagramDatabase::kSettingsOffset);
}

Entries settingsEntries(const uint8_t* header, uint32_t records) {
  return partEntries(settingsFields(), header, records, DiagramDatabase::kSettingsOffset, DiagramDatabase::kSettingsSize);
}

std::optional<std::string> buildRecord(const Entries& entries, uint8_t* record) {
  std::memcpy(record, emptyRecord().data(), kRecordSize);
  const std::string* type = findEntry(entries, "type");
  if (!type) return "no type";
  if (*type == "free") return apply(entries, {}, record, kRecordSize, 0);
  const std::optional<uint16_t> code = elementTypeCode(*type);
  if (!code) return "unknown element type " + *type;
  bytes::put<uint16_t>(record + 4, *code);
  auto error = apply(entries, recordFields(*code), record, kRecordSize, 0);
  // A "bytes 0" piece spans offsets 0 to 31 and may have overwritten the type, so the entry's code
  // is put back.
  bytes::put<uint16_t>(record + 4, *code);
  return error;
}

std::optional<std::string> buildHeader(const Entries& header, const Entries& settings, uint8_t* out) {
  std::memset(out, 0, kHeaderSize);
  if (auto e = apply(header, headerFields(), out, kHeaderSize, 0)) return e;
  // The lower bound keeps settings pieces from overwriting the header part just built.
  return apply(settings, settingsFields(), out, kHeaderSize, DiagramDatabase::kSettingsOffset);
}

// The first match wins; the pointer is into `entries` and lasts only while that vector is
// unchanged.
const std::string* findEntry(const Entries& entries, std::string_view key) {
  for (const Entry& e : entries)
    if (e.key == key) return &e.value;
  return nullptr;
}

}  // namespace zuv::text_form
