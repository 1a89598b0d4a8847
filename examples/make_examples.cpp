// make_examples: writes the example diagrams into a directory (default: examples), so the
// shipped files are always what the builders make.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "examples/example_diagrams.h"
#include "platform/file_io.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
    std::cerr << "usage: make_examples [DIRECTORY]\n";
    return 2;
  }
  const fs::path dir = argc == 2 ? argv[1] : "examples";
  int status = 0;
  for (const zuv::examples::ExampleDiagram& example : zuv::examples::exampleDiagrams()) {
    const fs::path path = dir / example.fileName;
    try {
      const std::vector<uint8_t> image = zuv::examples::buildExampleImage(example);
      // A new file, so no tail of an older, longer one survives behind the image.
      std::error_code ignored;
      fs::remove(path, ignored);
      const zuv::FileStatus written = zuv::createDiagramFile(path.string(), image);
      if (!written) throw std::runtime_error(written.error->description);
      std::cout << path.string() << ": " << image.size() << " bytes\n";
    } catch (const std::exception& e) {
      std::cerr << "make_examples: " << path.string() << ": " << e.what() << '\n';
      status = 1;
    }
  }
  return status;
}
