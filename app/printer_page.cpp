// SPDX-License-Identifier: MIT
// Printed pages on QPrinter.
#include "app/printer_page.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include "app/qtgui/windows1252.h"

namespace zuv {

// Runs one print job through a QPrinter and a painter on it. Both factories set up the printer
// completely before begin opens the painter and wraps it in a surface; if the painter does not
// open, the page is dropped and the caller gets nullptr. After drawing, finish completes the job,
// while destroying a page whose painter is still active aborts it.
PrinterPage::PrinterPage(std::unique_ptr<QPrinter> printer, std::optional<PrinterInfo> geometry)
    : printer_(std::move(printer)), geometry_(geometry) {}

std::unique_ptr<PrinterPage> PrinterPage::onDefaultPrinter(std::string_view documentName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  std::unique_ptr<PrinterPage> page(new PrinterPage(std::make_unique<QPrinter>(info, QPrinter::HighResolution), std::nullopt));
  if (!page->begin(documentName)) return nullptr;
  return page;
}

std::unique_ptr<PrinterPage> PrinterPage::inPdfFile(std::string_view documentName, const QString& path,
                                                    PaperSize paper) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  const PrinterInfo sheet = pdfFallbackPage(paper);
  // The device uses the same dots per inch as the sheet that printer() reports, so the two scales
  // agree.
  printer->setResolution(sheet.dotsPerInchX);
  printer->setFullPage(true);
  printer->setPageLayout(QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                                     QPageLayout::Portrait, QMarginsF()));
  std::unique_ptr<PrinterPage> page(new PrinterPage(std::move(printer), sheet));
  if (!page->begin(documentName)) return nullptr;
  return page;
}

bool PrinterPage::begin(std::string_view documentName) {
  printer_->setDocName(fromWindows1252(documentName));
  if (!painter_.begin(printer_.get())) return false;
  surface_ = std::make_unique<PainterSurface>(painter_);
  return true;
}

PrinterInfo PrinterPage::printer() const {
  if (geometry_) return *geometry_;
  // The painter's device: its resolution and the printable area it draws on.
  return {printer_->logicalDpiX(), printer_->logicalDpiY(), printer_->width(), printer_->height()};
}

PrinterPage::~PrinterPage() {
  surface_.reset();
  // Inactive after finish() or a failed begin, when there is no job to abort.
  if (!painter_.isActive()) return;
  // Aborted before the painter ends, since ending it would complete the document.
  printer_->abort();
  painter_.end();
}

bool PrinterPage::finish() {
  // The surface draws through the painter, so it goes first; surface() must not be called
  // afterwards.
  surface_.reset();
  return painter_.end();
}

}  // namespace zuv
