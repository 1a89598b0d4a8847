// SPDX-License-Identifier: MIT
// The node dialog's rules on plain values, without a dialog or a host: OK's checks in their
// order (messages, refusal, the fields as stored, the ring change), the interactive rules,
// the opening of a library node and a datatype-node, and the layout switch.
#include "dialogs/node_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/record_flags.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

using namespace node_rules;
using C = NodeControls;

// A one-ring free node at level 0 with a label and a Filespec, normal, file-visible.
NodeFacts plainFacts() {
  // The starting point that the cases alter. Kind normal, no action bits, no fill and file
  // visibility mean that a change in the stored fields comes from the rule under test and not from
  // the setup.
  NodeFacts f;
  f.fields = {.styleFlags = 0, .functionKind = kNormalKind, .kindFlags = kKindVisibilityFile, .color = 0};
  f.ringCount = 1;
  return f;
}

// A kind or action of -1 stands for a radio group with nothing selected. Visibility is three
// separate booleans, not one value, so a case can also express no visibility at all by passing
// false for file and leaving the other two at their defaults.
NodeForm chosen(int kind, int action, bool file = true, bool isPublic = false, bool external = false) {
  NodeForm form;
  form.choices = {kind, action, file, isPublic, external};
  return form;
}

// One row of the table for OK. Rows are filled by position, so a new field must go at the end with
// a default, or the existing rows would shift their values into the wrong members.
struct OkCase {
  const char* name;
  NodeFacts facts;
  NodeForm form;
  std::vector<std::string> messages;  // beginnings, in the order shown
  // A refusal does not mean that nothing was stored: fields is compared for refused rows too, and
  // several of them expect the new action bits or a new fill to be there.
  bool refused;
  NodeFields fields;  // as stored
  // These last three members have defaults so that most rows can leave them out. They are still
  // compared, so a row that omits them asserts that no ring change is requested and the action is
  // not cleared.
  RingChange ring = RingChange::None;
  int ringNumber = 0;
  // True in the two rows where an action is refused because of the node's place in a thread. There
  // the stored style flags carry no action bits, while the other refused rows keep the action that
  // was chosen.
  bool actionCleared = false;
};

// Each call starts from a new plainFacts(), so a change made for one row cannot leak into another.
// The template parameter lets a lambda be passed directly.
template <typename Change>
NodeFacts with(Change change) {
  NodeFacts f = plainFacts();
  change(f);
  return f;
}

// Takes the form by value and returns the altered copy, so a shared base such as editableNormal()
// can serve for both the before and after state of a row.
template <typename Change>
NodeForm formWith(NodeForm form, Change change) {
  change(form);
  return form;
}

// Places an action number in the style flags from bit 3 upwards: an action of 2 would give 0x10.
// The cast is needed because the shift yields an int. Pass real actions only, not the -1 that
// means none chosen.
constexpr uint8_t kAction(int action) { return static_cast<uint8_t>(action << 3); }
constexpr uint8_t kFile = kKindVisibilityFile;

