// SPDX-License-Identifier: MIT
// Writing a PDF picture as the drawing goes.
#include "app/qtgui/pdf_painter.h"

#include <zlib.h>

#include <QDateTime>
#include <QGlyphRun>
#include <QIODevice>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/usable_cpus.h"

namespace zuv {

namespace {

// Turns painter calls into a PDF of one page, written to the device while the drawing goes on.
// Drawing calls append operators to content_; full chunks pass to the Deflater, which compresses
// and writes them, on its own thread if it has one. Fonts, alpha states and the content's length
// are known only afterwards, so end() writes them behind the content, then the page, the catalog
// and the table of object offsets. Until end() has finished the Deflater, nothing else may write
// to the device once the first chunk is handed over.
constexpr double kPointsPerPixel = 0.75;  // 96 pixels to the inch
constexpr int kDotsPerMetre = 3780;       // 96 to the inch, as QImage keeps it
// Content is handed on for compression once it holds this many bytes (262144).
constexpr size_t kCompressAt = 1 << 18;
// The control points of a quarter ellipse as cubic curves.
constexpr double kKappa = 0.5522847498;

// Four decimals at most, without trailing zeros: a ten-thousandth of a pixel is far below
// what any output resolves.
void appendNumber(std::string& out, double v) {
  // PDF has no notation for infinities or NaN; the limit keeps v * 10000 within 64 bits.
  if (!std::isfinite(v) || std::fabs(v) >= 1e14) v = 0;
  // Working in whole ten-thousandths avoids exponents, which PDF numbers may not have: 12.34
  // becomes 123400, then 12 and the fraction 3400, written as 12.34. A tiny negative value rounds
  // to 0 and gets no sign.
  int64_t units = std::llround(v * 10000);
  if (units < 0) {
    out += '-';
    units = -units;
  }
  char buf[32];
  out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, units / 10000).ptr - buf));
  int fraction = int(units % 10000);
  if (fraction == 0) return;
  char digits[5] = {'.', char('0' + fraction / 1000), char('0' + fraction / 100 % 10), char('0' + fraction / 10 % 10),
                    char('0' + fraction % 10)};
  // The fraction is not zero here, so the loop stops at a digit before it reaches the point.
  int n = 5;
  while (digits[n - 1] == '0') --n;
  out.append(digits, size_t(n));
}

// Four digits, high ones first, as both UTF-16 units and two-byte glyph codes are written: 65
// gives 0041. Bits above the lower 16 are dropped.
std::string hex4(quint32 v) {
  static const char kHex[] = "0123456789ABCDEF";
  return {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
}

// A PDF string literal in UTF-16 with its byte order mark.
std::string textString(const QString& s) {
  std::string out = "<FEFF";
  for (QChar c : s) out += hex4(c.unicode());
  return out + ">";
}

// Only letters, digits and hyphens are kept, since spaces and delimiters would end a PDF name; a
// family name with none of these still gets a usable one.
std::string pdfName(const QString& s) {
  std::string out;
  for (QChar c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
      out += char(c.unicode());
  return out.empty() ? "Font" : out;
}

// Font tables store numbers with the high byte first. The caller checks that the bytes are there.
uint32_t readU32(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}
int16_t readI16(const QByteArray& b, int at) { return int16_t(uint16_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1])); }

void putU16(std::string& out, uint32_t v) {
  out += char(v >> 8);
  out += char(v);
}
void putU32(std::string& out, uint32_t v) {
  putU16(out, v >> 16);
  putU16(out, v & 0xFFFF);
}

// The font's tables put together again as a font file: TrueType outlines, or compact (CFF)
// ones in an OpenType file; empty when it has neither.
struct FontProgram {
  std::string bytes;
  // Decides the font's PDF subtype, the descriptor key of its file and whether the name gets a
  // subset tag.
  bool compact = false;
};
uint16_t readU16(const QByteArray& b, int at) { return uint16_t(uint16_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1])); }

