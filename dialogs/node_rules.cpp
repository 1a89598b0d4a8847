// SPDX-License-Identifier: MIT
// The rules of "Node configuration": opening, the clicks and OK, on plain values.
#include "dialogs/node_rules.h"

#include <algorithm>

#include "database/number_format.h"
#include "database/record_flags.h"

namespace zuv {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const is otherwise local to its source file and other files could not link to it.
const std::string_view kDeleteWiredRing =
    "Sorry, you are not allowed to delete a ring if it has wires on it. Delete or move the wires first.";

namespace {

using namespace node_rules;
using C = NodeControls;

// actionColour() takes a node for a first node when its fill bit is set and its colour equals this
// value exactly, so changing the value also changes which nodes fall under the first-node rules.
constexpr uint32_t kFirstNodeColor = 65535;  // yellow: the first node of a thread
constexpr uint32_t kColorCustomFile = 16711935, kColorCommand = 255, kColorChildDiagram = 16776960;

// The message texts are string literals with static storage, so the string_views that tell() puts
// into the verdict stay valid after the OkSteps object is gone.
constexpr std::string_view kChildDiagramNeedsNames =
    "ERROR: You have selected the open-diagram double-click option, however there must also be entries in \"Node "
    "label\" and \"Filespec\" fields.  The former becomes the label of the matching node in the linked-to diagram. "
    "The latter is the \".ZUV\" filename of the diagram to be opened.";
constexpr std::string_view kCustomFileNeedsFilespec =
    "You have selected double-click action to open a file with a custom filename, however you haven't entered the "
    "filename into the \"Filespec\" edit box.";
constexpr std::string_view kFirstNodeAction =
    "ERROR: The first node in a thread is allowed to have the double-click action of auto-filename-generation or "
    "open-diagram only.";
constexpr std::string_view kOneRingAction =
    "For \"execute command\" and \"open child diagram\" double-click action, the node must have only one "
    "ring.\r\nFor \"auto-filename\" and \"custom-filename\" double-click action, the node may have more than one "
    "ring.";
constexpr std::string_view kInlineWarning =
    "WARNING: you have just changed a function to inline code. Be aware that an inline code-block cannot have "
    "attached data/hardware elements. If you have these, either delete them, or change this node back to a "
    "function.\r\nAlso, if you are changing a library function node to inline code, this is most likely "
    "inappropriate. A library (API) function must be a function. Ditto for an ISR function.";
constexpr std::string_view kInlineMaster =
    "You have tried to change the node to inline code, however, the node is master (root) of a clone-chain, and "
    "must be a normal or ISR function.";
constexpr std::string_view kInlineClone =
    "You have tried to change the node-type to inline-code. However, a child-node (clone) must be a function.";
constexpr std::string_view kInlineDiagram =
    "As you have selected double-click action of \"diagram\", the node must be a function. It cannot be in-line "
    "code. Further, this version of TALVEX requires the node to be a library-function.";
constexpr std::string_view kInlineFill =
    "Sorry, an in-line-code node isn't allowed to have any color-fill. ANY color inside ring-1 of a node "
    "designates the node is a function.";
constexpr std::string_view kNormalRestored =
    "You have tried to change the function-type to a normal function. However, this is a child-node (clone), and "
    "the function-type must be the same as the master (root) node in the clone-chain. TALVEX has restored the "
    "function-type correctly.";
constexpr std::string_view kIsrRestored =
    "You have tried to change the function-type to an ISR. However, this is a child-node (clone), that must be the "
    "same type as the master (root) node in the clone-chain. TALVEX has restored the node-type correctly.";
constexpr std::string_view kLibraryRings =
    "You have tried to change the node to a library function. However, a library function is an external "
    "function, i.e., does not have its code in this diagram. Therefore,it is not appropriate for the node to have "
    "rings. Delete all rings, any attached data/hardware elements, then you can make it into a library function "
    "node.";
constexpr std::string_view kLibraryOwner =
    "You have tried to change the node-type to \"library function\".However, a library function cannot be a child "
    "of another node. A library function is an external function, and it is simply drawn as a standalone (free) "
    "node on the diagram, without any rings or code.";
constexpr std::string_view kLibraryMaster =
    "You have tried to change the node-type to a library function. However, the node is master (root) of a "
    "clone-chain and must be a normal or ISR function (as must the clones). A library function must be a "
    "standalone node.";
constexpr std::string_view kLibraryData =
    "A library-function node must be standalone, i.e., have no child nodes (clones). Nor may it have any attached "
    "data/hardware resources. TALVEX will not allow you to make this selection.";
constexpr std::string_view kExternalResources =
    "An external function (normal, ISR, or library), does not have its code in this file (current thread of "
    "diagram). Therefore any attached data/hardware resources must also be marked as external. TALVEX detects "
    "that the node does have resources attached, but won't check them individually until code generation is "
    "performed. You right now make sure they are external via their dialog boxes.";
constexpr std::string_view kExternalRings =
    "You are trying to make a function-node external, but it has more than one ring. Rings >1 means that the node "
    "has internal code, whereas an external function has no code defined in this diagram.";
constexpr std::string_view kInsertOnClone =
    "You have tried to add a ring to a child-node (clone). You can only add rings to \"free\" or master nodes. The "
    "ZUV language principle is that a child-node inherits the code of the parent, and does not itself have any "
    "code.";
constexpr std::string_view kInsertOnExternal =
    "External functions do not have code in this diagram. Therefore a function-node that is external cannot have "
    "more than one ring.";
constexpr std::string_view kRingTooLarge =
    "You have entered a number that is too large. You can insert a ring after any existing ring, or delete any "
    "existing ring. The innermost ring is number 1, increasing outward.";
constexpr std::string_view kDeleteRingOne =
    "You are not allowed to delete ring number one. This is the innermost ring.";

}  // namespace

// Without the totem-pole bit the direction bits are ignored and the node counts as concentric.
Layout node_rules::layoutOf(uint8_t layoutFlags) {
  if (!(layoutFlags & kLayoutTotemPole)) return kConcentricLayout;
  switch (layoutFlags & kLayoutTotemPoleDirection) {
    case 0x00: return kGrowUpLayout;
    case kLayoutTotemPoleGrowDown: return kGrowDownLayout;
    // Any direction value other than zero or exactly the grow-down pattern counts as custom,
    // including patterns that contain grow-down along with further bits.
    default: return kCustomLayout;
  }
}

// Fills the form in layers: the stored values, then the limits set by the function kind, then
// those set by the owner. Later layers overwrite earlier ones, so their order matters.
NodeForm nodeFormFor(Record node, Record owner) {
  NodeForm form;
  const bool levelZero = node.flowLevel() == 0;
  const bool cloneOfNode = owner && owner.elementType() == ET_NODE;
  const uint8_t status = node.status(), style = node.styleFlags();
  form.label = node.label();
  // The name bit is tested first and wins when both display bits are set; with neither set the
  // form shows "neither".
  form.display = status & kStatusNodeDisplayName       ? kShowName
                 : status & kStatusNodeDisplayFilespec ? kShowFilespec
                                                       : kShowNeither;
  form.font = (status & kStatusFont) >> 3;
  form.invisible = status & kStatusInvisible;
  form.labelIsFunctionName = style & kStyleLabelIsFunctionName;
  form.fill = style & kStyleFill;
  // The cast makes a colour with the top bit set negative: 0xFFFFFFFF is passed on as -1.
  form.color = formatSigned(static_cast<int32_t>(node.color()));
  form.offsetX = formatSigned(node.labelOffsetX());
  form.offsetY = formatSigned(node.labelOffsetY());
  form.fileNumber = formatDecimalFrom(node.fileNumber(), 5);
  form.elementNumber = formatDecimalFrom(node.elementNumber(), 5);
  // This test must come before the plain owner test, because a node that is its own owner would
  // otherwise show its own label here instead of "EXTERNAL".
  if (owner == node && (status & kStatusExternal))
    form.owner = "EXTERNAL";
  else if (owner)
    form.owner = owner.label();
  std::string_view filespec = node.filespec();
  // Drops leading blanks. For an empty or all-blank text find_first_not_of returns npos, and
  // std::min turns that into the full length, so remove_prefix never goes past the end. Two blanks
  // and a name cut 2 characters; three blanks alone cut 3 and leave an empty text.
  filespec.remove_prefix(std::min(filespec.find_first_not_of(' '), filespec.size()));
  form.filespec = filespec;
  form.prototypes = {std::string(node.returnedType()), std::string(node.prototypePrefix()),
                     std::string(node.passedParams()), std::string(node.prototypePostfix())};

  NodeChoices& c = form.choices;
  const uint8_t kind = node.functionKind();
  // A stored kind above kLibraryKind becomes -1, which selects no radio button.
  c.kind = kind <= kLibraryKind ? kind : -1;
  // The masked bits are compared as one value, so at most one of the three visibility flags comes
  // out true.
  const uint8_t visibility = node.kindFlags() & kKindVisibility;
  c.file = visibility == kKindVisibilityFile;
  c.isPublic = visibility == kKindVisibilityPublic;
  c.external = visibility == kKindVisibilityExternal;
  // The action is shown for library nodes and for nodes on flow level zero. Action bits 0x18 shift
  // down to 3, kChildDiagram. For other nodes the action stays -1, and the Filespec is locked but
  // keeps its text.
  if (kind == kLibraryKind || levelZero)
    c.action = (style & kStyleAction) >> 3;
  else
    form.filespecReadOnly = true;  // shown, and stored again as shown
  // A library node is shown as external whatever its stored visibility bits say.
  if (kind == kLibraryKind) {
    form.prototypeReadOnly.fill(true);
    c.file = c.isPublic = false;
    c.external = true;
  } else if (kind == kInlineKind) {
    form.prototypeReadOnly.fill(true);
  }
  // Runs after the kind's limits and may replace them: under an owner that is not a node the whole
  // read-only array is assigned, so even an inline or library kind ends with returned type and
  // parameters editable.
  if (cloneOfNode) {
    form.prototypeReadOnly.fill(true);
    form.filespecReadOnly = true;
  } else if (owner) {
    // A datatype-node under a pointer: only its returned type and parameters are its own.
    form.prototypeReadOnly = {false, true, false, true};
    form.labelReadOnly = true;
    form.filespecReadOnly = true;
    c.file = false;
  }
  form.layout = layoutOf(node.layoutFlags());
  return form;
}

// Returns the first affix that contains "interrupt" anywhere, case-sensitively, and returns the
// whole affix rather than just the matched word. The result is a copy, so it does not depend on
// the database's storage afterwards.
std::string interruptPostfixOf(const DiagramDatabase& db) {
  for (uint32_t i = 0; i < DiagramDatabase::kFunctionAffixCount; ++i)
    if (db.functionAffix(i).find("interrupt") != std::string_view::npos) return std::string(db.functionAffix(i));
  return {};
}

// Changes the form in place through one chain of branches, of which at most one runs. An id that
// no branch handles leaves the form as it is.
void applyNodeClick(NodeForm& form, int id, const NodeSituation& situation) {
  NodeChoices& c = form.choices;
  const bool isKind = std::ranges::find(kKindIds, id) != kKindIds.end();
  const bool isVisibility = id == C::kVisibilityFile || id == C::kVisibilityPublic || id == C::kVisibilityExternal;
  // Locking and clearing are separate: Library and Inline do both, while External only locks, so
  // the texts are still there when File or Public unlocks them.
  auto prototypesReadOnly = [&form](bool readOnly, bool clear) {
    form.prototypeReadOnly.fill(readOnly);
    if (clear)
      for (std::string& text : form.prototypes) text.clear();
  };
  // Locking here also empties the Filespec, unlike the opening, which locks it and keeps the text.
  auto filespecEditable = [&form](bool editable) {
    form.filespecReadOnly = !editable;
    if (!editable) form.filespec.clear();
  };
  auto clearVisibility = [&c] { c.file = c.isPublic = c.external = false; };
  // Choosing a file visibility turns the diagram action into a text file and drops "Command".
  auto noDiagramOrCommand = [&c] {
    if (c.action == kChildDiagram) c.action = kAutoFile;
    if (c.action == kCommand) c.action = -1;
  };

  // This empty branch stands first so that it swallows kind and visibility clicks on an owned node
  // before any later branch sees them. Clicks on the other controls still get through.
  if (situation.hasOwner && (isKind || isVisibility)) {
    // The kind and visibility of a clone or datatype-node are not the user's to choose.
  } else if (id == C::kLibrary) {
    c.kind = kLibraryKind;
    prototypesReadOnly(true, true);
    // All three flags are cleared before external is set, which keeps the visibility choices
    // exclusive.
    clearVisibility();
    c.external = true;
    c.action = kChildDiagram;
    form.filespecReadOnly = false;
    form.labelIsFunctionName = true;
  } else if (id == C::kNormal || id == C::kIsr) {
    // Coming from Library or Inline, the prototype texts were already emptied, so this only
    // unlocks them; a switch to ISR then finds an empty postfix and fills in the interrupt
    // spelling.
    c.kind = id == C::kNormal ? kNormalKind : kIsrKind;
    prototypesReadOnly(false, false);
    // An ISR without a postfix gets the diagram's interrupt spelling.
    if (id == C::kIsr && form.prototypes[kPostfixText].empty())
      form.prototypes[kPostfixText] = situation.interruptPostfix;
    if (situation.levelZero) {
      form.filespecReadOnly = false;
      // On level zero a custom file survives the change of kind; any other action, including none,
      // becomes an automatic file.
      if (c.action != kCustomFile) c.action = kAutoFile;
      form.labelIsFunctionName = true;
    } else {
      c.action = -1;
      filespecEditable(false);
    }
    // Clicking Normal or ISR always leaves a visibility other than external. From Library, where
    // external is set, Normal ends as public and ISR as file. An existing file or public choice is
    // kept, and with nothing set file is chosen.
    if (c.external) {
      c.external = false;
      (id == C::kIsr ? c.file : c.isPublic) = true;
    } else if (!c.file && !c.isPublic) {
      c.file = true;
    }
  } else if (id == C::kInline) {
    c.kind = kInlineKind;
    clearVisibility();
    prototypesReadOnly(true, true);
    if (situation.levelZero) {
      // Unlike Normal and ISR, Inline drops a custom-file action too.
      c.action = kAutoFile;
      form.filespecReadOnly = false;
    } else {
      c.action = -1;
      filespecEditable(false);
    }
    form.labelIsFunctionName = false;
  } else if (id == C::kVisibilityFile || id == C::kVisibilityPublic) {
    // Library stays external, and Inline keeps no visibility at all; for the other kinds the
    // clicked flag replaces the old one.
    if (c.kind == kLibraryKind) {
      // "External" stays selected.
    } else if (c.kind == kInlineKind) {
      clearVisibility();
      noDiagramOrCommand();
    } else {
      c.file = id == C::kVisibilityFile;
      c.isPublic = id == C::kVisibilityPublic;
      c.external = false;
      prototypesReadOnly(false, false);
      noDiagramOrCommand();
      form.labelIsFunctionName = true;
    }
  } else if (id == C::kVisibilityExternal) {
    // An inline node ends with no visibility, and for an ISR the click changes nothing. For any
    // other kind external replaces the previous choice and the prototypes are locked with their
    // texts kept.
    if (c.kind == kInlineKind) {
      clearVisibility();
    } else if (c.kind != kIsrKind) {
      clearVisibility();
      c.external = true;
      prototypesReadOnly(true, false);
    }
  } else if (id == C::kActionAutoFile || id == C::kActionCustomFile) {
    // Inline, normal and ISR nodes below level zero can have no file action, so the click ends
    // with none selected.
    if (c.kind >= kInlineKind && c.kind <= kIsrKind && !situation.levelZero)
      c.action = -1;
    else
      c.action = id == C::kActionAutoFile ? kAutoFile : kCustomFile;
  } else if (id == C::kActionChildDiagram) {
    // A diagram can be chosen for a library node alone; for other kinds the previous action stays.
    if (c.kind == kLibraryKind) c.action = kChildDiagram;
  } else if (id == C::kLabelIsFunctionName) {
    // The form already holds the toggled state, so this overrides it where the kind dictates the
    // answer: true for a library node, false for inline and for a normal or ISR node with a root.
    // Otherwise the user's toggle stands.
    if (c.kind == kLibraryKind)
      form.labelIsFunctionName = true;
    else if (c.kind == kInlineKind || ((c.kind == kNormalKind || c.kind == kIsrKind) && situation.hasRoot))
      form.labelIsFunctionName = false;
  } else if (id == C::kInsertRing) {
    // Insert and delete exclude each other: a click on either box clears the other one.
    form.deleteRing = false;
  } else if (id == C::kDeleteRing) {
    form.insertRing = false;
  }
}

NodeFacts nodeFactsOf(Record node, Record owner, Record root, int hitRing) {
  NodeFacts facts;
  // C++20 requires designated initializers to follow the declaration order of NodeFields, so
  // reordering its members means reordering these too.
  facts.fields = {.styleFlags = node.styleFlags(),
                  .functionKind = node.functionKind(),
                  .kindFlags = node.kindFlags(),
                  .color = node.color()};
  facts.labelEmpty = node.label().empty();
  facts.filespecEmpty = node.filespec().empty();
  facts.hasOwner = bool(owner);
  facts.ownerLink = node.ownerLink() != 0;
  // Without a root rootKind stays empty, which restoreFromRoot() takes as leave to store the
  // chosen kind.
  if (root) facts.rootKind = root.functionKind();
  facts.ringCount = node.ringCount();
  facts.childNodeCount = node.childNodeCount();
  facts.childDataCount = node.childDataCount();
  facts.hitRing = hitRing;
  return facts;
}

namespace {

// OK's steps after the texts and display options, in order, on the fields they set; a step
// that refuses ends the verdict.
class OkSteps {
 public:
  // An action of -1 is handled as kAutoFile from here on. The verdict starts from the node's
  // stored fields, so bits that no step touches are carried through unchanged.
  OkSteps(const NodeFacts& facts, const NodeForm& form)
      : facts_(facts), choices_(form.choices), action_(form.choices.action < 0 ? kAutoFile : form.choices.action) {
    verdict_.fields = facts.fields;
  }