// The rows show the sequence of the steps by what survives a refusal. The action and its fill are
// stored before the kind is judged, so a refused kind can leave a new action behind. The
// visibility is stored later: rows refused for their kind keep kFile even though the form has the
// file choice off.
TEST(NodeRules, OkChecksInTheirOrder) {
  const OkCase cases[] = {
      {"a plain normal node closes, its fields as they were",
       plainFacts(),
       chosen(kNormalKind, kAutoFile),
       {},
       false,
       {0, kNormalKind, kFile, 0}},
      {"no action chosen stores the automatic filename",
       plainFacts(),
       chosen(kNormalKind, -1),
       {},
       false,
       {0, kNormalKind, kFile, 0}},
      {"a child diagram without a label",
       with([](NodeFacts& f) { f.labelEmpty = true; }),
       chosen(kLibraryKind, kChildDiagram),
       {"ERROR: You have selected the open-diagram"},
       true,
       {kAction(kChildDiagram), kNormalKind, kFile, 0}},
      {"a child diagram without a Filespec",
       with([](NodeFacts& f) { f.filespecEmpty = true; }),
       chosen(kLibraryKind, kChildDiagram),
       {"ERROR: You have selected the open-diagram"},
       true,
       {kAction(kChildDiagram), kNormalKind, kFile, 0}},
      // The child diagram first makes an inline node a function, so the inline choice then
      // warns of a function turned inline, and is refused for the action.
      {"inline with the child-diagram action",
       with([](NodeFacts& f) { f.fields.functionKind = kInlineKind; }),
       chosen(kInlineKind, kChildDiagram, false),
       {"WARNING: you have just changed a function", "As you have selected double-click action of \"diagram\""},
       true,
       {kAction(kChildDiagram) | kStyleFill, kNormalKind, kFile, 16776960}},
      {"the first node of a thread with a custom file and no Filespec",
       with([](NodeFacts& f) {
         // The facts hold no direct "first in thread" flag. The rows express it as more than one
         // ring together with a fill in colour 65535. Here the custom-file action is stored before
         // the missing Filespec refuses the OK, so the action bits are expected beside the
         // unchanged colour.
         f.ringCount = 2;
         f.filespecEmpty = true;
         f.fields.styleFlags = kStyleFill;
         f.fields.color = 65535;
       }),
       chosen(kNormalKind, kCustomFile),
       {"You have selected double-click action to open a file with a custom"},
       true,
       {kStyleFill | kAction(kCustomFile), kNormalKind, kFile, 65535}},
      {"the first node of a thread keeps its yellow for a custom file",
       with([](NodeFacts& f) {
         // Same node with its Filespec present, so OK succeeds. The colour has to stay 65535; on
         // the plain one-ring node further down the same action stores 16711935 instead, so the
         // thread's mark must win over the action's own fill.
         f.ringCount = 2;
         f.fields.styleFlags = kStyleFill;
         f.fields.color = 65535;
       }),
       chosen(kNormalKind, kCustomFile),
       {},
       false,
       {kStyleFill | kAction(kCustomFile), kNormalKind, kFile, 65535}},
      {"the first node of a thread with a command",
       with([](NodeFacts& f) {
         // A command differs from a custom file here: it is refused outright, its bits never reach
         // the stored flags, and actionCleared is set. The fill and colour of the thread's first
         // node remain as they were.
         f.ringCount = 3;
         f.fields.styleFlags = kStyleFill;
         f.fields.color = 65535;
       }),
       chosen(kNormalKind, kCommand),
       {"ERROR: The first node in a thread"},
       true,
       {kStyleFill, kNormalKind, kFile, 65535},
       RingChange::None,
       0,
       true},
      {"another node of two rings with a child diagram",
       with([](NodeFacts& f) { f.ringCount = 2; }),
       chosen(kLibraryKind, kChildDiagram),
       {"For \"execute command\" and \"open child diagram\""},
       true,
       {0, kNormalKind, kFile, 0},
       RingChange::None,
       0,
       true},
      {"a command on one ring fills red",
       plainFacts(),
       chosen(kNormalKind, kCommand),
       {},
       false,
       {kAction(kCommand) | kStyleFill, kNormalKind, kFile, 255}},
      {"a custom file fills magenta",
       plainFacts(),
       chosen(kNormalKind, kCustomFile),
       {},
       false,
       {kAction(kCustomFile) | kStyleFill, kNormalKind, kFile, 16711935}},
      {"inline for a master",
       with([](NodeFacts& f) { f.childNodeCount = 1; }),
       chosen(kInlineKind, kAutoFile, false),
       {"WARNING: you have just changed a function", "You have tried to change the node to inline code, however"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"inline for a clone",
       with([](NodeFacts& f) { f.hasOwner = true; }),
       chosen(kInlineKind, kAutoFile, false),
       {"WARNING: you have just changed a function", "You have tried to change the node-type to inline-code."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"inline with a fill, already inline: no warning",
       with([](NodeFacts& f) {
         // The kind does not change, so the warning about changing a function must not appear and
         // the fill alone causes the refusal. The visibility stays kFile although the form has it
         // off, because the refusal comes before that step.
         f.fields.functionKind = kInlineKind;
         f.fields.styleFlags = kStyleFill;
       }),
       chosen(kInlineKind, kAutoFile, false),
       {"Sorry, an in-line-code node isn't allowed"},
       true,
       {kStyleFill, kInlineKind, kFile, 0}},
      {"inline, allowed, clears the visibility",
       plainFacts(),
       chosen(kInlineKind, kAutoFile, false),
       {"WARNING: you have just changed a function"},
       false,
       {0, kInlineKind, 0, 0}},
      {"normal for a clone of an ISR is restored and goes on",
       with([](NodeFacts& f) { f.rootKind = kIsrKind; }),
       chosen(kNormalKind, kAutoFile),
       {"You have tried to change the function-type to a normal function."},
       false,
       {0, kIsrKind, kFile, 0}},
      {"ISR for a clone of a normal function is restored",
       with([](NodeFacts& f) { f.rootKind = kNormalKind; }),
       chosen(kIsrKind, kAutoFile),
       {"You have tried to change the function-type to an ISR."},
       false,
       {0, kNormalKind, kFile, 0}},
      {"no kind chosen is an ISR", plainFacts(), chosen(-1, kAutoFile), {}, false, {0, kIsrKind, kFile, 0}},
      {"library with rings",
       with([](NodeFacts& f) { f.ringCount = 2; }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node to a library function. However, a library function is an external"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"library with an owner",
       with([](NodeFacts& f) { f.hasOwner = true; }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node-type to \"library function\"."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"library for a master",
       with([](NodeFacts& f) { f.childNodeCount = 2; }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node-type to a library function. However, the node is master"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"library with data",
       with([](NodeFacts& f) { f.childDataCount = 1; }),
       chosen(kLibraryKind, kAutoFile, false),
       {"A library-function node must be standalone"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"external with data is told and goes on",
       with([](NodeFacts& f) { f.childDataCount = 1; }),
       chosen(kNormalKind, kAutoFile, false, false, true),
       {"An external function (normal, ISR, or library)"},
       false,
       {0, kNormalKind, kKindVisibilityExternal, 0}},
      {"external with two rings",
       with([](NodeFacts& f) { f.ringCount = 2; }),
       chosen(kNormalKind, kAutoFile, false, false, true),
       {"You are trying to make a function-node external"},
       true,
       {0, kNormalKind, kFile, 0}},
      // Where several rules refuse, the first in order says so.
      {"inline for a clone that is a master",
       with([](NodeFacts& f) {
         // Being a master, having an owner and being filled would each refuse inline code on its
         // own. Only the master message may follow the warning, which fixes that check as the
         // first of the three.
         f.childNodeCount = 1;
         f.hasOwner = true;
         f.fields.styleFlags = kStyleFill;
       }),
       chosen(kInlineKind, kAutoFile, false),
       {"WARNING: you have just changed a function", "You have tried to change the node to inline code, however"},
       true,
       {kStyleFill, kNormalKind, kFile, 0}},
      {"inline for a filled clone",
       with([](NodeFacts& f) {
         // With the master condition removed, the owner is reported and the fill is not. Together
         // with the row above this gives the order master, owner, fill.
         f.hasOwner = true;
         f.fields.styleFlags = kStyleFill;
       }),
       chosen(kInlineKind, kAutoFile, false),
       {"WARNING: you have just changed a function", "You have tried to change the node-type to inline-code."},
       true,
       {kStyleFill, kNormalKind, kFile, 0}},
      {"library with rings, an owner, clones and data",
       with([](NodeFacts& f) {
         // This row and the two after it drop one obstacle at a time. With all four present the
         // rings are reported, then the owner, then the clones; the data check is reached only
         // when none of those apply.
         f.ringCount = 2;
         f.hasOwner = f.ownerLink = true;
         f.childNodeCount = f.childDataCount = 1;
       }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node to a library function. However, a library function is an external"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"library with an owner, clones and data",
       with([](NodeFacts& f) {
         // One ring again, so the owner is now the first obstacle. hasOwner and ownerLink are
         // separate facts, and they are set together here so that the node is a clone by either of
         // them.
         f.hasOwner = f.ownerLink = true;
         f.childNodeCount = f.childDataCount = 1;
       }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node-type to \"library function\"."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"library with clones and data",
       with([](NodeFacts& f) { f.childNodeCount = f.childDataCount = 1; }),
       chosen(kLibraryKind, kAutoFile, false),
       {"You have tried to change the node-type to a library function. However, the node is master"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"external with data and two rings: the notice, then the refusal",
       with([](NodeFacts& f) {
         // The data notice does not stop the checks, so the ring check still runs and adds the
         // second message. Because that one refuses, the visibility stays kFile, whereas the row
         // with data alone stores kKindVisibilityExternal.
         f.ringCount = 2;
         f.childDataCount = 1;
       }),
       chosen(kNormalKind, kAutoFile, false, false, true),
       {"An external function (normal, ISR, or library)", "You are trying to make a function-node external"},
       true,
       {0, kNormalKind, kFile, 0}},
      {"public",
       plainFacts(),
       chosen(kNormalKind, kAutoFile, false, true),
       {},
       false,
       {0, kNormalKind, kKindVisibilityPublic, 0}},
      {"no visibility", plainFacts(), chosen(kNormalKind, kAutoFile, false), {}, false, {0, kNormalKind, 0, 0}},
      {"a ring inserted after the one clicked",
       with([](NodeFacts& f) {
         // The clicked ring equals the ring count, which is the highest value accepted for an
         // insert: a new ring may go after the last one. The verdict carries the clicked ring, 3,
         // and not the number 4 that the new ring would get.
         f.ringCount = 3;
         f.hitRing = 3;
       }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.insertRing = true; }),
       {},
       false,
       {0, kNormalKind, kFile, 0},
       RingChange::Insert,
       3},
      {"no ring clicked inserts none",
       plainFacts(),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.insertRing = true; }),
       {},
       false,
       {0, kNormalKind, kFile, 0}},
      {"an insert into a clone is told and goes on",
       with([](NodeFacts& f) {
         // Ring 1 of 1 is within range, so the message can come only from the owner link. OK still
         // closes the dialog, but the row's default ring values require that no insert is
         // requested.
         f.ownerLink = true;
         f.hitRing = 1;
       }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.insertRing = true; }),
       {"You have tried to add a ring to a child-node"},
       false,
       {0, kNormalKind, kFile, 0}},
      {"an insert into an external node is told and goes on",
       with([](NodeFacts& f) { f.hitRing = 1; }),
       formWith(chosen(kNormalKind, kAutoFile, false, false, true), [](NodeForm& f) { f.insertRing = true; }),
       {"External functions do not have code in this diagram."},
       false,
       {0, kNormalKind, kKindVisibilityExternal, 0}},
      {"an insert after a ring beyond the last",
       with([](NodeFacts& f) { f.hitRing = 2; }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.insertRing = true; }),
       {"You have entered a number that is too large."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"ring one is not deleted",
       with([](NodeFacts& f) { f.hitRing = 1; }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.deleteRing = true; }),
       {"You are not allowed to delete ring number one."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"a ring beyond the last is not deleted",
       with(
           [](NodeFacts& f) {
             // Ring 3 of 2 lies past the end, and the refusal must leave ring at None so that a
             // caller is not told to delete a ring that does not exist.
             f.ringCount = 2;
             f.hitRing = 3;
           }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.deleteRing = true; }),
       {"You have entered a number that is too large."},
       true,
       {0, kNormalKind, kFile, 0}},
      {"a ring deleted",
       with(
           [](NodeFacts& f) {
             // The last ring can be deleted, so the limit is inclusive: 2 of 2 passes while 3 of 2
             // above is refused. Ring 1 is refused separately, even when it is in range.
             f.ringCount = 2;
             f.hitRing = 2;
           }),
       formWith(chosen(kNormalKind, kAutoFile), [](NodeForm& f) { f.deleteRing = true; }),
       {},
       false,
       {0, kNormalKind, kFile, 0},
       RingChange::Delete,
       2},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NodeOkVerdict verdict = nodeOkVerdict(c.facts, c.form);
    // This has to be an ASSERT because the loop below indexes both lists by the same i. A mismatch
    // ends the whole test, so the rows after the failing one are not run.
    ASSERT_EQ(verdict.messages.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) {
      // Compares beginnings only, which lets the rows quote just enough text to tell the messages
      // apart. A message shorter than the expected beginning fails as well, since substr then
      // returns the shorter text.
      EXPECT_EQ(verdict.messages[i].message.text.substr(0, c.messages[i].size()), c.messages[i]);
      // Ties the caption to the text: messages that begin with "WARNING:" carry a caption, and the
      // others must leave it empty.
      EXPECT_EQ(verdict.messages[i].message.caption, c.messages[i].starts_with("WARNING:") ? "TALVEX" : "");
    }
    EXPECT_EQ(verdict.refused, c.refused);
    EXPECT_EQ(verdict.fields, c.fields);
    EXPECT_EQ(verdict.ring, c.ring);
    EXPECT_EQ(verdict.ringNumber, c.ringNumber);
    EXPECT_EQ(verdict.actionCleared, c.actionCleared);
  }
}

// A message is shown over the fields as the steps before it left them.
TEST(NodeRules, EachMessageComesWithTheFieldsStoredBeforeIt) {
  // Two steps act on this form. The command is stored first and fills the node, then the inline
  // choice warns and is refused because the node has a child node.
  const NodeOkVerdict verdict =
      nodeOkVerdict(with([](NodeFacts& f) { f.childNodeCount = 1; }), chosen(kInlineKind, kCommand, false));
  ASSERT_EQ(verdict.messages.size(), 2u);
  // The kind in this expected state is still kNormalKind although the form asks for inline. Both
  // messages therefore appear before the kind is stored, but after the command's action bits and
  // colour 255 are in place.
  const NodeFields commandFilled{kAction(kCommand) | kStyleFill, kNormalKind, kFile, 255};
  EXPECT_EQ(verdict.messages[0].fields, commandFilled);
  EXPECT_EQ(verdict.messages[1].fields, commandFilled);
  EXPECT_EQ(verdict.messages[0].message.icon, MessageIcon::Warning);
  // An empty label stops the child-diagram action before the change to a library is considered, so
  // exactly one message is expected, with the question icon and not the warning one.
  const NodeOkVerdict named =
      nodeOkVerdict(with([](NodeFacts& f) { f.labelEmpty = true; }), chosen(kLibraryKind, kChildDiagram));
  ASSERT_EQ(named.messages.size(), 1u);
  EXPECT_EQ(named.messages[0].message.icon, MessageIcon::Question);
}

// One row for the interactive rules: the form before a click, the control id that is clicked, and
// the whole form expected afterwards. Unlike the OK table, nothing is stored in a node here.
struct ClickCase {
  const char* name;
  NodeSituation situation;
  NodeForm before;
  int click;
  NodeForm after;
};

// Filespec and two of the four prototype texts are filled on purpose. A rule that clears them then
// shows a difference, and a rule that must leave them alone is caught if it does not.
NodeForm editableNormal() {
  NodeForm form = chosen(kNormalKind, kAutoFile);
  form.filespec = "plant.c";
  form.prototypes = {"U8", "", "U8 a", ""};
  return form;
}

TEST(NodeRules, ClicksChangeTheControlsTheyGovern) {
  // The two situations differ only in levelZero, which the second leaves at its default. Rows that
  // click the same control in both show what the level alone changes.
  const NodeSituation levelZero{.levelZero = true, .interruptPostfix = "interrupt 1"};
  const NodeSituation deeper{.interruptPostfix = "interrupt 1"};
  const ClickCase cases[] = {
      {"library", levelZero, editableNormal(), C::kLibrary,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // Choosing a library forces the other groups too: the action becomes the child
                  // diagram and external replaces file as the visibility. The prototypes are
                  // emptied as well as locked, so no old text remains in fields the user can no
                  // longer edit.
                  f.choices = {kLibraryKind, kChildDiagram, false, false, true};
                  f.prototypes = {};
                  f.prototypeReadOnly.fill(true);
                  f.labelIsFunctionName = true;
                })},
      {"ISR at level 0 offers the interrupt postfix and keeps a custom file", levelZero,
       formWith(editableNormal(), [](NodeForm& f) { f.choices.action = kCustomFile; }), C::kIsr,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // The custom file chosen beforehand survives the change of kind, as does file
                  // visibility. Only the postfix text is filled in, from the situation, and the
                  // other prototype texts stay as typed.
                  f.choices = {kIsrKind, kCustomFile, true, false, false};
                  f.prototypes[kPostfixText] = "interrupt 1";
                  f.labelIsFunctionName = true;
                })},
      {"normal from external becomes public", levelZero,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  f.choices = {kLibraryKind, kChildDiagram, false, false, true};
                }),
       C::kNormal,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // External cannot simply be kept when a library becomes a normal function: the
                  // visibility moves to public, and the child-diagram action falls back to the
                  // automatic filename.
                  f.choices = {kNormalKind, kAutoFile, false, true, false};
                  f.labelIsFunctionName = true;
                })},
      {"normal below level 0 has no action and no Filespec", deeper, editableNormal(), C::kNormal,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // Below level 0 even clicking the kind that is already selected removes the
                  // action. The Filespec is emptied and locked with it, while the visibility and
                  // prototypes stay.
                  f.choices.action = -1;
                  f.filespec.clear();
                  f.filespecReadOnly = true;
                })},
      {"inline clears the visibility and the prototypes", levelZero,
       formWith(editableNormal(), [](NodeForm& f) { f.labelIsFunctionName = true; }), C::kInline,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // The form before the click has labelIsFunctionName set and the expected one
                  // does not, so inline must clear that tick together with the visibility and the
                  // prototypes.
                  f.choices = {kInlineKind, kAutoFile, false, false, false};
                  f.prototypes = {};
                  f.prototypeReadOnly.fill(true);
                })},
      {"a clone's kind is not the user's", NodeSituation{.hasOwner = true}, editableNormal(), C::kLibrary,
       editableNormal()},
      {"public on inline clears the visibility and drops the child diagram", levelZero,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  f.choices = {kInlineKind, kChildDiagram, true, false, false};
                }),
       C::kVisibilityPublic,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // The click asked for public, but an inline node ends up with no visibility at
                  // all. The child-diagram action, set only to see it dropped, returns to the
                  // automatic filename.
                  f.choices = {kInlineKind, kAutoFile, false, false, false};
                })},
      {"external on an ISR is ignored", levelZero,
       formWith(editableNormal(), [](NodeForm& f) { f.choices.kind = kIsrKind; }), C::kVisibilityExternal,
       formWith(editableNormal(), [](NodeForm& f) { f.choices.kind = kIsrKind; })},
      {"a custom file below level 0 clears the action", deeper, editableNormal(), C::kActionCustomFile,
       formWith(editableNormal(), [](NodeForm& f) { f.choices.action = -1; })},
      {"the child diagram only for a library", levelZero, editableNormal(), C::kActionChildDiagram, editableNormal()},
      {"label is function-name cleared for a clone's root kind", NodeSituation{.hasRoot = true},
       formWith(editableNormal(), [](NodeForm& f) { f.labelIsFunctionName = true; }), C::kLabelIsFunctionName,
       editableNormal()},
      {"insert clears delete", levelZero,
       formWith(editableNormal(),
                [](NodeForm& f) {
                  // Both boxes start ticked, and the clicked one must remain so. The rule clears
                  // its partner and does not toggle the clicked box itself.
                  f.insertRing = true;
                  f.deleteRing = true;
                }),
       C::kInsertRing, formWith(editableNormal(), [](NodeForm& f) { f.insertRing = true; })},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // applyNodeClick changes the form in place, so each row works on a copy of its const before
    // state.
    NodeForm form = c.before;
    applyNodeClick(form, c.click, c.situation);
    // Comparing complete forms also catches a click that alters a control the row does not
    // mention.
    EXPECT_EQ(form, c.after);
  }
}

