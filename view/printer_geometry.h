// SPDX-License-Identifier: MIT
// The printer's page in the view: its resolution and the page step of Ctrl+arrow.
#pragma once

#include "platform/host.h"

namespace zuv {

struct Editor;

void computePrinterGeometry(Editor& editor, const PrinterInfo& printer);

// The page that printing falls back to without a printer (a PDF file): the whole sheet at
// 600 dots per inch. Its geometry stands in for a missing printer's, so that Ctrl+arrow
// still steps by a page.
enum class PaperSize { A4, Letter };
PrinterInfo pdfFallbackPage(PaperSize paper);
// The printer itself, or the A4 fallback page when there is none.
PrinterInfo printerOrFallback(const PrinterInfo& printer, PaperSize paper = PaperSize::A4);

}  // namespace zuv
