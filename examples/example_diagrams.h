// SPDX-License-Identifier: MIT
// The example diagrams shipped in examples/: each one's file name and its builder, and
// the file image built from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zuv::examples {

class ExampleBuilder;

struct ExampleDiagram {
  std::string_view fileName;  // inside examples/
  std::vector<uint8_t> (*build)(ExampleBuilder&);
  std::string_view templateName;  // the template whose settings it has; empty: the start-up diagram's
};

std::span<const ExampleDiagram> exampleDiagrams();

// The file image of an example, byte for byte as Save would write it. Throws
// std::runtime_error when the diagram cannot be built as designed.
std::vector<uint8_t> buildExampleImage(const ExampleDiagram& example);

}  // namespace zuv::examples
