// SPDX-License-Identifier: MIT
// Printing and the clipboard copy.
#include "view/printing.h"

#include <cstdint>
#include <string>

#include "session/editor.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {

namespace {

std::string pdfWriteFailed(const std::string& path) { return "TALVEX could not write the PDF file " + path + "."; }

// The page to print on: the default printer, or without one the PDF file the user agrees
// to and names (pdfFile). nullptr when there is none, or the user declined.
std::unique_ptr<PrintedPage> openPage(Editor& editor, std::string& pdfFile) {
  Host& host = editor.host;
  if (host.hasPrinter()) return host.startPrinting(kPrintDocumentName);
  if (host.messageBox(kNoPrinterOffer, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return nullptr;
  const std::optional<FileChoice> file = host.pdfFileDialog();
  if (!file) return nullptr;
  pdfFile = file->path;
  std::unique_ptr<PrintedPage> page = host.startPrinting(kPrintDocumentName, pdfFile);
  if (!page) host.messageBox(pdfWriteFailed(pdfFile), kCaptionProgramError, MessageIcon::Warning);
  return page;
}

void printElementsNearView(Editor& editor, Surface& surface) {
  PaintContext ctx(editor, surface, REDRAW_FULL);
  BrushGuard brush(surface, Brush::hollow());
  TextStyleGuard text(surface, kBlack, TextBackground::Transparent);
  DiagramDatabase& db = editor.db;
  if (!db.hasValidLayout()) return;
  // An element waiting to flash flashes on the screen, in the repaint after printing; the
  // paper gets no flash.
  const Record focus = editor.view.focusElement;
  editor.view.focusElement = {};
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    const Record r = db.recordAt(i);
    if (isElementNearView(editor, r)) drawElement(ctx, r);
  }
  editor.view.focusElement = focus;
}

}  // namespace

std::optional<SurfaceMapping> printerMapping(const ViewState& v, int z) {
  const int64_t pageWidth = uint32_t(v.printerPageWidth), pageHeight = uint32_t(v.printerPageHeight);
  // The window extent: the page zoomed like the view, then from printer dots to screen pixels.
  int64_t windowX = z >= 0 ? pageWidth << z : pageWidth >> -z;
  int64_t windowY = z >= 0 ? pageHeight << z : pageHeight >> -z;
  const uint32_t sx = uint32_t(v.printerScaleX), sy = uint32_t(v.printerScaleY);
  if (sx > 1) {
    windowX = windowX * 4 / sx;
    windowY = sy == 0 ? 0 : windowY * 4 / sy;
  }
  if (windowX <= 0 || windowY <= 0 || pageWidth <= 0 || pageHeight <= 0) return std::nullopt;
  // Isotropic: the smaller of the two ratios page / window applies to both axes.
  SurfaceMapping m;
  if (pageWidth * windowY <= pageHeight * windowX) {
    m.numerator = pageWidth;
    m.denominator = windowX;
  } else {
    m.numerator = pageHeight;
    m.denominator = windowY;
  }
  m.originX = int64_t(v.viewLeft) * int64_t(sx) / 4;
  m.originY = int64_t(v.viewTop) * int64_t(sy) / 4;
  return m;
}

void printDiagram(Editor& editor) {
  Host& host = editor.host;
  if (host.messageBox(kPrintInstructions, kPrintInstructionsCaption, MessageIcon::None, MessageButtons::OkCancel) !=
      MessageResult::Ok)
    return;
  std::string pdfFile;
  std::unique_ptr<PrintedPage> page = openPage(editor, pdfFile);
  if (!page) return;
  Surface& surface = page->surface();
  surface.selectPen(Pen{});
  surface.setTextColor(kBlack);
  surface.setBackgroundColor(kWhite);
  computePrinterGeometry(editor, page->printer());
  std::optional<SurfaceMapping> mapping = printerMapping(editor.view, viewZoom(editor.db));
  if (!mapping) {
    host.messageBox(kPrinterScalingFailed, "", MessageIcon::Warning);
    mapping = SurfaceMapping{};
  }
  surface.setMapping(*mapping);
  editor.redraw.eraseList.clear();
  editor.redraw.drawList.clear();
  // The highlights are given up as elsewhere: their marks are neither printed nor shown
  // again once the list that Duplicate and Move work on is empty.
  editor.highlights.clear();
  editor.highlights.clearHighlightsOnPaint = true;
  printElementsNearView(editor, surface);
  // A printer's failures are its spooler's to report; a PDF file left incomplete is ours.
  if (!page->finish() && !pdfFile.empty())
    host.messageBox(pdfWriteFailed(pdfFile), kCaptionProgramError, MessageIcon::Warning);
}

void printCommand(Editor& editor) {
  editor.edit.selectedElement = {};
  editor.edit.editMode = EM_IDLE;
  // Cleared also when printing fails half-way, or every later paint would be refused.
  struct Suppression {
    Editor& editor;
    explicit Suppression(Editor& e) : editor(e) { editor.redraw.paintSuppressed = true; }
    ~Suppression() {
      editor.host.postMessage(UM_FULL_REPAINT);
      editor.redraw.redrawState = REDRAW_NONE;
      editor.redraw.paintSuppressed = false;
    }
  } suppression(editor);
  printDiagram(editor);
}

void copyViewToClipboard(Editor& editor) {
  // No message box, also when the clipboard cannot be had; the status bar says it worked.
  if (editor.host.copyCanvasToClipboard()) editor.host.showResult("Copied the window to the clipboard");
}

}  // namespace zuv
