// SPDX-License-Identifier: MIT
// zuv text FILE [-o OUT]: the lossless text of a diagram, from which zuv load rebuilds it.
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/exit_status.h"
#include "file_names/save_names.h"
#include "files/diagram_text.h"
#include "platform/file_io.h"

namespace zuv::cli {
namespace {

int textOfFile(const std::string& path, const std::string& outPath) {
  ConsoleHost host(std::cerr);
  DiagramDatabase db;
  // A wrong checksum is kept in the text as it is, so no warning.
  const LoadResult loaded = loadDiagramFile(path, db, host, {.warnOnChecksumMismatch = false, .command = "text"});
  if (!loaded) return kUnreadableInput;
  if (outPath.empty() || outPath == kStandardStream) {
    writeDiagramText(db, std::cout, TextForm::Lossless, loaded.computedChecksum);
    return kSuccess;
  }
  std::ostringstream text;
  writeDiagramText(db, text, TextForm::Lossless, loaded.computedChecksum);
  const std::string s = std::move(text).str();
  if (FileStatus st = writeWholeFile(outPath, {reinterpret_cast<const uint8_t*>(s.data()), s.size()}); !st) {
    std::cerr << "zuv text: " << st.error->description << '\n';
    return kFindingsOrFailure;
  }
  return kSuccess;
}

const CommandRegistration reg{"text", [](CLI::App& app, int* exitCode) {
  auto path = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("text", "Write a diagram as text that zuv load turns back into the same file");
  cmd->add_option("FILE", *path, "Diagram file (- for standard input)")->required();
  cmd->add_option("-o,--output", *out, "Text file to write (default, or -: standard output)");
  cmd->callback([path, out, exitCode] { *exitCode = textOfFile(*path, *out); });
}};

}  // namespace
}  // namespace zuv::cli
