// SPDX-License-Identifier: MIT
// "Node configuration": what opening shows, the interactive rules, and OK storing field by
// field, a refusal keeping the dialog open with the fields stored before it.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/element_fixture.h"
#include "dialogs/node_dialog.h"

namespace zuv::test {
namespace {

using N = NodeDialog;

struct NodeDialogTest : ::testing::Test, ElementFixture {
  bool readOnly(const N& d, int id) { return d.control(id)->readOnly; }
};

// A node of three rings at execution level 0, plus a pointer data element and a master
// node, for the cases that need them.
struct Case {
  const char* name;
  std::function<Record(ElementFixture&)> make;  // the node the dialog opens on
  std::vector<Step> steps;                       // user actions and checks before OK
  DialogOutcome outcome;
  std::vector<std::string> messages;             // beginnings of the messages shown, in order
  std::function<void(Record)> check;             // the node after OK
};

Record plainNode(ElementFixture& f) { return f.node(200, 300, 1); }

// A clone of a master whose kind is ISR and whose prototypes are its own.
Record cloneOfIsr(ElementFixture& f) {
  Record master = f.node(100, 100, 3);
  master.setFunctionKind(2);
  master.setReturnedType("U8");
  master.setPassedParams("U8 a");
  master.setChildNodeCount(1);
  Record clone = f.node(200, 300, 1);
  clone.setOwnerLink(master.link());
  clone.setRootLink(master.link());
  // The clone starts out of step with its master: kind 1 against 2, visibility flags 0x04, and
  // "void" against "U8". The dialog has to bring it into line with the root.
  clone.setFunctionKind(1);
  clone.setKindFlags(0x04);
  clone.setReturnedType("void");
  return clone;
}

TEST_F(NodeDialogTest, OpeningShowsTheRecord) {
  Record n = node(200, 300, 2);
  n.setColor(4294967295u);
  n.setLabelOffsetX(-5);
  n.setLabelOffsetY(12);
  n.setFilespec("   plant.c");
  n.setStatus(0x21 | 0x10);
  // 0x04 is the colour fill, 0x08 the custom-filename action and 0x80 the label rule; the status
  // above holds the display choice 0x20 and Font2 as 0x10.
  n.setStyleFlags(0x04 | 0x08 | 0x80);
  n.setReturnedType("U8");
  n.setFileNumber(7);
  // Emptying entry 1 cuts the affix list short: it then offers the blank item and the one entry
  // before the gap.
  db.setFunctionAffix(1, "");
  auto d = open<N>(n);
  apply(*d, {shows(N::kLabel, "main"), shows(N::kColor, "-1"), shows(N::kOffsetX, "-5"), shows(N::kOffsetY, "12"),
             shows(N::kFilespec, "plant.c"), shows(N::kElementNumber, "0"), shows(N::kFileNumber, "7"),
             shows(N::kOwner, ""), shows(N::kReturned, "U8"), isChecked(N::kDisplayName), isChecked(N::kFont2),
             isChecked(N::kColorFill), isChecked(N::kActionCustomFile), isChecked(N::kLabelIsFunctionName),
             isChecked(N::kNormal), isChecked(N::kVisibilityFile), isUnchecked(N::kVisibilityExternal),
             isChecked(N::kGrowUp)});
  EXPECT_FALSE(readOnly(*d, N::kReturned));
  EXPECT_FALSE(d->control(N::kInvisible)->enabled);
  EXPECT_FALSE(d->control(N::kActionCommand)->enabled);
  EXPECT_FALSE(d->control(N::kCustom)->enabled);
  EXPECT_EQ(d->control(N::kColor)->limit, 9u);
  // The lists stop at their first empty entry.
  EXPECT_EQ(d->control(N::kAffixList)->items, (std::vector<std::string>{"", "reentrant"}));
  EXPECT_EQ(d->control(N::kDataTypeList)->items.size(), 10u);
}

TEST_F(NodeDialogTest, OpeningRules) {
  {
    SCOPED_TRACE("a clone shows its root's kind and prototypes, read-only");
    Record clone = cloneOfIsr(*this);
    auto d = open<N>(clone);
    apply(*d, {shows(N::kReturned, "U8"), shows(N::kPassed, "U8 a"), isChecked(N::kIsr),
               isChecked(N::kVisibilityFile), isUnchecked(N::kVisibilityPublic), shows(N::kOwner, "main")});
    for (int id : {N::kReturned, N::kPrefix, N::kPassed, N::kPostfix, N::kFilespec}) EXPECT_TRUE(readOnly(*d, id));
    // Opening has already corrected the record, before any OK: kind 1 became the root's 2, and the
    // flags 0x04 became 0x02.
    EXPECT_EQ(clone.functionKind(), 2);
    EXPECT_EQ(clone.kindFlags() & 0x06, 0x02);
    d->setText(N::kReturned, "int");  // a read-only edit takes no typing
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    // The clone's own "void" has given way to the root's value, and the typed "int" did not reach
    // the control.
    EXPECT_EQ(clone.returnedType(), "U8");
  }
  {
    SCOPED_TRACE("a node below execution level 0 has no action and a read-only Filespec");
    Record n = node(200, 300, 1);
    n.setFlowLevel(2);
    n.setFilespec("x.c");
    auto d = open<N>(n);
    for (int id : {N::kActionAutoFile, N::kActionCustomFile, N::kActionCommand, N::kActionChildDiagram})
      EXPECT_FALSE(d->checked(id));
    EXPECT_TRUE(readOnly(*d, N::kFilespec));
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    // Read-only does not mean cleared: the Filespec survives an OK.
    EXPECT_EQ(n.filespec(), "x.c");
  }
  {
    SCOPED_TRACE("library: prototypes read-only, External checked");
    Record n = node(200, 300, 1);
    // The flags set next say File (0x02), yet the dialog opens with External checked: the library
    // kind overrides the stored visibility.
    n.setFunctionKind(3);
    n.setKindFlags(0x02);
    auto d = open<N>(n);
    apply(*d, {isChecked(N::kVisibilityExternal), isUnchecked(N::kVisibilityFile)});
    EXPECT_TRUE(readOnly(*d, N::kPassed));
  }
  {
    SCOPED_TRACE("a datatype-node under a pointer");
    Record pointer = add(ET_DATA);
    Record n = node(200, 300, 1);
    // Being owned by a data element is what makes this a datatype-node. The returned type and
    // passed parameters stay editable, while the prefix, postfix, label and Filespec do not.
    n.setOwnerLink(pointer.link());
    auto d = open<N>(n);
    EXPECT_FALSE(readOnly(*d, N::kReturned));
    EXPECT_FALSE(readOnly(*d, N::kPassed));
    EXPECT_TRUE(readOnly(*d, N::kPrefix));
    EXPECT_TRUE(readOnly(*d, N::kPostfix));
    EXPECT_TRUE(readOnly(*d, N::kLabel));
    EXPECT_TRUE(readOnly(*d, N::kFilespec));
    EXPECT_EQ(d->text(N::kLabel), "main");
    EXPECT_FALSE(d->checked(N::kVisibilityFile));
  }
  {
    SCOPED_TRACE("an external node that owns itself");
    Record n = node(200, 300, 1);
    // An owner is otherwise shown by its label, which for a self-owned node would be "main"; here
    // the word EXTERNAL takes its place.
    n.setOwnerLink(n.link());
    n.setStatus(0x25);
    EXPECT_EQ(open<N>(n)->text(N::kOwner), "EXTERNAL");
  }
}

TEST_F(NodeDialogTest, InteractiveRules) {
  struct Rule {
    const char* name;
    // Runs before the dialog opens, because opening reads the record; null leaves the plain node.
    std::function<void(Record)> setup;
    std::vector<Step> steps;
  };
  // The steps run in order, so a check sees the effect of the clicks before it. Leaving library
  // undoes what library forced: External turns into Public for a normal function and into File for
  // an ISR. Under inline the label rule and the visibility stay clear even when clicked. Choosing
  // ISR fills an empty postfix from affix entry 1, so a postfix already there survives.
  const Rule rules[] = {
      {"library", nullptr,
       {click(N::kLibrary), shows(N::kReturned, ""), isChecked(N::kVisibilityExternal), isUnchecked(N::kVisibilityFile),
        isChecked(N::kActionChildDiagram), isChecked(N::kLabelIsFunctionName)}},
      {"library, then normal: External becomes Public, the diagram action a text file", nullptr,
       {click(N::kLibrary), click(N::kNormal), isChecked(N::kVisibilityPublic), isUnchecked(N::kVisibilityExternal),
        isChecked(N::kActionAutoFile)}},
      {"library, then ISR: External becomes File", nullptr,
       {click(N::kLibrary), click(N::kIsr), isChecked(N::kVisibilityFile), isUnchecked(N::kVisibilityExternal)}},
      {"normal keeps a custom filename", nullptr,
       {click(N::kActionCustomFile), click(N::kNormal), isChecked(N::kActionCustomFile)}},
      {"normal below level 0 empties the Filespec", [](Record n) { n.setFlowLevel(1); },
       {click(N::kNormal), shows(N::kFilespec, ""), isUnchecked(N::kActionAutoFile)}},
      {"inline clears visibility and the label rule", [](Record n) { n.setStyleFlags(0x80); },
       {click(N::kInline), isUnchecked(N::kVisibilityFile), isUnchecked(N::kVisibilityPublic),
        isUnchecked(N::kLabelIsFunctionName), isChecked(N::kActionAutoFile), click(N::kLabelIsFunctionName),
        isUnchecked(N::kLabelIsFunctionName), click(N::kVisibilityPublic), isUnchecked(N::kVisibilityPublic)}},
      {"File or Public under library changes nothing", nullptr,
       {click(N::kLibrary), click(N::kVisibilityFile), isUnchecked(N::kVisibilityFile),
        isChecked(N::kVisibilityExternal)}},
      {"Public under a normal function", nullptr,
       {click(N::kVisibilityPublic), isChecked(N::kVisibilityPublic), isUnchecked(N::kVisibilityFile),
        isChecked(N::kLabelIsFunctionName)}},
      {"the diagram action needs a library function", nullptr,
       {click(N::kActionChildDiagram), isUnchecked(N::kActionChildDiagram), isChecked(N::kActionAutoFile)}},
      {"text-file actions below level 0 clear every action", [](Record n) { n.setFlowLevel(3); },
       {click(N::kActionCustomFile), isUnchecked(N::kActionCustomFile), isUnchecked(N::kActionAutoFile)}},
      {"ISR without a postfix gets the diagram's interrupt spelling", nullptr,
       {click(N::kNormal), shows(N::kPostfix, ""), click(N::kIsr), shows(N::kPostfix, "interrupt 1")}},
      {"ISR takes the template's spelling",
       [](Record n) { n.database()->setFunctionAffix(1, "__interrupt(1)"); },
       {click(N::kIsr), shows(N::kPostfix, "__interrupt(1)")}},
      {"ISR keeps a postfix of its own", [](Record n) { n.setPrototypePostfix("__interrupt(3)"); },
       {click(N::kIsr), shows(N::kPostfix, "__interrupt(3)")}},
      {"the ring boxes exclude each other", nullptr,
       {click(N::kInsertRing), click(N::kDeleteRing), isUnchecked(N::kInsertRing), isChecked(N::kDeleteRing),
        click(N::kDeleteRing), isUnchecked(N::kDeleteRing)}},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.name);
    // A new node for each rule keeps one setup's changes from the next. The affix set through the
    // database stays for later rows, though, so the row expecting "interrupt 1" has to come before
    // the one that changes it.
    Record n = node(200, 300, 1);
    if (r.setup) r.setup(n);
    // Qualified, because the std::vector argument would otherwise let argument-dependent lookup
    // find std::apply. The dialog lives until the end of the statement and OK is not pressed, so
    // the rules are checked on the controls alone.
    test::apply(*open<N>(n), r.steps);
  }
  {
    SCOPED_TRACE("a clone's kind and visibility controls do nothing");
    auto d = open<N>(cloneOfIsr(*this));
    apply(*d, {click(N::kLibrary), click(N::kVisibilityPublic), isChecked(N::kIsr), isUnchecked(N::kLibrary),
               isChecked(N::kVisibilityFile), click(N::kLabelIsFunctionName), isUnchecked(N::kLabelIsFunctionName)});
  }
}

TEST_F(NodeDialogTest, OkStoresEachFieldInOrderOrRefuses) {
  const std::string longLabel(70, 'n');
  // OK works field by field and stops at a refusal, so a row can check both the fields stored
  // before it and those left alone. The colour box takes nine characters: typing 4294967295
  // arrives as 429496729, while typing -1 gives the full 4294967295.
  const Case cases[] = {
      {"label, colour -1, offsets, Filespec", plainNode,
       {typeIn(N::kLabel, longLabel), typeIn(N::kColor, "-1"), typeIn(N::kOffsetX, "-5"), click(N::kColorFill),
        typeIn(N::kFilespec, "a.c"), click(N::kFont4), click(N::kDisplayFilespec), typeIn(N::kPassed, "U8 x")},
       DialogOutcome::Close, {},
       [&](Record n) {
         EXPECT_EQ(n.label(), longLabel.substr(0, 62));
         EXPECT_EQ(n.color(), 4294967295u);
         EXPECT_EQ(n.labelOffsetX(), -5);
         EXPECT_EQ(n.filespec(), "a.c");
         EXPECT_EQ(n.status(), 0x01 | 0x18 | 0x40);
         EXPECT_EQ(n.styleFlags() & 0x04, 0x04);
         EXPECT_EQ(n.passedParams(), "U8 x");
       }},
      {"colour typed past nine characters", plainNode, {typeIn(N::kColor, "4294967295")}, DialogOutcome::Close, {},
       [](Record n) { EXPECT_EQ(n.color(), 429496729u); }},
      {"the diagram action needs a label and a Filespec; the label stays stored",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 1);
         n.setFunctionKind(3);
         // Kind 3 with External (0x06) is a library function, which the open-diagram action 0x18
         // requires. What OK finds missing is the label, emptied by the step below, and the
         // Filespec.
         n.setKindFlags(0x06);
         n.setStyleFlags(0x18);
         return n;
       },
       {typeIn(N::kLabel, "")}, DialogOutcome::StayOpen, {"ERROR: You have selected the open-diagram"},
       [](Record n) {
         // The label goes into the record before the action is examined, so the refusal leaves it
         // empty. The action bits stay too, unlike in the case of Command on two rings, where they
         // are cleared.
         EXPECT_EQ(n.label(), "");
         EXPECT_EQ(n.styleFlags() & 0x18, 0x18);
       }},
      {"Command on one ring colours the node red",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 1);
         n.setStyleFlags(0x10);
         return n;
       },
       {isChecked(N::kActionCommand)}, DialogOutcome::Close, {},
       [](Record n) {
         // Colours keep red in the low byte, so 255 is pure red. Bit 0x04 is expected as well: the
         // fill is switched on together with the colour.
         EXPECT_EQ(n.color(), 255u);
         EXPECT_EQ(n.styleFlags() & 0x14, 0x14);
       }},
      {"Command on two rings is refused and cleared",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 2);
         n.setStyleFlags(0x10);
         return n;
       },
       {}, DialogOutcome::StayOpen, {"For \"execute command\" and \"open child diagram\""},
       [](Record n) { EXPECT_EQ(n.styleFlags() & 0x18, 0); }},
      {"the first node of a thread keeps its yellow and refuses an empty custom Filespec",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 2);
         n.setStyleFlags(0x04 | 0x08);
         // 65535 is 255 + 255 * 256, red and green, hence yellow. The custom-filename action 0x08
         // without a Filespec is what gets refused. The magenta in the next row is 16711935 = 255
         // + 255 * 65536, red and blue.
         n.setColor(65535);
         return n;
       },
       {}, DialogOutcome::StayOpen, {"You have selected double-click action to open a file with a custom filename"},
       nullptr},
      {"custom filename colours a node magenta", plainNode,
       {click(N::kActionCustomFile), typeIn(N::kFilespec, "notes.txt")}, DialogOutcome::Close, {},
       [](Record n) { EXPECT_EQ(n.color(), 16711935u); }},
      {"library refused with attached data; the kind stays",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 1);
         n.setChildDataCount(1);
         return n;
       },
       {click(N::kLibrary), typeIn(N::kLabel, "lib"), typeIn(N::kFilespec, "lib.zuv")}, DialogOutcome::StayOpen,
       {"A library-function node must be standalone"},
       [](Record n) {
         // The label is stored before the kind is examined: the refused library choice leaves kind
         // 1 while "lib" is already in the record.
         EXPECT_EQ(n.functionKind(), 1);
         EXPECT_EQ(n.label(), "lib");
       }},
      {"library on two rings: its diagram action is refused first", [](ElementFixture& f) { return f.node(200, 300, 2); },
       {click(N::kLibrary), typeIn(N::kFilespec, "lib.zuv")}, DialogOutcome::StayOpen,
       {"For \"execute command\"", }, nullptr},
      {"inline on a master of clones: the warning, then the refusal",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 1);
         // One clone makes this node a master. Choosing inline brings the warning first and the
         // refusal second; a plain node without a colour fill gets the warning alone and closes.
         n.setChildNodeCount(1);
         return n;
       },
       {click(N::kInline)}, DialogOutcome::StayOpen,
       {"WARNING: you have just changed a function to inline code.", "You have tried to change the node to inline code"},
       [](Record n) { EXPECT_EQ(n.functionKind(), 1); }},
      {"inline with a colour fill", plainNode, {click(N::kInline), click(N::kColorFill)}, DialogOutcome::StayOpen,
       {"WARNING: you have just", "Sorry, an in-line-code node"}, nullptr},
      {"inline", plainNode, {click(N::kInline)}, DialogOutcome::Close, {"WARNING: you have just"},
       [](Record n) {
         // Inline code has kind 0 and no visibility, so both flag bits are cleared with it.
         EXPECT_EQ(n.functionKind(), 0);
         EXPECT_EQ(n.kindFlags() & 0x06, 0);
       }},
      {"a clone choosing normal gets its root's kind back", cloneOfIsr, {}, DialogOutcome::Close, {},
       [](Record n) { EXPECT_EQ(n.functionKind(), 2); }},
      {"external with data attached: the notice, then stored",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 1);
         // 0x06 is External. Attached data bring a notice and OK still closes, whereas the two
         // rings of the next row make it refuse.
         n.setKindFlags(0x06);
         n.setChildDataCount(2);
         return n;
       },
       {isChecked(N::kVisibilityExternal)}, DialogOutcome::Close, {"An external function (normal, ISR, or library)"},
       [](Record n) { EXPECT_EQ(n.kindFlags() & 0x06, 0x06); }},
      {"external with several rings is refused",
       [](ElementFixture& f) {
         Record n = f.node(200, 300, 2);
         n.setKindFlags(0x06);
         return n;
       },
       {}, DialogOutcome::StayOpen, {"You are trying to make a function-node external"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a fixture of its own, so messages, the changed flag and records do not carry
    // over. The calls below must go through f, since the test's own host and editor see none of
    // this.
    ElementFixture f;
    Record n = c.make(f);
    auto d = f.open<N>(n, 1);
    test::apply(*d, c.steps);
    EXPECT_EQ(d->ok(), c.outcome);
    // Expected even when OK refuses, since the fields stored before the refusal stay in the
    // record.
    EXPECT_TRUE(f.editor.diagramChanged);
    expectMessages(f.host, c.messages);
    if (c.check) c.check(n);
  }
}

