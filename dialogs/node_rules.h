// SPDX-License-Identifier: MIT
// The rules of "Node configuration", without a dialog or a host: what the controls show for
// a node (opening), what a click changes in them (interactive), and what OK stores or
// refuses with which message (OK, and the ring layout it switches to).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "platform/host.h"

namespace zuv {

// The dialog's control identifiers (replay scripts may also name the controls by their texts).
struct NodeControls {
  enum Id {
    kLabel = 101,
    kDisplayName,
    kDisplayFilespec,
    kDisplayNeither,
    kFont1,
    kFont15,
    kFont2,
    kFont4,
    kInvisible,
    kLabelIsFunctionName,
    kOffsetX,
    kOffsetY,
    kFileNumber,
    kElementNumber,
    kOwner,
    kNoFill,
    kColorFill,
    kColor,
    kActionAutoFile,
    kActionCustomFile,
    kActionCommand,
    kActionChildDiagram,
    kFilespec,
    kInline,
    kNormal,
    kIsr,
    kLibrary,
    kVisibilityFile,
    kVisibilityPublic,
    kVisibilityExternal,
    kReturned,
    kPrefix,
    kPassed,
    kPostfix,
    kAffixList,
    kMemoryTypeList,
    kDataTypeList,
    kStructureTypeList,
    kConcentric,
    kGrowUp,
    kGrowDown,
    kCustom,
    kInsertRing,
    kDeleteRing,
  };
};

namespace node_rules {

using C = NodeControls;

enum Kind { kInlineKind = 0, kNormalKind = 1, kIsrKind = 2, kLibraryKind = 3 };
enum Action { kAutoFile = 0, kCustomFile = 1, kCommand = 2, kChildDiagram = 3 };
enum Layout { kConcentricLayout, kGrowUpLayout, kGrowDownLayout, kCustomLayout };
enum Display { kShowName, kShowFilespec, kShowNeither };
enum Prototype { kReturnedText, kPrefixText, kPassedText, kPostfixText };

inline constexpr std::array<int, 4> kKindIds = {C::kInline, C::kNormal, C::kIsr, C::kLibrary};
inline constexpr std::array<int, 4> kActionIds = {C::kActionAutoFile, C::kActionCustomFile, C::kActionCommand,
                                                  C::kActionChildDiagram};
inline constexpr std::array<int, 4> kFontIds = {C::kFont1, C::kFont15, C::kFont2, C::kFont4};
inline constexpr std::array<int, 4> kPrototypeIds = {C::kReturned, C::kPrefix, C::kPassed, C::kPostfix};
inline constexpr std::array<int, 4> kLayoutIds = {C::kConcentric, C::kGrowUp, C::kGrowDown, C::kCustom};

// A node's layout by its layoutFlags.
Layout layoutOf(uint8_t layoutFlags);

}  // namespace node_rules

// Function kind, visibility and double-click action as the rules leave them; the radio
// buttons and check boxes show these (-1: none selected).
struct NodeChoices {
  int kind = -1;    // functionKind 0 to 3
  int action = -1;  // styleFlags bits 0x18 / 8
  bool file = false, isPublic = false, external = false;
  bool operator==(const NodeChoices&) const = default;
};

// What the controls show: the choices, the check boxes and radio groups, the texts and which
// edits are read-only.
struct NodeForm {
  NodeChoices choices;
  std::string label, color, offsetX, offsetY, fileNumber, elementNumber, owner, filespec;
  std::array<std::string, 4> prototypes;       // node_rules::Prototype order
  int display = node_rules::kShowNeither;      // -1: no radio of the group selected
  int font = 0;                                // 0 to 3; -1: none selected
  int layout = node_rules::kConcentricLayout;  // -1: none selected
  bool invisible = false, fill = false, labelIsFunctionName = false;
  bool insertRing = false, deleteRing = false;
  bool labelReadOnly = false, filespecReadOnly = false;
  std::array<bool, 4> prototypeReadOnly{};
  bool operator==(const NodeForm&) const = default;
};

// What the interactive rules know of the node besides the controls.
struct NodeSituation {
  bool hasOwner = false, hasRoot = false, levelZero = false;
  // The diagram's interrupt spelling an ISR without a postfix is offered: the first function
  // pre/postfix that names an interrupt ("" when none does).
  std::string interruptPostfix;
};

// The opening: the controls for the node as the dialog finds it (a clone's root kind,
// visibility and prototypes already taken over); `owner` may be none.
NodeForm nodeFormFor(Record node, Record owner);
// The interrupt spelling of NodeSituation from the diagram's function pre/postfixes.
std::string interruptPostfixOf(const DiagramDatabase& db);

// The interactive rules: the controls after a click on control `id` (already toggled or
// selected by the click; the choices are the rules' own).
void applyNodeClick(NodeForm& form, int id, const NodeSituation& situation);

// The fields OK sets after the texts and display options.
struct NodeFields {
  uint8_t styleFlags = 0, functionKind = 0, kindFlags = 0;
  uint32_t color = 0;
  bool operator==(const NodeFields&) const = default;
};

// The node as OK finds it once the texts, display options, colour and Filespec are stored.
struct NodeFacts {
  NodeFields fields;
  bool labelEmpty = false, filespecEmpty = false;
  bool hasOwner = false;   // its owner link resolves
  bool ownerLink = false;  // its owner link is set
  std::optional<uint8_t> rootKind;
  int ringCount = 0, childNodeCount = 0, childDataCount = 0;
  int hitRing = 0;
};

NodeFacts nodeFactsOf(Record node, Record owner, Record root, int hitRing);

struct NodeMessage {
  std::string_view text;
  std::string_view caption;
  MessageIcon icon = MessageIcon::Warning;
  bool operator==(const NodeMessage&) const = default;
};

// A message OK shows, with the fields as they stand when it is shown.
struct ShownMessage {
  NodeMessage message;
  NodeFields fields;
};

enum class RingChange { None, Insert, Delete };

// OK's verdict: the messages in the order shown (after a refusal the last one is it), the
// fields to store (those after a refusal as they were), and what follows when nothing was
// refused: the ring to insert or delete, the "Label is function-name" bit and the layout.
struct NodeOkVerdict {
  std::vector<ShownMessage> messages;
  NodeFields fields;
  bool refused = false;
  bool actionCleared = false;  // the action radios then show none
  RingChange ring = RingChange::None;
  int ringNumber = 0;
};
NodeOkVerdict nodeOkVerdict(const NodeFacts& facts, const NodeForm& form);

// The layout switch OK makes: back to concentric first (from any totem pole), then to the
// totem pole chosen; nothing when the node keeps its layout, "Custom" or none is chosen.
struct LayoutSwitch {
  bool toConcentric = false;
  std::optional<node_rules::Layout> toTotemPole;
  bool operator==(const LayoutSwitch&) const = default;
};
LayoutSwitch layoutSwitch(node_rules::Layout current, int chosen);

// The message shown when deleteRing refuses a ring with wires on it.
extern const std::string_view kDeleteWiredRing;

}  // namespace zuv
