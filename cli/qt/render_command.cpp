// SPDX-License-Identifier: MIT
// zuv render: a full repaint of a diagram, as the editor's client area shows it, into a
// PNG, SVG or PDF file, through the editor's own paint driver and without a display; or
// the whole diagram laid out on pages of a PDF file.
#include <QImage>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qtgui/pdf_document.h"
#include "app/qtgui/picture_file.h"
#include "app/qtgui/picture_output.h"
#include "app/qtgui/qt_surface.h"
#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/drawing_commands.h"
#include "file_names/save_names.h"
#include "platform/file_io.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "view/drawn_extent.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv::cli {

namespace {

constexpr int kMaxSide = 16384;
// --page: at most this many pages; a larger diagram asks for a smaller zoom.
constexpr int64_t kMaxPages = 500;

struct Options {
  std::string file, output;
  std::optional<int> zoom;
  std::vector<int> origin, size;
  bool fit = false;
  std::string page;  // A4 or Letter: the whole diagram on pages of a PDF file
  std::string format;  // --format png, svg or pdf; empty: the output's extension
};

// The format to write: --format, else the extension of the output's name.
std::optional<PictureFormat> formatOf(const Options& o) {
  return pictureFormatOf(o.format.empty() ? o.output : "picture." + o.format);
}

// A surface on a one-pixel picture: text metrics for measuring, and scratch paints.
class MetricsSurface {
 public:
  MetricsSurface() : scratch_(1, 1, QImage::Format_RGB32), surface_(scratch_) {}
  Surface& surface() { return surface_; }

