// SPDX-License-Identifier: MIT
// How the diagram fuzz targets read their input, and the record-aware mutator that lets
// them reach diagrams of thousands of linked records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zuv::fuzz {

// The first byte chooses how the rest is read. Even: the rest is a whole file image. Odd:
// the rest is the record area, put behind the built-in template's header, and small link
// values (below 0x8000) are turned into links to records so the walks see real structure.
std::vector<uint8_t> diagramImage(const uint8_t* data, size_t size);

// Mutates an input of the form above in place and returns its new size (at most maxSize):
// libFuzzer's own byte mutations on the whole input or on one record's fields, and record
// operations (copy a record many times, remove one, overwrite one with another, point a
// link at another record, give one a known element type) that keep the record grid intact.
size_t mutateDiagram(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace zuv::fuzz

// Defines libFuzzer's custom mutator hook with mutateDiagram; used once per target.
#define ZUV_FUZZ_DIAGRAM_MUTATOR                                                                 \
  extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,        \
                                            unsigned seed) {                                   \
    return zuv::fuzz::mutateDiagram(data, size, maxSize, seed);                                \
  }
