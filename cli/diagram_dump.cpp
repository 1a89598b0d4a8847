// The text listing of a diagram, one "name: value" per line.
#include "cli/diagram_dump.h"

#include <cstdio>

#include "database/element_handlers.h"
#include "files/zuv_format.h"

namespace zuv::cli {

namespace {

std::string hex(uint32_t v, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, v);
  return buffer;
}

// Writes one record or header field at a fixed indentation.
class Lines {
 public:
  Lines(std::ostream& out, int indent) : out_(out), indent_(indent) {}

  template <typename T>
  void value(std::string_view name, const T& v) {
    pad();
    out_ << name << ": " << v << '\n';
  }
  void number(std::string_view name, int64_t v) { value(name, v); }
  void flags(std::string_view name, uint8_t v) { value(name, hex(v, 2)); }
  void point(std::string_view name, int32_t x, int32_t y) { value(name, std::to_string(x) + " " + std::to_string(y)); }
  // Texts with line ends are listed one line per row, so a changed line diffs as one row.
  void text(std::string_view name, std::string_view t) {
    if (t.find('\n') == std::string_view::npos || t.find('\n') + 1 == t.size()) {
      value(name, quoteText(t));
      return;
    }
    pad();
    out_ << name << ":\n";
    while (!t.empty()) {
      const size_t end = t.find('\n');
      const size_t n = end == std::string_view::npos ? t.size() : end + 1;
      pad();
      out_ << "  " << quoteText(t.substr(0, n)) << '\n';
      t.remove_prefix(n);
    }
  }
  // Empty texts are left out: most fields of most elements are empty.
  void textIfAny(std::string_view name, std::string_view t) {
    if (!t.empty()) text(name, t);
  }