  // The order matters and && stops at the first refusal: functionKind() reads the action and fill
  // bits that the two steps before it have set, and ringChange() reads the visibility just stored.
  // The verdict is moved out, so an object can be run once.
  NodeOkVerdict run(const NodeForm& form) {
    if (doubleClickAction() && actionColour() && functionKind() && visibility()) ringChange(form);
    return std::move(verdict_);
  }

 private:
  // Copies the fields into the message, so later steps do not change what belongs to an earlier
  // message.
  void tell(std::string_view text, std::string_view caption = "", MessageIcon icon = MessageIcon::Warning) {
    verdict_.messages.push_back({{text, caption, icon}, fields()});
  }
  // Returns false so that a step can refuse and end in one statement. Changes already made to the
  // fields are kept in the verdict, not rolled back.
  bool refuse(std::string_view text, MessageIcon icon = MessageIcon::Warning) {
    tell(text, "", icon);
    verdict_.refused = true;
    return false;
  }
  NodeFields& fields() { return verdict_.fields; }

  // The double-click action; a child diagram needs a label and a Filespec, and a function.
  bool doubleClickAction() {
    // Replaces the two action bits and keeps the rest: flags 0x19 with action 1 give 0x01 | 0x08 =
    // 0x09. The cast is needed because the arithmetic is done in int.
    fields().styleFlags = static_cast<uint8_t>((fields().styleFlags & ~kStyleAction) | (action_ << 3));
    if (action_ == kChildDiagram) {
      // The test uses the label and Filespec of the facts, not the texts in the form, so the facts
      // must be gathered after the texts are stored.
      if (facts_.labelEmpty || facts_.filespecEmpty) return refuse(kChildDiagramNeedsNames, MessageIcon::Question);
      if (fields().functionKind == kInlineKind) fields().functionKind = kNormalKind;
    }
    return true;
  }

