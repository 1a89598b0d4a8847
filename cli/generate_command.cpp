// zuv generate: the editor's code generation on a diagram file, for a list of top-level
// nodes given by element number; optionally saves the diagram's write-backs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "codegen/code_generator.h"
#include "database/diagram_database.h"
#include "files/zuv_format.h"
#include "platform/host.h"
#include "shell/editor.h"

namespace zuv::cli {
namespace {

// Messages go to stderr as "[CAPTION] text". A command-line run has no speaker: a beep only
// moves the clock on, so the generator's one second of beeping ends at once.
class CommandLineHost : public Host {
 public:
  MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon,
                           MessageButtons buttons) override {
    std::cerr << '[' << caption << "] " << text << '\n';
    return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No;
  }
  void beep() override { clock_ += 1000; }
  uint32_t tickCount() const override { return clock_; }

 private:
  uint32_t clock_ = 0;
};

constexpr std::string_view kInvalidElement = "Invalid or out-of-range element number.";

void report(Host& host, std::string_view text, std::string_view caption) {
  host.messageBox(text, caption, MessageIcon::Warning, MessageButtons::Ok);
}

// Reads a diagram file as Open does, with the checks that keep every walk inside the block.
std::optional<std::vector<uint8_t>> loadDiagram(Host& host, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report(host, "E001: Error opening file. Probably it doesn't exist.", kCaptionProgramError);
    return std::nullopt;
  }
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    report(host, "The file you have just opened cannot be read from. Closing file.", kCaptionProgramError);
    return std::nullopt;
  }
  const uint32_t version = image.size() >= 8 ? bytes::get<uint32_t>(&image[4]) : 0;
  if (image.size() >= 8 && version < kDatabaseVersion) {
    report(host, "E003: The file you have tried to open is for an earlier version of BRINDO Diagrammer. Cannot convert.",
           kCaptionProgramError);
    return std::nullopt;
  }
  if (image.size() >= 8 && version > kDatabaseVersion) {
    report(host, "E004: The file you have tried to open is for a later version of TALVEX. Cannot open.",
           kCaptionProgramError);
    return std::nullopt;
  }
  const bool headerFits = image.size() >= kHeaderSize;
  const uint16_t stride = headerFits ? bytes::get<uint16_t>(&image[8]) : 0;
  const uint16_t count = headerFits ? bytes::get<uint16_t>(&image[10]) : 0;
  if (!headerFits || stride != kRecordSize || kHeaderSize + uint64_t(count) * stride > image.size()) {
    report(host,
           "The file you have tried to open is not a valid .ZUV diagram: its length or record size does not match "
           "its header. Cannot open.",
           kCaptionProgramError);
    return std::nullopt;
  }
  if (computeChecksum(image.data(), image.size()) != bytes::get<uint32_t>(&image[0]))
    report(host,
           "The .ZUV data file you have just opened has failed TALVEX's integrity check. With the current version of "
           "TALVEX this is a signature (checksum or CRC code). Future versions are planned to perform further "
           "integrity checks. For now, you will have to examine the diagram visually for any problems, or try "
           "reloading the file or load another file.",
           "");
  return image;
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

// Writes the block as Save does (fresh checksum), through a temporary file renamed over the
// diagram so that a failure leaves the old file whole. A longer old file keeps its tail.
bool saveDiagram(Host& host, DiagramDatabase& db, const std::string& path) {
  if (db.projectNumber() == 0) {
    report(host,
           "Excuse me, but you did not allocate non-zero Project and Sub-project numbers to this diagram. Aborting "
           "save operation.",
           kCaptionTalvex);
    return false;
  }
  db.setChecksum(computeChecksum(db));
  std::vector<uint8_t> image(db.block());
  {
    std::ifstream old(path, std::ios::binary);
    std::vector<uint8_t> previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous.size() > image.size()) image.insert(image.end(), previous.begin() + image.size(), previous.end());
  }
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  bool ok = fd >= 0;
  if (ok) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
    size_t written = 0;
    while (ok && written < image.size()) {
      const ssize_t n = ::write(fd, image.data() + written, image.size() - written);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) written += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
  }
  if (!ok) report(host, "E013: Cannot save datafile. Aborting Save.", kCaptionProgramError);
  return ok;
}

int runGenerate(const std::string& file, const std::vector<std::string>& nodes, const std::string& directory,
                bool save) {
  CommandLineHost host;
  Editor editor(host);
  std::optional<std::vector<uint8_t>> image = loadDiagram(host, file);
  if (!image) return 1;
  editor.db.replaceBlock(std::move(*image));
  editor.currentFileName = file;
  editor.fileOpen = true;
  for (const std::string& text : nodes) {
    std::optional<Record> element = elementOf(editor.db, text);
    if (!element) {
      report(host, kInvalidElement, "");
      return 1;
    }
    editor.highlights.add(*element);
  }
  GenerateOptions options;
  options.outputDirectory = directory;
  const int result = generateCode(editor, options);
  if (editor.view.focusElement) std::cerr << "focus: element " << editor.view.focusElement.index() << '\n';
  const bool saved = !save || saveDiagram(host, editor.db, file);
  return result == 0 && saved ? 0 : 1;
}

CommandRegistration registration{"generate", [](CLI::App& app, int* exitCode) {
  auto* cmd = app.add_subcommand("generate", "Generate C source for top-level nodes of a diagram");
  auto file = std::make_shared<std::string>();
  auto nodes = std::make_shared<std::vector<std::string>>();
  auto directory = std::make_shared<std::string>();
  auto save = std::make_shared<bool>(false);
  cmd->add_option("FILE", *file, "The .zuv diagram")->required();
  cmd->add_option("NODE", *nodes, "Element numbers of the top-level nodes, the first naming the file")->required();
  cmd->add_option("-C", *directory, "Directory the generated files are written to (default: current)");
  cmd->add_flag("--save", *save, "Save the values the generator writes back into the diagram to FILE");
  cmd->callback([=] { *exitCode = runGenerate(*file, *nodes, *directory, *save); });
}};

}  // namespace
}  // namespace zuv::cli
