// SPDX-License-Identifier: MIT
// zuv load TEXT -o FILE: the diagram file a text of zuv text describes, written as Save writes
// (complete or not at all, the file keeping its identity); a text that cannot be read is
// refused with "zuv load: TEXT:LINE:" (unreadable input) and nothing is written.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/exit_status.h"
#include "file_names/save_names.h"
#include "files/diagram_text.h"
#include "platform/file_io.h"

namespace zuv::cli {
namespace {

int loadText(const std::string& textPath, const std::string& outPath, bool fixChecksum) {
  FileResult<std::vector<uint8_t>> text = readWholeFile(textPath);
  if (!text) {
    std::cerr << "zuv load: " << text.error().description << '\n';
    return kUnreadableInput;
  }
  const std::vector<uint8_t>& t = text.value();
  auto image = readDiagramText({reinterpret_cast<const char*>(t.data()), t.size()}, {.fixChecksum = fixChecksum});
  if (const TextError* e = std::get_if<TextError>(&image)) {
    std::cerr << "zuv load: " << textPath << ':' << e->line << ": " << e->message << '\n';
    return kUnreadableInput;
  }
  if (FileStatus st = saveWholeDiagramImage(outPath, std::get<std::vector<uint8_t>>(image)); !st) {
    std::cerr << "zuv load: " << st.error->description << '\n';
    return kFindingsOrFailure;
  }
  return kSuccess;
}

const CommandRegistration reg{"load", [](CLI::App& app, int* exitCode) {
  auto text = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  auto fix = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("load", "Turn a text written by zuv text back into a diagram file");
  cmd->add_option("TEXT", *text, "Text file")->required();
  cmd->add_option("-o,--output", *out, "Diagram file to write")->required();
  cmd->add_flag("--fix-checksum", *fix, "Compute the checksum afresh even when the text is unchanged");
  cmd->callback([text, out, fix, exitCode] { *exitCode = loadText(*text, *out, *fix); });
}};

}  // namespace
}  // namespace zuv::cli