  // The actions a node of several rings may have, and the colour each action gives.
  bool actionColour() {
    // Zeroed action bits read as kAutoFile, so actionCleared is needed to tell the caller that no
    // radio button should be selected.
    auto clearAction = [this] {
      fields().styleFlags &= static_cast<uint8_t>(~kStyleAction);
      verdict_.actionCleared = true;
    };
    bool colourByAction = true;
    // A single-ring node skips these checks and may have any action; a node with no rings at all
    // is checked like one with several.
    if (facts_.ringCount != 1) {
      const bool firstInThread = (fields().styleFlags & kStyleFill) && fields().color == kFirstNodeColor;
      if (firstInThread) {
        // This refusal leaves the custom-file action in the fields, whereas the command and
        // diagram refusals clear it first.
        if (action_ == kCustomFile && facts_.filespecEmpty) return refuse(kCustomFileNeedsFilespec);
        if (action_ == kCommand || action_ == kChildDiagram) {
          clearAction();
          return refuse(kFirstNodeAction);
        }
        colourByAction = false;  // its yellow fill stays
      } else if (action_ == kCommand || action_ == kChildDiagram) {
        clearAction();
        return refuse(kOneRingAction);
      }
    }
    // An automatic file leaves fill and colour as stored; the other actions overwrite both. This
    // affects the next step: a single-ring node with a custom file gets the fill bit here, and
    // choosing Inline for it is then refused with kInlineFill.
    if (colourByAction && action_ != kAutoFile) {
      fields().styleFlags |= kStyleFill;
      fields().color = action_ == kCustomFile ? kColorCustomFile
                       : action_ == kCommand  ? kColorCommand
                                              : kColorChildDiagram;
    }
    return true;
  }

