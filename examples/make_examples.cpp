// SPDX-License-Identifier: MIT
// make_examples: writes the example diagrams into a directory (default: examples) and the
// templates into another (default: templates), so the shipped files are always what the
// builders make.
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "examples/example_diagrams.h"
#include "examples/template_diagrams.h"
#include "file_names/save_names.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

// Writes one built image as a new file; false after a message.
bool writeImage(const fs::path& path, const std::function<std::vector<uint8_t>()>& build) {
  try {
    const std::vector<uint8_t> image = build();
    // A new file, so no tail of an older, longer one survives behind the image.
    std::error_code ignored;
    fs::remove(path, ignored);
    const zuv::FileStatus written = zuv::createDiagramFile(path.string(), image);
    if (!written) throw std::runtime_error(written.error->description);
    std::cout << path.string() << ": " << image.size() << " bytes\n";
    return true;
  } catch (const std::exception& e) {
    std::cerr << "make_examples: " << path.string() << ": " << e.what() << '\n';
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 || (argc >= 2 && std::string(argv[1]).starts_with("-"))) {
    std::cerr << "usage: make_examples [EXAMPLES_DIRECTORY [TEMPLATES_DIRECTORY]]\n";
    return 2;
  }
  const fs::path examples = argc >= 2 ? argv[1] : "examples";
  const fs::path templates = argc >= 3 ? argv[2] : "templates";
  int status = 0;
  for (const zuv::examples::ExampleDiagram& example : zuv::examples::exampleDiagrams())
    if (!writeImage(examples / example.fileName, [&] { return zuv::examples::buildExampleImage(example); }))
      status = 1;
  for (const zuv::examples::TemplateDiagram& diagram : zuv::examples::templateDiagrams())
    if (!writeImage(templates / diagram.fileName, [&] { return zuv::examples::buildTemplateImage(diagram); }))
      status = 1;
  return status;
}
