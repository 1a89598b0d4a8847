// SPDX-License-Identifier: MIT
// zuv generate: the editor's code generation on a diagram file, for a list of top-level
// nodes given by element number; optionally saves the diagram's write-backs, generates with
// a template's settings, lists the files a run writes or writes a make dependency file.
#include <algorithm>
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
#include "file_names/installed_files.h"
#include "file_names/save_names.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"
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

struct GenerateArguments {
  std::string file;
  std::vector<std::string> nodes;
  std::string directory;
  bool save = false;
  bool allowOutside = false;
  std::string templateName;  // generate with this template's settings
  bool list = false;         // print the files a run writes, write none
  std::string depfile;       // write a make-style dependency file
};

// A file name as make (and ninja) reads it in a rule: blanks and '#' escaped by a backslash,
// the backslashes just before them doubled, '$' doubled; any other backslash is read as it is.
std::string makeEscaped(const std::string& name) {
  std::string out;
  size_t backslashes = 0;
  for (char c : name) {
    if (c == ' ' || c == '\t' || c == '#') out.append(backslashes + 1, '\\');
    if (c == '$') out += '$';
    backslashes = c == '\\' ? backslashes + 1 : 0;
    out += c;
  }
  return out;
}

// "outputs: diagram inputs", the rule a build tool reads to know when to generate again.
bool writeDepfile(const std::string& path, const std::string& diagram, const GenerateReport& report) {
  std::string rule;
  for (const std::string& output : report.outputs) rule += (rule.empty() ? "" : " ") + makeEscaped(output);
  rule += ": " + makeEscaped(diagram);
  for (const std::string& input : report.inputs) rule += " \\\n  " + makeEscaped(input);
  rule += '\n';
  const FileStatus status = writeWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(rule.data()), rule.size()));
  if (!status) std::cerr << "zuv: " << status.error->description << '\n';
  return bool(status);
}

// Replaces the diagram's settings with those of a template, as Import template does.
int applyTemplate(const std::string& name, DiagramDatabase& db, Host& host) {
  DiagramDatabase other;
  if (const int status = loadTemplate(name, other, host)) return status;
  std::copy_n(other.data() + DiagramDatabase::kSettingsOffset, DiagramDatabase::kSettingsSize,
              db.data() + DiagramDatabase::kSettingsOffset);
  return 0;
}

int runGenerate(const GenerateArguments& a) {
  const std::string& file = a.file;
  GenerateHost host;
  Editor editor(host);
  if (!loadDiagramFile(file, editor.db, host, {.command = "generate"})) return kUnreadableInput;
  if (!a.templateName.empty())
    if (const int status = applyTemplate(a.templateName, editor.db, host)) return status;
  editor.currentFileName = file;
  editor.fileOpen = true;
  for (const std::string& text : a.nodes) {
    std::optional<Record> element = elementOf(editor.db, text);
    if (!element) {
      std::cerr << "zuv generate: NODE " << text << ": " << kInvalidElement << '\n';
      return kUsageError;
    }
    editor.highlights.add(*element);
  }
  GenerateOptions options;
  GenerateReport report;
  options.outputDirectory = a.directory;
  options.confineToOutputDirectory = !a.allowOutside;
  options.outsideReads = a.allowOutside ? GenerateOptions::OutsideReads::Allow : GenerateOptions::OutsideReads::Refuse;
  options.writeNothing = a.list;
  options.report = &report;
  const int result = generateCode(editor, options);
  if (editor.view.focusElement) std::cerr << "focus: element " << editor.view.focusElement.index() << '\n';
  if (result != 0) return kFindingsOrFailure;
  if (a.list)
    for (const std::string& output : report.outputs) std::cout << output << '\n';
  // The settings came from the template's file: a change to it makes other C as well.
  if (!a.templateName.empty())
    if (const std::optional<std::string> path = findTemplate(a.templateName))
      report.inputs.insert(report.inputs.begin(), *path);
  if (!a.depfile.empty() && !writeDepfile(a.depfile, file, report)) return kFindingsOrFailure;
  return !a.save || saveDiagram(host, editor.db, file) ? kSuccess : kFindingsOrFailure;
}

CommandRegistration registration{"generate", [](CLI::App& app, int* exitCode) {
  auto* cmd = app.add_subcommand("generate", "Generate C source for top-level nodes of a diagram");
  auto a = std::make_shared<GenerateArguments>();
  cmd->add_option("FILE", a->file, "The .zuv diagram (- for standard input)")->required();
  cmd->add_option("NODE", a->nodes, "Element numbers of the top-level nodes, the first naming the file")->required();
  cmd->add_option("-C", a->directory, "Directory the generated files are written to (default: current)");
  auto* save = cmd->add_flag("--save", a->save, "Save the values the generator writes back into the diagram to FILE");
  cmd->add_flag("--allow-outside", a->allowOutside,
                "Let the diagram's file names write outside the directory (absolute names, .., links leading out) and its "
                "text-file icons read outside the diagram's folder and the directory");
  cmd->add_option("--template", a->templateName,
                  "Generate with the settings of a template (sdcc, host, or a .zuv file) instead of the diagram's")
      ->type_name("sdcc|host|FILE")
      ->excludes(save);
  cmd->add_flag("--list", a->list, "Print the files the run would write, one per line, and write none")
      ->excludes(save);
  cmd->add_option(
      "--depfile", a->depfile,
      "Write a make dependency file: the generated files depend on FILE, the template and the text files inserted");
  cmd->callback([=] {
    if (a->save && a->file == kStandardStream) throw CLI::ValidationError("--save", "standard input (-) cannot be saved");
    *exitCode = runGenerate(*a);
  });
}};

}  // namespace
}  // namespace zuv::cli