// Empties every glyph of TrueType outlines but those used (and the parts of composite glyphs
// they are made of), keeping the glyphs' numbers: the font drawn is the same, its size a
// small part. Rewrites glyf, loca (in the long form) and head; false when the tables do not
// hold together.
bool keepGlyphsOnly(std::vector<std::pair<std::string, QByteArray>>& tables, std::set<quint32> used) {
  auto table = [&](const char* tag) -> QByteArray* {
    for (auto& t : tables)
      if (t.first == tag) return &t.second;
    return nullptr;
  };
  QByteArray *glyf = table("glyf"), *loca = table("loca"), *head = table("head"), *maxp = table("maxp");
  // The fields read below end at byte 54 of head and byte 6 of maxp.
  if (!glyf || !loca || !head || !maxp || head->size() < 54 || maxp->size() < 6) return false;
  const int count = readU16(*maxp, 4);
  const bool longOffsets = readI16(*head, 50) == 1;
  // loca has one entry more than there are glyphs, as a glyph's length is the distance to the next
  // entry.
  if (loca->size() < (count + 1) * (longOffsets ? 4 : 2)) return false;
  auto offset = [&](int i) {
    // The short form stores half of each offset: an entry of 150 means byte 300.
    return longOffsets ? int64_t(readU32(*loca, i * 4)) : int64_t(readU16(*loca, i * 2)) * 2;
  };
  auto valid = [&](int i) { return offset(i) <= offset(i + 1) && offset(i + 1) <= glyf->size(); };
  // Glyph 0 is the one shown for missing characters, and a font is expected to have it.
  used.insert(0);
  // The components of composite glyphs, and theirs.
  std::vector<quint32> pending(used.begin(), used.end());
  while (!pending.empty()) {
    const int g = int(pending.back());
    pending.pop_back();
    // A negative contour count marks a composite glyph. Its 10-byte header must fit before the
    // count is read; simple, empty or out-of-range glyphs have no parts to follow.
    if (g >= count || !valid(g) || offset(g + 1) - offset(g) < 10 || readI16(*glyf, int(offset(g))) >= 0) continue;
    int at = int(offset(g)) + 10;
    // Bit 0x20 says that another part follows; starting with it set lets the first part be read.
    for (uint16_t flags = 0x20; flags & 0x20 && at + 4 <= offset(g + 1);) {
      flags = readU16(*glyf, at);
      const quint32 part = readU16(*glyf, at + 2);
      // Only a glyph new to the set is queued, so parts that refer to each other in a circle still
      // come to an end.
      if (used.insert(part).second) pending.push_back(part);
      // Steps over one part: flags and glyph number take 4 bytes, the two arguments 4 or 2, and a
      // scale 2, 4 or 8. Flags 0x29 give 4 + 4 + 2 = 10 bytes.
      at += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
    }
  }
  QByteArray glyphs, offsets;
  // Runs one past the last glyph to write the closing entry. A glyph left out adds no bytes, so
  // its entry equals the next one, which means an empty glyph; the numbers of the others stay as
  // they are.
  for (int g = 0; g <= count; ++g) {
    std::string o;
    putU32(o, uint32_t(glyphs.size()));
    offsets.append(o.data(), 4);
    if (g < count && used.count(quint32(g)) && valid(g)) {
      glyphs.append(glyf->mid(offset(g), offset(g + 1) - offset(g)));
      while (glyphs.size() % 4) glyphs.append('\0');
    }
  }
  *glyf = glyphs;
  *loca = offsets;
  (*head)[50] = 0;
  (*head)[51] = 1;
  return true;
}

FontProgram fontProgram(const QRawFont& font, const std::set<quint32>& used) {
  // A font of TrueType outlines needs only these; compact ones are embedded whole.
  static const char* const kOutlineTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};
  // Both lists are in byte order of the tags, capitals first, because the table directory has to
  // be sorted that way and is written in this order.
  static const char* const kCompactTables[] = {"CFF ", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post"};
  const bool compact = font.fontTable("glyf").isEmpty() && !font.fontTable("CFF ").isEmpty();
  std::vector<std::pair<std::string, QByteArray>> tables;
  for (const char* tag : compact ? kCompactTables : kOutlineTables)
    if (QByteArray data = font.fontTable(tag); !data.isEmpty()) tables.emplace_back(tag, std::move(data));
  auto has = [&](const char* tag) {
    return std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == tag; });
  };
  // Without these tables no usable font file can be built; the empty result makes end() name the
  // font without embedding it.
  if ((!compact && (!has("glyf") || !has("loca"))) || !has("head") || !has("hhea") || !has("hmtx") || !has("maxp"))
    return {};
  if (!compact && !keepGlyphsOnly(tables, used)) return {};
  const uint32_t n = uint32_t(tables.size());
  // The directory header wants the largest power of two not above n and its logarithm, for binary
  // searches. Nine tables give 8 and 3, then 128, 3 and 16 in the fields below.
  uint32_t power = 1, log = 0;
  while (power * 2 <= n) power *= 2, ++log;
  std::string out;
  putU32(out, compact ? 0x4F54544F : 0x00010000);  // "OTTO" for compact outlines
  putU16(out, n);
  putU16(out, power * 16);
  putU16(out, log);
  putU16(out, n * 16 - power * 16);
  // Table data starts behind the 12-byte header and one 16-byte record a table: at byte 156 for
  // nine tables.
  uint32_t offset = 12 + 16 * n;
  for (auto& [tag, data] : tables) {
    // Taken before the padding: the record holds the true length, while offsets and the checksum
    // count the padded data.
    const uint32_t length = uint32_t(data.size());
    while (data.size() % 4) data.append('\0');
    uint32_t sum = 0;
    // The checksum is the sum of the table's 32-bit words, left to wrap around; the padding makes
    // the last word complete.
    for (int i = 0; i < data.size(); i += 4) sum += readU32(data, i);
    out += tag;
    putU32(out, sum);
    putU32(out, offset);
    putU32(out, length);
    offset += uint32_t(data.size());
  }
  for (const auto& t : tables) out.append(t.second.constData(), size_t(t.second.size()));
  return {std::move(out), compact};
}

