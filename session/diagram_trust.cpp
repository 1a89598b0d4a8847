// SPDX-License-Identifier: MIT
// The trust store's file, the diagram's key and the two questions.
#include "session/diagram_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "file_names/save_names.h"
#include "platform/file_io.h"
#include "platform/replacement_file.h"
#include "session/editor.h"

namespace zuv {
namespace {

// A store larger than this is not a store anyone wrote by answering questions.
constexpr uint64_t kMaxStoreSize = 16u * 1024 * 1024;

// Decides whether a diagram may run a program or touch a file outside its folder, asking the user
// when no earlier answer covers it. The three public questions differ only in kind, subject and
// wording and share consent, which looks for a matching grant, then shows the message box and
// records a yes. Grants are held in memory for the session, and those answered with Always also go
// to a text file, one per line as kind, diagram and subject separated by tabs. The file is read
// again at each lookup that the session can't answer.
std::string_view kindName(TrustStore::Kind kind) {
  return kind == TrustStore::Kind::Run ? "run" : kind == TrustStore::Kind::Read ? "read" : "write";
}

// Tabs and line breaks separate the store's fields and lines, so inside a field they are written
// as two characters. The backslash is doubled too, or a name holding a literal backslash and t
// would come back as a tab.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A backslash at the very end has nothing to pair with and stays as it is. An unknown pair
    // yields its second character, which is also how a doubled backslash becomes one.
    if (c == '\\' && i + 1 < text.size()) {
      const char n = text[++i];
      c = n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    out += c;
  }
  return out;
}

// Asks unless the store grants it; remembers the answer.
bool consent(Editor& e, TrustStore::Kind kind, std::string_view what, const std::string& question,
             MessageButtons buttons) {
  if (e.trustEverything) return true;
  const std::string diagram = trustedDiagramKey(e);
  FileSystem& fs = *e.fileSystem;
  if (e.trust.grants(kind, diagram, what, fs)) return true;
  const MessageResult answer = e.host.messageBox(question, kCaptionTalvex, MessageIcon::Question, buttons);
  // Any answer but these two, including closing the box with another result, refuses and is not
  // remembered, so the next request asks again.
  if (answer != MessageResult::Yes && answer != MessageResult::Always) return false;
  // Always reaches the file only when the diagram has a key, since an entry without one couldn't
  // be matched to a diagram later. A failed write still returns true below: the grant is already
  // in the session.
  if (!e.trust.grant(kind, diagram, what, answer == MessageResult::Always && !diagram.empty(), fs))
    e.host.messageBox("TALVEX could not write the list of trusted diagrams; the answer holds until TALVEX ends.", "",
                      MessageIcon::Warning);
  return true;
}

}  // namespace

std::string TrustStore::defaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and the home
  // folder's .config is used.
  if (config && *config == '/') {
    dir = config;
  } else {
    const char* home = std::getenv("HOME");
    dir = std::string(home && *home ? home : "/") + "/.config";
  }
  return dir + "/talvex/trusted-diagrams";
}