  // The function kind, under the rules of clones, masters, rings and owned data.
  bool functionKind() {
    // The root's kind wins over the choice, and OK goes on after the message. With a root of kind
    // 2 (ISR) and Normal chosen, 2 is stored and kNormalRestored is shown; without a root, or with
    // an equal kind, the choice is stored.
    auto restoreFromRoot = [this](uint8_t kind, std::string_view told) {
      if (facts_.rootKind && *facts_.rootKind != kind) {
        fields().functionKind = *facts_.rootKind;
        tell(told);
      } else {
        fields().functionKind = kind;
      }
    };
    switch (choices_.kind) {
      case kInlineKind:
        // Only a warning, given when the kind really changes. It comes before the refusals, so the
        // user may see it followed by one of them.
        if (fields().functionKind != kInlineKind) tell(kInlineWarning, kCaptionTalvex);
        if (facts_.childNodeCount > 0) return refuse(kInlineMaster);
        if (facts_.hasOwner) return refuse(kInlineClone);
        if ((fields().styleFlags & kStyleAction) == (kChildDiagram << 3)) return refuse(kInlineDiagram);
        if (fields().styleFlags & kStyleFill) return refuse(kInlineFill);
        fields().functionKind = kInlineKind;
        break;
      case kNormalKind: restoreFromRoot(kNormalKind, kNormalRestored); break;
      case kLibraryKind:
        // The tests stop at the first that fails, so their order decides which message a node with
        // several obstacles gets. A node with no ring or one ring passes this one.
        if (facts_.ringCount > 1) return refuse(kLibraryRings);
        if (facts_.hasOwner) return refuse(kLibraryOwner);
        if (facts_.childNodeCount > 0) return refuse(kLibraryMaster);
        if (facts_.childDataCount > 0) return refuse(kLibraryData);
        fields().functionKind = kLibraryKind;
        break;
      default: restoreFromRoot(kIsrKind, kIsrRestored); break;
    }
    return true;
  }

