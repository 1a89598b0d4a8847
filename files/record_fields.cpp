// SPDX-License-Identifier: MIT
// The field tables of the text forms and the writing, reading and copying of one value.
#include "files/record_fields.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

#include "database/diagram_database.h"
#include "database/element_handlers.h"

namespace zuv::text_form {

// Writes the text in quotes at `at` and returns the position after the closing quote. There is no
// bounds check and no NUL is added, so the caller must have room for the worst case: four bytes
// per character, when each becomes \xNN, plus the two quotes. For example, a 10-character text
// needs up to 42 bytes.
char* appendQuotedAt(char* at, std::string_view text) {
  *at++ = '"';
  size_t plain = 0;  // printable characters not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x7F up are escaped as well, so the output is plain ASCII and a two-byte UTF-8
    // character comes out as two \x escapes. Printable runs are only counted here and copied in
    // one block at the next escape.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
    std::memcpy(at, text.data() + plain, i - plain);
    at += i - plain;
    plain = i + 1;
    *at++ = '\\';
    switch (c) {
      case '"': *at++ = '"'; break;
      case '\\': *at++ = '\\'; break;
      case '\r': *at++ = 'r'; break;
      case '\n': *at++ = 'n'; break;
      case '\t': *at++ = 't'; break;
      default:
        *at++ = 'x';
        *at++ = kHexDigits[c >> 4];
        *at++ = kHexDigits[c & 15];
    }
  }
  // Copies the run after the last escape; its length is 0 when the text ends with an escaped
  // character.
  std::memcpy(at, text.data() + plain, text.size() - plain);
  at += text.size() - plain;
  *at++ = '"';
  return at;
}

