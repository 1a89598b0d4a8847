// zuv render: a full repaint of a diagram, as the editor's client area shows it, into a
// PNG file (or an SVG file), through the editor's own paint driver and without a display.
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
#include "app/qtgui/qt_surface.h"
#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/drawn_extent.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "view/paint_driver.h"
#include "view/view_ops.h"
#include "view/view_transform.h"

namespace zuv::cli {

namespace {

constexpr int kMaxSide = 16384;
// --fit: largest picture chosen before zooming out, and the blank border around it.
constexpr int kFitWidth = 2400, kFitHeight = 1800, kFitMargin = 24;

struct Options {
  std::string file, output;
  std::optional<int> zoom;
  std::vector<int> origin, size;
  bool fit = false;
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

enum class PictureFormat { Png, Svg };

// The format named by the file's extension (in any case), none for any other.
std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".png") return PictureFormat::Png;
  if (ext == ".svg") return PictureFormat::Svg;
  return std::nullopt;
}

// Refuses an output name whose extension names no format zuv can write, before any work.
const CLI::Validator kPictureName(
    [](const std::string& path) -> std::string {
      if (pictureFormatOf(path)) return {};
      return "cannot write " + path + ": the picture formats are PNG (.png) and SVG (.svg)";
    },
    "PNG|SVG");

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

int runRender(Options o) {
  ConsoleHost host(std::cerr);
  auto editor = std::make_unique<Editor>(host);
  if (!loadDiagramFile(o.file, editor->db, host)) return 1;
  ensureGuiApplication();
  if (o.zoom) editor->db.setZoomLevel(int8_t(*o.zoom));
  if (o.fit) applyFit(*editor, o);

  ViewState& v = editor->view;
  v.viewLeft = o.origin.empty() ? editor->db.viewOriginX() : o.origin[0];
  v.viewTop = o.origin.empty() ? editor->db.viewOriginY() : o.origin[1];
  const int width = o.size.empty() ? kDefaultClientWidth : o.size[0];
  const int height = o.size.empty() ? kDefaultClientHeight : o.size[1];
  onViewSize(*editor, width, height);
  settle(*editor);
  if (pictureFormatOf(o.output) == PictureFormat::Svg) return writeSvg(*editor, width, height, o.output);

  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QtSurface surface(canvas);
    editor->redraw.redrawState = REDRAW_FULL;
    paintDiagram(*editor, surface);
  }
  if (!canvas.save(QString::fromStdString(o.output), "PNG")) {
    std::cerr << "zuv render: cannot write " << o.output << '\n';
    return 1;
  }
  return 0;
}

const CommandRegistration registration{"render", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("render", "Draw a diagram as the editor window shows it, into a PNG or SVG file");
  cmd->add_option("FILE", options->file, "Diagram file (.zuv); it is not changed")->required();
  cmd->add_option("-o,--output", options->output, "Picture to write: a .png or .svg file")
      ->required()
      ->check(kPictureName);
  cmd->add_option("--zoom", options->zoom, "Zoom level: 2^Z world units per pixel (default: the diagram's)")
      ->check(CLI::Range(kMinZoomLevel, kMaxZoomLevel));
  cmd->add_option("--origin", options->origin, "Scroll origin X Y in view units (default: the diagram's)")
      ->expected(2);
  cmd->add_option("--size", options->size, "Client size W H in pixels (default: 617 394)")
      ->expected(2)
      ->check(CLI::Range(1, kMaxSide));
  cmd->add_flag("--fit", options->fit, "Choose origin, zoom and size that show every element");
  cmd->callback([options, exitCode] { *exitCode = runRender(*options); });
}};

}  // namespace

}  // namespace zuv::cli
