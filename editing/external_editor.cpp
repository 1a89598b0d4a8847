// SPDX-License-Identifier: MIT
// The external-editor round trip through "temp.txt" in the current directory.
#include "editing/external_editor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "session/diagram_trust.h"
#include "session/editor.h"

namespace zuv {
namespace {

constexpr char kExchangeFile[] = "temp.txt";
constexpr std::string_view kCannotOpen =
    "TALVEX could not open the temporary file \"temp.txt\". Maybe another application has it open? Does it exist? "
    "-- if not, create it using an editor, and save in working (current) directory (TALVEX does not look outside "
    "the current directory for it, i.e., no PATH spec is used). Aborting use of external editor.";
constexpr std::string_view kTruncated =
    "Comment, Condition, and Action elements can only store a text string of 1022 characters. You have entered "
    "more than this in the external editor. The text in these elements should not be so big, and you are not "
    "keeping to ZUV modularity principles. TALVEX is now forced to truncate the extra text. However, it is not "
    "lost -- at least not immediately -- open \"temp.txt\" immediately with your editor and save the extra text "
    "somewhere else.";
constexpr std::string_view kChooseEditor = " Go to menu \"Control/Configuration.../Language & Editor...\" to choose the editor.";

constexpr size_t kMaxText = 1022;
constexpr int kBlankRun = 30;
constexpr char kCtrlZ = 26;

void warn(Editor& e, std::string_view text) { e.host.messageBox(text, "", MessageIcon::Warning); }

// Opens the exchange file, which must already exist as a regular file: never created, and
// a symbolic link in its place is refused rather than followed. -1 on failure.
int openExchangeFile(FileSystem& fs, int access) {
  const int fd = fs.open(kExchangeFile, access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fs.fstat(fd, st) != 0 || !S_ISREG(st.st_mode)) {
    fs.close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(FileSystem& fs, int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = fs.write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The first count bytes of the file (fewer at its end); nothing on a read error.
std::optional<std::string> readHead(FileSystem& fs, int fd, size_t count) {
  std::string bytes(count, '\0');
  size_t got = 0;
  while (got < count) {
    const ssize_t n = fs.read(fd, bytes.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// The text the element keeps from the edited file: up to the end, a Ctrl-Z, the first blank
// of 30 in a row, or 1022 characters (truncated set when a 1023rd followed).
std::string storedText(std::string_view file, bool& truncated) {
  std::string text;
  int blanks = 0;
  truncated = false;
  for (char c : file) {
    if (c == kCtrlZ) break;
    blanks = c == ' ' ? blanks + 1 : 0;
    if (blanks == kBlankRun) {
      text.resize(text.size() - (kBlankRun - 1));
      break;
    }
    if (text.size() == kMaxText) {
      truncated = true;
      break;
    }
    text += c;
  }
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> externalEditorCommand(Editor& e, const std::string& file,
                                                              std::string_view advice) {
  const bool own = !e.userEditor.empty();
  const std::string setting = own ? e.userEditor : std::string(e.db.editorFilename());
  std::optional<std::vector<std::string>> argv = splitCommandLine(setting);
  if (!argv) {
    warn(e, "The external editor command \"" + setting + "\" has a quote that is not closed." + std::string(advice));
    return std::nullopt;
  }
  if (argv->empty()) {
    warn(e, kNoExternalEditor);
    return std::nullopt;
  }
  // A name the editor would read as an option ("-c...", "+cmd") goes as a path, so that a
  // diagram's file name is only ever a file to it.
  argv->push_back(!file.empty() && (file.front() == '-' || file.front() == '+') ? "./" + file : file);
  if (!own && !mayRunProgram(e, setting, *argv)) return std::nullopt;
  return argv;
}

bool runExternalEditor(Editor& e, Record element) {
  FileSystem& fs = *e.fileSystem;
  std::optional<std::vector<std::string>> argv = externalEditorCommand(e, kExchangeFile, kChooseEditor);
  if (!argv) return false;

  int fd = openExchangeFile(fs, O_RDWR | O_TRUNC);
  if (fd < 0) {
    warn(e, kCannotOpen);
    return false;
  }
  const bool written = writeAll(fs, fd, element.elementText());
  if (fs.close(fd) != 0 || !written) {
    warn(e, "TALVEX could not write the temporary file \"temp.txt\". Aborting use of external editor.");
    return false;
  }

  if (!e.host.runProgramAndWait(*argv)) {
    warn(e, "TALVEX could not start the external editor \"" + argv->front() + "\"; the text is unchanged." +
                std::string(kChooseEditor));
    return false;
  }

  fd = openExchangeFile(fs, O_RDONLY);
  if (fd < 0) {
    warn(e, kCannotOpen);
    return false;
  }
  // Every stopping rule decides within the first 1023 bytes; one beyond the limit tells a
  // text that was cut from one that just fits.
  std::optional<std::string> file = readHead(fs, fd, kMaxText + 1);
  fs.close(fd);
  if (!file) {
    warn(e, kCannotOpen);
    return false;
  }
  bool truncated = false;
  const std::string text = storedText(*file, truncated);
  // The NUL goes at the stopping point; older bytes after it stay in the field.
  element.setElementText(text);
  e.diagramChanged = true;
  if (truncated) warn(e, kTruncated);
  return true;
}

}  // namespace zuv