std::string deflated(const std::string& data) {
  // An upper limit for the result, so one call has enough room; compress2() then sets size to the
  // bytes really used.
  uLongf size = compressBound(uLong(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            uLong(data.size()), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

// The six capitals that mark a font holding only some of its glyphs, the same for the same
// font and glyphs.
std::string subsetTag(const std::string& name, const std::set<quint32>& glyphs) {
  uint64_t hash = 1469598103934665603u;
  const auto mix = [&](uint64_t v) { hash = (hash ^ v) * 1099511628211u; };
  for (char c : name) mix(uint8_t(c));
  // A set runs in ascending order, so the order in which glyphs were drawn does not change the
  // tag.
  for (quint32 g : glyphs) mix(g);
  std::string tag(6, 'A');
  for (char& c : tag) {
    c = char('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

}  // namespace

// Compresses the page's content as it comes, on a thread of its own beside the drawing when
// the process may use a second CPU, and hands the compressed bytes to `write` in order.
struct PdfPainter::Deflater {
  explicit Deflater(std::function<void(std::string_view)> out) : write(std::move(out)) {
    // Level 1 is zlib's fastest, chosen here over the smallest output; fonts go through deflated()
    // at the default level.
    deflateInit(&stream, 1);
    // Started in the constructor's body, when every member the thread uses has been built.
    if (usableCpus() > 1) worker = std::thread([this] { run(); });
  }
  ~Deflater() {
    // Joins the worker if finish() was not called before; destroying a thread that is still
    // joinable would end the process.
    finish();
    deflateEnd(&stream);
  }

  // Takes the chunk, leaving its string empty.
  void add(std::string& chunk) {
    if (!worker.joinable()) {
      compress(chunk, false);
      chunk.clear();
      return;
    }
    std::unique_lock lock(mutex);
    // At most a few chunks wait: memory stays small when the disk is slower than drawing.
    changed.wait(lock, [&] { return queue.size() < 4; });
    // Moving hands the buffer over without copying. Whether a moved string is empty is not
    // guaranteed, hence the clear().
    queue.push_back(std::move(chunk));
    chunk.clear();
    changed.notify_all();
  }

  // Compresses what is left and ends the stream.
  void finish() {
    if (finished) return;
    finished = true;
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        // The worker tests ending only together with an empty queue, so chunks still waiting are
        // compressed before it returns.
        ending = true;
      }
      changed.notify_all();
      worker.join();
    }
    std::string none;
    // After the join this thread alone uses the zlib stream, so the closing bytes follow all
    // chunks.
    compress(none, true);
  }

  // Compressed bytes written so far. The worker changes it, so it is to be read after finish(), as
  // end() does.
  uint64_t length = 0;

 private:
  void run() {
    for (;;) {
      std::string chunk;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !queue.empty() || ending; });
        // Woken with nothing queued means ending is set, and the work is done.
        if (queue.empty()) return;
        chunk = std::move(queue.front());
        queue.pop_front();
      }
      // Wakes add(), which may be waiting for room in the queue. Compressing happens without the
      // lock, so drawing can queue more meanwhile.
      changed.notify_all();
      compress(chunk, false);
    }
  }

  void compress(std::string& data, bool last) {
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    int status;
    // A completely filled buffer may mean that more output waits, so deflate() is called again. On
    // the last call the loop also goes on until zlib reports the end of the stream.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out);
      stream.avail_out = sizeof out;
      status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      const size_t n = sizeof out - stream.avail_out;
      write(std::string_view(out, n));
      length += n;
    } while (stream.avail_out == 0 || (last && status != Z_STREAM_END && status != Z_STREAM_ERROR));
  }

  z_stream stream{};
  std::function<void(std::string_view)> write;
  char out[1 << 16];
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> queue;
  bool ending = false;
  bool finished = false;
  std::thread worker;
};

