// zuv generate: the editor's code generation on a diagram file, for a list of top-level
// nodes given by element number; optionally saves the diagram's write-backs.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "codegen/code_generator.h"
#include "database/diagram_database.h"
#include "platform/file_io.h"
#include "files/zuv_format.h"
#include "session/editor.h"

namespace zuv::cli {
namespace {

// A command-line run has no speaker: a beep only moves the clock on, so the generator's
// one second of beeping ends at once.
class GenerateHost : public ConsoleHost {
 public:
  GenerateHost() : ConsoleHost(std::cerr) {}
  void beep() override { clock_ += 1000; }
  uint32_t tickCount() const override { return clock_; }

 private:
  uint32_t clock_ = 0;
};

constexpr std::string_view kInvalidElement = "Invalid or out-of-range element number.";

void report(Host& host, std::string_view text, std::string_view caption) {
  host.messageBox(text, caption, MessageIcon::Warning, MessageButtons::Ok);
}

// The element number of an argument, when it names a record in use.
std::optional<Record> elementOf(DiagramDatabase& db, const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const unsigned long n = std::stoul(text);
  if (n >= db.recordCount()) return std::nullopt;
  Record r = db.recordAt(uint32_t(n));
  if (!r.isInUse() || r.elementType() == ET_INVALID) return std::nullopt;
  return r;
}

// Writes the block as Save does, with a fresh checksum; the view origin stays as the file
// had it. The file layer replaces the file atomically and keeps a longer old file's tail.
bool saveDiagram(Host& host, DiagramDatabase& db, const std::string& path) {
  if (db.projectNumber() == 0) {
    report(host,
           "Excuse me, but you did not allocate non-zero Project and Sub-project numbers to this diagram. Aborting "
           "save operation.",
           kCaptionTalvex);
    return false;
  }
  db.setChecksum(computeChecksum(db));
  const FileStatus status = saveDiagramImage(path, db.block());
  if (status) return true;
  report(host, "E013: Cannot save datafile. Aborting Save.", kCaptionProgramError);
  std::cerr << "zuv: " << status.error->description << '\n';
  return false;
}

int runGenerate(const std::string& file, const std::vector<std::string>& nodes, const std::string& directory,
                bool save, bool allowOutside) {
  GenerateHost host;
  Editor editor(host);
  if (!loadDiagramFile(file, editor.db, host, {.command = "generate"})) return kUnreadableInput;
  editor.currentFileName = file;
  editor.fileOpen = true;
  for (const std::string& text : nodes) {
    std::optional<Record> element = elementOf(editor.db, text);
    if (!element) {
      std::cerr << "zuv generate: NODE " << text << ": " << kInvalidElement << '\n';
      return kUsageError;
    }
    editor.highlights.add(*element);
  }
  GenerateOptions options;
  options.outputDirectory = directory;
  options.confineToOutputDirectory = !allowOutside;
  options.outsideReads = allowOutside ? GenerateOptions::OutsideReads::Allow : GenerateOptions::OutsideReads::Refuse;
  const int result = generateCode(editor, options);
  if (editor.view.focusElement) std::cerr << "focus: element " << editor.view.focusElement.index() << '\n';
  const bool saved = !save || saveDiagram(host, editor.db, file);
  return result == 0 && saved ? kSuccess : kFindingsOrFailure;
}

CommandRegistration registration{"generate", [](CLI::App& app, int* exitCode) {
  auto* cmd = app.add_subcommand("generate", "Generate C source for top-level nodes of a diagram");
  auto file = std::make_shared<std::string>();
  auto nodes = std::make_shared<std::vector<std::string>>();
  auto directory = std::make_shared<std::string>();
  auto save = std::make_shared<bool>(false);
  auto allowOutside = std::make_shared<bool>(false);
  cmd->add_option("FILE", *file, "The .zuv diagram (- for standard input)")->required();
  cmd->add_option("NODE", *nodes, "Element numbers of the top-level nodes, the first naming the file")->required();
  cmd->add_option("-C", *directory, "Directory the generated files are written to (default: current)");
  cmd->add_flag("--save", *save, "Save the values the generator writes back into the diagram to FILE");
  cmd->add_flag("--allow-outside", *allowOutside,
                "Let the diagram's file names write outside the directory (absolute names, .., links leading out) and its "
                "text-file icons read outside the diagram's folder and the directory");
  cmd->callback([=] {
    if (*save && *file == kStandardStream) throw CLI::ValidationError("--save", "standard input (-) cannot be saved");
    *exitCode = runGenerate(*file, *nodes, *directory, *save, *allowOutside);
  });
}};

}  // namespace
}  // namespace zuv::cli
