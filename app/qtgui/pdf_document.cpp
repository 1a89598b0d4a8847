// SPDX-License-Identifier: MIT
// PDF documents through QPdfWriter.
#include "app/qtgui/pdf_document.h"

#include <QPageLayout>
#include <QPageSize>
#include <cmath>

namespace zuv {

namespace {

// Points per pixel at 96 pixels to the inch.
constexpr double kPointsPerPixel = 72.0 / PdfDocument::kPixelsPerInch;

}  // namespace

PdfDocument::PdfDocument(QIODevice& out, QSize pagePixels, const QString& title) : writer_(&out), page_(pagePixels) {
  writer_.setTitle(title);
  writer_.setCreator(QStringLiteral("zuv"));
  // Makes one painter unit one pixel at 96 to the inch, matching page_; a page 800 pixels wide is
  // 600 points.
  writer_.setResolution(kPixelsPerInch);
  const QSizeF points(page_.width() * kPointsPerPixel, page_.height() * kPointsPerPixel);
  // ExactMatch keeps the size as given instead of snapping to a standard paper size close to it.
  writer_.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF()));
  if (painter_.begin(&writer_)) painter_.fillRect(QRect(QPoint(0, 0), page_), Qt::white);
  surface_ = std::make_unique<PainterSurface>(painter_);
}

PdfDocument::~PdfDocument() {
  surface_.reset();
  if (painter_.isActive()) painter_.end();
}

void PdfDocument::newPage() {
  if (!painter_.isActive()) return;
  // The new surface starts with default pen, font, mapping and texts settings, so nothing selected
  // on one page carries over to the next.
  surface_.reset();
  // A clip left from the last page would cut the white background.
  painter_.setClipping(false);
  writer_.newPage();
  painter_.fillRect(QRect(QPoint(0, 0), page_), Qt::white);
  surface_ = std::make_unique<PainterSurface>(painter_);
}

bool PdfDocument::finish() {
  surface_.reset();
  return painter_.isActive() && painter_.end();
}

QSize a4Pixels() {
  // A4 comes to 793.7 x 1122.5 pixels, rounded to 794 x 1123.
  auto pixels = [](double millimetres) { return int(std::lround(millimetres / 25.4 * PdfDocument::kPixelsPerInch)); };
  return {pixels(210), pixels(297)};
}

QSize letterPixels() { return {PdfDocument::kPixelsPerInch * 17 / 2, PdfDocument::kPixelsPerInch * 11}; }

}  // namespace zuv
