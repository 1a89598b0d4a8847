// SPDX-License-Identifier: MIT
// zuv dump FILE: the text listing of a diagram (also usable as a git textconv driver).
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_dump.h"
#include "cli/diagram_loader.h"

namespace zuv::cli {
namespace {

const CommandRegistration reg{"dump", [](CLI::App& app, int* exitCode) {
  auto path = std::make_shared<std::string>();
  auto noView = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("dump", "List the settings and every element of a diagram as text");
  cmd->add_option("FILE", *path, "Diagram file (- for standard input)")->required();
  cmd->add_flag("--no-view", *noView, "Leave out the checksums, the view origin and the zoom level");
  cmd->callback([path, noView, exitCode] {
    ConsoleHost host(std::cerr);
    DiagramDatabase db;
    // The listing shows both checksums; a mismatch is no reason to refuse it.
    const LoadResult loaded =
        loadDiagramFile(*path, db, host, {.warnOnChecksumMismatch = false, .command = "dump", .inPlace = true});
    if (!loaded) {
      *exitCode = kUnreadableInput;
      return;
    }
    dumpDiagram(db, std::cout, loaded.computedChecksum, 0,
                *noView ? TextForm::ListingWithoutView : TextForm::Listing);
    std::cout.flush();
  });
}};

}  // namespace
}  // namespace zuv::cli