// One face used in the document, whatever its sizes. drawText() adds to it with each glyph, and
// end() derives the embedded subset, the widths and the map back to text from it.
struct PdfPainter::EmbeddedFont {
  QRawFont font;
  std::string name;                   // its resource name, /F1 ...
  std::map<quint32, QString> glyphs;  // each glyph used, with the text it stands for
};

PdfPainter::PdfPainter(QIODevice& out, QSize size, const QString& title)
    : out_(out),
      size_(size),
      title_(title),
      device_(1, 1, QImage::Format_RGB32),
      deflater_(std::make_unique<Deflater>([this](std::string_view bytes) { writeRaw(bytes); })) {
  // The one-pixel image is never drawn on: it gives fonts and layouts a device of 96 dots to the
  // inch, so that point sizes turn into the same pixels as the page's.
  device_.setDotsPerMeterX(kDotsPerMetre);
  device_.setDotsPerMeterY(kDotsPerMetre);
  deviceFont_ = font_ = QFont(QFont(), &device_);
  // The second line is a PDF comment with bytes above 127, which tells transfer programs that the
  // file is binary.
  writeRaw("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // Object 1 is the page's content, written as it is drawn; 2 its length.
  newObject();
  // The first two calls give the numbers 1 and 2, on which the literal references "2 0 R" here and
  // "1 0 R" in end() rely.
  newObject();
  beginObject(1);
  // The length is a reference to object 2 because it is unknown until the last chunk is
  // compressed.
  writeRaw("<< /Length 2 0 R /Filter /FlateDecode >>\nstream\n");
  content_.reserve(kCompressAt + 4096);
  // Pixels, y downwards, from the top left corner of the page.
  op("0.75 0 0 -0.75 0 ");
  // PDF counts y upwards from the bottom, so y is flipped and moved by the page height: on a page
  // of 800 pixels, y = 0 maps to 600 points and y = 800 to 0.
  appendNumber(content_, pageHeight());
  op(" cm\n");
}

// Completes the document if the caller has not; a failure is then not reported, so callers who
// need the answer call end() themselves.
PdfPainter::~PdfPainter() { end(); }

// The page is a whole number of points, as Qt's writer makes it, the picture at its top.
int PdfPainter::pageHeight() const { return int(std::lround(size_.height() * kPointsPerPixel)); }

void PdfPainter::writeRaw(std::string_view bytes) {
  // After the first short write nothing more goes to the device, and end() answers false.
  if (!failed_ && out_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) failed_ = true;
  // The position of the next byte, counted from this painter's first; beginObject() and the
  // cross-reference table use it. While the Deflater's thread runs, that thread changes it.
  written_ += bytes.size();
}

int PdfPainter::newObject() {
  // Only reserves a number, so objects can refer to others written later. Numbers start at 1, one
  // above the index in offsets_. Each one reserved must get its beginObject(), or its offset stays
  // 0.
  offsets_.push_back(0);
  return int(offsets_.size());
}

void PdfPainter::beginObject(int id) {
  offsets_[size_t(id - 1)] = written_;
  writeRaw(std::to_string(id) + " 0 obj\n");
}

// The data is written as given: a caller that compresses it must name the filter in the
// dictionary.
void PdfPainter::writeStream(int id, const std::string& dictionary, const std::string& data) {
  beginObject(id);
  writeRaw("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
  writeRaw(data);
  writeRaw("\nendstream\nendobj\n");
}

void PdfPainter::flushContent(bool finish) {
  deflater_->add(content_);
  if (finish) deflater_->finish();
  // The buffer went away with the chunk. The extra 4096 bytes leave room for the operators that
  // carry the content past the limit.
  content_.reserve(kCompressAt + 4096);
}

void PdfPainter::op(const char* text) {
  content_ += text;
  // Tested here only, so text appended directly to content_ stays there until the next op().
  if (content_.size() >= kCompressAt) flushContent(false);
}

void PdfPainter::number(double v) { appendNumber(content_, v); }

void PdfPainter::point(const QPointF& p) {
  number(p.x());
  content_ += ' ';
  number(p.y());
  content_ += ' ';
}

// Attributes the font does not set come from deviceFont_, and binding to device_ keeps its sizes
// at 96 dots to the inch.
void PdfPainter::setFont(const QFont& font) { font_ = QFont(font.resolve(deviceFont_), &device_); }

void PdfPainter::setAlpha(double fill, double stroke) {
  if (alpha_ == std::pair{fill, stroke}) return;
  alpha_ = {fill, stroke};
  std::string& name = alphaStates_[alpha_];
  // The lookup above has already added the entry, so the first state is /A1. The same pair of
  // values finds its name again, and end() writes one resource for each.
  if (name.empty()) name = "/A" + std::to_string(alphaStates_.size());
  content_ += name + " gs\n";
}

void PdfPainter::setFillColor(const QColor& c) {
  // Compares without alpha, which setAlpha() handles. An invalid colour reads as black, so without
  // the second test a first black would pass as already set.
  if (c.rgb() != fillColor_.rgb() || !fillColor_.isValid()) {
    fillColor_ = c;
    number(c.red() / 255.0);
    content_ += ' ';
    number(c.green() / 255.0);
    content_ += ' ';
    number(c.blue() / 255.0);
    content_ += " rg\n";
  }
}

// Brings colours, line style and alpha up to date and picks the operator that ends the path: B for
// both, f for fill, S for stroke, nullptr when there is nothing to paint. It has to run before the
// path is begun, since PDF allows no state changes between a path and its painting.
const char* PdfPainter::paintOperator(bool fill, bool stroke) {
  fill = fill && brush_.style() != Qt::NoBrush;
  stroke = stroke && pen_.style() != Qt::NoPen;
  if (fill) setFillColor(brush_.color());
  if (stroke) {
    const QColor c = pen_.color();
    if (c.rgb() != strokeColor_.rgb() || !strokeColor_.isValid()) {
      strokeColor_ = c;
      number(c.red() / 255.0);
      content_ += ' ';
      number(c.green() / 255.0);
      content_ += ' ';
      number(c.blue() / 255.0);
      content_ += " RG\n";
    }
    // Qt takes a pen of width 0 as one pixel wide, while PDF would draw the thinnest line the
    // output device has.
    const double width = pen_.widthF() == 0 ? 1 : pen_.widthF();
    if (width != lineWidth_) {
      lineWidth_ = width;
      number(width);
      content_ += " w\n";
    }
    // PDF numbers the caps 0 butt, 1 round, 2 square, and the joins 0 miter, 1 round, 2 bevel.
    const int cap = pen_.capStyle() == Qt::RoundCap ? 1 : pen_.capStyle() == Qt::SquareCap ? 2 : 0;
    const int join = pen_.joinStyle() == Qt::RoundJoin ? 1 : pen_.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (cap != cap_) content_ += std::to_string(cap_ = cap) + " J\n";
    if (join != join_) content_ += std::to_string(join_ = join) + " j\n";
  }
  // The half not painted keeps its current alpha, so a shape without outline does not cause a
  // needless new state.
  setAlpha(fill ? brush_.color().alphaF() : alpha_.first, stroke ? pen_.color().alphaF() : alpha_.second);
  return fill && stroke ? "B\n" : fill ? "f\n" : stroke ? "S\n" : nullptr;
}

void PdfPainter::ellipsePath(const QRectF& r) {
  const double cx = r.center().x(), cy = r.center().y(), rx = r.width() / 2, ry = r.height() / 2;
  // Distance of the control points from the ends of each quarter: a radius of 10 gives 5.5228.
  const double kx = kKappa * rx, ky = kKappa * ry;
  point({cx + rx, cy});
  content_ += "m\n";
  // Begins at the rightmost point and passes the largest y, the leftmost point and the smallest y;
  // each row holds two control points and the end of a quarter.
  const QPointF curves[4][3] = {{{cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}},
                                {{cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy}},
                                {{cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}},
                                {{cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}}};
  for (const auto& c : curves) {
    for (const QPointF& p : c) point(p);
    content_ += "c\n";
  }
  content_ += "h\n";
}

void PdfPainter::drawEllipse(const QRectF& rect) {
  const char* paint = paintOperator(true, true);
  if (!paint) return;
  ellipsePath(rect.normalized());
  op(paint);
}

void PdfPainter::drawRect(const QRectF& rect) {
  const char* paint = paintOperator(true, true);
  if (!paint) return;
  const QRectF r = rect.normalized();
  point(r.topLeft());
  number(r.width());
  content_ += ' ';
  number(r.height());
  content_ += " re\n";
  op(paint);
}

void PdfPainter::fillRect(const QRectF& rect, const QColor& color) {
  // Goes through drawRect() with the pen and brush swapped for the call, so the colour cache and
  // alpha states stay in step; both are put back afterwards.
  const QPen pen = pen_;
  const QBrush brush = brush_;
  pen_ = QPen(Qt::NoPen);
  brush_ = QBrush(color);
  drawRect(rect);
  pen_ = pen;
  brush_ = brush;
}

// A line without length: a dot of the pen's width, as Qt draws it.
void PdfPainter::dot(const QPointF& at) {
  const QPen pen = pen_;
  const QBrush brush = brush_;
  const double width = pen.widthF() == 0 ? 1 : pen.widthF();
  // A square of the pen's width around the point: width 4 at (10, 10) covers 8 to 12. A flat cap
  // leaves nothing to draw.
  const QRectF r(at.x() - width / 2, at.y() - width / 2, width, width);
  brush_ = QBrush(pen.color());
  pen_ = QPen(Qt::NoPen);
  if (pen.capStyle() == Qt::RoundCap)
    drawEllipse(r);
  else if (pen.capStyle() == Qt::SquareCap)
    drawRect(r);
  pen_ = pen;
  brush_ = brush;
}

void PdfPainter::drawLine(const QPointF& from, const QPointF& to) {
  if (from == to) {
    dot(from);
    return;
  }
  const char* paint = paintOperator(false, true);
  if (!paint) return;
  point(from);
  content_ += "m ";
  point(to);
  content_ += "l\n";
  op(paint);
}

void PdfPainter::drawPath(const QPainterPath& path) {
  const char* paint = paintOperator(true, true);
  if (!paint) return;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    point(e);
    if (e.type == QPainterPath::MoveToElement) content_ += "m\n";
    if (e.type == QPainterPath::LineToElement) content_ += "l\n";
    // Qt keeps a cubic curve as three elements, the first marked CurveTo and two data elements
    // behind it. All three are written as one operator and i skips the two.
    if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      point(path.elementAt(i + 1));
      point(path.elementAt(i + 2));
      content_ += "c\n";
      i += 2;
    }
  }
  op(paint);
}

