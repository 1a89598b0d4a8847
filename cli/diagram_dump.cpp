// The text listing of a diagram, one "name: value" per line.
#include "cli/diagram_dump.h"

#include <charconv>
#include <initializer_list>
#include <iterator>

#include "database/element_handlers.h"
#include "files/zuv_format.h"

namespace zuv::cli {

namespace {

// "0x" and the value in upper-case hexadecimal, at least `digits` digits.
class Hex {
 public:
  // Fills the buffer backwards from its end, lowest digit first. The loop runs on while value is
  // left, so a number wider than `digits` is never cut: Hex(0x1A3, 2) reads 0x1A3, and Hex(5, 2)
  // reads 0x05.
  Hex(uint32_t v, int digits) {
    char* at = std::end(text_);
    for (int n = 0; n < digits || v != 0; ++n, v >>= 4) *--at = "0123456789ABCDEF"[v & 15];
    *--at = 'x';
    *--at = '0';
    from_ = size_t(at - text_);
  }
  // The view points into this object, so a temporary Hex may be passed on as an argument but its
  // view must not be kept past that full expression; str() makes a copy that may.
  operator std::string_view() const { return {text_ + from_, sizeof text_ - from_}; }
  std::string str() const { return std::string(std::string_view(*this)); }

 private:
  // Eight digits and "0x" take 10 characters, and there is no terminating zero. A `digits` above
  // 10 would write in front of the array.
  char text_[12];
  // Start of the text as an index, not a pointer, so a copied Hex refers to its own buffer.
  size_t from_;
};

// Appends the text quoted as quoteText() shows it.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  size_t plain = 0;  // printable characters not yet copied
  // Copies the pending run in one append, from `plain` up to but not including `end`.
  auto copyPlain = [&](size_t end) {
    out.append(text.data() + plain, end - plain);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a negative char would fail the range test and give a negative index for
    // the hex digits below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x7F up are escaped too, so the output is plain ASCII whatever the encoding of
    // the text: a two-byte UTF-8 character becomes two \x escapes.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
    copyPlain(i);
    // The escaped character is written by the switch, so the next run starts behind it.
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: {
        // Two digits in every case, and no terminating zero, hence the explicit length in the
        // append.
        const char escape[4] = {'\\', 'x', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
        out.append(escape, 4);
      }
    }
  }
  // The run after the last escape, or the whole text when nothing needed escaping.
  copyPlain(text.size());
  out += '"';
}

// The listing as it is written: appended to one buffer, handed to the stream a megabyte
// at a time (a stream insertion per field costs far more than the field itself).
class Text {
 public:
  // The extra 4096 bytes let the append that crosses the chunk size usually fit without growing
  // the buffer.
  explicit Text(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 4096); }
  // The last part of a listing reaches the stream only here, so the stream must outlive this
  // object.
  ~Text() { flush(); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // The only place where the size is checked. Single characters, spaces and quoted texts just add
  // to the buffer and are handed on by the next string appended, so the buffer may pass kChunk for
  // a while.
  Text& operator<<(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kChunk) flush();
    return *this;
  }
  Text& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  Text& operator<<(int64_t v) {
    // The longest int64_t is 20 characters, sign included, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    return *this << std::string_view(digits, size_t(end - digits));
  }
  // Without this overload and the next, an unsigned argument would be ambiguous between char and
  // int64_t.
  Text& operator<<(uint32_t v) { return *this << int64_t(v); }
  Text& operator<<(uint16_t v) { return *this << int64_t(v); }
  void spaces(int n) { buffer_.append(size_t(n), ' '); }
  Text& quoted(std::string_view text) {
    appendQuoted(buffer_, text);
    return *this;
  }
  // How a link reads (see describeLink).
  Text& link(DiagramDatabase& db, uint32_t link) {
    // Zero means no link and is sorted out before resolving; any other link that does not resolve
    // is shown by its raw number.
    if (link == 0) return *this << "none";
    if (Record r = db.resolveLink(link)) return *this << "element " << int64_t(r.index());
    return *this << "invalid (" << int64_t(link) << ')';
  }
  void flush() {
    out_.write(buffer_.data(), std::streamsize(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr size_t kChunk = size_t(1) << 20;
  std::ostream& out_;
  std::string buffer_;
};

// Writes one record or header field at a fixed indentation.
class Lines {
 public:
  Lines(Text& out, int indent) : out_(out), indent_(indent) {}

  void value(std::string_view name, std::string_view v) {
    out_.spaces(indent_);
    out_ << name << ": " << v << '\n';
  }
  void number(std::string_view name, int64_t v) {
    out_.spaces(indent_);
    out_ << name << ": " << v << '\n';
  }
  // The temporary Hex lives until value() returns, so the view passed to it stays valid.
  void flags(std::string_view name, uint8_t v) { value(name, Hex(v, 2)); }
  void link(std::string_view name, DiagramDatabase& db, uint32_t link) {
    out_.spaces(indent_);
    out_ << name << ": ";
    out_.link(db, link) << '\n';
  }
  void point(std::string_view name, int32_t x, int32_t y) { points(name, {x, y}); }
  void points(std::string_view name, std::initializer_list<int32_t> values) {
    out_.spaces(indent_);
    out_ << name << ':';
    for (int32_t v : values) out_ << ' ' << int64_t(v);
    out_ << '\n';
  }
  // Texts with line ends are listed one line per row, so a changed line diffs as one row.
  void text(std::string_view name, std::string_view t) {
    // A text whose only line end is its last character still counts as one line: "a\n" stays on
    // the row of its name, while "a\nb" goes to the rows below.
    if (t.find('\n') == std::string_view::npos || t.find('\n') + 1 == t.size()) {
      out_.spaces(indent_);
      out_ << name << ": ";
      out_.quoted(t) << '\n';
      return;
    }
    out_.spaces(indent_);
    out_ << name << ":\n";
    while (!t.empty()) {
      const size_t end = t.find('\n');
      // Each piece keeps its line end, so "a\nb" is listed as "a\n" and "b", and a missing final
      // line end can be seen. A piece has at least one character, so the loop ends.
      const size_t n = end == std::string_view::npos ? t.size() : end + 1;
      out_.spaces(indent_);
      out_ << "  ";
      out_.quoted(t.substr(0, n)) << '\n';
      t.remove_prefix(n);
    }
  }
  // Empty texts are left out: most fields of most elements are empty.
  void textIfAny(std::string_view name, std::string_view t) {
    if (!t.empty()) text(name, t);
  }

 private:
  Text& out_;
  int indent_;
};

// These range tests rely on the order of the element type values: a type added inside a range
// joins the group, one added outside does not.
bool isWireType(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_MUTEX_WIRE; }
bool isExecutionFlowWire(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_SYNC_WIRE_2WAY_B; }
bool isSignalWire(uint16_t t) { return t == ET_SIGNAL_WIRE || t == ET_SIGNAL_WIRE_2WAY; }
bool isData(uint16_t t) { return t == ET_DATA || t == ET_SHARED_DATA; }
bool isHardware(uint16_t t) { return t == ET_HARDWARE || t == ET_SHARED_HARDWARE; }
bool isIcon(uint16_t t) { return t >= ET_EXEC_ICON && t <= ET_MAKE_ICON; }

std::string statusText(uint8_t s) {
  std::string out = Hex(s, 2).str();
  if (s & 0x01) out += " in-use";
  if (s & 0x02) out += " invisible";
  if (s & 0x04) out += " external";
  static const char* const fonts[] = {"", " font-x1.5", " font-x2", " font-x4"};
  // Bits 3 and 4 together form an index into the font names. Status 0x11 has bit 0 set and (0x11
  // >> 3) & 3 = 2, so it reads "0x11 in-use font-x2".
  out += fonts[(s >> 3) & 3];
  if (s & 0x20) out += " display-name";
  if (s & 0x40) out += " display-filespec-or-value";
  if (s & 0x80) out += " bit7";
  return out;
}

// The style bits the editor sets: the wire bit, the fill, a node's label shown as its
// function name, and the scope of shareable data and hardware.
std::string styleText(uint16_t type, uint8_t s) {
  std::string out = Hex(s, 2).str();
  if (s & 0x01) out += " wire";
  // Bit 0x04 is named as a fill only when the wire bit is clear; on a wire it shows in the
  // hexadecimal value alone.
  if (!(s & 0x01) && (s & 0x04)) out += " color-fill";
  if (type == ET_NODE && (s & 0x80)) out += " label-is-function-name";
  if (type == ET_SHARED_DATA || type == ET_SHARED_HARDWARE) {
    // The top three bits are compared as one value, so a combination such as 0x60 gets no word and
    // is seen only in the hexadecimal. Shared data with 0x84 reads "0x84 color-fill
    // shareable-temporary".
    switch (s & 0xE0) {
      case 0x00: out += " shareable"; break;
      case 0x80: out += " shareable-temporary"; break;
      case 0x20: out += " file"; break;
      case 0x40: out += " public"; break;
      default: break;
    }
  }
  return out;
}

// A node's visibility and datatype-node mark.
std::string nodeKindText(uint8_t k) {
  static const char* const visibility[] = {"", " file", " public", " external"};
  // Bits 1 and 2 select the visibility. For 0x0C, (0x0C >> 1) & 3 = 2 and bit 0x08 is set, giving
  // "0x0C public datatype-node".
  std::string out = Hex(k, 2).str() + visibility[(k >> 1) & 3];
  if (k & 0x08) out += " datatype-node";
  return out;
}

std::string dataKindName(uint8_t kind) {
  switch (kind) {
    case DK_SIMPLE: return "simple";
    case DK_POINTER: return "pointer";
    case DK_STRUCTURE: return "structure";
    case DK_ARRAY: return "array";
    case DK_GENERIC: return "generic";
    default: return "kind " + Hex(kind, 2).str();
  }
}

std::string handlerRowText(uint32_t offset) {
  // The field holds an offset, not a row number. It is valid only as an exact multiple of the
  // stride below the row count; anything else is listed as the raw offset.
  if (offset % kHandlerRowStride == 0 && offset / kHandlerRowStride < kHandlerRowCount)
    return std::to_string(offset / kHandlerRowStride);
  return "invalid (" + std::to_string(offset) + ")";
}

void dumpHeader(DiagramDatabase& db, Text& out, uint32_t computedChecksum) {
  Lines l(out, 2);
  out << "header:\n";
  l.number("version", db.version());
  l.number("recordStride", db.recordStride());
  l.number("recordCount", db.recordCount());
  uint32_t inUse = 0;
  // Counted by walking the records, so it can be compared with the stored recordCount above.
  db.forEachInUse([&](Record) { ++inUse; });
  l.number("recordsInUse", inUse);
  l.number("databaseSize", db.databaseSize());
  // Subtracted as signed numbers, so a record area that ends beyond the database size gives a
  // negative count instead of a huge one.
  l.number("trailingBytes", int64_t(db.databaseSize()) - int64_t(db.recordAreaEnd()));
  l.value("checksum", Hex(db.checksum(), 8));
  l.value("computedChecksum", Hex(computedChecksum, 8));
  l.point("viewOrigin", db.viewOriginX(), db.viewOriginY());
  l.number("zoomLevel", db.zoomLevel());
  l.number("projectNumber", db.projectNumber());
  l.number("subProjectNumber", db.subProjectNumber());
  out << "settings:\n";
  l.flags("scrollPrefs", db.scrollPrefs());
  l.number("indentSpaces", db.indentSpaces());
  l.flags("sourceFileOptions", db.sourceFileOptions());
  l.flags("displayPrefs", db.displayPrefs());
  l.text("sourceExtension", db.sourceExtension());
  l.text("commentPrefix", db.commentPrefix());
  l.text("commentPostfix", db.commentPostfix());
  l.text("editorFilename", db.editorFilename());
  // Lists one table of names through a pointer to its getter. Empty entries are skipped but the
  // index stays in the name, so the rows still tell which slot each text is in.
  auto table = [&](std::string_view name, uint32_t count, std::string_view (DiagramDatabase::*get)(uint32_t) const) {
    for (uint32_t i = 0; i < count; ++i)
      l.textIfAny(std::string(name) + "[" + std::to_string(i) + "]", (db.*get)(i));
  };
  table("memoryTypes", DiagramDatabase::kTypeNameCount, &DiagramDatabase::memoryType);
  table("primitiveTypes", DiagramDatabase::kTypeNameCount, &DiagramDatabase::primitiveType);
  table("structureTypes", DiagramDatabase::kTypeNameCount, &DiagramDatabase::structureType);
  table("functionAffixes", DiagramDatabase::kFunctionAffixCount, &DiagramDatabase::functionAffix);
  table("osServiceCalls", DiagramDatabase::kOsServiceCallCount, &DiagramDatabase::osServiceCall);
  l.text("asyncFlagDeclaration", db.asyncFlagDeclaration());
  l.text("sourcePrelude", db.sourcePrelude());
}

// A wire uses the common record fields in its own way: the owner and target links are its two
// ends, x and y its start point, the center its middle point, and width and height the coordinates
// of its end point.
void dumpWire(DiagramDatabase& db, Record r, Lines& l) {
  const uint16_t t = r.elementType();
  l.link("start", db, r.ownerLink());
  l.link("end", db, r.targetLink());
  l.link("root", db, r.rootLink());
  l.number("startRing", r.ringNumber());
  l.number("endRing", r.endRingNumber());
  l.point("startPoint", r.x(), r.y());
  l.point("bend1", r.wirePoint1X(), r.wirePoint1Y());
  l.point("middle", r.centerX(), r.centerY());
  l.point("bend3", r.wirePoint3X(), r.wirePoint3Y());
  l.point("endPoint", r.width(), r.height());
  l.points("curve", {r.wireCurveStartX(), r.wireCurveStartY(), r.wireCurveCtl1X(), r.wireCurveCtl1Y(),
                     r.wireCurveCtl2X(), r.wireCurveCtl2Y(), r.wireCurveEndX(), r.wireCurveEndY()});
  // Flow level and parameters are listed for execution-flow wires only, signal numbers for signal
  // wires only; other wires end with the curve.
  if (isExecutionFlowWire(t)) {
    l.number("flowLevel", r.flowLevel());
    l.textIfAny("passedParams", r.wirePassedParams());
    l.textIfAny("returnParam", r.wireReturnParam());
  }
  if (isSignalWire(t)) {
    l.number("signalNumber", r.signalNumber());
    l.number("replySignalNumber", r.replySignalNumber());
  }
}

void dumpNode(Record r, Lines& l) {
  l.value("kindFlags", nodeKindText(r.kindFlags()));
  l.number("functionKind", r.functionKind());
  l.number("ringCount", r.ringCount());
  l.flags("layoutFlags", r.layoutFlags());
  l.point("ringStep", r.ringStepX(), r.ringStepY());
  l.number("ringRadiusStep", r.ringRadiusStep());
  l.number("childNodeCount", r.childNodeCount());
  l.number("childDataCount", r.childDataCount());
  l.number("flowLevel", r.flowLevel());
  l.number("threadDepth", r.threadDepth());
  l.textIfAny("filespec", r.filespec());
  l.textIfAny("returnedType", r.returnedType());
  l.textIfAny("passedParams", r.passedParams());
  l.textIfAny("prototypePrefix", r.prototypePrefix());
  l.textIfAny("prototypePostfix", r.prototypePostfix());
}

void dumpData(Record r, Lines& l) {
  l.value("kind", dataKindName(r.dataKind()));
  // Only the low five bits decide whether the row appears, but the row shows the whole byte: 0x20
  // gives no row, 0x21 gives "0x21".
  if (r.kindFlags() & 0x1F) l.flags("kindFlags", r.kindFlags());
  // For generic data the low two bits of the layout flags hold this value; for other kinds they
  // are not listed.
  if (r.dataKind() == DK_GENERIC) l.number("composeWhere", r.layoutFlags() & 0x03);
  l.number("memoryTypeIndex", r.memoryTypeIndex());
  l.number("pointerMemoryTypeIndex", r.pointerMemoryTypeIndex());
  l.number("dataTypeIndex", r.dataTypeIndex());
  l.number("referenceKind", r.referenceKind());
  l.number("childDataCount", r.childDataCount());
  l.textIfAny("initialValue", r.initialValue());
  l.textIfAny("initializerText", r.initializerText());
}

void dumpRecord(DiagramDatabase& db, Record r, Text& out) {
  const uint16_t t = r.elementType();
  out << "element " << int64_t(r.index()) << ": " << elementTypeName(t);
  // An unnamed type also shows its number, so that different unknown types can be told apart.
  if (elementTypeName(t) == "unknown") out << " (" << t << ')';
  out << '\n';
  Lines l(out, 2);
  l.value("status", statusText(r.status()));
  l.value("styleFlags", styleText(t, r.styleFlags()));
  l.flags("markFlags", r.markFlags());
  l.number("elementNumber", r.elementNumber());
  l.number("fileNumber", r.fileNumber());
  l.value("handlerRow", handlerRowText(r.handlerRow()));
  if (r.spareLink() != 0) l.link("spareLink", db, r.spareLink());
  // Wires leave here, before the rows for position, size and label, because they use several of
  // those fields for their curve.
  if (isWireType(t)) {
    dumpWire(db, r, l);
    return;
  }
  l.link("owner", db, r.ownerLink());
  l.link("root", db, r.rootLink());
  // Left out when zero, unlike the target of a wire, which is always listed as its end, if need be
  // as "none".
  if (r.targetLink() != 0) l.link("target", db, r.targetLink());
  l.point("position", r.x(), r.y());
  l.point("size", r.width(), r.height());
  l.point("center", r.centerX(), r.centerY());
  l.point("labelOffset", r.labelOffsetX(), r.labelOffsetY());
  l.number("color", r.color());
  l.text("label", r.label());
  if (t == ET_NODE) {
    dumpNode(r, l);
  } else if (isData(t)) {
    dumpData(r, l);
  } else if (isHardware(t)) {
    // Hardware keeps its access value in the function kind field, and its description in the
    // initializer text.
    l.number("accessBy", r.functionKind());
    l.number("memoryTypeIndex", r.memoryTypeIndex());
    l.number("dataTypeIndex", r.dataTypeIndex());
    l.textIfAny("description", r.initializerText());
  } else if (t == ET_COMMENT || t == ET_CONDITION || t == ET_ACTION) {
    // Conditions and actions are listed with a ring; a comment has its text alone.
    if (t != ET_COMMENT) l.number("ring", r.ringNumber());
    l.text("text", r.elementText());
  } else if (isIcon(t)) {
    l.textIfAny("filespec", r.filespec());
    if (t == ET_TEXTFILE_ICON) l.textIfAny("text", r.initializerText());
  }
}

}  // namespace

std::string quoteText(std::string_view text) {
  std::string out;
  appendQuoted(out, text);
  return out;
}

// Must give the same wording as Text::link(), which writes straight into the buffer to spare a
// string for each link.
std::string describeLink(DiagramDatabase& db, uint32_t link) {
  if (link == 0) return "none";
  if (Record r = db.resolveLink(link)) return "element " + std::to_string(r.index());
  return "invalid (" + std::to_string(link) + ")";
}

std::map<std::string, uint32_t> countElementsByType(DiagramDatabase& db) {
  std::map<std::string, uint32_t> counts;
  db.forEachInUse([&](Record r) {
    std::string name(elementTypeName(r.elementType()));
    // The number keeps unknown types in separate counts instead of adding them up under one name.
    if (name == "unknown") name += " (" + std::to_string(r.elementType()) + ")";
    // A new name starts at zero. The map is ordered, so the result comes out sorted by name.
    ++counts[name];
  });
  return counts;
}

void dumpDiagram(DiagramDatabase& db, std::ostream& out, std::optional<uint32_t> computedChecksum) {
  // Hands its remaining text to `out` when it is destroyed on return; until then the stream may
  // lack the end of the listing.
  Text text(out);
  // The checksum is computed here only when the caller did not pass one.
  dumpHeader(db, text, computedChecksum ? *computedChecksum : computeChecksum(db));
  db.forEachInUse([&](Record r) { dumpRecord(db, r, text); });
}

}  // namespace zuv::cli