 private:
  void pad() { out_ << std::string(size_t(indent_), ' '); }
  std::ostream& out_;
  int indent_;
};

bool isWireType(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_MUTEX_WIRE; }
bool isExecutionFlowWire(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_SYNC_WIRE_2WAY_B; }
bool isSignalWire(uint16_t t) { return t == ET_SIGNAL_WIRE || t == ET_SIGNAL_WIRE_2WAY; }
bool isData(uint16_t t) { return t == ET_DATA || t == ET_SHARED_DATA; }
bool isHardware(uint16_t t) { return t == ET_HARDWARE || t == ET_SHARED_HARDWARE; }
bool isIcon(uint16_t t) { return t >= ET_EXEC_ICON && t <= ET_MAKE_ICON; }

std::string statusText(uint8_t s) {
  std::string out = hex(s, 2);
  if (s & 0x01) out += " in-use";
  if (s & 0x02) out += " invisible";
  if (s & 0x04) out += " external";
  static const char* const fonts[] = {"", " font-x1.5", " font-x2", " font-x4"};
  out += fonts[(s >> 3) & 3];
  if (s & 0x20) out += " display-name";
  if (s & 0x40) out += " display-filespec-or-value";
  if (s & 0x80) out += " bit7";
  return out;
}

// The style bits the editor sets: the wire bit, the fill, a node's label shown as its
// function name, and the scope of shareable data and hardware.
std::string styleText(uint16_t type, uint8_t s) {
  std::string out = hex(s, 2);
  if (s & 0x01) out += " wire";
  if (!(s & 0x01) && (s & 0x04)) out += " color-fill";
  if (type == ET_NODE && (s & 0x80)) out += " label-is-function-name";
  if (type == ET_SHARED_DATA || type == ET_SHARED_HARDWARE) {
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
  std::string out = hex(k, 2) + visibility[(k >> 1) & 3];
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
    default: return "kind " + hex(kind, 2);
  }
}

std::string handlerRowText(uint32_t offset) {
  if (offset % kHandlerRowStride == 0 && offset / kHandlerRowStride < kHandlerRowCount)
    return std::to_string(offset / kHandlerRowStride);
  return "invalid (" + std::to_string(offset) + ")";
}

void dumpHeader(DiagramDatabase& db, std::ostream& out) {
  Lines l(out, 2);
  out << "header:\n";
  l.number("version", db.version());
  l.number("recordStride", db.recordStride());
  l.number("recordCount", db.recordCount());
  uint32_t inUse = 0;
  db.forEachInUse([&](Record) { ++inUse; });
  l.number("recordsInUse", inUse);
  l.number("databaseSize", db.databaseSize());
  l.number("trailingBytes", int64_t(db.databaseSize()) - int64_t(db.recordAreaEnd()));
  l.value("checksum", hex(db.checksum(), 8));
  l.value("computedChecksum", hex(computeChecksum(db), 8));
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

void dumpWire(DiagramDatabase& db, Record r, Lines& l) {
  const uint16_t t = r.elementType();
  l.value("start", describeLink(db, r.ownerLink()));
  l.value("end", describeLink(db, r.targetLink()));
  l.value("root", describeLink(db, r.rootLink()));
  l.number("startRing", r.ringNumber());
  l.number("endRing", r.endRingNumber());
  l.point("startPoint", r.x(), r.y());
  l.point("bend1", r.wirePoint1X(), r.wirePoint1Y());
  l.point("middle", r.centerX(), r.centerY());
  l.point("bend3", r.wirePoint3X(), r.wirePoint3Y());
  l.point("endPoint", r.width(), r.height());
  l.value("curve", std::to_string(r.wireCurveStartX()) + " " + std::to_string(r.wireCurveStartY()) + " " +
                       std::to_string(r.wireCurveCtl1X()) + " " + std::to_string(r.wireCurveCtl1Y()) + " " +
                       std::to_string(r.wireCurveCtl2X()) + " " + std::to_string(r.wireCurveCtl2Y()) + " " +
                       std::to_string(r.wireCurveEndX()) + " " + std::to_string(r.wireCurveEndY()));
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
  if (r.kindFlags() & 0x1F) l.flags("kindFlags", r.kindFlags());
  if (r.dataKind() == DK_GENERIC) l.number("composeWhere", r.layoutFlags() & 0x03);
  l.number("memoryTypeIndex", r.memoryTypeIndex());
  l.number("pointerMemoryTypeIndex", r.pointerMemoryTypeIndex());
  l.number("dataTypeIndex", r.dataTypeIndex());
  l.number("referenceKind", r.referenceKind());
  l.number("childDataCount", r.childDataCount());
  l.textIfAny("initialValue", r.initialValue());
  l.textIfAny("initializerText", r.initializerText());
}

void dumpRecord(DiagramDatabase& db, Record r, std::ostream& out) {
  const uint16_t t = r.elementType();
  out << "element " << r.index() << ": " << elementTypeName(t);
  if (elementTypeName(t) == "unknown") out << " (" << t << ')';
  out << '\n';
  Lines l(out, 2);
  l.value("status", statusText(r.status()));
  l.value("styleFlags", styleText(t, r.styleFlags()));
  l.flags("markFlags", r.markFlags());
  l.number("elementNumber", r.elementNumber());
  l.number("fileNumber", r.fileNumber());
  l.value("handlerRow", handlerRowText(r.handlerRow()));
  if (r.spareLink() != 0) l.value("spareLink", describeLink(db, r.spareLink()));
  if (isWireType(t)) {
    dumpWire(db, r, l);
    return;
  }
  l.value("owner", describeLink(db, r.ownerLink()));
  l.value("root", describeLink(db, r.rootLink()));
  if (r.targetLink() != 0) l.value("target", describeLink(db, r.targetLink()));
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
    l.number("accessBy", r.functionKind());
    l.number("memoryTypeIndex", r.memoryTypeIndex());
    l.number("dataTypeIndex", r.dataTypeIndex());
    l.textIfAny("description", r.initializerText());
  } else if (t == ET_COMMENT || t == ET_CONDITION || t == ET_ACTION) {
    if (t != ET_COMMENT) l.number("ring", r.ringNumber());
    l.text("text", r.elementText());
  } else if (isIcon(t)) {
    l.textIfAny("filespec", r.filespec());
    if (t == ET_TEXTFILE_ICON) l.textIfAny("text", r.initializerText());
  }
}

}  // namespace

std::string quoteText(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += char(c);
        } else {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
          out += buffer;
        }
    }
  }
  out += '"';
  return out;
}

std::string describeLink(DiagramDatabase& db, uint32_t link) {
  if (link == 0) return "none";
  if (Record r = db.resolveLink(link)) return "element " + std::to_string(r.index());
  return "invalid (" + std::to_string(link) + ")";
}

std::map<std::string, uint32_t> countElementsByType(DiagramDatabase& db) {
  std::map<std::string, uint32_t> counts;
  db.forEachInUse([&](Record r) {
    std::string name(elementTypeName(r.elementType()));
    if (name == "unknown") name += " (" + std::to_string(r.elementType()) + ")";
    ++counts[name];
  });
  return counts;
}

void dumpDiagram(DiagramDatabase& db, std::ostream& out) {
  dumpHeader(db, out);
  db.forEachInUse([&](Record r) { dumpRecord(db, r, out); });
}

}  // namespace zuv::cli