// Finds or builds the table of printable ASCII glyphs for the current font. A table with own false
// is kept too, so a font that needs Qt's full layout is tried just once.
const PdfPainter::AsciiGlyphs& PdfPainter::asciiGlyphs() {
  for (size_t i = 0; i < ascii_.size(); ++i)
    if (ascii_[i]->key == font_) {
      if (i) std::swap(ascii_[i], ascii_[0]);  // the font in use is looked up first
      return *ascii_[0];
    }
  auto table = std::make_unique<AsciiGlyphs>();
  table->key = font_;
  // Without kerning each character's glyph and advance stand alone: take them from Qt's
  // layout of all of them.
  if (!font_.kerning()) {
    QString printable;
    for (int c = 0x20; c < 0x7F; ++c) printable += QChar(c);
    QTextLayout layout(printable, font_, &device_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Usable only if one font supplied every character with one glyph each; otherwise glyphs could
    // not be matched to characters by index.
    table->own = line.isValid() && runs.size() == 1 && runs[0].glyphIndexes().size() == printable.size();
    if (table->own) {
      table->font = runs[0].rawFont();
      const QList<quint32> glyphs = runs[0].glyphIndexes();
      const QList<QPointF> positions = runs[0].positions();
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // A character's advance is the distance to the next one's position; the last has no
        // successor and takes the line's width instead.
        const double next = i + 1 < glyphs.size() ? positions[i + 1].x() : line.naturalTextWidth();
        table->glyphs[0x20 + i] = glyphs[i];
        table->advances[0x20 + i] = next - positions[i].x();
      }
    }
  }
  ascii_.insert(ascii_.begin(), std::move(table));
  return *ascii_[0];
}

