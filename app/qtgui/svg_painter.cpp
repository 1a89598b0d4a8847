// SPDX-License-Identifier: MIT
// Writing QSvgGenerator's SVG text as the drawing goes.
#include "app/qtgui/svg_painter.h"

#include <QBuffer>
#include <QIODevice>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zuv {

namespace {

// Turns drawing calls into SVG elements appended to buffer_, which goes to the device whenever it
// reaches kFlushAt. The pen, brush and font setters store their value and raise dirty_; the next
// drawing call runs syncState, which writes one group carrying that state, and then puts its
// element inside it. Text is written directly when the font covers it, and is otherwise cut out of
// a small document made by QSvgGenerator. The end of the drawing closes the groups and flushes
// what is left, so the device must outlive the painter.
constexpr int kResolution = 96;
// A threshold, not a limit: it is tested after an element is complete, so one long path can take
// the buffer past it.
constexpr size_t kFlushAt = 1 << 18;

// Six significant digits of `digits` (an exact decimal, most significant first, `point`
// digits before the decimal point), rounded half up as Qt does, written as %g writes them.
void appendRounded(std::string& out, const char* digits, int count, int point) {
  // Leading zeros come from values below 1: 0.5 arrives as 05000000000 with point 1, so first
  // becomes 1 and exponent -1.
  int first = 0;
  while (first < count && digits[first] == '0') ++first;
  char kept[8];
  int exponent = point - first - 1;  // of the first significant digit
  int n = 0;
  for (int i = first; i < count && n < 6; ++i) kept[n++] = digits[i];
  while (n < 6) kept[n++] = '0';
  // The carry runs left through nines. When all six are nines the number gains a digit:
  // 99999.9990234375 keeps 999999, which becomes 100000 with exponent 5 instead of 4.
  if (first + 6 < count && digits[first + 6] >= '5') {
    int i = 5;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept[0] = '1';
      ++exponent;
    }
  }
  n = 6;
  while (n > 1 && kept[n - 1] == '0') --n;
  // Callers keep the exponent within -4 and 5, where %g writes no exponent.
  if (exponent < 0) {
    // 1/1024 has exponent -4 and keeps 976563, so three zeros follow the point: 0.000976563.
    out += "0.";
    out.append(size_t(-exponent - 1), '0');
    out.append(kept, size_t(n));
  } else {
    out.append(kept, size_t(std::min(n, exponent + 1)));
    if (n > exponent + 1) {
      out += '.';
      out.append(kept + exponent + 1, size_t(n - exponent - 1));
    }
    // The zeros cut from kept still count in a whole number: 1500 is kept as 15 with exponent 3
    // and gets two of them back.
    if (n < exponent + 1) out.append(size_t(exponent + 1 - n), '0');
  }
}

// What QTextStream writes, for the numbers the fast path leaves.
void appendThroughQt(std::string& out, double value) {
  QString s;
  QTextStream stream(&s);
  stream << value;
  stream.flush();
  out += s.toStdString();
}

std::string hex2(int v) {
  static const char kHex[] = "0123456789abcdef";
  // Two digits even for small values, as the #rrggbb form needs: 10 gives 0a.
  return {kHex[(v >> 4) & 15], kHex[v & 15]};
}

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

void appendSvgNumber(std::string& out, double value) {
  // Negative zero compares equal to 0 too, so it is written without a sign.
  if (value == 0) {
    out += '0';
    return;
  }
  // Multiples of 1/1024 below 100,000 (every coordinate of a picture, and most sizes) have
  // an exact decimal form of at most 15 digits: round that.
  const double scaled = std::fabs(value) * 1024;
  // NaN, infinity and values between the multiples, such as 0.1 (102.4 when scaled), fail this
  // test and go to Qt.
  if (scaled >= 1 && scaled < 100000.0 * 1024 && scaled == std::floor(scaled)) {
    const auto units = uint64_t(scaled);
    // The low ten bits count 1024ths. For 12.5, units is 12800, whole is 12 and fraction is 512 *
    // 9765625 = 5000000000, the ten decimals as an integer.
    const uint64_t whole = units >> 10, fraction = (units & 1023) * 9765625;  // 10^10 / 1024
    char digits[16];
    char* end = std::to_chars(digits, digits + 5, whole).ptr;
    const int point = int(end - digits);
    char tail[10];
    uint64_t f = fraction;
    // Filled from the right to a fixed ten places, so the fraction keeps its leading zeros: 1/1024
    // gives 0009765625.
    for (int i = 9; i >= 0; --i, f /= 10) tail[i] = char('0' + f % 10);
    std::copy(tail, tail + 10, end);
    int count = point + 10;
    // The value's first significant digit decides between fixed and exponent forms.
    int first = 0;
    while (first < count && digits[first] == '0') ++first;
    const int exponent = point - first - 1;
    // At least 1/1024: never below 1e-4, where an exponent would be written.
    (void)exponent;
    if (value < 0) out += '-';
    appendRounded(out, digits, count, point);
    return;
  }
  appendThroughQt(out, value);
}

