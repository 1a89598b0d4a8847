// SPDX-License-Identifier: MIT
// A PDF document of several pages through Qt's PDF writer (each page written to the device
// when it ends): pages of a size in pixels at 96 to the inch, drawn
// through the vector surface, so shapes stay shapes and labels stay selectable text.
#pragma once

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSize>
#include <memory>

#include "app/qtgui/painter_surface.h"

namespace zuv {

class PdfDocument {
 public:
  static constexpr int kPixelsPerInch = 96;

  PdfDocument(QIODevice& out, QSize pagePixels, const QString& title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The current page, white; the first one exists from the start. (When the writer cannot
  // start, drawing goes nowhere and finish() answers nothing.)
  PainterSurface& surface() { return *surface_; }
  QPainter& painter() { return painter_; }
  void newPage();
  // Ends the document; false when it could not be made. (The writer does not see failed
  // writes: the device reports them.)
  bool finish();

 private:
  QPdfWriter writer_;
  QSize page_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

// Paper sizes in pixels at 96 to the inch: A4 (210 x 297 mm) and Letter (8.5 x 11 in).
QSize a4Pixels();
QSize letterPixels();

}  // namespace zuv