namespace {

using F = Format;
using W = When;

// Without a mask the field covers the whole number, so the permitted range follows from `size` and
// `isSigned` alone.
constexpr Field num(std::string_view name, uint16_t offset, uint16_t size, bool isSigned = false) {
  return {name, F::Number, offset, size, 0, isSigned};
}
constexpr Field flags(std::string_view name, uint16_t offset) { return {name, F::Flags, offset, 1}; }
constexpr Field link(std::string_view name, uint16_t offset, When when = W::Always) {
  return {name, F::Link, offset, 4, 0, false, 0, when};
}
// `size` is the width of each number, not of both together, and both are signed.
constexpr Field pair(std::string_view name, uint16_t first, uint16_t second, uint16_t size = 4) {
  return {name, F::Pair, first, size, second, true};
}
// By default an empty text is left out of the listing; tables that want the row even when empty
// pass W::Always.
constexpr Field text(std::string_view name, uint16_t offset, uint16_t size, When when = W::NotEmpty) {
  return {name, F::Text, offset, size, 0, false, 0, when};
}

// Table order is the listing order and need not follow the offsets.
constexpr Field kCommon[] = {
    {"status", F::Status, 0, 1},
    {"styleFlags", F::Style, 2, 1},
    flags("markFlags", 3),
    num("elementNumber", 6, 2),
    num("fileNumber", 8, 2),
    {"handlerRow", F::HandlerRow, 12, 4},
    link("spareLink", 20, W::NonZero),
};
// Wires and placed elements use the same bytes for different things: offset 32 is a wire's `end`
// but a placed element's `target`, and 60 is `bend1` or a node's `ringStep`. A record must
// therefore be read with the table of its own type. The `curve` entry names just the first of its
// eight numbers; kCurveOffsets gives the places of all of them.
constexpr Field kWire[] = {
    link("start", 28),
    link("end", 32),
    link("root", 24),
    num("startRing", 80, 1),
    num("endRing", 81, 1),
    pair("startPoint", 36, 40),
    pair("bend1", 60, 64),
    pair("middle", 52, 56),
    pair("bend3", 68, 72),
    pair("endPoint", 44, 48),
    {"curve", F::Curve, 86, 4, 0, true},
};
// The two texts adjoin: 132 + 192 = 324. Enlarging the first would overlap the second.
constexpr Field kExecutionFlowWire[] = {
    num("flowLevel", 102, 1),
    text("passedParams", 132, 192),
    text("returnParam", 324, 64),
};
constexpr Field kSignalWire[] = {
    num("signalNumber", 104, 2),
    num("replySignalNumber", 106, 2),
};
constexpr Field kPlaced[] = {
    link("owner", 28),
    link("root", 24),
    link("target", 32, W::NonZero),
    pair("position", 36, 40),
    pair("size", 44, 48),
    pair("center", 52, 56),
    pair("labelOffset", 76, 78, 2),
    num("color", 82, 4),
    text("label", 132, 64, W::Always),
};
// The texts lie end to end from 196 to 900 (196 + 128 = 324, 324 + 64 = 388 and so on), so a text
// that fills its buffer has no NUL and is followed directly by the next field.
constexpr Field kNode[] = {
    {"kindFlags", F::NodeKind, 1, 1},
    num("functionKind", 90, 1),
    num("ringCount", 10, 1),
    flags("layoutFlags", 11),
    pair("ringStep", 60, 64),
    num("ringRadiusStep", 68, 4, true),
    num("childNodeCount", 100, 1),
    num("childDataCount", 101, 1),
    num("flowLevel", 102, 1),
    num("threadDepth", 93, 1),
    text("filespec", 196, 128),
    text("returnedType", 324, 64),
    text("passedParams", 388, 384),
    text("prototypePrefix", 772, 64),
    text("prototypePostfix", 836, 64),
};
// `kind` and `kindFlags` read the same byte. `kind` is its top three bits, while `kindFlags`
// prints and stores the whole byte: 0x21 lists as "pointer" and as 0x21. Storing `kindFlags`
// therefore sets the kind bits too, whereas storing `kind` keeps the low five. `composeWhere`
// holds two bits of byte 11 and leaves the other six alone.
constexpr Field kData[] = {
    {"kind", F::DataKind, 1, 1, 0, false, 0xE0},
    {"kindFlags", F::Flags, 1, 1, 0, false, 0, W::LowKindBits},
    {"composeWhere", F::Number, 11, 1, 0, false, 0x03, W::GenericData},
    num("memoryTypeIndex", 91, 1),
    num("pointerMemoryTypeIndex", 92, 1),
    num("dataTypeIndex", 94, 1),
    num("referenceKind", 95, 1),
    num("childDataCount", 101, 1),
    text("initialValue", 196, 128),
    text("initializerText", 388, 896),
};
constexpr Field kHardware[] = {
    num("accessBy", 90, 1),
    num("memoryTypeIndex", 91, 1),
    num("dataTypeIndex", 94, 1),
    text("description", 388, 896),
};
constexpr Field kComment[] = {text("text", 196, 1024, W::Always)};
constexpr Field kRingText[] = {num("ring", 80, 1), text("text", 196, 1024, W::Always)};
constexpr Field kIcon[] = {text("filespec", 196, 128)};
constexpr Field kTextFileIcon[] = {text("filespec", 196, 128), text("text", 388, 896)};

// Several numbers sit at unaligned offsets, such as 35 and 37, which is why they are read through
// bytes::get and not through a cast pointer.
constexpr Field kHeader[] = {
    num("version", 4, 4),
    num("recordStride", 8, 2),
    {"checksum", F::Hex32, 0, 4, 0, false, 0, W::Always, true},
    {"viewOrigin", F::Pair, 14, 4, 18, true, 0, W::Always, true},
    {"zoomLevel", F::Number, 30, 1, 0, true, 0, W::Always, true},
    num("projectNumber", 35, 2),
    num("subProjectNumber", 37, 2),
};

// Copies the entries, not their names: each name stays a view, so its characters must outlive the
// joined table.
std::vector<Field> join(std::initializer_list<std::span<const Field>> parts) {
  std::vector<Field> all;
  for (std::span<const Field> p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Relies on the execution flow wire codes being contiguous; a new element type numbered between
// the two ends would count as one.
bool isExecutionFlowWire(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_SYNC_WIRE_2WAY_B; }
bool isSignalWire(uint16_t t) { return t == ET_SIGNAL_WIRE || t == ET_SIGNAL_WIRE_2WAY; }

// The settings with the entries of their tables, named "memoryTypes[3]" and so on.
std::vector<Field> buildSettings() {
  // The fields hold views into these strings, so the vector must live as long as the settings
  // table and must not be changed after it is built. A second call would append to it, which is
  // why settingsFields keeps the result of a single call.
  static std::vector<std::string> names;  // the storage of the table entries' names
  struct Table {
    std::string_view name;
    uint32_t offset, size, count;
  };
  using D = DiagramDatabase;
  const Table tables[] = {{"memoryTypes", D::kMemoryTypesOffset, D::kTypeNameSize, D::kTypeNameCount},
                          {"primitiveTypes", D::kPrimitiveTypesOffset, D::kTypeNameSize, D::kTypeNameCount},
                          {"structureTypes", D::kStructureTypesOffset, D::kTypeNameSize, D::kTypeNameCount},
                          {"functionAffixes", D::kFunctionAffixesOffset, D::kFunctionAffixSize, D::kFunctionAffixCount},
                          {"osServiceCalls", D::kOsServiceCallsOffset, D::kOsServiceCallSize, D::kOsServiceCallCount}};
  // Reserving up front keeps the strings in place. If the vector grew past 128 entries it would
  // move them, and views of short names, whose characters lie inside the string object, would
  // dangle. Raise this number when the tables together need more.
  names.reserve(128);
  std::vector<Field> all = {flags("scrollPrefs", 264),       num("indentSpaces", 265, 1),
                            flags("sourceFileOptions", 266), flags("displayPrefs", 267),
                            text("sourceExtension", 394, 8, W::Always), text("commentPrefix", 402, 4, W::Always),
                            text("commentPostfix", 406, 4, W::Always), text("editorFilename", 410, 67, W::Always)};
  for (const Table& t : tables)
    for (uint32_t i = 0; i < t.count; ++i) {
      // The index counts from 0, so the fourth entry of the first table is "memoryTypes[3]" and
      // lies at the table's offset plus 3 times its entry size. Entries use the default of `text`,
      // so unused ones are not listed. The offset is narrowed to 16 bits and must stay below
      // 65536.
      names.push_back(std::string(t.name) + "[" + std::to_string(i) + "]");
      all.push_back(text(names.back(), uint16_t(t.offset + t.size * i), uint16_t(t.size)));
    }
  all.push_back(text("asyncFlagDeclaration", 7913, 48, W::Always));
  // Comes last in the listing although it lies before `asyncFlagDeclaration` in the settings (3557
  // against 7913).
  all.push_back(text("sourcePrelude", 3557, 2001, W::Always));
  return all;
}

// A size other than 1 or 2 is read as four bytes.
uint32_t readUnsigned(const uint8_t* p, uint16_t size) {
  switch (size) {
    case 1: return p[0];
    case 2: return bytes::get<uint16_t>(p);
    default: return bytes::get<uint32_t>(p);
  }
}

// The narrowing cast extends the sign: the byte 0xFF is read as 255 and becomes -1 when signed.
// The 64-bit result holds the full range of both signed and unsigned 32-bit numbers.
int64_t readNumber(const uint8_t* p, uint16_t size, bool isSigned) {
  const uint32_t u = readUnsigned(p, size);
  if (!isSigned) return u;
  switch (size) {
    case 1: return int8_t(u);
    case 2: return int16_t(u);
    default: return int32_t(u);
  }
}

// Keeps only the low bytes of `v` without a check, so the range must be checked first, as
// storeNumber does. -1 in two bytes is stored as 0xFFFF.
void writeNumber(uint8_t* p, uint16_t size, int64_t v) {
  switch (size) {
    case 1: p[0] = uint8_t(v); break;
    case 2: bytes::put<uint16_t>(p, uint16_t(v)); break;
    default: bytes::put<uint32_t>(p, uint32_t(v)); break;
  }
}

// Masked bits are not shifted down, so a mask gives a plain count from 0 only when it starts at
// the lowest bit, as 0x03 does.
int64_t fieldNumber(const Field& f, const uint8_t* base) {
  const int64_t v = readNumber(base + f.offset, f.size, f.isSigned);
  return f.mask ? (v & f.mask) : v;
}

std::string_view textOf(const Field& f, const uint8_t* base) { return bytes::text(base + f.offset, f.size); }

// The text form lists the numbers in this order, so the value at 90 comes last. The gap between
// 100 and 107 is where execution flow and signal wires keep their own numbers (102, 104 and 106).
constexpr uint16_t kCurveOffsets[8] = {86, 96, 108, 112, 116, 120, 124, 90};

// The hex byte carries the whole value; the words after it are for the reader, and parseValue
// ignores them. 0x15 has bits 0x01 and 0x04 and the font index (0x15 >> 3) & 3 = 2, giving "in-use
// external font-x2".
void appendStatus(TextBuffer& out, uint8_t s) {
  out << Hex(s, 2);
  if (s & 0x01) out << " in-use";
  if (s & 0x02) out << " invisible";
  if (s & 0x04) out << " external";
  static constexpr std::string_view fonts[] = {"", " font-x1.5", " font-x2", " font-x4"};
  out << fonts[(s >> 3) & 3];
  if (s & 0x20) out << " display-name";
  if (s & 0x40) out << " display-filespec-or-value";
  if (s & 0x80) out << " bit7";
}

// The style bits the editor sets: the wire bit, the fill, a node's label shown as its
// function name, and the scope of shareable data and hardware.
void appendStyle(TextBuffer& out, uint16_t type, uint8_t s) {
  out << Hex(s, 2);
  if (s & 0x01) out << " wire";
  // Bit 0x04 gets this name only when the wire bit is clear; on a wire it shows in the hex value
  // alone.
  if (!(s & 0x01) && (s & 0x04)) out << " color-fill";
  if (type == ET_NODE && (s & 0x80)) out << " label-is-function-name";
  if (type == ET_SHARED_DATA || type == ET_SHARED_HARDWARE) {
    switch (s & 0xE0) {
      case 0x00: out << " shareable"; break;
      case 0x80: out << " shareable-temporary"; break;
      case 0x20: out << " file"; break;
      case 0x40: out << " public"; break;
      default: break;
    }
  }
}

// Bits 1 and 2 form the index of the visibility: 0x0A gives (0x0A >> 1) & 3 = 1, "file", and its
// bit 0x08 adds "datatype-node".
void appendNodeKind(TextBuffer& out, uint8_t k) {
  static constexpr std::string_view visibility[] = {"", " file", " public", " external"};
  out << Hex(k, 2) << visibility[(k >> 1) & 3];
  if (k & 0x08) out << " datatype-node";
}

// The position is the kind's top three bits, so "pointer" is 1 << 5 = 0x20. Both writing and
// parsing depend on this order.
constexpr std::string_view kDataKindNames[] = {"simple", "pointer", "structure", "array", "generic"};

void appendDataKind(TextBuffer& out, uint8_t kind) {
  // Three bits allow eight kinds but five have names; the others are written as a number, such as
  // "kind 0xA0", so that they can be read back.
  if ((kind >> 5) < std::size(kDataKindNames))
    out << kDataKindNames[kind >> 5];
  else
    out << "kind " << Hex(kind, 2);
}

// A link is a byte offset from the start of the database, and 0 means no link, since element 0
// lies at kHeaderSize. An offset counts as an element only when it is past the header, on a record
// boundary and below `records`. The first test must precede the subtraction, which would otherwise
// wrap. Other offsets are written in decimal, which invalidOffset reads back unchanged.
void appendLink(TextBuffer& out, uint32_t link, uint32_t records) {
  if (link == 0) {
    out << "none";
  } else if (link >= kHeaderSize && (link - kHeaderSize) % kRecordSize == 0 &&
             (link - kHeaderSize) / kRecordSize < records) {
    out << "element " << int64_t((link - kHeaderSize) / kRecordSize);
  } else {
    out << "invalid (" << int64_t(link) << ')';
  }
}

// Reading values back.

std::string outOfRange(const Field& f, std::string_view value, int64_t lo, int64_t hi) {
  return "value out of range for " + std::string(f.name) + ": " + std::string(value) + " (" + std::to_string(lo) +
         " to " + std::to_string(hi) + ")";
}
std::string badValue(const Field& f, std::string_view value) {
  return "bad value for " + std::string(f.name) + ": " + std::string(value);
}

// Without a blank, `find` gives npos and the whole string is returned.
std::string_view firstWord(std::string_view s) { return s.substr(0, s.find(' ')); }

// The whole string must be one number: "12x", " 5" and "+5" are refused, as is a value that
// overflows 64 bits. A leading minus is accepted.
std::optional<int64_t> toInteger(std::string_view s, int base = 10) {
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The prefix is cut off because from_chars does not accept "0x". The sign is tested here because
// from_chars would take the minus in "0x-5".
std::optional<int64_t> toHex(std::string_view s) {
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X') || s[2] == '-' || s[2] == '+') return std::nullopt;
  return toInteger(s.substr(2), 16);
}

// Gives inclusive limits: mask 0x03 allows 0 to 3, a signed byte -128 to 127, two unsigned bytes 0
// to 65535. The shift is done in 64 bits because a four-byte field needs 1 << 32.
void numberRange(const Field& f, int64_t& lo, int64_t& hi) {
  if (f.mask) {
    lo = 0, hi = f.mask;
  } else if (f.isSigned) {
    hi = (int64_t(1) << (8 * f.size - 1)) - 1, lo = -hi - 1;
  } else {
    lo = 0, hi = (int64_t(1) << (8 * f.size)) - 1;
  }
}

// Stores a number given in `word` into the field's bytes at `offset`, checked against its range.
std::optional<std::string> storeNumber(const Field& f, std::string_view value, std::optional<int64_t> v,
                                       uint8_t* base, uint16_t offset) {
  // `v` is the already parsed number and `value` its text, used only in messages. No number means
  // the text did not parse.
  if (!v) return badValue(f, value);
  int64_t lo, hi;
  numberRange(f, lo, hi);
  // Checked before anything is written, so a refused number leaves its bytes as they were.
  if (*v < lo || *v > hi) return outOfRange(f, value, lo, hi);
  if (f.mask)
    base[offset] = uint8_t((base[offset] & ~f.mask) | (*v & f.mask));
  else
    writeNumber(base + offset, f.size, *v);
  return std::nullopt;
}

// "invalid (N)": a link or row offset as the file holds it.
std::optional<int64_t> invalidOffset(std::string_view s) {
  constexpr std::string_view prefix = "invalid (";
  // `back` needs a non-empty string, which the prefix test before it ensures. "invalid (" alone
  // ends in '(' and is refused here, so the length computed below cannot wrap.
  if (s.substr(0, prefix.size()) != prefix || s.back() != ')') return std::nullopt;
  const std::optional<int64_t> v = toInteger(s.substr(prefix.size(), s.size() - prefix.size() - 1));
  if (v && (*v < 0 || *v > int64_t(UINT32_MAX))) return std::nullopt;
  return v;
}

}  // namespace

// The tables are built at the first call and kept, so the returned span stays valid for later use.
std::span<const Field> recordFields(uint16_t t) {
  static const std::vector<Field> node = join({kCommon, kPlaced, kNode});
  static const std::vector<Field> data = join({kCommon, kPlaced, kData});
  static const std::vector<Field> hardware = join({kCommon, kPlaced, kHardware});
  static const std::vector<Field> comment = join({kCommon, kPlaced, kComment});
  static const std::vector<Field> ringText = join({kCommon, kPlaced, kRingText});
  static const std::vector<Field> icon = join({kCommon, kPlaced, kIcon});
  static const std::vector<Field> textFileIcon = join({kCommon, kPlaced, kTextFileIcon});
  static const std::vector<Field> other = join({kCommon, kPlaced});
  static const std::vector<Field> flowWire = join({kCommon, kWire, kExecutionFlowWire});
  static const std::vector<Field> signalWire = join({kCommon, kWire, kSignalWire});
  static const std::vector<Field> wire = join({kCommon, kWire});
  // The narrower groups must be tested before the general wire range: execution flow wires start
  // at the same code, ET_SYNC_WIRE, and would otherwise lose their extra fields.
  if (isExecutionFlowWire(t)) return flowWire;
  if (isSignalWire(t)) return signalWire;
  if (t >= ET_SYNC_WIRE && t <= ET_MUTEX_WIRE) return wire;
  switch (t) {
    case ET_NODE: return node;
    case ET_DATA:
    case ET_SHARED_DATA: return data;
    case ET_HARDWARE:
    case ET_SHARED_HARDWARE: return hardware;
    case ET_COMMENT: return comment;
    case ET_CONDITION:
    case ET_ACTION: return ringText;
    case ET_EXEC_ICON:
    case ET_MAKE_ICON: return icon;
    case ET_TEXTFILE_ICON: return textFileIcon;
    // A type without a table of its own, including an unknown code, is treated as a placed
    // element.
    default: return other;
  }
}

std::span<const Field> headerFields() { return kHeader; }

std::span<const Field> settingsFields() {
  static const std::vector<Field> settings = buildSettings();
  return settings;
}

const Field* findField(std::span<const Field> fields, std::string_view name) {
  for (const Field& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// NotEmpty looks at the first byte only, since a text starting with NUL is empty.
bool isShown(const Field& f, const uint8_t* base) {
  switch (f.when) {
    case W::Always: return true;
    case W::NonZero: return readUnsigned(base + f.offset, f.size) != 0;
    case W::NotEmpty: return base[f.offset] != 0;
    case W::LowKindBits: return (base[f.offset] & 0x1F) != 0;
    // Tests the kind in byte 1, not the field's own bytes, so the field appears or disappears with
    // the record's kind.
    case W::GenericData: return (base[1] & 0xE0) == DK_GENERIC;
  }
  return true;
}

// The text written here is what parseValue reads, so a change to one format needs the matching
// change there.
void appendValue(TextBuffer& out, const Field& f, const uint8_t* base, uint16_t type, uint32_t records) {
  const uint8_t* p = base + f.offset;
  switch (f.format) {
    case F::Number: out << fieldNumber(f, base); break;
    case F::Flags: out << Hex(p[0], 2); break;
    case F::Hex32: out << Hex(bytes::get<uint32_t>(p), 8); break;
    case F::Status: appendStatus(out, p[0]); break;
    case F::Style: appendStyle(out, type, p[0]); break;
    case F::NodeKind: appendNodeKind(out, p[0]); break;
    case F::DataKind: appendDataKind(out, p[0] & 0xE0); break;
    case F::HandlerRow: {
      const uint32_t offset = bytes::get<uint32_t>(p);
      // The record holds the row as a byte offset, row times kHandlerRowStride. An offset between
      // rows or past the last row is written as it stands.
      if (offset % kHandlerRowStride == 0 && offset / kHandlerRowStride < kHandlerRowCount)
        out << int64_t(offset / kHandlerRowStride);
      else
        out << "invalid (" << int64_t(offset) << ')';
      break;
    }
    case F::Link: appendLink(out, bytes::get<uint32_t>(p), records); break;
    case F::Pair:
      out << readNumber(p, f.size, true) << ' ' << readNumber(base + f.second, f.size, true);
      break;
    case F::Curve:
      for (int i = 0; i < 8; ++i) {
        if (i) out << ' ';
        out << int64_t(bytes::get<int32_t>(base + kCurveOffsets[i]));
      }
      break;
    case F::Text: out.quoted(textOf(f, base)); break;
  }
}

void appendField(TextBuffer& out, int indent, const Field& f, const uint8_t* base, uint16_t type, uint32_t records) {
  out.spaces(indent);
  if (f.format != F::Text) {
    out << f.name << ": ";
    appendValue(out, f, base, type, records);
    out << '\n';
    return;
  }
  // A text with line ends is listed a line a row, so that a changed line diffs as one row.
  std::string_view t = textOf(f, base);
  const size_t firstEnd = t.find('\n');
  // A single line end at the very end does not split the text: "a\n" stays on the row of its name,
  // while "a\nb" becomes two rows.
  if (firstEnd == std::string_view::npos || firstEnd + 1 == t.size()) {
    out << f.name << ": ";
    out.quoted(t) << '\n';
    return;
  }
  out << f.name << ":\n";
  while (!t.empty()) {
    const size_t end = t.find('\n');
    // Each row keeps its own line end, so the rows joined in order give the text again.
    const size_t n = end == std::string_view::npos ? t.size() : end + 1;
    out.spaces(indent + 2);
    out.quoted(t.substr(0, n)) << '\n';
    t.remove_prefix(n);
  }
}

// Bits and bytes of `dst` that do not belong to the field are kept, such as the low five bits
// beside a data kind or what follows a text's NUL.
void copyField(const Field& f, const uint8_t* src, uint8_t* dst) {
  switch (f.format) {
    case F::Text: {
      const size_t n = textOf(f, src).size();
      // In a four-byte field "ab" copies three bytes with its NUL, while "abcd" copies four and
      // has none.
      std::memcpy(dst + f.offset, src + f.offset, n < f.size ? n + 1 : n);
      break;
    }
    case F::Pair:
      std::memcpy(dst + f.offset, src + f.offset, f.size);
      std::memcpy(dst + f.second, src + f.second, f.size);
      break;
    case F::Curve:
      for (uint16_t o : kCurveOffsets) std::memcpy(dst + o, src + o, 4);
      break;
    case F::DataKind: dst[f.offset] = uint8_t((dst[f.offset] & 0x1F) | (src[f.offset] & 0xE0)); break;
    default:
      if (f.mask)
        dst[f.offset] = uint8_t((dst[f.offset] & ~f.mask) | (src[f.offset] & f.mask));
      else
        std::memcpy(dst + f.offset, src + f.offset, f.size);
  }
}

// "unknown (N)" is accepted only for a code that has no name, so a named type cannot be written by
// its number.
std::optional<uint16_t> elementTypeCode(std::string_view name) {
  constexpr std::string_view unknown = "unknown (";
  if (name.substr(0, unknown.size()) == unknown && name.size() > unknown.size() && name.back() == ')') {
    const std::optional<int64_t> code = toInteger(name.substr(unknown.size(), name.size() - unknown.size() - 1));
    if (code && *code >= 0 && *code <= 0xFFFF && elementTypeName(uint16_t(*code)) == "unknown") return uint16_t(*code);
    return std::nullopt;
  }
  // Built once by asking for the name of each code up to ET_MAKE_ICON. A type with a higher code
  // is not found by name until this limit is raised. The names are kept as views, so they must
  // outlive the call that returns them.
  static const std::vector<std::pair<std::string_view, uint16_t>> known = [] {
    std::vector<std::pair<std::string_view, uint16_t>> names;
    for (uint32_t t = 0; t <= ET_MAKE_ICON; ++t)
      if (elementTypeName(uint16_t(t)) != "unknown") names.emplace_back(elementTypeName(uint16_t(t)), uint16_t(t));
    return names;
  }();
  for (const auto& [known_name, code] : known)
    if (known_name == name) return code;
  return std::nullopt;
}

const std::vector<uint8_t>& emptyRecord() {
  static const std::vector<uint8_t> record = emptyRecordImage();
  return record;
}

// The inverse of the division in appendLink: element 0 gives kHeaderSize. It does not check `n`;
// parseValue does so before calling it.
uint32_t linkToElement(uint32_t n) { return kHeaderSize + n * kRecordSize; }

// `text` is cleared first and filled along the way, so after a false result it may hold the part
// decoded so far.
bool decodeQuoted(std::string_view q, std::string& text) {
  text.clear();
  // The length test refuses a lone quote, which is both the first and the last character.
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return false;
  q = q.substr(1, q.size() - 2);
  for (size_t i = 0; i < q.size(); ++i) {
    const char c = q[i];
    if (c == '"') return false;
    if (c != '\\') {
      text += c;
      continue;
    }
    // The closing quote is already cut off, so a backslash at the end means that quote was itself
    // escaped and the text has no end.
    if (++i == q.size()) return false;
    switch (q[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'r': text += '\r'; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'x': {
        // Testing both digits also refuses a sign, which toInteger would accept, and ensures that
        // `v` below holds a number. The cast matters because isxdigit must not be given a negative
        // char.
        if (i + 2 >= q.size() || !std::isxdigit(uint8_t(q[i + 1])) || !std::isxdigit(uint8_t(q[i + 2]))) return false;
        const std::optional<int64_t> v = toInteger(q.substr(i + 1, 2), 16);
        text += char(*v);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// A text that is too long is refused, not cut, and both checks come before the first byte is
// written.
std::optional<std::string> storeText(const Field& f, std::string_view t, uint8_t* base) {
  if (t.size() > f.size)
    return "text longer than its field: " + std::string(f.name) + " holds at most " + std::to_string(f.size) +
           " characters, the text has " + std::to_string(t.size());
  // A NUL would end the text early when it is read back.
  if (t.find('\0') != std::string_view::npos) return "a text cannot hold a NUL byte (" + std::string(f.name) + ")";
  std::memcpy(base + f.offset, t.data(), t.size());
  // Only one NUL is written; older bytes after it stay in the record. A text of exactly f.size
  // characters gets none.
  if (t.size() < f.size) base[f.offset + t.size()] = 0;
  return std::nullopt;
}

// An empty result means success. A value of several numbers is stored one at a time, so an error
// in a later one leaves the earlier ones already written.
std::optional<std::string> parseValue(const Field& f, std::string_view value, uint8_t* base,
                                      std::optional<uint32_t>* linkedElement) {
  switch (f.format) {
    case F::Number: return storeNumber(f, value, toInteger(value), base, f.offset);
    case F::Flags:
    case F::Status:
    case F::Style:
    case F::NodeKind:
    // Only the first word counts: "0x15 in-use" and "0x15" store the same byte. A one-byte field
    // refuses "0x100" as out of range.
    case F::Hex32: return storeNumber(f, value, toHex(firstWord(value)), base, f.offset);
    case F::DataKind: {
      std::optional<int64_t> kind;
      for (size_t i = 0; i < std::size(kDataKindNames); ++i)
        if (value == kDataKindNames[i]) kind = int64_t(i << 5);
      if (!kind && value.substr(0, 5) == "kind ") kind = toHex(value.substr(5));
      if (!kind) return badValue(f, value);
      // Only the top three bits may be set: "kind 0xA0" is stored, "kind 0xA1" is refused.
      if (*kind & ~0xE0) return outOfRange(f, value, 0, 0xE0);
      base[f.offset] = uint8_t((base[f.offset] & 0x1F) | *kind);
      return std::nullopt;
    }
    case F::HandlerRow: {
      // An offset that matches no row is put back unchanged, so it survives being written and
      // read.
      if (std::optional<int64_t> offset = invalidOffset(value)) {
        bytes::put<uint32_t>(base + f.offset, uint32_t(*offset));
        return std::nullopt;
      }
      const std::optional<int64_t> row = toInteger(value);
      if (!row) return badValue(f, value);
      if (*row < 0 || *row >= int64_t(kHandlerRowCount)) return outOfRange(f, value, 0, kHandlerRowCount - 1);
      bytes::put<uint32_t>(base + f.offset, uint32_t(*row * kHandlerRowStride));
      return std::nullopt;
    }
    case F::Link: {
      uint32_t link = 0;
      // "none" needs no work because `link` starts at 0.
      if (value == "none") {
      } else if (std::optional<int64_t> offset = invalidOffset(value)) {
        link = uint32_t(*offset);
      } else if (value.substr(0, 8) == "element ") {
        const std::optional<int64_t> n = toInteger(value.substr(8));
        if (!n) return badValue(f, value);
        // The limit is the largest possible record count, not that of the database being read,
        // which is not known here. The element number goes out through `linkedElement`; "none" and
        // "invalid (N)" leave that untouched.
        if (*n < 0 || *n >= int64_t(kMaxRecords)) return outOfRange(f, value, 0, kMaxRecords - 1);
        link = linkToElement(uint32_t(*n));
        if (linkedElement) *linkedElement = uint32_t(*n);
      } else {
        return badValue(f, value);
      }
      bytes::put<uint32_t>(base + f.offset, link);
      return std::nullopt;
    }
    case F::Pair: {
      const size_t blank = value.find(' ');
      if (blank == std::string_view::npos) return badValue(f, value);
      if (auto e = storeNumber(f, value, toInteger(value.substr(0, blank)), base, f.offset)) return e;
      return storeNumber(f, value, toInteger(value.substr(blank + 1)), base, f.second);
    }
    case F::Curve: {
      std::string_view rest = value;
      for (int i = 0; i < 8; ++i) {
        const size_t blank = rest.find(' ');
        // A blank must follow each of the first seven numbers and none may follow the eighth, so
        // both too few and too many numbers are refused.
        if ((blank == std::string_view::npos) != (i == 7)) return badValue(f, value);
        if (auto e = storeNumber(f, value, toInteger(rest.substr(0, blank)), base, kCurveOffsets[i])) return e;
        if (blank != std::string_view::npos) rest.remove_prefix(blank + 1);
      }
      return std::nullopt;
    }
    case F::Text: {
      thread_local std::string t;  // kept: most texts are read one after another
      if (!decodeQuoted(value, t)) return badValue(f, value);
      return storeText(f, t, base);
    }
  }
  return badValue(f, value);
}

}  // namespace zuv::text_form