SvgPainter::SvgPainter(QIODevice& out, QSize size, const QString& title) : out_(out) {
  // Size and resolution come before the font, which takes its resolution from device_ when it is
  // built on it.
  device_.setSize(size);
  device_.setResolution(kResolution);
  deviceFont_ = font_ = QFont(QFont(), &device_);
  buffer_.reserve(kFlushAt + 4096);
  buffer_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg";
  buffer_ += " width=\"";
  // 960 pixels become 960 * 25.4 / 96 = 254 mm, while the view box below stays in pixels, so
  // drawing coordinates need no conversion.
  appendSvgNumber(buffer_, size.width() * 25.4 / kResolution);
  buffer_ += "mm\" height=\"";
  appendSvgNumber(buffer_, size.height() * 25.4 / kResolution);
  buffer_ += "mm\"\n viewBox=\"0 0 ";
  appendSvgNumber(buffer_, size.width());
  buffer_ += ' ';
  appendSvgNumber(buffer_, size.height());
  buffer_ +=
      "\"\n xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"  version=\"1.2\" "
      "baseProfile=\"tiny\">\n";
  if (!title.isEmpty()) buffer_ += "<title>" + utf8(title) + "</title>\n";
  buffer_ += "<desc>Generated with Qt</desc>\n<defs>\n</defs>\n";
  buffer_ +=
      "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\" stroke-linecap=\"square\" "
      "stroke-linejoin=\"bevel\" >\n\n";
}

SvgPainter::~SvgPainter() { end(); }

bool SvgPainter::end() {
  // The destructor calls this again after an explicit end(); the flag keeps the closing tags from
  // being written twice, and the result stays the same.
  if (!ended_) {
    ended_ = true;
    if (groupOpen_) buffer_ += "</g>\n";
    buffer_ += "</g>\n</svg>\n";
    flush();
  }
  return !failed_;
}

void SvgPainter::setPen(const QPen& pen) {
  // An equal pen leaves the state as it is, so setting the same pen repeatedly starts no new
  // group.
  if (pen_ == pen) return;
  pen_ = pen;
  dirty_ = true;
}

void SvgPainter::setBrush(const QBrush& brush) {
  if (brush.style() == Qt::NoBrush && !brush_.solid) return;
  brush_ = {brush.style() != Qt::NoBrush, brush.color()};
  dirty_ = true;
}

void SvgPainter::setBrush(Qt::BrushStyle style) {
  if (style == Qt::NoBrush && !brush_.solid) return;
  brush_ = {style != Qt::NoBrush, QColor(Qt::black)};
  dirty_ = true;
}

void SvgPainter::setFont(const QFont& font) {
  // resolve() fills the attributes the caller left unset from deviceFont_; building the result on
  // device_ ties it to the resolution the document uses.
  font_ = QFont(font.resolve(deviceFont_), &device_);
  dirty_ = true;
}

void SvgPainter::syncState() {
  if (!dirty_) return;
  writeGroup();
  dirty_ = false;
}

void SvgPainter::appendColor(const QColor& color, const char* name, const char* opacityName) {
  buffer_ += name;
  buffer_ += "=\"#" + hex2(color.red()) + hex2(color.green()) + hex2(color.blue()) + "\" ";
  buffer_ += opacityName;
  buffer_ += "=\"";
  appendSvgNumber(buffer_, color.alphaF());
  buffer_ += "\" ";
}

