// The view's handlers: window size, arrow keys, the 250 ms scroll timer, the zoom
// commands and the printer geometry.
#pragma once

#include "platform/host.h"

namespace zuv {

struct Editor;

// Virtual key codes of the keys the view handles.
inline constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_ESCAPE = 0x1B;

void onViewSize(Editor& editor, int width, int height);
// Shift and Ctrl are read from the host.
void onViewKeyDown(Editor& editor, int virtualKey);
void onViewKeyUp(Editor& editor, int virtualKey);
void onScrollTick(Editor& editor);
// After a scroll: a full repaint at once (pointerX and pointerY kept through it), then the
// pointer read-out.
void repaintNowWithReadout(Editor& editor);
void zoomIn(Editor& editor);
void zoomOut(Editor& editor);
void zoomNormal(Editor& editor);
void goToOrigin(Editor& editor);
void computePrinterGeometry(Editor& editor, const PrinterInfo& printer);

// The page that printing falls back to without a printer (a PDF file): the whole sheet at
// 600 dots per inch. Its geometry stands in for a missing printer's, so that Ctrl+arrow
// still steps by a page.
enum class PaperSize { A4, Letter };
PrinterInfo pdfFallbackPage(PaperSize paper);
// The printer itself, or the A4 fallback page when there is none.
PrinterInfo printerOrFallback(const PrinterInfo& printer, PaperSize paper = PaperSize::A4);

}  // namespace zuv
