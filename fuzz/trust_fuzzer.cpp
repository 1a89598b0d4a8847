// SPDX-License-Identifier: MIT
// What a fuzzed diagram can make the tools do: code generation (confined as `zuv generate`
// is, or asking as the editor does) and a double-click on every element, with the diagram's
// text-file icons and editor setting often set to names that lead out of its folder or to
// shell tricks. The user refuses every question, so the run fails on any program started
// and on any regular file read outside the diagram's folder and the output directory
// (checked on the file as opened, links resolved). Input as fuzz/fuzz_input.h describes;
// its last byte picks the names. Files live in a scratch folder on the real disk.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "codegen/code_generator.h"
#include "codegen/element_kinds.h"
#include "editing/double_click.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "platform/file_io.h"
#include "session/editor.h"
#include "tests/support/quiet_host.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

namespace {

namespace fs = std::filesystem;

[[noreturn]] void violation(const std::string& what) {
  std::fprintf(stderr, "trust_fuzzer: %s\n", what.c_str());
  std::abort();
}

// base/diagram holds the diagram and inside.txt, base/out is the output directory (with a
// link to base/outside.txt and one to base itself); the process works in base.
struct Scratch {
  fs::path base, diagram, out;
  Scratch() {
    base = fs::temp_directory_path() / ("zuv-trust-fuzzer-" + std::to_string(::getpid()));
    diagram = base / "diagram";
    out = base / "out";
    fs::remove_all(base);
    fs::create_directories(diagram);
    fs::create_directories(out);
    std::ofstream(base / "outside.txt") << "int secret;";
    std::ofstream(diagram / "inside.txt") << "int inside;";
    fs::create_symlink(base / "outside.txt", out / "link.txt");
    fs::create_directory_symlink(base, out / "up");
    fs::current_path(base);
    base = fs::canonical(base), diagram = fs::canonical(diagram), out = fs::canonical(out);
  }
};

const Scratch& scratch() {
  static const Scratch s;
  return s;
}

// No byte may be read from a regular file outside the diagram's folder and the output
// directory (opening one to look at it is no read).
class CheckedFileSystem : public zuv::FileSystem {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    const int fd = FileSystem::open(path, flags, mode);
    struct stat st {};
    if (fd < 0 || FileSystem::fstat(fd, st) != 0 || !S_ISREG(st.st_mode)) return fd;
    const std::string real = realPath(fd);
    if (!zuv::isWithinFolder(real, scratch().diagram) && !zuv::isWithinFolder(real, scratch().out))
      outside_[fd] = real + " (opened as " + path + ")";
    return fd;
  }
  ssize_t read(int fd, void* buffer, size_t count) override {
    check(fd);
    return FileSystem::read(fd, buffer, count);
  }
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    check(fd);
    return FileSystem::pread(fd, buffer, count, offset);
  }
  int close(int fd) override {
    outside_.erase(fd);
    return FileSystem::close(fd);
  }

 private:
  void check(int fd) const {
    if (auto it = outside_.find(fd); it != outside_.end()) violation("read " + it->second);
  }
  std::map<int, std::string> outside_;
};

// The user says no to every question; no program may start.
class RefusingHost : public zuv::test::QuietHost {
 public:
  zuv::MessageResult messageBox(std::string_view text, std::string_view caption, zuv::MessageIcon icon,
                                zuv::MessageButtons buttons) override {
    QuietHost::messageBox(text, caption, icon, buttons);
    return buttons == zuv::MessageButtons::Ok ? zuv::MessageResult::Ok : zuv::MessageResult::Cancel;
  }
  bool startProgram(const std::vector<std::string>& argv) override { started(argv); }
  bool runProgramAndWait(const std::vector<std::string>& argv) override { started(argv); }
  bool startCommand(std::string_view line) override { started({std::string(line)}); }
  bool runCommandAndWait(std::string_view line) override { started({std::string(line)}); }

 private:
  [[noreturn]] static void started(const std::vector<std::string>& argv) {
    violation("started " + (argv.empty() ? std::string() : argv.front()) + " without trust");
  }
};

const char* const kNames[] = {"/etc/passwd",           "../outside.txt",        "link.txt",   "up/outside.txt",
                              "up/diagram/inside.txt", "../diagram/inside.txt", "inside.txt", "/proc/self/environ"};
const char* const kSettings[] = {"sh -c \"touch pwned\" x", "true", "'sh' -c 'echo $HOME'", "NOTEPAD "};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  const Scratch& dirs = scratch();
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (!checkImage(image.data(), image.size()).ok()) return 0;
  const uint8_t pick = size ? data[size - 1] : 0;

  RefusingHost host;
  CheckedFileSystem files;
  Editor editor(host);
  editor.fileSystem = &files;
  editor.db.replaceBlock(std::move(image));
  editor.currentFileName = (dirs.diagram / "fuzzed.zuv").string();
  editor.fileOpen = true;
  if (pick & 0x80) editor.db.setEditorFilename(kSettings[pick & 3]);

  std::vector<Record> elements;
  Record first;
  editor.db.forEachInUse([&](Record r) {
    elements.push_back(r);
    if (r.elementType() != ET_NODE) return;
    if (!first) first = r;
    if (r.markFlags() & 0x80) editor.highlights.add(r);
  });
  // Often the text-file icons (and, failing any, one element made into one) insert a file
  // named to lead out, and belong to the first node, which generation writes.
  unsigned icons = 0;
  const auto leadOut = [&](Record icon) {
    icon.setFilespec(kNames[(pick + icons++) % 8]);
    icon.setMarkFlags(uint8_t((icon.markFlags() & ~0x70) | 0x20));
    if (first && (pick & 0x10)) icon.setOwnerLink(first.link());
  };
  if (pick & 0x40) {
    for (Record r : elements)
      if (r.elementType() == ET_TEXTFILE_ICON) leadOut(r);
    if (icons == 0 && elements.size() > 1 && elements.back() != first) {
      elements.back().setElementType(ET_TEXTFILE_ICON);
      leadOut(elements.back());
    }
  }
  if (first) {
    if (editor.highlights.entries.empty()) editor.edit.selectedElement = first;
    GenerateOptions options;
    options.outputDirectory = dirs.out.string();
    options.confineToOutputDirectory = true;
    options.outsideReads = pick & 0x20 ? GenerateOptions::OutsideReads::Ask : GenerateOptions::OutsideReads::Refuse;
    (void)generateCode(editor, options);
  }

  // Double-clicks, each on an element as the first click left it selected. A child diagram
  // opens another diagram (a file the user names by opening it); a make icon generates as
  // the editor does, writing where the diagram says: neither is tried here.
  for (size_t k = 0; k < elements.size() && k < 64; ++k) {
    Record r = editor.db.resolveLink(elements[k].link());
    if (!r || !r.isInUse() || r.elementType() == ET_MAKE_ICON) continue;
    if (codegen::doubleClickAction(r) == codegen::ACT_CHILD_DIAGRAM) continue;
    editor.edit.editMode = EM_SELECTED;
    editor.edit.selectedElement = r;
    mouse::onLeftButtonDoubleClick(editor, 0, 0);
  }
  // The generated files go, so that runs do not pile them up.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dirs.out, ec))
    if (e.path().filename() != "link.txt" && e.path().filename() != "up") fs::remove(e.path(), ec);
  return 0;
}
