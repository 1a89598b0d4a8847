// SPDX-License-Identifier: MIT
// A printed page on Qt's print support: the default printer, or a PDF file of the page
// printing falls back to without a printer, drawn through the vector surface.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <optional>
#include <string_view>

#include "app/qtgui/painter_surface.h"
#include "platform/host.h"
#include "view/view_scrolling.h"

namespace zuv {

class PrinterPage : public PrintedPage {
 public:
  // A document on the default printer, without a dialog; nullptr when it cannot start.
  static std::unique_ptr<PrinterPage> onDefaultPrinter(std::string_view documentName);
  // The whole sheet of that paper at 600 dots per inch in a PDF file; nullptr when the
  // file cannot be written.
  static std::unique_ptr<PrinterPage> inPdfFile(std::string_view documentName, const QString& path, PaperSize paper);

  // Without finish(), the document is abandoned.
  ~PrinterPage() override;
  PrinterPage(const PrinterPage&) = delete;
  PrinterPage& operator=(const PrinterPage&) = delete;

  PrinterInfo printer() const override;
  Surface& surface() override { return *surface_; }
  bool finish() override;

 private:
  PrinterPage(std::unique_ptr<QPrinter> printer, std::optional<PrinterInfo> geometry);
  // Begins the painter; false when the device refuses.
  bool begin(std::string_view documentName);

  std::unique_ptr<QPrinter> printer_;
  // The geometry reported instead of the device's (the PDF page's, as the view assumes it).
  std::optional<PrinterInfo> geometry_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

}  // namespace zuv
