// SPDX-License-Identifier: MIT
// Linting a diagram: the rules' verdicts on every element, read directly.
#include "editing/diagram_lint.h"

#include <cctype>
#include <utility>

#include "editing/placement.h"
#include "editing/wire_index.h"
#include "editing/wire_syntax.h"

namespace zuv {
namespace {

// Children that an accepted placement counts in their owner's childDataCount.
bool countsAsDataChild(Record child, Record owner) {
  switch (child.elementType()) {
    case ET_DATA:
    case ET_SHARED_DATA:
    case ET_HARDWARE:
    case ET_SHARED_HARDWARE: return true;
    case ET_NODE: return owner.elementType() == ET_DATA || owner.elementType() == ET_SHARED_DATA;
    default: return false;
  }
}

}  // namespace

std::vector<LintViolation> lintDiagram(DiagramDatabase& db) {
  std::vector<LintViolation> found;
  if (!db.hasValidLayout()) return found;
  WireIndex index(db);
  // Data children seen so far per owner (by record index): each child is judged with its
  // owner's count as it was before that child was placed, in record order.
  std::vector<uint8_t> dataChildren(db.recordCount());
  db.forEachInUse([&](Record r) {
    auto report = [&](const RuleVerdict& verdict) {
      if (!verdict.allowed()) found.push_back({r.index(), verdict.rule, std::string(verdict.messages.front())});
      return verdict.allowed();
    };
    const Record owner = db.resolveLink(r.ownerLink());
    if (!owner) {
      report(ownershipVerdict(db, r, owner));
    } else if (owner.isInUse()) {
      uint8_t& seen = dataChildren[owner.index()];
      const uint8_t stored = owner.childDataCount();
      owner.setChildDataCount(seen);
      const RuleVerdict verdict = ownershipVerdict(db, r, owner);
      owner.setChildDataCount(stored);
      report(verdict);
      if (countsAsDataChild(r, owner) && seen < 255) ++seen;
    }
    if (!r.isWire() || !report(releaseVerdict(r, db.resolveLink(r.targetLink())))) return;
    // The wired-OR snaps apply before the next wire is judged, as in the editor.
    const RuleVerdict verdict = wireSyntaxVerdict(index, r);
    applySnaps(verdict, &index);
    report(verdict);
  });
  return found;
}

std::string_view firstSentence(std::string_view message) {
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] != '.') continue;
    if (i + 1 == message.size()) return message;
    const unsigned char next = static_cast<unsigned char>(message[i + 1]);
    if (next == ' ' || next == '\r' || next == '\n' || std::isupper(next)) return message.substr(0, i + 1);
  }
  return message.substr(0, message.find_first_of("\r\n"));
}

}  // namespace zuv