std::vector<PdfPainter::Glyphs> PdfPainter::layOut(const QPointF& at, const QString& text) {
  // Qt places a text at x in 26.6 fixed point, cut towards zero.
  const double x = double(int(at.x() * 64)) / 64;
  const AsciiGlyphs& ascii = asciiGlyphs();
  // The quick way needs the font's own table and printable ASCII throughout; one other character
  // sends the whole text to Qt's layout.
  bool simple = ascii.own && std::fabs(at.x()) < 3e7;
  for (QChar c : text) simple = simple && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (simple) {
    Glyphs run{ascii.font, {}, {}, text};
    double pen = x;
    for (QChar c : text) {
      run.glyphs.push_back(ascii.glyphs[c.unicode()]);
      run.positions.emplace_back(pen, at.y());
      pen += ascii.advances[c.unicode()];
    }
    return {std::move(run)};
  }
  // Anything else as Qt lays it out: fallback fonts, tabs.
  QTextLayout layout(text, font_, &device_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {};
  std::vector<Glyphs> runs;
  size_t glyphCount = 0;
  for (const QGlyphRun& r : layout.glyphRuns()) {
    Glyphs run{r.rawFont(), {}, {}, {}};
    const QList<quint32> ids = r.glyphIndexes();
    const QList<QPointF> positions = r.positions();
    for (qsizetype i = 0; i < ids.size(); ++i) {
      run.glyphs.push_back(ids[i]);
      // The layout measures y from the top of the line, while at is on the baseline, so the ascent
      // is taken off.
      run.positions.emplace_back(x + positions[i].x(), at.y() + positions[i].y() - line.ascent());
    }
    glyphCount += run.glyphs.size();
    runs.push_back(std::move(run));
  }
  // The characters each glyph stands for, where there is one glyph a character.
  QString visible = text;
  visible.remove(QChar('\t'));
  // With several runs or a different count it is unclear which character a glyph stands for; the
  // run's text then stays empty and adds no meanings.
  if (glyphCount == size_t(visible.size()) && runs.size() == 1) runs[0].text = visible;
  return runs;
}

// The pixel size is left out of the comparison, so one embedded font serves every size; drawText()
// writes the size with each run.
PdfPainter::EmbeddedFont& PdfPainter::fontFor(const QRawFont& font) {
  for (auto& f : fonts_)
    if (f->font.familyName() == font.familyName() && f->font.styleName() == font.styleName() &&
        f->font.weight() == font.weight() && f->font.style() == font.style())
      return *f;
  fonts_.push_back(std::make_unique<EmbeddedFont>());
  fonts_.back()->font = font;
  fonts_.back()->name = "/F" + std::to_string(fonts_.size());
  return *fonts_.back();
}

void PdfPainter::drawText(const QPointF& at, const QString& text) {
  if (text.isEmpty() || pen_.style() == Qt::NoPen) return;
  const std::vector<Glyphs> runs = layOut(at, text);
  if (runs.empty()) return;
  setFillColor(pen_.color());
  // PDF paints glyphs as fills, so the pen's colour and alpha go to the fill side and the stroke
  // alpha stays.
  setAlpha(pen_.color().alphaF(), alpha_.second);
  for (const Glyphs& run : runs) {
    if (run.glyphs.empty()) continue;
    EmbeddedFont& font = fontFor(run.font);
    content_ += "BT " + font.name + ' ';
    number(run.font.pixelSize());
    // The page matrix flips y, which would turn letters upside down; this text matrix flips them
    // back.
    content_ += " Tf 1 0 0 -1 ";
    point(run.positions[0]);
    content_ += "Tm";
    QPointF last = run.positions[0];
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
      const QPointF p = run.positions[i];
      if (i) {
        content_ += ' ';
        // Td moves relative to the start of the last glyph, and its y runs upwards here, hence the
        // swapped difference. Glyphs at x 10 and 17.5 on one baseline give "7.5 0 Td".
        number(p.x() - last.x());
        content_ += ' ';
        number(last.y() - p.y());
        content_ += " Td";
      }
      last = p;
      content_ += " <" + hex4(run.glyphs[i]) + "> Tj";
      // The lookup enters the glyph even when its text is unknown, so it is still embedded and
      // gets a width. The first known meaning stays.
      QString& meaning = font.glyphs[run.glyphs[i]];
      if (meaning.isEmpty() && i < size_t(run.text.size())) meaning = run.text[qsizetype(i)];
    }
    op(" ET\n");
  }
}

