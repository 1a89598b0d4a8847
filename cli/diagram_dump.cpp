// The text listing of a diagram, one "name: value" per line.
#include "cli/diagram_dump.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <initializer_list>
#include <iterator>

#include "database/element_handlers.h"
#include "files/zuv_format.h"
#include "platform/side_by_side.h"

namespace zuv::cli {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "0x" and the value in upper-case hexadecimal, at least `digits` digits.
class Hex {
 public:
  Hex(uint32_t v, int digits) {
    char* at = std::end(text_);
    for (int n = 0; n < digits || v != 0; ++n, v >>= 4) *--at = kHexDigits[v & 15];
    *--at = 'x';
    *--at = '0';
    from_ = size_t(at - text_);
  }
  operator std::string_view() const { return {text_ + from_, sizeof text_ - from_}; }

 private:
  char text_[12];
  size_t from_;
};

// Writes the text quoted as quoteText() shows it at `at`, which has room for 2 + 4 * size
// characters; returns the end.
char* appendQuotedAt(char* at, std::string_view text) {
  *at++ = '"';
  size_t plain = 0;  // printable characters not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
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
  std::memcpy(at, text.data() + plain, text.size() - plain);
  at += text.size() - plain;
  *at++ = '"';
  return at;
}

// The listing as it is built: appended at a cursor into one buffer, which a listing written
// on one thread hands to the stream a megabyte at a time (a stream insertion per field costs
// far more than the field itself), and a slice listed on a thread of its own keeps whole.
class Text {
 public:
  // Without a stream the text is kept until it is taken; it starts with room for a slice.
  explicit Text(std::ostream* out = nullptr) : out_(out) {
    at_ = end_ = buffer_.data();
    grow(out ? kChunk + kSlack : kSlack);
  }
  ~Text() { flush(); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  Text& operator<<(std::string_view s) {
    room(s.size());
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
    return *this;
  }
  Text& operator<<(char c) {
    room(1);
    *at_++ = c;
    return *this;
  }
  Text& operator<<(int64_t v) {
    room(24);
    at_ = std::to_chars(at_, at_ + 24, v).ptr;
    return *this;
  }
  Text& operator<<(uint32_t v) { return *this << int64_t(v); }
  Text& operator<<(uint16_t v) { return *this << int64_t(v); }
  void spaces(int n) {
    room(size_t(n));
    std::memset(at_, ' ', size_t(n));
    at_ += n;
  }
  Text& quoted(std::string_view text) {
    room(2 + 4 * text.size());  // every byte may take a four-character escape
    at_ = appendQuotedAt(at_, text);
    return *this;
  }
  // How a link reads (see describeLink).
  Text& link(DiagramDatabase& db, uint32_t link) {
    if (link == 0) return *this << "none";
    if (Record r = db.resolveLink(link)) return *this << "element " << int64_t(r.index());
    return *this << "invalid (" << int64_t(link) << ')';
  }
  // Hands a megabyte or more to the stream (called between records).
  void flushIfFull() {
    if (size() >= kChunk) flush();
  }
  void flush() {
    if (!out_) return;
    out_->write(buffer_.data(), std::streamsize(size()));
    at_ = buffer_.data();
  }
  std::string_view text() const { return {buffer_.data(), size()}; }
  void clear() { at_ = buffer_.data(); }

 private:
  static constexpr size_t kChunk = size_t(1) << 20;
  static constexpr size_t kSlack = 64 * 1024;  // more than a record's listing usually takes
  size_t size() const { return size_t(at_ - buffer_.data()); }
  void room(size_t n) {
    if (size_t(end_ - at_) < n) grow(n);
  }
  void grow(size_t n) {
    const size_t used = size();
    buffer_.resize(std::max(2 * buffer_.size(), used + n));
    at_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
  }

  std::ostream* out_;
  std::string buffer_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

// Writes one record or header field at a fixed indentation.
class Lines {
 public:
  Lines(Text& out, int indent) : out_(out), indent_(indent) {}

  void value(std::string_view name, std::string_view v) { start(name) << v << '\n'; }
  // A field whose value the caller appends, then ends with end().
  Text& start(std::string_view name) {
    out_.spaces(indent_);
    return out_ << name << ": ";
  }
  void end() { out_ << '\n'; }
  void number(std::string_view name, int64_t v) {
    out_.spaces(indent_);
    out_ << name << ": " << v << '\n';
  }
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

bool isWireType(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_MUTEX_WIRE; }
bool isExecutionFlowWire(uint16_t t) { return t >= ET_SYNC_WIRE && t <= ET_SYNC_WIRE_2WAY_B; }
bool isSignalWire(uint16_t t) { return t == ET_SIGNAL_WIRE || t == ET_SIGNAL_WIRE_2WAY; }
bool isData(uint16_t t) { return t == ET_DATA || t == ET_SHARED_DATA; }
bool isHardware(uint16_t t) { return t == ET_HARDWARE || t == ET_SHARED_HARDWARE; }
bool isIcon(uint16_t t) { return t >= ET_EXEC_ICON && t <= ET_MAKE_ICON; }

void appendStatus(Text& out, uint8_t s) {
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
void appendStyle(Text& out, uint16_t type, uint8_t s) {
  out << Hex(s, 2);
  if (s & 0x01) out << " wire";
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

// A node's visibility and datatype-node mark.
void appendNodeKind(Text& out, uint8_t k) {
  static constexpr std::string_view visibility[] = {"", " file", " public", " external"};
  out << Hex(k, 2) << visibility[(k >> 1) & 3];
  if (k & 0x08) out << " datatype-node";
}

void appendDataKind(Text& out, uint8_t kind) {
  switch (kind) {
    case DK_SIMPLE: out << "simple"; break;
    case DK_POINTER: out << "pointer"; break;
    case DK_STRUCTURE: out << "structure"; break;
    case DK_ARRAY: out << "array"; break;
    case DK_GENERIC: out << "generic"; break;
    default: out << "kind " << Hex(kind, 2);
  }
}

void appendHandlerRow(Text& out, uint32_t offset) {
  if (offset % kHandlerRowStride == 0 && offset / kHandlerRowStride < kHandlerRowCount)
    out << int64_t(offset / kHandlerRowStride);
  else
    out << "invalid (" << int64_t(offset) << ')';
}

void dumpHeader(DiagramDatabase& db, Text& out, uint32_t computedChecksum) {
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
  appendNodeKind(l.start("kindFlags"), r.kindFlags());
  l.end();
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
  appendDataKind(l.start("kind"), r.dataKind());
  l.end();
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

void dumpRecord(DiagramDatabase& db, Record r, Text& out) {
  const uint16_t t = r.elementType();
  out << "element " << int64_t(r.index()) << ": " << elementTypeName(t);
  if (elementTypeName(t) == "unknown") out << " (" << t << ')';
  out << '\n';
  Lines l(out, 2);
  appendStatus(l.start("status"), r.status());
  l.end();
  appendStyle(l.start("styleFlags"), t, r.styleFlags());
  l.end();
  l.flags("markFlags", r.markFlags());
  l.number("elementNumber", r.elementNumber());
  l.number("fileNumber", r.fileNumber());
  appendHandlerRow(l.start("handlerRow"), r.handlerRow());
  l.end();
  if (r.spareLink() != 0) l.link("spareLink", db, r.spareLink());
  if (isWireType(t)) {
    dumpWire(db, r, l);
    return;
  }
  l.link("owner", db, r.ownerLink());
  l.link("root", db, r.rootLink());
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

// Lists the records in use among [from, to). The text fields lie apart in the record, too far
// apart for the processor to fetch them ahead by itself: they are asked for a few records early.
void dumpRecords(DiagramDatabase& db, uint32_t from, uint32_t to, Text& out) {
  constexpr uint32_t kAhead = 4;
  for (uint32_t i = from; i < to; ++i) {
    if (i + kAhead < to) {
      const uint8_t* ahead = db.recordAt(i + kAhead).data();
      for (uint32_t offset : {0u, 64u, 132u, 196u, 324u, 388u, 772u, 836u}) __builtin_prefetch(ahead + offset);
    }
    const Record r = db.recordAt(i);
    if (!r.isInUse()) continue;
    dumpRecord(db, r, out);
    out.flushIfFull();
  }
}

// A listing of many records is made on several threads: slices of consecutive records, each
// listed by whichever thread takes it next into a buffer of its own, and written in order by
// whichever thread finds the next one ready. Two buffers a thread are in use, so the memory
// taken stays small however large the listing.
constexpr uint32_t kRecordsPerThread = 4096;
constexpr uint32_t kRecordsPerSlice = 512;

void dumpRecordsSideBySide(DiagramDatabase& db, std::ostream& out, int threads) {
  const uint32_t records = db.recordCount();
  const uint32_t slices = (records + kRecordsPerSlice - 1) / kRecordsPerSlice;
  struct Buffer {
    Text text;
    uint32_t slice = 0;
    bool ready = false;
  };
  const uint32_t buffers = 2 * uint32_t(threads);
  std::vector<std::unique_ptr<Buffer>> pool(buffers);
  std::mutex m;
  std::condition_variable freed;
  uint32_t taken = 0, written = 0;  // slices handed out, slices written
  bool writing = false;
  runSideBySide(threads, [&](int) {
    std::unique_lock lock(m);
    while (taken < slices) {
      const uint32_t slice = taken++;
      std::unique_ptr<Buffer>& slot = pool[slice % buffers];
      freed.wait(lock, [&] { return written + buffers > slice; });  // its last slice is out
      if (!slot) slot = std::make_unique<Buffer>();  // made when it is first needed
      Buffer& b = *slot;
      lock.unlock();
      b.text.clear();
      dumpRecords(db, slice * kRecordsPerSlice, std::min(records, (slice + 1) * kRecordsPerSlice), b.text);
      lock.lock();
      b.slice = slice;
      b.ready = true;
      // Writes every slice that is next in order, unless another thread is at it already.
      while (!writing && pool[written % buffers] && pool[written % buffers]->ready &&
             pool[written % buffers]->slice == written) {
        Buffer& next = *pool[written % buffers];
        writing = true;
        lock.unlock();
        const std::string_view text = next.text.text();
        out.write(text.data(), std::streamsize(text.size()));
        lock.lock();
        writing = false;
        next.ready = false;
        ++written;
        freed.notify_all();
      }
    }
  });
}

}  // namespace

std::string quoteText(std::string_view text) {
  std::string out(2 + 4 * text.size(), '\0');
  out.resize(size_t(appendQuotedAt(out.data(), text) - out.data()));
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

void dumpDiagram(DiagramDatabase& db, std::ostream& out, std::optional<uint32_t> computedChecksum, int threads) {
  {
    Text text(&out);
    dumpHeader(db, text, computedChecksum ? *computedChecksum : computeChecksum(db));
  }
  if (!db.hasValidLayout()) return;
  const uint32_t records = db.recordCount();
  if (threads <= 0) threads = threadsFor(records, kRecordsPerThread);
  threads = int(std::min<uint32_t>(uint32_t(threads), (records + kRecordsPerSlice - 1) / kRecordsPerSlice));
  if (threads > 1) return dumpRecordsSideBySide(db, out, threads);
  Text text(&out);
  dumpRecords(db, 0, records, text);
}

}  // namespace zuv::cli
