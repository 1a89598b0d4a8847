// SPDX-License-Identifier: MIT
// Encoding pictures as PNG, SVG and PDF.
#include "app/qtgui/picture_file.h"

#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/qtgui/painter_surface.h"
#include "app/qtgui/qt_surface.h"
#include "app/qtgui/svg_painter.h"

namespace zuv {

namespace {

// Chooses a picture format from a file name and renders a caller's drawing into a device. Each
// format starts on white and hands `draw` a surface. PNG is drawn on an image in memory and
// encoded afterwards, while the vector painters write during the drawing, so a failure can leave
// partial output in `out`.
const QString kTitle = QStringLiteral("ZUV diagram");

bool writePng(QSize size, const std::function<void(Surface&)>& draw, QIODevice& out) {
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QtSurface surface(canvas);
    draw(surface);
  }
  return canvas.save(&out, "PNG");
}

// The vector formats: their painter streams the document to `out` as the drawing goes.
template <typename Painter, typename PainterSurface>
bool writeVector(QSize size, const std::function<void(Surface&)>& draw, QIODevice& out) {
  Painter painter(out, size, kTitle);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  {
    PainterSurface surface(painter);
    draw(surface);
  }
  // The drawing callback returns nothing, so a failed write is reported only here.
  return painter.end();
}

}  // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
  // Only the last extension counts: "a.svg.PNG" gives ".png", while a file named just ".png" has
  // none.
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".png") return PictureFormat::Png;
  if (ext == ".svg") return PictureFormat::Svg;
  if (ext == ".pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

bool writePicture(PictureFormat format, QSize size, const std::function<void(Surface&)>& draw, QIODevice& out) {
  switch (format) {
    case PictureFormat::Png: return writePng(size, draw, out);
    case PictureFormat::Svg: return writeVector<SvgPainter, SvgSurface>(size, draw, out);
    case PictureFormat::Pdf: return writeVector<PdfPainter, PdfSurface>(size, draw, out);
  }
  return false;
}

}  // namespace zuv
