// zuv replay DIAGRAM SCRIPT [-o OUT.zuv]: runs a script of user events on the editor
// without a display and prints every message shown.
#include <algorithm>
#include <iostream>

#include <QImage>

#include "app/qtgui/qt_surface.h"
#include "cli/command_registry.h"
#include "cli/console_host.h"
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
};

zuv::cli::CommandRegistration reg{"replay", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* cmd = app.add_subcommand("replay", std::string(zuv::cli::kReplayDescription));
  cmd->add_option("DIAGRAM", options->diagram, "the .zuv file to open first, or - for the start-up diagram")
      ->required();
  cmd->add_option("SCRIPT", options->script, "the script: one event per line, # starts a comment")->required();
  cmd->add_option("-o,--output", options->output, "write the diagram as it stands after the last event");
  cmd->add_flag("--trust", options->trust,
                "let the diagram run the programs it names and read files outside its folder without asking");
  cmd->callback([options, exitCode] {
    zuv::FileResult<std::string> text = zuv::readReplayScript(options->script);
    if (!text) {
      std::cerr << "zuv replay: " << text.error().description << '\n';
      *exitCode = zuv::cli::kUnreadableInput;
      return;
    }
    // A diagram that cannot be opened is unreadable input, as in every command, rather than a
    // replay on the start-up diagram.
    if (options->diagram != zuv::cli::kStandardStream) {
      zuv::DiagramDatabase probe;
      zuv::cli::ConsoleHost host(std::cerr);
      if (!zuv::cli::loadDiagramFile(options->diagram, probe, host, {.warnOnChecksumMismatch = false, .command = "replay"})) {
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
    auto paint = [&canvas](zuv::Editor& editor, bool erase) {
      const QSize client(std::max(1, editor.view.clientWidth), std::max(1, editor.view.clientHeight));
      if (canvas.size() != client) {
        canvas = QImage(client, QImage::Format_RGB32);
        erase = true;
      }
      if (erase) canvas.fill(Qt::white);
      zuv::QtSurface surface(canvas);
      zuv::onPaint(editor, surface);
    };
    *exitCode = zuv::runReplay(options->diagram, text.value(), output, std::cout, std::cerr, paint, options->trust);
  });
}};

}  // namespace