TEST_F(NodeDialogTest, OkStoresTheChangedKindAfterAClonesCorrection) {
  // A clone of an ISR master choosing "Normal function" is told and restored, and the OK
  // goes on.
  Record clone = cloneOfIsr(*this);
  // Opening copies kind 2 from the root, so the kind is set back to 1 afterwards; otherwise OK
  // would find nothing to correct.
  auto d = open<N>(clone);
  // The kind radios do nothing for a clone; the record's kind is what the rule restores.
  clone.setFunctionKind(1);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_EQ(clone.functionKind(), 2);
}

TEST_F(NodeDialogTest, RingInsertAndDeleteOnOk) {
  struct RingCase {
    const char* name;
    // rings is the count before, hit the number of the right-clicked ring passed to open (0 for
    // none), and box the insert or delete control that is clicked.
    int rings, hit, box;
    std::function<void(ElementFixture&, Record)> setup;
    DialogOutcome outcome;
    std::vector<std::string> messages;
    int ringsAfter;
  };
  // Not every rejected request keeps the dialog open: a clone or an external node gets its
  // message, keeps its rings and closes. Insertion needs an existing ring to follow, so hit 3 on
  // two rings is too large, while hit 3 on five gives six. A wire on the ring blocks deletion,
  // whereas a condition does not, and 3 rings become 2.
  const RingCase cases[] = {
      {"insert after the right-clicked ring", 5, 3, N::kInsertRing, nullptr, DialogOutcome::Close, {}, 6},
      {"insert past the last ring", 2, 3, N::kInsertRing, nullptr, DialogOutcome::StayOpen,
       {"You have entered a number that is too large."}, 2},
      {"insert on a clone is told, and the OK goes on", 1, 1, N::kInsertRing,
       [](ElementFixture& f, Record n) { n.setOwnerLink(f.node(0, 0, 3).link()); }, DialogOutcome::Close,
       {"You have tried to add a ring to a child-node (clone)."}, 1},
      {"insert on an external node", 1, 1, N::kInsertRing, [](ElementFixture&, Record n) { n.setKindFlags(0x06); },
       DialogOutcome::Close, {"External functions do not have code in this diagram."}, 1},
      {"delete ring 1", 3, 1, N::kDeleteRing, nullptr, DialogOutcome::StayOpen,
       {"You are not allowed to delete ring number one."}, 3},
      {"delete a ring with a wire on it", 3, 2, N::kDeleteRing,
       [](ElementFixture& f, Record n) { f.wire(ET_SYNC_WIRE, n, 1, n, 2); }, DialogOutcome::StayOpen,
       {"Sorry, you are not allowed to delete a ring if it has wires on it."}, 3},
      {"delete a ring with a condition", 3, 2, N::kDeleteRing,
       [](ElementFixture& f, Record n) { f.attachment(ET_CONDITION, n, 2); }, DialogOutcome::Close, {}, 2},
      {"no ring hit", 3, 0, N::kDeleteRing, nullptr, DialogOutcome::Close, {}, 3},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ElementFixture f;
    Record n = f.node(200, 300, c.rings);
    if (c.setup) c.setup(f, n);
    auto d = f.open<N>(n, c.hit);
    d->click(c.box);
    EXPECT_EQ(d->ok(), c.outcome);
    expectMessages(f.host, c.messages);
    EXPECT_EQ(n.ringCount(), c.ringsAfter);
  }
}