void SvgPainter::appendFont(const QFont& font) {
  buffer_ += "font-family=\"" + utf8(font.family()) + "\" font-size=\"";
  // pixelSize() is -1 for a font sized in points: 12 points become 12 * 96 / 72 = 16 pixels.
  if (font.pixelSize() == -1)
    appendSvgNumber(buffer_, font.pointSizeF() * kResolution / 72);
  else
    appendSvgNumber(buffer_, font.pixelSize());
  int weight = font.weight();
  switch (weight) {
    case QFont::Light: weight = 100; break;
    case QFont::Normal: weight = 400; break;
    case QFont::Bold: weight = 700; break;
    default: weight *= 10;
  }
  buffer_ += "\" font-weight=\"" + std::to_string(weight) + "\" font-style=\"";
  buffer_ += font.italic() ? "italic" : "normal";
  buffer_ += "\" \n";
}

void SvgPainter::writeGroup() {
  // State groups are siblings, not nested. The previous one is closed first, and the new one
  // inherits nothing from it, so it has to name the whole state again.
  buffer_ += groupOpen_ ? "</g>\n\n<g " : "<g ";
  groupOpen_ = true;
  if (brush_.solid)
    appendColor(brush_.color, "fill", "fill-opacity");
  else
    buffer_ += "fill=\"none\" ";
  if (pen_.style() == Qt::NoPen) {
    buffer_ += "stroke=\"none\" ";
  } else {
    appendColor(pen_.color(), "stroke", "stroke-opacity");
    buffer_ += "stroke-width=\"";
    // Width 0 is Qt's one-pixel hairline; SVG would draw no stroke at all for a width of 0.
    if (pen_.widthF() == 0)
      buffer_ += '1';
    else
      appendSvgNumber(buffer_, pen_.widthF());
    buffer_ += "\" ";
    switch (pen_.capStyle()) {
      case Qt::FlatCap: buffer_ += "stroke-linecap=\"butt\" "; break;
      case Qt::SquareCap: buffer_ += "stroke-linecap=\"square\" "; break;
      case Qt::RoundCap: buffer_ += "stroke-linecap=\"round\" "; break;
      default: break;
    }
    switch (pen_.joinStyle()) {
      case Qt::BevelJoin: buffer_ += "stroke-linejoin=\"bevel\" "; break;
      case Qt::RoundJoin: buffer_ += "stroke-linejoin=\"round\" "; break;
      default:
        buffer_ += "stroke-linejoin=\"miter\" stroke-miterlimit=\"";
        appendSvgNumber(buffer_, pen_.miterLimit());
        buffer_ += "\" ";
        break;
    }
  }
  buffer_ += "transform=\"matrix(1,0,0,1,0,0)\"\n";
  appendFont(font_);
  buffer_ += ">\n";
  flushIfFull();
}

void SvgPainter::appendEllipse(const QRectF& r) {
  // The rectangle must already be normalized, or the radii could be negative. A 20 by 20 rectangle
  // at 10,10 becomes a circle with centre 20,20 and radius 10.
  const bool circle = r.width() == r.height();
  buffer_ += circle ? "<circle" : "<ellipse";
  if (pen_.isCosmetic()) buffer_ += " vector-effect=\"non-scaling-stroke\"";
  const QPointF c = r.center();
  buffer_ += " cx=\"";
  appendSvgNumber(buffer_, c.x());
  buffer_ += "\" cy=\"";
  appendSvgNumber(buffer_, c.y());
  if (circle) {
    buffer_ += "\" r=\"";
    appendSvgNumber(buffer_, r.width() / 2.0);
  } else {
    buffer_ += "\" rx=\"";
    appendSvgNumber(buffer_, r.width() / 2.0);
    buffer_ += "\" ry=\"";
    appendSvgNumber(buffer_, r.height() / 2.0);
  }
  buffer_ += "\"/>\n";
  flushIfFull();
}

void SvgPainter::appendRect(const QRectF& rect) {
  // SVG does not accept negative sizes: a rectangle at x 30 with width -20 is written as x 10 and
  // width 20.
  const QRectF r = rect.normalized();
  buffer_ += "<rect";
  if (pen_.isCosmetic()) buffer_ += " vector-effect=\"non-scaling-stroke\"";
  buffer_ += " x=\"";
  appendSvgNumber(buffer_, r.x());
  buffer_ += "\" y=\"";
  appendSvgNumber(buffer_, r.y());
  buffer_ += "\" width=\"";
  appendSvgNumber(buffer_, r.width());
  buffer_ += "\" height=\"";
  appendSvgNumber(buffer_, r.height());
  buffer_ += "\"/>\n";
  flushIfFull();
}

