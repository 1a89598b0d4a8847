// SPDX-License-Identifier: MIT
// What a rule of the language decides about an element, without showing or changing
// anything: the editor shows the verdict's messages and applies its snaps, zuv lint reads it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

// The rules a verdict names.
inline constexpr std::string_view kFreePlacementRule = "free-placement";      // may it stand without an owner
inline constexpr std::string_view kOwnershipRule = "ownership";               // may its owner have it
inline constexpr std::string_view kWireDestinationRule = "wire-destination";  // a wire ends on a node
inline constexpr std::string_view kWireSyntaxRule = "wire-syntax";            // paths, calls, wired-OR
inline constexpr std::string_view kCloneChainRule = "clone-chain";            // matching terminals of clones

enum class WireEnd { Start, End };

// A wire end to move: onto a wired-OR bundle point, or to a clone's matching terminal.
struct WireSnap {
  Record wire;
  int32_t x, y;
  WireEnd end = WireEnd::End;
};

// The rule broken (none: allowed), the element it is about, the messages the editor shows
// for it in order, and the wire ends to move, which move whatever the verdict.
struct RuleVerdict {
  RuleVerdict() = default;
  explicit RuleVerdict(Record about) : element(about) {}
  std::string_view rule;
  Record element;
  std::vector<std::string_view> messages;
  std::vector<WireSnap> snaps;
  bool allowed() const { return rule.empty(); }
};

// A verdict refusing `element` under `rule` with `message`; allowing when the message is empty.
inline RuleVerdict refusalVerdict(std::string_view rule, Record element, std::string_view message) {
  RuleVerdict verdict(element);
  if (!message.empty()) {
    verdict.rule = rule;
    verdict.messages.push_back(message);
  }
  return verdict;
}

}  // namespace zuv
