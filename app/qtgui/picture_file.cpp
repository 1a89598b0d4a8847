// SPDX-License-Identifier: MIT
// Encoding pictures as PNG, SVG and PDF.
#include "app/qtgui/picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/qtgui/painter_surface.h"
#include "app/qtgui/pdf_document.h"
#include "app/qtgui/qt_surface.h"

namespace zuv {

namespace {

const QString kTitle = QStringLiteral("ZUV diagram");

QByteArray encodePng(QSize size, const std::function<void(Surface&)>& draw) {
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QtSurface surface(canvas);
    draw(surface);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!canvas.save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray encodeSvg(QSize size, const std::function<void(Surface&)>& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(kTitle);
  {
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PainterSurface surface(painter);
    draw(surface);
  }
  return bytes;
}

QByteArray encodePdf(QSize size, const std::function<void(Surface&)>& draw) {
  PdfDocument pdf(size, kTitle);
  draw(pdf.surface());
  return pdf.finish();
}

}  // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".png") return PictureFormat::Png;
  if (ext == ".svg") return PictureFormat::Svg;
  if (ext == ".pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

QByteArray encodePicture(PictureFormat format, QSize size, const std::function<void(Surface&)>& draw) {
  switch (format) {
    case PictureFormat::Png: return encodePng(size, draw);
    case PictureFormat::Svg: return encodeSvg(size, draw);
    case PictureFormat::Pdf: return encodePdf(size, draw);
  }
  return {};
}

}  // namespace zuv