void SvgPainter::drawEllipse(const QRectF& rect) {
  syncState();
  appendEllipse(rect.normalized());
}

void SvgPainter::drawRect(const QRectF& rect) {
  syncState();
  appendRect(rect);
}

// A line without length is a dot of the pen's width, drawn the way Qt's generic engine
// draws points: a fill of the pen's colour inside a saved and restored state.
void SvgPainter::appendPoint(const QPointF& at) {
  // Copies, because both members are replaced while the dot is written. The caller has already run
  // syncState, so the state saved here is the one in the open group.
  const QPen pen = pen_;
  const Brush brush = brush_;
  const double width = pen.widthF() == 0 ? 1 : pen.widthF();
  brush_ = {true, pen.color()};
  pen_ = QPen(Qt::NoPen);
  writeGroup();
  // The dot is centred on the point: width 3 at 10,10 covers 8.5 to 11.5 both ways.
  const QRectF dot(at.x() - width / 2, at.y() - width / 2, width, width);
  if (pen.capStyle() == Qt::RoundCap)
    appendEllipse(dot);
  else
    appendRect(dot);
  pen_ = pen;
  brush_ = brush;
  // dirty_ is not raised here, so without this group the next drawing would land in the dot's
  // group and take its fill and missing stroke.
  writeGroup();
}

void SvgPainter::drawLine(const QPointF& from, const QPointF& to) {
  syncState();
  if (from == to) {
    // A flat cap adds nothing beyond the ends of a line, so a line without length leaves no mark.
    if (pen_.capStyle() != Qt::FlatCap) appendPoint(from);
    return;
  }
  buffer_ += "<polyline fill=\"none\" vector-effect=\"";
  buffer_ += pen_.isCosmetic() ? "non-scaling-stroke" : "none";
  buffer_ += "\" points=\"";
  // Each point is followed by a space, the last one too: "1,2 3,4 ".
  for (const QPointF& p : {from, to}) {
    appendSvgNumber(buffer_, p.x());
    buffer_ += ',';
    appendSvgNumber(buffer_, p.y());
    buffer_ += ' ';
  }
  buffer_ += "\" />\n";
  flushIfFull();
}

void SvgPainter::drawPath(const QPainterPath& path) {
  syncState();
  buffer_ += "<path vector-effect=\"";
  buffer_ += pen_.isCosmetic() ? "non-scaling-stroke" : "none";
  buffer_ += "\" fill-rule=\"";
  buffer_ += path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
  buffer_ += "\" d=\"";
  auto point = [&](const QPainterPath::Element& e) {
    appendSvgNumber(buffer_, e.x);
    buffer_ += ',';
    appendSvgNumber(buffer_, e.y);
  };
  const int count = path.elementCount();
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        buffer_ += 'M';
        point(e);
        break;
      case QPainterPath::LineToElement:
        buffer_ += 'L';
        point(e);
        break;
      // A curve is one CurveToElement, its first control point, followed by data elements for the
      // second control point and the end point. They are consumed here and come out as "C1,1 2,2
      // 3,3".
      case QPainterPath::CurveToElement:
        buffer_ += 'C';
        point(e);
        ++i;
        while (i < count) {
          const QPainterPath::Element& data = path.elementAt(i);
          if (data.type != QPainterPath::CurveToDataElement) {
            // Steps back so that the outer loop's increment lands on this element instead of
            // skipping it.
            --i;
            break;
          }
          buffer_ += ' ';
          point(data);
          ++i;
        }
        break;
      default: break;
    }
    // After a curve that ends the path, i equals count and a space is still written; a final move
    // or line gets none.
    if (i != count - 1) buffer_ += ' ';
  }
  buffer_ += "\"/>\n";
  flushIfFull();
}

