// The C code generator: "Generate code for selected node[s]" over the highlight list.
#pragma once

#include <string>

namespace zuv {

struct Editor;

struct GenerateOptions {
  // Directory relative file names of the run resolve against: the generated files and the
  // text files that text-file icons insert. Empty means the current directory, as the
  // editor does; absolute names stay as they are.
  std::string outputDirectory;
  // Refuse generated file names that lead outside outputDirectory (absolute names, "..",
  // symbolic links leading out): a diagram from elsewhere cannot write where it likes.
  bool confineToOutputDirectory = false;
};

// Runs the command; 0 when the run completed, -1 when it stopped with a message.
[[nodiscard]] int generateCode(Editor& editor, const GenerateOptions& options = {});

}  // namespace zuv
