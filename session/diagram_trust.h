// SPDX-License-Identifier: MIT
// Consent per diagram: a program a diagram names starts, and a file outside the diagram's
// folder is read on its behalf, only once the user has agreed for this diagram.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zuv {

class FileSystem;
struct Editor;

// What the user agreed to, by diagram (its canonical path) and the exact program string or
// file: for this session, or always. "Always" is kept in a file, one grant a line:
//   KIND TAB DIAGRAM TAB WHAT    (KIND "run", "read" or "write"; backslash, tab, CR and LF escaped)
// written whole and crash-safely; the file is read afresh before each answer, so two
// windows see each other's grants. Without a file, "always" lasts the session.
class TrustStore {
 public:
  enum class Kind { Run, Read, Write };

  TrustStore() = default;
  explicit TrustStore(std::string path) : path_(std::move(path)) {}
  // $XDG_CONFIG_HOME/talvex/trusted-diagrams, or ~/.config/talvex/trusted-diagrams.
  static std::string defaultPath();
  // The file of "always" grants; empty for a store of the session only.
  const std::string& path() const { return path_; }

  bool grants(Kind kind, const std::string& diagram, std::string_view what, FileSystem& fs) const;
  // Grants for the session, and always when `always` (false when the file could not be
  // written; the grant then holds for the session).
  bool grant(Kind kind, const std::string& diagram, std::string_view what, bool always, FileSystem& fs);

 private:
  using Grant = std::tuple<Kind, std::string, std::string>;
  std::vector<Grant> readFile(FileSystem& fs) const;

  std::string path_;
  std::set<Grant> session_;
};

// The diagram's canonical path (links resolved), or empty for a diagram without a file,
// whose grants last the session only.
std::string trustedDiagramKey(const Editor& editor);

// Before a program named by the diagram starts (its editor setting, a command action):
// asks "This diagram asks TALVEX to run PROGRAM [ARGUMENTS]. Run programs named by this
// diagram?" (Run / Run always for this diagram / Cancel) unless the user agreed to
// `programString` for this diagram before. True when it may start.
bool mayRunProgram(Editor& editor, std::string_view programString, const std::vector<std::string>& argv);

// Before a file outside the diagram's folder is read into generated code: the same
// question for reading it. True when it may be read.
bool mayReadOutsideFile(Editor& editor, const std::string& file);

// Before generated code is written to a file outside the diagram's folder (a custom file
// name that is absolute or climbs out): the same question for writing it.
bool mayWriteOutsideFile(Editor& editor, const std::string& file);

// The words as the command splitter reads them back: a word with blanks, quotes or
// backslashes (or an empty one) in double quotes; control characters shown as \n, \r, \t
// or \xHH, so that the whole command stays on one line.
std::string quotedCommandLine(const std::vector<std::string>& argv);

}  // namespace zuv
