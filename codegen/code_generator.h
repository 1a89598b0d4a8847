// The C code generator: "Generate code for selected node[s]" over the highlight list.
#pragma once

#include <string>

namespace zuv {

struct Editor;

struct GenerateOptions {
  // Directory the generated files are created in (relative names resolve against it);
  // empty means the current directory, as the editor does.
  std::string outputDirectory;
};

// Runs the command; 0 when the run completed, -1 when it stopped with a message.
int generateCode(Editor& editor, const GenerateOptions& options = {});

}  // namespace zuv
