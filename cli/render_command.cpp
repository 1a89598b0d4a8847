// zuv render: a full repaint of a diagram, as the editor's client area shows it, into a
// PNG, SVG or PDF file, through the editor's own paint driver and without a display; or
// the whole diagram laid out on pages of a PDF file.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qtgui/painter_surface.h"
#include "app/qtgui/pdf_document.h"
#include "app/qtgui/qt_surface.h"
#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/drawn_extent.h"
#include "shell/editor.h"
#include "shell/main_window.h"
#include "view/paint_driver.h"
#include "view/view_ops.h"
#include "view/view_transform.h"

namespace zuv::cli {

namespace {

constexpr int kMaxSide = 16384;
// --fit: largest picture chosen before zooming out, and the blank border around it.
constexpr int kFitWidth = 2400, kFitHeight = 1800, kFitMargin = 24;
// --page: at most this many pages; a larger diagram asks for a smaller zoom.
constexpr int64_t kMaxPages = 500;

struct Options {
  std::string file, output;
  std::optional<int> zoom;
  std::vector<int> origin, size;
  bool fit = false;
  std::string page;  // A4 or Letter: the whole diagram on pages of a PDF file
};

void applyFit(Editor& editor, Options& o) {
  const WorldBox box = drawnExtent(editor);
  if (box.empty()) return;
  const int64_t w = box.right - box.left, h = box.bottom - box.top;
  const int64_t maxW = o.size.empty() ? kFitWidth : std::max(1, o.size[0] - 2 * kFitMargin);
  const int64_t maxH = o.size.empty() ? kFitHeight : std::max(1, o.size[1] - 2 * kFitMargin);
  int z = 0;
  if (o.zoom) {
    z = *o.zoom;
  } else {
    while (z < kMaxZoomLevel && ((w >> z) > maxW || (h >> z) > maxH)) ++z;
  }
  editor.db.setZoomLevel(int8_t(z));
  if (o.size.empty())
    o.size = {int(std::min<int64_t>(kMaxSide, worldToView(w, z) + 2 * kFitMargin)),
              int(std::min<int64_t>(kMaxSide, worldToView(h, z) + 2 * kFitMargin))};
  if (o.origin.empty()) {
    const int64_t cx = worldToView(box.left + w / 2, z), cy = worldToView(box.top + h / 2, z);
    o.origin = {int(wrapToInt32(cx - o.size[0] / 2)), int(wrapToInt32(cy - o.size[1] / 2))};
  }
}

enum class PictureFormat { Png, Svg, Pdf };

// The format named by the file's extension (in any case): SVG, PDF, else PNG.
PictureFormat pictureFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".svg") return PictureFormat::Svg;
  if (ext == ".pdf") return PictureFormat::Pdf;
  return PictureFormat::Png;
}

int cannotWrite(const std::string& path) {
  std::cerr << "zuv render: cannot write " << path << '\n';
  return 1;
}

int writeBytes(const QByteArray& bytes, const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes) != bytes.size() || !file.flush())
    return cannotWrite(path);
  file.close();
  return file.error() == QFileDevice::NoError ? 0 : cannotWrite(path);
}

// Full repaints on a scratch picture until the renderers ask for no follow-up paint (a
// bounded number of times): the records then hold settled levels and end points, and
// the final picture is drawn once, so highlights are inverted once.
void settle(Editor& editor) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QtSurface surface(scratch);
  editor.redraw.redrawState = REDRAW_FULL;
  for (int pass = 0; pass < 16 && editor.redraw.redrawState != REDRAW_NONE; ++pass) paintDiagram(editor, surface);
}

// The picture as vector shapes and texts.
int writeSvg(Editor& editor, int width, int height, const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::cerr << "zuv render: cannot write " << path << '\n';
    return 1;
  }
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setResolution(96);
  svg.setTitle(QStringLiteral("ZUV diagram"));
  {
    QPainter painter(&svg);
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    PainterSurface surface(painter);
    editor.redraw.redrawState = REDRAW_FULL;
    paintDiagram(editor, surface);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    std::cerr << "zuv render: cannot write " << path << '\n';
    return 1;
  }
  return 0;
}

// The picture on one page of its own size, shapes and texts as vectors.
int writePdf(Editor& editor, int width, int height, const std::string& path) {
  PdfDocument pdf(QSize(width, height), QStringLiteral("ZUV diagram"));
  editor.redraw.redrawState = REDRAW_FULL;
  paintDiagram(editor, pdf.surface());
  return writeBytes(pdf.finish(), path);
}

// The whole diagram at the chosen zoom on pages of A4 or Letter paper (96 pixels to the
// inch, as the screen shows it), row by row, each page's picture inside a blank margin.
int writePagedPdf(Editor& editor, const Options& o) {
  if (pictureFormatOf(o.output) != PictureFormat::Pdf) {
    std::cerr << "zuv render: --page writes a PDF file; " << o.output << " does not end in .pdf\n";
    return 1;
  }
  const QSize page = o.page == "Letter" ? letterPixels() : a4Pixels();
  const int z = viewZoom(editor.db);
  const WorldBox box = drawnExtent(editor);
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
  PdfDocument pdf(page, QStringLiteral("ZUV diagram"));
  for (int64_t row = 0; row < rows; ++row) {
    for (int64_t column = 0; column < columns; ++column) {
      if (row || column) pdf.newPage();
      showPage(row, column);
      pdf.painter().setClipRect(QRect(kFitMargin, kFitMargin, int(contentW), int(contentH)));
      editor.redraw.redrawState = REDRAW_FULL;
      paintDiagram(editor, pdf.surface());
    }
  }
  return writeBytes(pdf.finish(), o.output);
}

int runRender(Options o) {
  ConsoleHost host(std::cerr);
  auto editor = std::make_unique<Editor>(host);
  if (!loadDiagramFile(o.file, editor->db, host)) return 1;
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
  switch (pictureFormatOf(o.output)) {
    case PictureFormat::Svg: return writeSvg(*editor, width, height, o.output);
    case PictureFormat::Pdf: return writePdf(*editor, width, height, o.output);
    case PictureFormat::Png: break;
  }

  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QtSurface surface(canvas);
    editor->redraw.redrawState = REDRAW_FULL;
    paintDiagram(*editor, surface);
  }
  if (!canvas.save(QString::fromStdString(o.output), "PNG")) return cannotWrite(o.output);
  return 0;
}

const CommandRegistration registration{"render", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("render", "Draw a diagram as the editor window shows it, into a PNG, SVG or PDF file");
  cmd->add_option("FILE", options->file, "Diagram file (.zuv); it is not changed")->required();
  cmd->add_option("-o,--output", options->output, "File to write: PNG, or SVG or PDF when it ends in .svg or .pdf")
      ->required();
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
      ->transform(CLI::IsMember({"A4", "Letter"}, CLI::ignore_case))
      ->excludes(fit)
      ->excludes(origin)
      ->excludes(size);
  cmd->callback([options, exitCode] { *exitCode = runRender(*options); });
}};

}  // namespace

}  // namespace zuv::cli
