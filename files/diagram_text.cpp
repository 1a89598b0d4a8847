// SPDX-License-Identifier: MIT
// Writing the listing and the lossless text of a diagram, and reading the lossless text back.
#include "files/diagram_text.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "files/record_fields.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"
#include "platform/side_by_side.h"

namespace zuv {

using namespace text_form;

namespace {

// Bytes that differ from what the fields give are listed a line per 32-byte piece of the
// area: "bytes OFFSET: HEX" from the first differing byte of the piece to its last.
constexpr size_t kRunPiece = 32;

void appendRuns(TextBuffer& out, const uint8_t* actual, const uint8_t* expected, size_t n, size_t shownOffset) {
  if (std::memcmp(actual, expected, n) == 0) return;
  for (size_t piece = 0; piece < n; piece += kRunPiece) {
    const size_t end = std::min(n, piece + kRunPiece);
    size_t first = piece;
    while (first < end && actual[first] == expected[first]) ++first;
    if (first == end) continue;
    size_t last = end;
    while (actual[last - 1] == expected[last - 1]) --last;
    out.spaces(2);
    out << "bytes " << int64_t(shownOffset + first) << ": ";
    out.hex(actual + first, last - first) << '\n';
  }
}

void appendTypeLine(TextBuffer& out, uint32_t index, uint16_t type) {
  out << "element " << int64_t(index) << ": " << elementTypeName(type);
  if (elementTypeName(type) == "unknown") out << " (" << type << ')';
  out << '\n';
}

void writeRecord(const uint8_t* rec, uint32_t index, uint32_t records, TextBuffer& out, bool lossless) {
  if (!(rec[0] & 0x01)) {
    out << "element " << int64_t(index) << ": free\n";
    appendRuns(out, rec, emptyRecord().data(), kRecordSize, 0);
    return;
  }
  const uint16_t type = bytes::get<uint16_t>(rec + 4);
  appendTypeLine(out, index, type);
  const std::span<const Field> fields = recordFields(type);
  if (!lossless) {
    for (const Field& f : fields)
      if (isShown(f, rec)) appendField(out, 2, f, rec, type, records);
    return;
  }
  uint8_t expected[kRecordSize];
  std::memcpy(expected, emptyRecord().data(), kRecordSize);
  std::memcpy(expected + 4, rec + 4, 2);
  for (const Field& f : fields)
    if (isShown(f, rec)) {
      appendField(out, 2, f, rec, type, records);
      copyField(f, rec, expected);
    }
  appendRuns(out, rec, expected, kRecordSize, 0);
}

void writeHeader(DiagramDatabase& db, TextBuffer& out, TextForm form, uint32_t computedChecksum) {
  const uint8_t* h = db.data();
  const uint32_t records = db.recordCount();
  const std::span<const Field> header = headerFields();
  const bool lossless = form == TextForm::Lossless, view = form != TextForm::ListingWithoutView;
  auto line = [&](std::string_view name) -> TextBuffer& {
    out.spaces(2);
    return out << name << ": ";
  };
  auto field = [&](const Field& f) {
    if (view || !f.view) appendField(out, 2, f, h, 0, records);
  };
  if (lossless) out << kTextFormFirstLine << '\n';
  out << "header:\n";
  field(header[0]);  // version
  field(header[1]);  // recordStride
  if (!lossless) {
    line("recordCount") << records << '\n';
    uint32_t inUse = 0;
    db.forEachInUse([&](Record) { ++inUse; });
    line("recordsInUse") << inUse << '\n';
    line("databaseSize") << db.databaseSize() << '\n';
  }
  line("trailingBytes") << int64_t(db.databaseSize()) - int64_t(db.recordAreaEnd()) << '\n';
  field(header[2]);  // checksum
  if (view) line("computedChecksum") << Hex(computedChecksum, 8) << '\n';
  for (const Field& f : header.subspan(3)) field(f);

  std::vector<uint8_t> expected;
  if (lossless) {
    expected.assign(kHeaderSize, 0);
    std::memcpy(&expected[10], h + 10, 2);  // the record count follows from the elements
    for (const Field& f : header) copyField(f, h, expected.data());
    appendRuns(out, h, expected.data(), DiagramDatabase::kSettingsOffset, 0);
  }
  out << "settings:\n";
  for (const Field& f : settingsFields())
    if (isShown(f, h)) {
      appendField(out, 2, f, h, 0, records);
      if (lossless) copyField(f, h, expected.data());
    }
  if (lossless)
    appendRuns(out, h + DiagramDatabase::kSettingsOffset, expected.data() + DiagramDatabase::kSettingsOffset,
               DiagramDatabase::kSettingsSize, DiagramDatabase::kSettingsOffset);
}

void writeTrailing(DiagramDatabase& db, TextBuffer& out) {
  const size_t from = size_t(db.recordAreaEnd()), n = db.databaseSize() - from;
  const uint8_t* tail = db.data() + from;
  if (std::all_of(tail, tail + n, [](uint8_t b) { return b == 0; })) return;
  out << "trailing:\n";
  const std::vector<uint8_t> zeros(n, 0);
  appendRuns(out, tail, zeros.data(), n, 0);
}

// Writes the records among [from, to) (those in use only, for a listing). The text fields lie
// apart in the record, too far apart for the processor to fetch them ahead by itself: they
// are asked for a few records early.
void writeRecords(DiagramDatabase& db, uint32_t from, uint32_t to, TextBuffer& out, bool lossless) {
  constexpr uint32_t kAhead = 4;
  const uint32_t records = db.recordCount();
  for (uint32_t i = from; i < to; ++i) {
    if (i + kAhead < to) {
      const uint8_t* ahead = db.recordAt(i + kAhead).data();
      for (uint32_t offset : {0u, 64u, 132u, 196u, 324u, 388u, 772u, 836u}) __builtin_prefetch(ahead + offset);
    }
    const uint8_t* rec = db.recordAt(i).data();
    if (!lossless && !(rec[0] & 0x01)) continue;
    writeRecord(rec, i, records, out, lossless);
    out.flushIfFull();
  }
}

// Many records are written on several threads: slices of consecutive records, each written
// by whichever thread takes it next into a buffer of its own, and handed to the stream in
// order by whichever thread finds the next one ready. Two buffers a thread are in use, so the
// memory taken stays small however large the text.
constexpr uint32_t kRecordsPerThread = 4096;
constexpr uint32_t kRecordsPerSlice = 512;

void writeRecordsSideBySide(DiagramDatabase& db, std::ostream& out, int threads, bool lossless) {
  const uint32_t records = db.recordCount();
  const uint32_t slices = (records + kRecordsPerSlice - 1) / kRecordsPerSlice;
  struct Buffer {
    TextBuffer text;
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
      writeRecords(db, slice * kRecordsPerSlice, std::min(records, (slice + 1) * kRecordsPerSlice), b.text, lossless);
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

void writeDiagramText(DiagramDatabase& db, std::ostream& out, TextForm form, uint32_t computedChecksum, int threads) {
  {
    TextBuffer text(&out);
    writeHeader(db, text, form, computedChecksum);
  }
  if (!db.hasValidLayout()) return;
  const bool lossless = form == TextForm::Lossless;
  const uint32_t records = db.recordCount();
  if (threads <= 0) threads = threadsFor(records, kRecordsPerThread);
  threads = int(std::min<uint32_t>(uint32_t(threads), (records + kRecordsPerSlice - 1) / kRecordsPerSlice));
  if (threads > 1) {
    writeRecordsSideBySide(db, out, threads, lossless);
  } else {
    TextBuffer text(&out);
    writeRecords(db, 0, records, text, lossless);
  }
  if (lossless) {
    TextBuffer text(&out);
    writeTrailing(db, text);
  }
}

// Reading the lossless text back.

namespace {

// Lines of the text, each without its line end (a CR before the LF is dropped too).
class Lines {
 public:
  // The lines of text[from, to); positions count from the start of the whole text.
  explicit Lines(std::string_view text, size_t from = 0, size_t to = std::string_view::npos)
      : text_(text.substr(0, to)), pos_(from) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    start_ = pos_;
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    pos_ = stop == text_.size() ? stop : stop + 1;
    line = text_.substr(start_, stop - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }
  // The next line that is neither blank nor a comment ("#"), without taking it.
  bool peekContent(std::string_view& line) {
    if (!peeked_) {
      while ((peeked_ = next(peekedLine_)))
        if (!isSkipped(peekedLine_)) break;
      peekedStart_ = start_;
    }
    line = peekedLine_;
    return peeked_;
  }
  bool nextContent(std::string_view& line) {
    const bool found = peekContent(line);
    peeked_ = false;
    start_ = peekedStart_;
    return found;
  }
  size_t lineStart() const { return peeked_ ? peekedStart_ : start_; }
  // Where the next line not yet taken starts.
  size_t position() const { return peeked_ ? peekedStart_ : pos_; }
  size_t lineNumber(size_t at) const { return 1 + size_t(std::count(text_.begin(), text_.begin() + at, '\n')); }

 private:
  static bool isSkipped(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos || line[first] == '#';
  }
  std::string_view text_;
  size_t pos_, start_ = 0;
  bool peeked_ = false;
  std::string_view peekedLine_;
  size_t peekedStart_ = 0;
};

struct Failure {
  size_t at;  // byte position of the line
  std::string message;
};

std::optional<uint32_t> toNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + uint32_t(c - '0');
  }
  return v;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One block of "name: value" lines (a header section, an element, the trailing bytes) read
// into `base`: the hexadecimal runs at once, the fields after the block, so that an edited
// field wins over the bytes the runs give around it.
class BlockReader {
 public:
  // `area` is the block's bytes, `runBase` the offset its runs count from.
  BlockReader(Lines& lines, std::span<const Field> fields, uint8_t* area, size_t areaSize, size_t runBase,
              std::string_view what, bool article = false)
      : lines_(lines), fields_(fields), area_(area), size_(areaSize), runBase_(runBase), what_(what), article_(article) {}

  // Takes a line of a name this block reads itself (the header's derived values); returns
  // whether it did, or a failure.
  using Special = std::function<std::optional<Failure>(std::string_view name, std::string_view value, size_t at, bool& taken)>;

  std::optional<Failure> read(std::vector<std::pair<uint32_t, size_t>>* linkUses, const Special& special = {}) {
    thread_local std::vector<Pending> pending;  // kept from block to block: a block is read at a time
    pending.clear();
    std::string_view line;
    while (lines_.peekContent(line) && line[0] == ' ') {
      lines_.nextContent(line);
      const size_t at = lines_.lineStart();
      line.remove_prefix(line.find_first_not_of(' '));
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) return Failure{at, "expected \"name: value\", found " + quote(line)};
      const std::string_view name = line.substr(0, colon);
      std::string_view value = line.substr(colon + 1);
      if (!value.empty() && value[0] == ' ') value.remove_prefix(1);
      if (name.substr(0, 6) == "bytes ") {
        if (auto f = readRun(name.substr(6), value, at)) return f;
        continue;
      }
      if (special) {
        bool taken = false;
        if (auto f = special(name, value, at, taken)) return f;
        if (taken) continue;
      }
      const Field* field = findField(fields_, name);
      if (!field)
        return Failure{at, "unknown field \"" + std::string(name) + "\" of " + article() + std::string(what_)};
      Pending p{field, value, at, std::string(), false};
      if (value.empty() && field->format == Format::Text) {
        // A text listed a line a row: the quoted rows below it.
        p.multiLine = true;
        std::string piece;
        while (lines_.peekContent(line) && line.substr(0, line.find_first_not_of(' ')).size() > 2 &&
               line[line.find_first_not_of(' ')] == '"') {
          lines_.nextContent(line);
          line.remove_prefix(line.find_first_not_of(' '));
          if (!decodeQuoted(line, piece))
            return Failure{lines_.lineStart(), "bad value for " + std::string(name) + ": " + std::string(line)};
          p.text += piece;
        }
      }
      pending.push_back(std::move(p));
    }
    for (Pending& p : pending) {
      std::optional<uint32_t> linked;
      std::optional<std::string> e =
          p.multiLine ? storeText(*p.field, p.text, area_) : parseValue(*p.field, p.value, area_, &linked);
      if (e) return Failure{p.at, *e};
      if (linked && linkUses) linkUses->emplace_back(*linked, p.at);
    }
    return std::nullopt;
  }

  // The start of a line as a message shows it.
  const char* article() const {
    if (!article_) return "";
    return what_.find_first_of("aeiou") == 0 ? "an " : "a ";
  }

  static std::string quote(std::string_view s) {
    std::string q(1, '"');
    q.append(s.substr(0, 60)).push_back('"');
    return q;
  }

 private:
  struct Pending {
    const Field* field;
    std::string_view value;
    size_t at;
    std::string text;
    bool multiLine;
  };

  std::optional<Failure> readRun(std::string_view offsetText, std::string_view hex, size_t at) {
    const std::optional<uint32_t> offset = toNumber(offsetText);
    if (!offset || hex.empty() || hex.size() % 2)
      return Failure{at, "bad bytes line: expected \"bytes OFFSET: HEX\" with two digits a byte"};
    const size_t n = hex.size() / 2;
    if (*offset < runBase_ || *offset - runBase_ + n > size_)
      return Failure{at, "value out of range for bytes " + std::string(offsetText) + ": " + std::to_string(n) +
                             " bytes from offset " + std::to_string(*offset) + " (" + std::string(what_) +
                             " holds offsets " + std::to_string(runBase_) + " to " +
                             std::to_string(runBase_ + size_ - 1) + ")"};
    uint8_t* p = area_ + (*offset - runBase_);
    for (size_t i = 0; i < n; ++i) {
      const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return Failure{at, "bad bytes line: " + quote(hex) + " is not hexadecimal"};
      p[i] = uint8_t(hi << 4 | lo);
    }
    return std::nullopt;
  }

  Lines& lines_;
  std::span<const Field> fields_;
  uint8_t* area_;
  size_t size_, runBase_;
  std::string_view what_;
  bool article_;
};

struct Parsed {
  std::vector<uint8_t> header = std::vector<uint8_t>(kHeaderSize, 0);
  std::vector<uint8_t> records;  // room for the header, then 1284 bytes an element, by number
  std::vector<uint8_t> listed;   // per element number: 1 when the text lists it
  std::vector<uint8_t> trailing;
  std::optional<uint32_t> computedChecksum;
  std::vector<std::pair<uint32_t, size_t>> linkUses;  // linked element, line position
  // Where the element blocks end in the text.
  size_t elementsEnd = 0;
};

// The element blocks of text[from, to), read by one thread. Those numbered within [first,
// next) are read into their place among the records; others (a text edited out of order) aside.
struct Slice {
  size_t from = 0, to = 0;
  uint32_t first = 0, next = 0;
  std::vector<std::pair<uint32_t, size_t>> aside;  // element number, line position
  std::vector<uint8_t> asideRecords;
  std::vector<std::pair<uint32_t, size_t>> linkUses;
  std::optional<Failure> failure;
};

std::optional<Failure> readSlice(std::string_view text, Slice& s, Parsed& out) {
  Lines lines(text, s.from, s.to);
  std::string_view line;
  while (lines.nextContent(line)) {
    const size_t at = lines.lineStart();
    if (line.substr(0, 8) != "element ") return Failure{at, "unexpected line " + BlockReader::quote(line)};
    const size_t colon = line.find(": ");
    const std::optional<uint32_t> n =
        colon == std::string_view::npos ? std::nullopt : toNumber(line.substr(8, colon - 8));
    if (!n) return Failure{at, "expected \"element N: TYPE\", found " + BlockReader::quote(line)};
    if (*n >= kMaxRecords)
      return Failure{at, "value out of range for the element number: " + std::to_string(*n) + " (0 to " +
                             std::to_string(kMaxRecords - 1) + ")"};
    const std::string_view typeName = line.substr(colon + 2);
    const bool free = typeName == "free";
    const std::optional<uint16_t> type = free ? std::optional<uint16_t>(0) : elementTypeCode(typeName);
    if (!type) return Failure{at, "unknown element type " + BlockReader::quote(typeName)};
    uint8_t* rec;
    if (*n >= s.first && *n < s.next) {
      if (out.listed[*n]) return Failure{at, "element " + std::to_string(*n) + " is listed twice"};
      out.listed[*n] = 1;
      rec = &out.records[kHeaderSize + size_t(*n) * kRecordSize];
    } else {
      s.aside.emplace_back(*n, at);
      s.asideRecords.resize(s.aside.size() * kRecordSize);
      rec = &s.asideRecords[(s.aside.size() - 1) * kRecordSize];
    }
    std::memcpy(rec, emptyRecord().data(), kRecordSize);
    const std::span<const Field> fields = free ? std::span<const Field>() : recordFields(*type);
    if (!free) bytes::put<uint16_t>(rec + 4, *type);
    BlockReader block(lines, fields, rec, kRecordSize, 0,
                      free ? std::string_view("free record") : typeName.substr(0, typeName.find(' ')), true);
    if (auto f = block.read(&s.linkUses)) return f;
    // The type line decides: an in-use bit or a type from the runs does not override it.
    if (!free) bytes::put<uint16_t>(rec + 4, *type);
  }
  return std::nullopt;
}

// The element number of the type line at `at`, if it is one.
std::optional<uint32_t> elementNumberAt(std::string_view text, size_t at) {
  const std::string_view rest = text.substr(at + 8, 8);
  const size_t colon = rest.find(':');
  return colon == std::string_view::npos ? std::nullopt : toNumber(rest.substr(0, colon));
}

// Reads the element blocks from `from` up to the "trailing:" line (or the end). A large text is
// read in slices on several threads, each starting at an element's type line.
std::optional<Failure> readElements(std::string_view text, size_t from, uint64_t trailingBytes, Parsed& out) {
  size_t to = text.size();
  if (const size_t t = text.rfind("\ntrailing:"); t != std::string_view::npos && t + 1 >= from) {
    const std::string_view rest = text.substr(t + 10, 2);
    if (rest.empty() || rest[0] == '\n' || rest == "\r\n" || rest == "\r") to = t + 1;
  }
  out.elementsEnd = to;
  const std::string_view area = text.substr(0, to);
  // The last element listed usually has the highest number: room for that many is made at once,
  // its pages put in place side by side.
  constexpr uint64_t kBytesPerThread = 2u << 20;
  const int threads = threadsFor(to - std::min(to, from), kBytesPerThread);
  if (const size_t last = area.rfind("\nelement "); last != std::string_view::npos && last + 1 >= from)
    if (const std::optional<uint32_t> n = elementNumberAt(text, last + 1); n && *n < kMaxRecords) {
      out.records.reserve(kHeaderSize + size_t(*n + 1) * kRecordSize + trailingBytes);
      prepareLargeBuffer(out.records, threads);
      out.records.resize(kHeaderSize + size_t(*n + 1) * kRecordSize);
      out.listed.resize(*n + 1);
    }
  // Slices start at type lines about equally far apart.
  std::vector<Slice> slices(1);
  slices[0].from = from;
  for (int i = 1; i < threads; ++i) {
    const size_t start = from + (to - from) * size_t(i) / size_t(threads);
    const size_t line = area.find("\nelement ", start);
    if (line == std::string_view::npos || line + 1 <= slices.back().from) continue;
    slices.emplace_back().from = line + 1;
  }
  const uint32_t room = uint32_t(out.listed.size());
  for (size_t i = 0; i < slices.size(); ++i) {
    Slice& s = slices[i];
    s.to = i + 1 < slices.size() ? slices[i + 1].from : to;
    s.first = i == 0 ? 0 : std::min(room, elementNumberAt(text, s.from).value_or(room));
    s.next = i + 1 < slices.size() ? std::min(room, elementNumberAt(text, slices[i + 1].from).value_or(room)) : room;
    if (s.next < s.first) s.next = s.first;
  }
  runSideBySide(int(slices.size()),
                [&](int i) { slices[size_t(i)].failure = readSlice(text, slices[size_t(i)], out); });
  // The first failure in the text is the one reported.
  for (Slice& s : slices)
    if (s.failure) return s.failure;
  for (Slice& s : slices) {
    for (size_t k = 0; k < s.aside.size(); ++k) {
      const auto [n, at] = s.aside[k];
      if (n >= out.listed.size()) {
        out.records.resize(kHeaderSize + size_t(n + 1) * kRecordSize);
        out.listed.resize(n + 1);
      }
      if (out.listed[n]) return Failure{at, "element " + std::to_string(n) + " is listed twice"};
      out.listed[n] = 1;
      std::memcpy(&out.records[kHeaderSize + size_t(n) * kRecordSize], &s.asideRecords[k * kRecordSize], kRecordSize);
    }
    out.linkUses.insert(out.linkUses.end(), s.linkUses.begin(), s.linkUses.end());
  }
  return std::nullopt;
}

std::optional<Failure> parse(std::string_view text, Parsed& out) {
  Lines lines(text);
  std::string_view line;
  if (!lines.nextContent(line) || line != kTextFormFirstLine)
    return Failure{lines.lineStart(), "not a zuv text: the first line must be \"" + std::string(kTextFormFirstLine) + "\""};
  std::optional<uint64_t> trailingBytes;
  const BlockReader::Special headerSpecial = [&](std::string_view name, std::string_view value, size_t at,
                                                  bool& taken) -> std::optional<Failure> {
    if (name == "trailingBytes") {
      taken = true;
      const std::optional<uint32_t> n = toNumber(value);
      if (!n) return Failure{at, "bad value for trailingBytes: " + std::string(value)};
      if (*n > kMaxDiagramFileSize)
        return Failure{at, "value out of range for trailingBytes: " + std::string(value) + " (0 to " +
                               std::to_string(kMaxDiagramFileSize) + ")"};
      trailingBytes = *n;
    } else if (name == "version" || name == "recordStride") {
      // This system reads only one version and one record size.
      taken = true;
      const Field& f = *findField(headerFields(), name);
      if (auto e = parseValue(f, value, out.header.data())) return Failure{at, *e};
      const int64_t expected = name == "version" ? kDatabaseVersion : kRecordSize;
      if ((name == "version" ? bytes::get<uint32_t>(&out.header[4]) : bytes::get<uint16_t>(&out.header[8])) !=
          expected)
        return Failure{at, "value out of range for " + std::string(name) + ": " + std::string(value) + " (" +
                               std::to_string(expected) + " to " + std::to_string(expected) + ")"};
    } else if (name == "computedChecksum") {
      taken = true;
      uint8_t v[4];
      const Field f{"computedChecksum", Format::Hex32, 0, 4};
      if (auto e = parseValue(f, value, v)) return Failure{at, *e};
      out.computedChecksum = bytes::get<uint32_t>(v);
    }
    return std::nullopt;
  };
  const struct {
    std::string_view title;
    std::span<const Field> fields;
    std::string_view what;
  } sections[] = {{"header:", headerFields(), "the header"}, {"settings:", settingsFields(), "the settings"}};
  size_t headerAt = 0;
  for (const auto& s : sections) {
    if (!lines.nextContent(line) || line != s.title)
      return Failure{lines.lineStart(), "expected \"" + std::string(s.title) + "\""};
    if (headerAt == 0) headerAt = lines.lineStart();
    BlockReader block(lines, s.fields, out.header.data(), kHeaderSize, 0, s.what);
    if (auto f = block.read(nullptr, headerSpecial)) return f;
  }
  if (bytes::get<uint32_t>(&out.header[4]) != kDatabaseVersion || bytes::get<uint16_t>(&out.header[8]) != kRecordSize)
    return Failure{headerAt, "the header must give version and recordStride"};

  if (auto f = readElements(text, lines.position(), trailingBytes.value_or(0), out)) return f;
  out.trailing.assign(trailingBytes.value_or(0), 0);
  lines = Lines(text, out.elementsEnd);
  if (lines.peekContent(line) && line == "trailing:") {
    lines.nextContent(line);
    BlockReader block(lines, {}, out.trailing.data(), out.trailing.size(), 0, "the trailing bytes");
    if (auto f = block.read(nullptr)) return f;
  }
  if (lines.nextContent(line)) return Failure{lines.lineStart(), "unexpected line " + BlockReader::quote(line)};
  // Trim the room made for elements the text does not reach.
  size_t count = out.listed.size();
  while (count > 0 && !out.listed[count - 1]) --count;
  out.listed.resize(count);
  out.records.resize(kHeaderSize + count * kRecordSize);
  for (const auto& [element, at] : out.linkUses)
    if (element >= count || !out.listed[element])
      return Failure{at, "link to a missing element: element " + std::to_string(element) + " is not in the text"};
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<uint8_t>, TextError> readDiagramText(std::string_view text, TextReadOptions options) {
  Parsed p;
  if (std::optional<Failure> f = parse(text, p)) {
    Lines lines(text);
    return TextError{lines.lineNumber(f->at),
                     f->message};
  }
  const uint32_t count = uint32_t(p.listed.size());
  std::vector<uint8_t>& image = p.records;
  for (uint32_t i = 0; i < count; ++i)
    if (!p.listed[i]) std::memcpy(&image[kHeaderSize + size_t(i) * kRecordSize], emptyRecord().data(), kRecordSize);
  bytes::put<uint16_t>(&p.header[10], uint16_t(count));
  image.resize(std::max<size_t>(image.size(), kHeaderSize));
  std::memcpy(image.data(), p.header.data(), kHeaderSize);
  image.insert(image.end(), p.trailing.begin(), p.trailing.end());
  const uint32_t computed = computeChecksum(image.data(), image.size());
  // An unchanged text keeps the stored checksum, right or wrong; an edited one gets its own.
  if (options.fixChecksum || !p.computedChecksum || *p.computedChecksum != computed)
    bytes::put<uint32_t>(image.data(), computed);
  return std::move(image);
}

}  // namespace zuv