std::vector<TrustStore::Grant> TrustStore::readFile(FileSystem& fs) const {
  std::vector<Grant> grants;
  if (path_.empty()) return grants;
  FileResult<std::vector<uint8_t>> bytes = readWholeFile(path_, fs, kMaxStoreSize);
  // A store that can't be read counts as having no grants, so the user is asked.
  if (!bytes) return grants;
  const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  size_t at = 0;
  while (at < text.size()) {
    // Without a final line break find gives npos, which min turns into the text's end, so the last
    // line is still read.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // Lines with fewer than two tabs or an unknown kind are skipped without giving up the rest of
    // the file.
    if (tab2 == std::string_view::npos) continue;
    const std::string_view kind = line.substr(0, tab1);
    if (kind != "run" && kind != "read" && kind != "write") continue;
    grants.emplace_back(kind == "run" ? Kind::Run : kind == "read" ? Kind::Read : Kind::Write, unescaped(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                        unescaped(line.substr(tab2 + 1)));
  }
  return grants;
}

bool TrustStore::grants(Kind kind, const std::string& diagram, std::string_view what, FileSystem& fs) const {
  const Grant asked{kind, diagram, std::string(what)};
  if (session_.count(asked)) return true;
  // A diagram without a key can match session grants only; the file isn't consulted for it.
  if (diagram.empty()) return false;
  for (const Grant& g : readFile(fs))
    if (g == asked) return true;
  return false;
}

bool TrustStore::grant(Kind kind, const std::string& diagram, std::string_view what, bool always, FileSystem& fs) {
  Grant granted{kind, diagram, std::string(what)};
  // Recorded in memory before the file is tried, so the answer holds for this session even if
  // writing fails.
  session_.insert(granted);
  if (!always || path_.empty()) return true;
  // The file is rewritten whole: its current entries are read again first so that grants added
  // since the last read are carried over.
  std::vector<Grant> all = readFile(fs);
  all.push_back(std::move(granted));
  std::string text;
  for (const auto& [k, d, w] : all) text += std::string(kindName(k)) + "\t" + escaped(d) + "\t" + escaped(w) + "\n";
  // The folder is made on first use, as the window's own settings file is.
  const size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string folder = path_.substr(0, slash);
    // Creates each folder from the top down: for "/a/b" first "/a", then "/a/b". Starting at 1
    // skips the root slash. Results are ignored because mkdir also fails for folders that already
    // exist.
    for (size_t k = 1; k <= folder.size(); ++k)
      if (k == folder.size() || folder[k] == '/') (void)::mkdir(folder.substr(0, k).c_str(), 0700);
  }
  ReplacementFile file(zuvSaveNames(), fs);
  // The new file is readable and writable by its owner only. Each later step runs only if the one
  // before succeeded, and the last status is the result.
  FileStatus s = file.begin(path_, ReplacementFile::Identity{S_IFREG | 0600, ::getuid(), ::getgid(), false});
  if (s) s = file.write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (s) s = file.commit();
  return s.ok();
}

std::string trustedDiagramKey(const Editor& e) {
  if (!e.fileOpen || e.currentFileName.empty()) return {};
  char resolved[PATH_MAX];
  // Resolving links and relative parts gives one key for a file however it was opened. If the path
  // can't be resolved the key is empty.
  return ::realpath(e.currentFileName.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string quotedCommandLine(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& word : argv) {
    if (!out.empty()) out += ' ';
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // pass for control characters.
    const bool control = std::any_of(word.begin(), word.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7f; });
    // Plain words are shown bare. An empty word is quoted, or it would vanish from the line; a
    // word such as a b becomes "a b".
    if (!word.empty() && !control && word.find_first_of(" \t\"'\\$`") == std::string::npos) {
      out += word;
      continue;
    }
    out += '"';
    for (char c : word) {
      // A control character is shown by name: line breaks could push the rest of the command
      // out of the question.
      if (uint8_t(c) < 0x20 || c == 0x7f) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += c == '\n'   ? "\\n"
               : c == '\r' ? "\\r"
               : c == '\t' ? "\\t"
                           : std::string{'\\', 'x', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
        continue;
      }
      // These four keep a special meaning inside double quotes in a shell, so each gets a
      // backslash. A single quote doesn't and needs only the surrounding quotes.
      if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

// The grant is stored under programString, while the question displays argv.
bool mayRunProgram(Editor& e, std::string_view programString, const std::vector<std::string>& argv) {
  return consent(e, TrustStore::Kind::Run, programString,
                 "This diagram asks TALVEX to run " + quotedCommandLine(argv) +
                     ". Run programs named by this diagram?",
                 MessageButtons::RunAlwaysCancel);
}

bool mayWriteOutsideFile(Editor& e, const std::string& file) {
  return consent(e, TrustStore::Kind::Write, file,
                 "This diagram asks TALVEX to write the generated file \"" + file +
                     "\", which is outside the diagram's folder. Write files named by this diagram?",
                 MessageButtons::WriteAlwaysCancel);
}

// Read and write grants are separate kinds, so consent to write a file doesn't answer this
// question for the same name.
bool mayReadOutsideFile(Editor& e, const std::string& file) {
  return consent(e, TrustStore::Kind::Read, file,
                 "This diagram asks TALVEX to read \"" + file +
                     "\", which is outside the diagram's folder, into the generated code. Read files named by this "
                     "diagram?",
                 MessageButtons::ReadAlwaysCancel);
}

}  // namespace zuv
