// SPDX-License-Identifier: MIT
// The language's rules over a whole diagram, as if each element had just been placed: where it
// may stand (free or owned), its owner, a wire's destination, and the wire syntax.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "editing/rule_verdict.h"

namespace zuv {

struct LintViolation {
  uint32_t element;       // the element's number (its record index)
  std::string_view rule;  // one of the rules of editing/rule_verdict.h
  std::string message;    // the first message the editor would show
};

// Checks every element in record order: its placement (free or owned), a wire's destination,
// then its wire syntax (not of a wire whose destination is refused, as the editor would have
// removed it before). The wired-OR
// snapping of the checks moves wire ends in db, so lint a copy of what must stay as it is
// (zuv lint lints the diagram as loaded and never writes it).
std::vector<LintViolation> lintDiagram(DiagramDatabase& db);

// The text up to the first full stop that ends a sentence (followed by a blank, a line end,
// a capital letter or the end of the text); the whole first line when there is none.
std::string_view firstSentence(std::string_view message);

}  // namespace zuv
