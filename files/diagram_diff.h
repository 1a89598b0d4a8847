// SPDX-License-Identifier: MIT
// The element-level differences of two diagrams, a line each: a changed field of the header,
// the settings or an element, an element added or freed.
#pragma once

#include <string>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

struct DiffOptions {
  bool withView = false;  // also the view state (checksum, view origin, zoom level)
};

// "element 7 node \"main\": label \"x\" -> \"y\"", "element 12 comment: added", "element 4: freed",
// "settings: indentSpaces 2 -> 4". Both blocks must have a valid layout. View state, listed
// only with withView, is never counted as a difference: `differ` says whether anything else is.
struct DiagramDiff {
  std::vector<std::string> lines;
  bool differ = false;
};
DiagramDiff diffDiagrams(DiagramDatabase& a, DiagramDatabase& b, DiffOptions options = {});

}  // namespace zuv