bool PdfPainter::end() {
  if (ended_) return !failed_;
  ended_ = true;
  // Has to come before any other writing: it joins the Deflater's thread and puts the last
  // compressed bytes in place.
  flushContent(true);
  writeRaw("\nendstream\nendobj\n");
  beginObject(2);
  writeRaw(std::to_string(deflater_->length) + "\nendobj\n");

  std::string fontResources;
  for (const auto& f : fonts_) {
    std::set<quint32> usedGlyphs;
    for (const auto& glyph : f->glyphs) usedGlyphs.insert(glyph.first);
    const FontProgram program = fontProgram(f->font, usedGlyphs);
    // The first font gets 3 to 7. Without a font program no file number is reserved, as no object
    // would be written for it.
    const int type0 = newObject(), cid = newObject(), descriptor = newObject(), unicode = newObject(),
              file = program.bytes.empty() ? 0 : newObject();
    fontResources += f->name + ' ' + std::to_string(type0) + " 0 R ";
    QRawFont design = f->font;
    const double unitsPerEm = design.unitsPerEm();
    // At 1000 pixels to the em the metrics come out in thousandths of an em, the unit PDF uses for
    // widths and heights.
    design.setPixelSize(1000);
    std::string name = pdfName(f->font.familyName() + '-' + f->font.styleName());
    // The tag marks a subset; compact fonts are embedded whole and keep their plain name.
    if (!program.compact && !program.bytes.empty()) name = subsetTag(name, usedGlyphs) + '+' + name;
    beginObject(type0);
    // Identity-H takes each two-byte code as the glyph number itself, which is what drawText()
    // writes with hex4().
    writeRaw("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
             std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(unicode) + " 0 R >>\nendobj\n");
    std::string widths;
    QList<quint32> used;
    for (const auto& [glyph, text] : f->glyphs) used.push_back(glyph);
    const QList<QPointF> advances = design.advancesForGlyphIndexes(used, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < used.size(); ++i) {
      widths += std::to_string(used[i]) + " [";
      appendNumber(widths, advances[i].x());
      widths += "] ";
    }
    beginObject(cid);
    writeRaw(std::string("<< /Type /Font /Subtype ") + (program.compact ? "/CIDFontType0" : "/CIDFontType2") +
             " /BaseFont /" + name +
             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
             std::to_string(descriptor) + " 0 R" + (program.compact ? "" : " /CIDToGIDMap /Identity") + " /W [" +
             widths + "] >>\nendobj\n");
    const QByteArray head = f->font.fontTable("head");
    // From the font's design units to thousandths of an em: 1024 at 2048 units to the em becomes
    // 500.
    auto scaled = [&](double v) { return std::to_string(int(std::lround(v * 1000 / unitsPerEm))); };
    std::string box = "0 0 1000 1000";
    // The font's bounding box is four 16-bit numbers at bytes 36 to 43 of head; a shorter table
    // leaves the default box.
    if (head.size() >= 44)
      box = scaled(readI16(head, 36)) + ' ' + scaled(readI16(head, 38)) + ' ' + scaled(readI16(head, 40)) + ' ' +
            scaled(readI16(head, 42));
    beginObject(descriptor);
    writeRaw("<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + box +
             "] /ItalicAngle 0 /Ascent " + std::to_string(int(std::lround(design.ascent()))) + " /Descent -" +
             std::to_string(int(std::lround(design.descent()))) + " /CapHeight " +
             std::to_string(int(std::lround(design.capHeight()))) + " /StemV 80" +
             (program.bytes.empty()
                  ? std::string()
                  : (program.compact ? " /FontFile3 " : " /FontFile2 ") + std::to_string(file) + " 0 R") +
             " >>\nendobj\n");
    // A font whose outlines cannot be embedded is only named: the viewer puts in another.
    if (!program.bytes.empty())
      writeStream(
          file,
          (program.compact ? std::string("/Subtype /OpenType") : "/Length1 " + std::to_string(program.bytes.size())) +
              " /Filter /FlateDecode",
          deflated(program.bytes));
    // This map leads from glyph numbers back to Unicode, so that viewers can search and copy the
    // text.
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> mapped;
    for (const auto& [glyph, text] : f->glyphs)
      if (!text.isEmpty()) mapped.emplace_back(glyph, text);
    // A block may list at most 100 characters: 250 glyphs make blocks of 100, 100 and 50.
    for (size_t i = 0; i < mapped.size(); i += 100) {
      const size_t n = std::min<size_t>(100, mapped.size() - i);
      cmap += std::to_string(n) + " beginbfchar\n";
      for (size_t j = i; j < i + n; ++j) {
        cmap += '<' + hex4(mapped[j].first) + "> <";
        for (QChar c : mapped[j].second) cmap += hex4(c.unicode());
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(unicode, "/Filter /FlateDecode", deflated(cmap));
  }

  std::string alphaResources;
  for (const auto& [alpha, name] : alphaStates_) {
    alphaResources += name + " << /Type /ExtGState /ca ";
    appendNumber(alphaResources, alpha.first);
    alphaResources += " /CA ";
    appendNumber(alphaResources, alpha.second);
    alphaResources += " >> ";
  }
  const int page = newObject(), pages = newObject(), catalog = newObject(), info = newObject();
  const std::string mediaBox =
      "0 0 " + std::to_string(int(std::lround(size_.width() * kPointsPerPixel))) + ' ' + std::to_string(pageHeight());
  beginObject(page);
  writeRaw("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [" + mediaBox +
           "] /Contents 1 0 R /Resources << /Font << " + fontResources + ">> /ExtGState << " + alphaResources +
           ">> >> >>\nendobj\n");
  beginObject(pages);
  writeRaw("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>\nendobj\n");
  beginObject(catalog);
  writeRaw("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>\nendobj\n");
  beginObject(info);
  const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss"));
  writeRaw("<< /Title " + textString(title_) + " /Creator " + textString(QStringLiteral("zuv")) + " /Producer " +
           textString(QStringLiteral("zuv")) + " /CreationDate (D:" + now.toStdString() + "Z) >>\nendobj\n");
  // Taken before the table is written, because startxref must give the position where it begins.
  const uint64_t xref = written_;
  // The count is one above the number of objects, for the entry of object 0 that heads the list of
  // free ones.
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  for (uint64_t offset : offsets_) {
    char line[24];
    // Each entry must be exactly 20 bytes, as readers find it by multiplying: ten digits, a space,
    // five digits, a space, n, a space and the line end.
    std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
    table += line;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalog) +
           " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  writeRaw(table);
  return !failed_;
}

}  // namespace zuv