void SvgPainter::fillRect(const QRectF& rect, const QColor& color) {
  const QPen pen = pen_;
  const Brush brush = brush_;
  setPen(Qt::NoPen);
  // Set directly rather than through setBrush, so dirty_ has to be raised by hand, here and again
  // after the old brush is put back. Otherwise the next drawing would stay in this group.
  brush_ = {true, color};
  dirty_ = true;
  drawRect(rect);
  brush_ = brush;
  dirty_ = true;
  setPen(pen);
}

bool SvgPainter::appendSimpleText(const QPointF& at, const QString& text) {
  // Qt places a text at x in 26.6 fixed point, cut towards zero.
  const double fixed = at.x() * 64;
  // Keeps the later conversion to int within range; written as a negation so that NaN is refused
  // as well.
  if (!(std::fabs(fixed) < 2e9)) return false;
  // Asking the font about 95 characters for each text would be slow, so the answers are kept until
  // the font changes.
  if (!asciiFontChecked_ || !(asciiFont_ == font_)) {
    asciiFont_ = font_;
    asciiFontChecked_ = true;
    const QRawFont raw = QRawFont::fromFont(font_);
    for (int c = 0x20; c < 0x7F; ++c) asciiInFont_[c] = raw.isValid() && raw.supportsCharacter(QChar(c));
  }
  // Control characters such as tab are never marked in the table, so they are refused too. All
  // checks come before the first append: a false return leaves buffer_ untouched for the other
  // way.
  for (QChar c : text)
    if (c.unicode() >= 0x7F || !asciiInFont_[c.unicode()]) return false;

  buffer_ += "<text ";
  // QPainter draws text in the pen's colour, so the pen becomes the fill and the group's stroke is
  // switched off.
  appendColor(pen_.color(), "fill", "fill-opacity");
  buffer_ += "stroke=\"none\" xml:space=\"preserve\" x=\"";
  // x = 10.3 is 659.2 in 64ths, cut to 659 and written as 10.2969; y is not cut.
  appendSvgNumber(buffer_, double(int(fixed)) / 64);
  buffer_ += "\" y=\"";
  appendSvgNumber(buffer_, at.y());
  buffer_ += "\" ";
  appendFont(font_);
  buffer_ += " >";
  for (QChar c : text) {
    switch (c.unicode()) {
      case '<': buffer_ += "&lt;"; break;
      case '>': buffer_ += "&gt;"; break;
      case '&': buffer_ += "&amp;"; break;
      case '"': buffer_ += "&quot;"; break;
      default: buffer_ += char(c.unicode());
    }
  }
  buffer_ += "</text>\n";
  flushIfFull();
  return true;
}

void SvgPainter::appendTextThroughQt(const QPointF& at, const QString& text) {
  QByteArray bytes;
  {
    // The scope matters: the generator writes its document when painting ends, so painter,
    // generator and buffer must be gone, in that order, before bytes is read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kResolution);
    QPainter painter(&svg);
    painter.setPen(pen_);
    painter.setFont(font_);
    painter.drawText(at, text);
  }
  // The text elements stand between the end of the first group's attributes and the ends
  // of the groups.
  const qsizetype start = bytes.indexOf("\n>\n", bytes.indexOf("<g fill=\"none\" stroke=\"black\""));
  const qsizetype stop = bytes.lastIndexOf("</g>\n</g>\n</svg>");
  // If the markers are not found, nothing is added for this text rather than a broken piece of the
  // document. The 3 is the length of the first marker.
  if (start < 0 || stop < start + 3) return;
  buffer_.append(bytes.constData() + start + 3, size_t(stop - start - 3));
  flushIfFull();
}

void SvgPainter::drawText(const QPointF& at, const QString& text) {
  // Returns before syncState, so a text that draws nothing writes no group and the pending state
  // waits for the next drawing.
  if (text.isEmpty() || pen_.style() == Qt::NoPen) return;
  syncState();
  if (!appendSimpleText(at, text)) appendTextThroughQt(at, text);
}

void SvgPainter::flushIfFull() {
  if (buffer_.size() >= kFlushAt) flush();
}

void SvgPainter::flush() {
  // A short write counts as a failure. After the first one nothing more is sent, but the buffer is
  // still emptied so that it does not grow, and end() reports it.
  if (!failed_ && !buffer_.empty() && out_.write(buffer_.data(), qint64(buffer_.size())) != qint64(buffer_.size()))
    failed_ = true;
  buffer_.clear();
}

}  // namespace zuv