TEST(NodeRules, OpeningALibraryNodeAndADatatypeNode) {
  DiagramDatabase db;
  db.resetToTemplate();
  DiagramBuilder build(db);
  Record library = build.node(100, 100, 1);
  library.setFunctionKind(kLibraryKind);
  library.setStyleFlags(kAction(kChildDiagram));
  // Deliberately at odds with the kind: the node is stored as public, yet the form must open a
  // library as external, so the kind overrides the stored visibility.
  library.setKindFlags(kKindVisibilityPublic);
  library.setFlowLevel(2);
  // An empty second argument means that no other element points at this node. The next part passes
  // one to get the datatype-node rules.
  const NodeForm shown = nodeFormFor(library, {});
  EXPECT_EQ(shown.choices, (NodeChoices{kLibraryKind, kChildDiagram, false, false, true}));
  EXPECT_EQ(shown.prototypeReadOnly, (std::array<bool, 4>{true, true, true, true}));
  // The prototypes are locked for a library, but the Filespec has to stay editable.
  EXPECT_FALSE(shown.filespecReadOnly);

  Record pointer = build.node(300, 100, 1);
  pointer.setElementType(ET_COMMENT);  // any owner that is not a node
  Record datatype = build.node(300, 300, 1);
  datatype.setFunctionKind(kNormalKind);
  // File visibility is stored here so that the expected form, which shows none of the three
  // visibilities, proves that a datatype-node ignores it.
  datatype.setKindFlags(kKindVisibilityFile);
  datatype.setFlowLevel(1);
  const NodeForm typed = nodeFormFor(datatype, pointer);
  EXPECT_EQ(typed.choices, (NodeChoices{kNormalKind, -1, false, false, false}));
  // Only the first and third prototype fields stay editable for a datatype-node; the second and
  // fourth are locked, as are the label and the Filespec.
  EXPECT_EQ(typed.prototypeReadOnly, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_TRUE(typed.labelReadOnly);
  EXPECT_TRUE(typed.filespecReadOnly);
}

TEST(NodeRules, LayoutSwitchPassesThroughConcentric) {
  struct Case {
    node_rules::Layout current;
    // An int and not a Layout, because -1 stands for no layout chosen.
    int chosen;
    // The first member tells whether the node must return to concentric first, the second which
    // layout follows. Grow-up to grow-down gives {true, kGrowDownLayout}; going to concentric
    // needs only the first step, so its second member is nullopt. The empty value means nothing to
    // do, which is also the answer for choosing custom.
    LayoutSwitch change;
  };
  const Case cases[] = {
      {kConcentricLayout, kConcentricLayout, {}},
      {kConcentricLayout, -1, {}},
      {kGrowUpLayout, kCustomLayout, {}},
      {kConcentricLayout, kGrowUpLayout, {false, kGrowUpLayout}},
      {kGrowUpLayout, kGrowDownLayout, {true, kGrowDownLayout}},
      {kCustomLayout, kGrowUpLayout, {true, kGrowUpLayout}},
      {kGrowDownLayout, kConcentricLayout, {true, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(layoutSwitch(c.current, c.chosen), c.change) << c.current << " to " << c.chosen;
  EXPECT_EQ(layoutOf(0x00), kConcentricLayout);
  EXPECT_EQ(layoutOf(kLayoutTotemPole), kGrowUpLayout);
  EXPECT_EQ(layoutOf(kLayoutTotemPole | kLayoutTotemPoleGrowDown), kGrowDownLayout);
  // Another bit set beside kLayoutTotemPole makes the layout custom, so the flags must be compared
  // as a whole and not just tested for the totem-pole bit.
  EXPECT_EQ(layoutOf(kLayoutTotemPole | 0x10), kCustomLayout);
}

}  // namespace
}  // namespace zuv::test
