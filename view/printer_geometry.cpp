// SPDX-License-Identifier: MIT
// The printer's page geometry in the view, and the PDF page that stands in for a missing
// printer.
#include "view/printer_geometry.h"

#include "session/editor.h"
#include "view/view_transform.h"

namespace zuv {

void computePrinterGeometry(Editor& editor, const PrinterInfo& printer) {
  ViewState& v = editor.view;
  v.printerDpiX = printer.dotsPerInchX;
  v.printerDpiY = printer.dotsPerInchY;
  v.printerPageWidth = printer.pageWidthPixels;
  v.printerPageHeight = printer.pageHeightPixels;
  // Unsigned arithmetic throughout; a missing screen resolution gives ratio 0 like a
  // missing printer.
  auto ratio = [](int printerDpi, int screenDpi) -> uint32_t {
    return screenDpi == 0 ? 0 : uint32_t(printerDpi) * 4u / uint32_t(screenDpi);
  };
  const uint32_t sx = ratio(v.printerDpiX, v.screenDpiX), sy = ratio(v.printerDpiY, v.screenDpiY);
  v.printerScaleX = int(sx);
  v.printerScaleY = int(sy);
  int64_t pageWidth = v.printerPageWidth, pageHeight = v.printerPageHeight;
  if (sx > 1) {
    pageWidth = uint32_t(v.printerPageWidth) * 4u / sx;
    pageHeight = sy == 0 ? 0 : uint32_t(v.printerPageHeight) * 4u / sy;
  }
  v.pageStepX = int(pageWidth - 10);
  v.pageStepY = int(pageHeight - 10);
}

PrinterInfo pdfFallbackPage(PaperSize paper) {
  constexpr int kDpi = 600;
  // A4 is 210 x 297 mm, Letter 8.5 x 11 inches; millimetres rounded to whole dots.
  if (paper == PaperSize::Letter) return {kDpi, kDpi, 8 * kDpi + kDpi / 2, 11 * kDpi};
  auto dots = [](int millimetres) { return (millimetres * kDpi * 10 + 127) / 254; };
  return {kDpi, kDpi, dots(210), dots(297)};
}

PrinterInfo printerOrFallback(const PrinterInfo& printer, PaperSize paper) {
  const bool usable = printer.dotsPerInchX > 0 && printer.dotsPerInchY > 0 && printer.pageWidthPixels > 0 &&
                      printer.pageHeightPixels > 0;
  return usable ? printer : pdfFallbackPage(paper);
}

}  // namespace zuv
