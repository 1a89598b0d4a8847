// SPDX-License-Identifier: MIT
// zuv new [--template NAME] FILE --project N [--subproject M]: writes the start-up diagram, or
// a template, as a first Save would.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "database/diagram_database.h"
#include "file_names/save_names.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"

namespace zuv::cli {
namespace {

struct NewOptions {
  std::string path;
  uint16_t project = 0;
  uint16_t subProject = 0;
  std::string templateName;  // empty: the start-up diagram
};

int runNew(const NewOptions& o) {
  // The start-up diagram or the template, saved with the view at its start-up origin.
  DiagramDatabase db;
  if (!o.templateName.empty()) {
    ConsoleHost host(std::cerr);
    if (const int status = loadTemplate(o.templateName, db, host)) return status;
  }
  db.setProjectNumber(o.project);
  db.setSubProjectNumber(o.subProject);
  prepareForSave(db, 4, 4);
  FileStatus s = createDiagramFile(o.path, db.block());
  if (!s) {
    // What Save as shows when it cannot create the file, with the reason.
    std::cerr << "zuv new: " << o.path << ": TALVEX was unable to save the diagram. (" << s.error->description
              << ")\n";
    return kFindingsOrFailure;
  }
  return 0;
}

const CommandRegistration reg{"new", [](CLI::App& app, int* exitCode) {
  auto o = std::make_shared<NewOptions>();
  CLI::App* cmd = app.add_subcommand("new", "Create a new, empty diagram file (never overwrites)");
  cmd->add_option("FILE", o->path, "The diagram file to create")->required();
  cmd->add_option("--project", o->project, "Project number (1 to 65535)")->required()->check(CLI::Range(1, 65535));
  cmd->add_option("--subproject", o->subProject, "Sub-project number (0 to 65535)")->check(CLI::Range(0, 65535));
  cmd->add_option("--template", o->templateName,
                  "Start from a template: an installed one (sdcc, host) or a .zuv file (default: the start-up diagram)")
      ->type_name("sdcc|host|FILE");
  cmd->callback([o, exitCode] { *exitCode = runNew(*o); });
}};

}  // namespace
}  // namespace zuv::cli
