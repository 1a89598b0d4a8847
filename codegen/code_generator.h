// SPDX-License-Identifier: MIT
// The C code generator: "Generate code for selected node[s]" over the highlight list.
#pragma once

#include <string>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// The source file a node with the automatic file name is generated into:
// S<sub-project>E<element>.<extension>, the numbers without leading blanks.
std::string automaticSourceFileName(const DiagramDatabase& db, Record node);
// The source file a run with `node` as its first node writes: its Filespec for the custom
// file name, else the automatic name.
std::string sourceFileNameFor(const DiagramDatabase& db, Record node);

// What a run wrote and read, for build tools (zuv generate --list, --depfile).
struct GenerateReport {
  std::vector<std::string> outputs;  // the generated files, as opened (joined with the directory)
  std::vector<std::string> inputs;   // the text files whose contents were inserted
};

struct GenerateOptions {
  // Directory relative file names of the run resolve against: the generated files and the
  // text files that text-file icons insert. Empty means the current directory, as the
  // editor does; absolute names stay as they are.
  std::string outputDirectory;
  // Refuse generated file names that lead outside outputDirectory (absolute names, "..",
  // symbolic links leading out): a diagram from elsewhere cannot write where it likes.
  bool confineToOutputDirectory = false;
  // The text files that text-file icons insert are read from the diagram's folder (and from
  // outputDirectory in a confined run), their links resolved; one that lies elsewhere stops
  // the run, unless the user agrees to it for this diagram (Ask, the editor) or reads are
  // not confined (Allow).
  enum class OutsideReads { Ask, Refuse, Allow };
  OutsideReads outsideReads = OutsideReads::Ask;
  // Composes everything and writes no file: older files stay as they are.
  bool writeNothing = false;
  // Filled by the run when given.
  GenerateReport* report = nullptr;
};

// Runs the command; 0 when the run completed, -1 when it stopped with a message. A
// completed run tells the host what it wrote: "Generated S0E10.c, 3 functions, in /path".
[[nodiscard]] int generateCode(Editor& editor, const GenerateOptions& options = {});

// Where the editor writes generated files: beside the diagram (its folder); for a diagram
// without a file name, the folder of the last file dialog, else the home folder.
std::string editorOutputDirectory(const Editor& editor);
// The command as the editor runs it: generateCode writing into editorOutputDirectory.
[[nodiscard]] int generateCodeBesideDiagram(Editor& editor);

}  // namespace zuv
