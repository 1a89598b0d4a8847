// SPDX-License-Identifier: MIT
// zuv replay DIAGRAM SCRIPT [-o OUT.zuv]: runs a script of user events on the editor
// without a display and prints every message shown.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include <QImage>

#include "app/qtgui/qt_surface.h"
#include "cli/command_registry.h"
#include "cli/diagram_loader.h"
#include "cli/drawing_commands.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"
#include "shell/replay_script.h"

namespace {

struct ReplayOptions {
  std::string diagram;
  std::string script;
  std::string output;
  bool trust = false;
  bool checkRepaint = false;
};

// Paints on a picture of the client area, cleared to white first when erase is set or the
// size changed.
void paintOn(QImage& picture, zuv::Editor& editor, bool erase) {
  const QSize client(std::max(1, editor.view.clientWidth), std::max(1, editor.view.clientHeight));
  if (picture.size() != client) {
    picture = QImage(client, QImage::Format_RGB32);
    erase = true;
  }
  if (erase) picture.fill(Qt::white);
  zuv::QtSurface surface(picture);
  zuv::onPaint(editor, surface);
}

// The first pixel where the window's picture differs from a full repaint, or none.
std::optional<std::string> differenceFromFullRepaint(const QImage& window, zuv::Editor& editor) {
  QImage fresh;
  zuv::paintFreshFullRepaint(editor, [&fresh](zuv::Editor& e, bool erase) { paintOn(fresh, e, erase); });
  if (fresh.size() != window.size()) return "the window's picture has another size than a full repaint";
  for (int y = 0; y < fresh.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(window.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
    for (int x = 0; x < fresh.width(); ++x)
      if (a[x] != b[x])
        return "the window differs from a full repaint at client pixel (" + std::to_string(x) + ", " +
               std::to_string(y) + ")";
  }
  return std::nullopt;
}

zuv::cli::CommandRegistration reg{"replay", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* cmd = app.add_subcommand("replay", std::string(zuv::cli::kReplayDescription));
  cmd->add_option("DIAGRAM", options->diagram, "the .zuv file to open first, or - for the start-up diagram")
      ->required();
  cmd->add_option("SCRIPT", options->script, "the script: one event per line, # starts a comment")->required();
  cmd->add_option("-o,--output", options->output, "write the diagram as it stands after the last event");
  cmd->add_flag("--trust", options->trust,
                "let the diagram run the programs it names and read files outside its folder without asking");
  cmd->add_flag("--check-repaint", options->checkRepaint,
                "after each event that ends an operation, fail unless the picture equals a full repaint");
  cmd->callback([options, exitCode] {
    zuv::FileResult<std::string> text = zuv::readReplayScript(options->script);
    if (!text) {
      std::cerr << "zuv replay: " << text.error().description << '\n';
      *exitCode = zuv::cli::kUnreadableInput;
      return;
    }
    // A diagram that cannot be opened is unreadable input, as in every command, rather than a
    // replay on the start-up diagram. The image read here is the one Open then takes.
    std::optional<std::vector<uint8_t>> image;
    if (options->diagram != zuv::cli::kStandardStream) {
      image.emplace();
      const zuv::cli::LoadResult read = zuv::cli::readDiagramImage(options->diagram, *image);
      if (!read) {
        zuv::cli::reportUnreadable(options->diagram, read, "replay");
        *exitCode = zuv::cli::kUnreadableInput;
        return;
      }
    }
    std::optional<std::string> output;
    if (!options->output.empty()) output = options->output;
    // The paint requests are served on a picture of the client area, as in the window, so
    // the redraw protocol runs exactly as it does there.
    zuv::ensureGuiApplication();
    QImage canvas;
    auto paint = [&canvas](zuv::Editor& editor, bool erase) { paintOn(canvas, editor, erase); };
    std::function<std::optional<std::string>(zuv::Editor&)> check;
    if (options->checkRepaint) check = [&canvas](zuv::Editor& editor) { return differenceFromFullRepaint(canvas, editor); };
    *exitCode = zuv::runReplay(options->diagram, text.value(), output, std::cout, std::cerr, paint, options->trust,
                               check, std::move(image));
  });
}};

}  // namespace