  // Visibility: file, public or external (external only with one ring).
  bool visibility() {
    // Stays zero when no visibility is chosen, which clears the stored visibility bits below.
    uint8_t visibility = 0;
    if (choices_.file) {
      visibility = kKindVisibilityFile;
    } else if (choices_.isPublic) {
      visibility = kKindVisibilityPublic;
    } else if (choices_.external) {
      // Attached data is only warned about, but extra rings refuse. A node with one data element
      // and two rings therefore gets both messages, the refusal last.
      if (facts_.childDataCount > 0) tell(kExternalResources);
      if (facts_.ringCount > 1) return refuse(kExternalRings);
      visibility = kKindVisibilityExternal;
    }
    // Only the visibility bits are replaced; the other bits of kindFlags are kept.
    fields().kindFlags = static_cast<uint8_t>((fields().kindFlags & ~kKindVisibility) | visibility);
    return true;
  }

  // Inserts or deletes the right-clicked ring; an insert refused for a clone or an external
  // node is said and the OK goes on.
  void ringChange(const NodeForm& form) {
    // Ring 0 means that neither insert nor delete does anything. With 3 rings, insert accepts
    // rings 1 to 3 and delete accepts 2 and 3; ring 4 is refused as too large in both cases.
    const int k = facts_.hitRing, rings = facts_.ringCount;
    if (form.insertRing) {
      // Tests the raw link rather than hasOwner, so a link that is set but does not resolve also
      // blocks the insert.
      if (facts_.ownerLink)
        tell(kInsertOnClone);
      else if ((fields().kindFlags & kKindVisibility) == kKindVisibilityExternal)
        tell(kInsertOnExternal);
      else if (k > rings)
        refuse(kRingTooLarge);
      else if (k > 0)
        ring(RingChange::Insert, k);
    } else if (form.deleteRing && k != 0) {
      if (k == 1)
        refuse(kDeleteRingOne);
      else if (k > rings)
        refuse(kRingTooLarge);
      else
        ring(RingChange::Delete, k);
    }
  }
  // Only records the change in the verdict; no ring is touched here, and the caller has to carry
  // it out.
  void ring(RingChange change, int k) {
    verdict_.ring = change;
    verdict_.ringNumber = k;
  }

  // Held by reference, so the facts must outlive this object; the choices and the action are
  // copies.
  const NodeFacts& facts_;
  const NodeChoices choices_;
  const int action_;
  NodeOkVerdict verdict_;
};

}  // namespace

// The temporary OkSteps lives until the end of this statement, and run() returns the verdict by
// value, so nothing returned refers back to it.
NodeOkVerdict nodeOkVerdict(const NodeFacts& facts, const NodeForm& form) { return OkSteps(facts, form).run(form); }

LayoutSwitch layoutSwitch(Layout current, int chosen) {
  // Custom can be shown as the current layout but never switched to. The test for a negative
  // choice also keeps -1 away from the cast to Layout below.
  if (chosen < 0 || chosen == current || chosen == kCustomLayout) return {};
  LayoutSwitch change;
  // Any totem pole (a custom one too) goes back to concentric first, so that every end
  // stays on its ring.
  change.toConcentric = current != kConcentricLayout;
  // Growing up to growing down sets both steps, concentric to growing up sets only this one, and
  // growing down to concentric sets only toConcentric.
  if (chosen != kConcentricLayout) change.toTotemPole = static_cast<Layout>(chosen);
  return change;
}

}  // namespace zuv
