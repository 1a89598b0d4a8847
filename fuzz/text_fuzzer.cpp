// SPDX-License-Identifier: MIT
// The lossless text: any diagram written as text and read back must be the input byte for
// byte; the same input read as a text must be refused or give an image whose text reads back
// to that image again.
//
// The input is read as fuzz/fuzz_input.h describes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "files/diagram_text.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

namespace {

std::string textOf(std::vector<uint8_t> image) {
  zuv::DiagramDatabase db;
  db.replaceBlock(std::move(image));
  std::ostringstream out;
  zuv::writeDiagramText(db, out, zuv::TextForm::Lossless, zuv::computeChecksum(db), 1);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  if (size == 0) return 0;
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (checkImage(image.data(), image.size()).ok()) {
    auto back = readDiagramText(textOf(image));
    if (!std::holds_alternative<std::vector<uint8_t>>(back) || std::get<std::vector<uint8_t>>(back) != image)
      std::abort();
  }
  auto read = readDiagramText({reinterpret_cast<const char*>(data), size});
  if (auto* loaded = std::get_if<std::vector<uint8_t>>(&read)) {
    if (!checkImage(loaded->data(), loaded->size()).ok()) std::abort();
    auto again = readDiagramText(textOf(*loaded));
    if (!std::holds_alternative<std::vector<uint8_t>>(again) || std::get<std::vector<uint8_t>>(again) != *loaded)
      std::abort();
  }
  return 0;
}