 private:
  QImage scratch_;
  QtSurface surface_;
};

void applyFit(Editor& editor, Options& o) {
  MetricsSurface metrics;
  std::optional<Size> size;
  if (!o.size.empty()) size = Size{o.size[0], o.size[1]};
  const std::optional<FittedView> fit = fitView(drawnExtent(editor, metrics.surface()), o.zoom, size);
  if (!fit) return;
  if (fit->cut)
    std::cerr << "zuv render: the diagram does not fit in " << kFitMaxSide << " x " << kFitMaxSide
              << " pixels at zoom " << fit->zoom << "; the picture shows its middle\n";
  editor.db.setZoomLevel(int8_t(fit->zoom));
  if (o.size.empty()) o.size = {fit->width, fit->height};
  if (o.origin.empty()) o.origin = {fit->originX, fit->originY};
}

// Refuses an output name whose extension names no format zuv can write, before any work;
// standard output (-) takes the format from --format.
const CLI::Validator kPictureName(
    [](const std::string& path) -> std::string {
      if (pictureFormatOf(path) || path == kStandardStream) return {};
      return "cannot write " + path + ": the picture formats are PNG (.png), SVG (.svg) and PDF (.pdf)";
    },
    "PNG|SVG|PDF|-");

// "cannot write PATH", with the file layer's description of the failure where there is one.
int cannotWrite(const std::string& path, const std::string& description = {}) {
  const std::string what = "cannot write " + path;
  std::cerr << "zuv render: " << what;
  if (description.starts_with(what))
    std::cerr << description.substr(what.size());
  else if (!description.empty())
    std::cerr << " (" << description << ")";
  std::cerr << '\n';
  return 1;
}

// Through the file layer, under exactly the bytes of the name given (Qt would decode it),
// written as it is drawn and put in place complete or not at all.
int writeOutput(const std::string& path, const std::function<bool(QIODevice&)>& write) {
  PictureOutput out(zuvSaveNames());
  if (path == kStandardStream) {
    out.beginStandardOutput();
  } else if (FileStatus begun = out.begin(path); !begun) {
    return cannotWrite(path, begun.error->description);
  }
  const bool drawn = write(out);
  const FileStatus written = out.commit();
  if (!written) return cannotWrite(path == kStandardStream ? "standard output" : path, written.error->description);
  return drawn ? 0 : cannotWrite(path);
}

void settle(Editor& editor) {
  MetricsSurface scratch;
  settleDrawing(editor, scratch.surface());
}

// The whole diagram at the chosen zoom on pages of A4 or Letter paper (96 pixels to the
// inch, as the screen shows it), row by row, each page's picture inside a blank margin.
int writePagedPdf(Editor& editor, const Options& o) {
  if (formatOf(o) != PictureFormat::Pdf) {
    std::cerr << "zuv render: --page writes a PDF file; " << o.output << " does not end in .pdf\n";
    return kUsageError;
  }
  const QSize page = o.page == "Letter" ? letterPixels() : a4Pixels();
  const int z = viewZoom(editor.db);
  MetricsSurface metrics;
  const WorldBox box = drawnExtent(editor, metrics.surface());
  const int64_t contentW = page.width() - 2 * kFitMargin, contentH = page.height() - 2 * kFitMargin;
  int64_t left = 0, top = 0, columns = 1, rows = 1;
  if (!box.empty()) {
    left = worldToView(box.left, z);
    top = worldToView(box.top, z);
    columns = std::max<int64_t>(1, (worldToView(box.right, z) - left + contentW) / contentW);
    rows = std::max<int64_t>(1, (worldToView(box.bottom, z) - top + contentH) / contentH);
  }
  if (columns * rows > kMaxPages) {
    std::cerr << "zuv render: the diagram needs " << columns << " x " << rows << " pages at zoom " << z
              << "; at most " << kMaxPages << " are written (zoom out with --zoom)\n";
    return 1;
  }
  ViewState& v = editor.view;
  auto showPage = [&](int64_t row, int64_t column) {
    v.viewLeft = int32_t(wrapToInt32(left + column * contentW - kFitMargin));
    v.viewTop = int32_t(wrapToInt32(top + row * contentH - kFitMargin));
    onViewSize(editor, page.width(), page.height());
  };
  showPage(0, 0);
  settle(editor);
  return writeOutput(o.output, [&](QIODevice& out) {
    PdfDocument pdf(out, page, QStringLiteral("ZUV diagram"));
    for (int64_t row = 0; row < rows; ++row) {
      for (int64_t column = 0; column < columns; ++column) {
        if (row || column) pdf.newPage();
        showPage(row, column);
        pdf.painter().setClipRect(QRect(kFitMargin, kFitMargin, int(contentW), int(contentH)));
        drawInFullOnNextPaint(editor);
        paintDiagram(editor, pdf.surface());
      }
    }
    return pdf.finish();
  });
}

int runRender(Options o) {
  ConsoleHost host(std::cerr);
  auto editor = std::make_unique<Editor>(host);
  if (!formatOf(o)) {
    std::cerr << "zuv render: -o - writes to standard output; --format png, svg or pdf says in which format\n";
    return kUsageError;
  }
  if (!loadDiagramFile(o.file, editor->db, host, {.command = "render"})) return kUnreadableInput;
  ensureGuiApplication();
  if (o.zoom) editor->db.setZoomLevel(int8_t(*o.zoom));
  if (!o.page.empty()) return writePagedPdf(*editor, o);
  if (o.fit) applyFit(*editor, o);

  ViewState& v = editor->view;
  v.viewLeft = o.origin.empty() ? editor->db.viewOriginX() : o.origin[0];
  v.viewTop = o.origin.empty() ? editor->db.viewOriginY() : o.origin[1];
  const int width = o.size.empty() ? kDefaultClientWidth : o.size[0];
  const int height = o.size.empty() ? kDefaultClientHeight : o.size[1];
  onViewSize(*editor, width, height);
  settle(*editor);
  return writeOutput(o.output, [&](QIODevice& out) {
    return writePicture(
        *formatOf(o), QSize(width, height),
        [&](Surface& surface) {
          drawInFullOnNextPaint(*editor);
          paintDiagram(*editor, surface);
        },
        out);
  });
}

const CommandRegistration registration{"render", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("render", std::string(kRenderDescription));
  cmd->add_option("FILE", options->file, "Diagram file (.zuv); it is not changed")->required();
  cmd->add_option("-o,--output", options->output, "Picture to write: a .png, .svg or .pdf file, or - for standard output")
      ->required()
      ->check(kPictureName);
  cmd->add_option("--zoom", options->zoom, "Zoom level: 2^Z world units per pixel (default: the diagram's)")
      ->check(CLI::Range(kMinZoomLevel, kMaxZoomLevel));
  CLI::Option* origin =
      cmd->add_option("--origin", options->origin, "Scroll origin X Y in view units (default: the diagram's)")
          ->expected(2);
  CLI::Option* size = cmd->add_option("--size", options->size, "Client size W H in pixels (default: 617 394)")
                          ->expected(2)
                          ->check(CLI::Range(1, kMaxSide));
  CLI::Option* fit = cmd->add_flag("--fit", options->fit, "Choose origin, zoom and size that show every element");
  cmd->add_option("--page", options->page, "The whole diagram on pages of this paper, into a PDF file")
      ->transform(CLI::IsMember({"A4", "Letter"}, CLI::ignore_case).description(""))
      ->type_name("A4|Letter")
      ->excludes(fit)
      ->excludes(origin)
      ->excludes(size);
  cmd->add_option("--format", options->format, "Picture format: png, svg or pdf (default: the output's extension)")
      ->transform(CLI::IsMember({"png", "svg", "pdf"}, CLI::ignore_case).description(""))
      ->type_name("png|svg|pdf");
  cmd->callback([options, exitCode] { *exitCode = runRender(*options); });
}};

}  // namespace

}  // namespace zuv::cli
