// SPDX-License-Identifier: MIT
// Printing one page of the view at the screen's physical size, and the clipboard copy of
// the window's picture.
#pragma once

#include <optional>

#include "platform/surface.h"

namespace zuv {

struct Editor;
struct ViewState;

inline constexpr char kPrintDocumentName[] = "TALVEX diagram";
inline constexpr char kPrintInstructionsCaption[] = "Print instructions";
inline constexpr char kPrintInstructions[] =
    "Press Cancel to abort printing now, OK to continue.\n\r"
    "After each page prints, press an CTRL-Arrow to select\n\r"
    "next page (up,down,left,right), and print again.";
inline constexpr char kPrinterScalingFailed[] =
    "Printer-to-screen scaling cannot be set properly. Printed output will be incorrect size.";
// Without a printer, printing offers a PDF file of the same page.
inline constexpr char kNoPrinterOffer[] =
    "No printer is installed. Do you want to save the page as a PDF file instead?";

// "Print": forgets the selection, prints with painting held off (paints that arrive
// meanwhile are served afterwards), then posts the full repaint that restores the screen.
void printCommand(Editor& editor);

// One page: the instructions box, the default printer (or a PDF file when there is none),
// the printer geometry, and every element near the view, mapped so that the view's
// top-left is the page's top-left and one world unit prints as
// (printer dpi / screen dpi) / 2^zoomLevel dots.
void printDiagram(Editor& editor);

// That mapping for the printer geometry in the view state; nullopt when the printer's
// extents leave no scale to set.
std::optional<SurfaceMapping> printerMapping(const ViewState& view, int zoomLevel);

// "Copy to clipboard": the client area's pixels, as shown, on the clipboard.
void copyViewToClipboard(Editor& editor);

}  // namespace zuv