TEST_F(NodeDialogTest, LayoutChangePassesThroughConcentric) {
  Record n = node(200, 300, 3, Layout::GrowUp);
  Record other = node(500, 300, 1);
  Record w = wire(ET_SYNC_WIRE, n, 3, other, 1);
  Record cond = attachment(ET_CONDITION, n, 2);
  n.setX(150);  // a node shape that the change resets
  auto d = open<N>(n);
  d->click(N::kGrowDown);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  // Within the bits 0x1c, 0x0c means growing down and 0 concentric. Growing down spaces the rings
  // 42 apart vertically with no change of radius; concentric rings differ by 8 in radius.
  EXPECT_EQ(n.layoutFlags() & 0x1c, 0x0c);
  EXPECT_EQ(n.ringStepY(), 42);
  EXPECT_EQ(n.ringRadiusStep(), 0);
  // The 150 set before opening is replaced: the layout change works out the node's position anew.
  EXPECT_EQ(n.x(), 184);
  // Wires and conditions hold coordinates of their own, so a layout change must move them with the
  // ring they sit on, or they would be left at the old place.
  EXPECT_EQ(std::make_pair(w.x(), w.y()), ringPoint(n, 3));
  EXPECT_EQ(std::make_pair(cond.centerX(), cond.centerY()), ringPoint(n, 2));

  // A new dialog opens on the changed record, so this second change starts from growing down and
  // has to take the steps of 42 out again.
  auto again = open<N>(n);
  again->click(N::kConcentric);
  EXPECT_EQ(again->ok(), DialogOutcome::Close);
  EXPECT_EQ(n.layoutFlags() & 0x1c, 0);
  EXPECT_EQ(n.ringRadiusStep(), 8);
  // Conditions move by the ring steps only; wire ends are snapped onto their circles.
  EXPECT_EQ(std::make_pair(cond.centerX(), cond.centerY()), std::make_pair(216, 300));
  EXPECT_EQ(std::make_pair(w.x(), w.y()), ringPoint(n, 3));
}

}  // namespace
}  // namespace zuv::test
