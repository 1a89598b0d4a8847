// SPDX-License-Identifier: MIT
// The wire syntax rules: the checker's verdicts and messages over a table of diagrams (through
// the whole-diagram walk and through the wire index alike), the wired-OR snapping, the
// type-change pre-check and the clone-chain rule.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "editing/editing_diagram.h"
#include "editing/wire_index.h"
#include "editing/wire_syntax.h"

namespace zuv::test {
namespace {

// Message beginnings, enough to tell the messages apart.
constexpr std::string_view kGeneric = "ZUV syntax error! Any ring of a node can only have one input";
constexpr std::string_view kFromRing1 = "ZUV syntax error! You are not allowed to start a 2-way";
constexpr std::string_view kOntoRing1 = "ZUV syntax error! A 2-way execution-flow (synchronous) or signal";
constexpr std::string_view kSameNode = "ZUV syntax error! It is not correct for a 2-way";
// A call that starts on a wired-OR point is expected to show this text first and kGeneric after
// it, so the order in a case's list matters.
constexpr std::string_view kIllegalStart = "The wire-OR configuration that you have tried to create is incorrect.";

using Build = std::function<Record(EditingDiagram&)>;

// One row of the table. The callback fills a fresh diagram and must return the wire under test,
// which need not be the last one built. The expected messages are prefixes in the order shown,
// held as views, so they must refer to text that outlives the static table, as the constants above
// do.
struct SyntaxCase {
  const char* name;
  Build build;  // builds the diagram and returns the wire to check
  bool accepted;
  std::vector<std::string_view> messages;
};

// Cuts each shown text to the length of the expected prefix at the same position, so that two
// plain lists can be compared. Texts beyond the expected ones stay whole, so a surplus message
// still makes the lists differ. The result borrows from `texts`, which must live until the
// comparison is done.
std::vector<std::string_view> beginnings(const std::vector<std::string>& texts,
                                         const std::vector<std::string_view>& expected) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < texts.size(); ++i) {
    // A text shorter than its prefix is no error here: substr stops at the end of the text, and
    // the comparison then fails as it should.
    const size_t n = i < expected.size() ? expected[i].size() : texts[i].size();
    out.push_back(std::string_view(texts[i]).substr(0, n));
  }
  return out;
}

// A wired-OR at ring 2 of node 1: two 1-way inputs whose ends lie 2 units apart.
void wiredOrAtRing2(EditingDiagram& d, Record into) {
  // The order of the two calls matters: the end recorded first is the bundle point, and the tests
  // below expect the one at (502, 498) to move to (500, 500).
  d.wire(ET_SYNC_WIRE, d.node(5), 1, into, 2, Pt{500, 500});
  d.wire(ET_SYNC_WIRE, d.node(6), 1, into, 2, Pt{502, 498});
}

// Built once, on the first call, and then shared. The row names become part of the test names, so
// they must be unique and made of characters GoogleTest accepts there, without spaces or
// punctuation.
const std::vector<SyntaxCase>& syntaxCases() {
  static const std::vector<SyntaxCase> cases = {
      {"TwoWayFromRing2ToRing1", [](EditingDiagram& d) { return d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 2, d.node(1), 1); },
       true, {}},
      {"TwoWayBFromRing2ToRing1",
       [](EditingDiagram& d) { return d.wire(ET_SYNC_WIRE_2WAY_B, d.node(0), 3, d.node(1), 1); }, true, {}},
      {"TwoWayFromRing1", [](EditingDiagram& d) { return d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 1, d.node(1), 1); },
       false, {kFromRing1}},
      {"TwoWayOntoRing2", [](EditingDiagram& d) { return d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 2, d.node(1), 2); },
       false, {kOntoRing1}},
      {"TwoWayToItsOwnNode",
       [](EditingDiagram& d) {
         // Ring 2 to ring 1 is accepted between two nodes, as the first row shows, so sharing one
         // node is the sole ground for refusing this wire.
         Record n = d.node(0);
         return d.wire(ET_SYNC_WIRE_2WAY, n, 2, n, 1);
       },
       false, {kSameNode}},
      {"SignalTwoWayFromRing1",
       [](EditingDiagram& d) { return d.wire(ET_SIGNAL_WIRE_2WAY, d.node(0), 1, d.node(1), 1); }, false, {kFromRing1}},
      {"OneWayWithinOneNode",
       [](EditingDiagram& d) {
         // The same-node rule binds 2-way wires; a 1-way wire may join two rings of its own node.
         Record n = d.node(0);
         return d.wire(ET_SYNC_WIRE, n, 2, n, 3);
       },
       true, {}},
      {"SecondOneWayOutOfARing",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1);
         return d.wire(ET_SYNC_WIRE, a, 2, d.node(2), 1);
       },
       false, {kGeneric}},
      {"FirstOneWayOutOfARingSeesTheLaterOne",
       [](EditingDiagram& d) {
         // The same two outputs as in the row before, but the wire built first is the one checked.
         // The conflict must be found whether the other output comes earlier or later in record
         // order.
         Record a = d.node(0);
         Record w = d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(2), 1);
         return w;
       },
       false, {kGeneric}},
      {"OneWayOutOfARingWithACall",
       [](EditingDiagram& d) {
         // The start of a call takes up the ring's output just as a 1-way wire does, so a 1-way
         // wire beside it is one too many.
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE_2WAY, a, 2, d.node(1), 1);
         return d.wire(ET_SYNC_WIRE, a, 2, d.node(2), 1);
       },
       false, {kGeneric}},
      {"OneWayOutOfTheCalleesRing1",
       [](EditingDiagram& d) {
         // The call ends on ring 1 of the callee, yet its return counts there as an output. The
         // 1-way wire leaving that ring is therefore the second.
         Record callee = d.node(1);
         d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 2, callee, 1);
         return d.wire(ET_SYNC_WIRE, callee, 1, d.node(2), 1);
       },
       false, {kGeneric}},
      {"OneWayOutOfOtherRingsOfOneNode",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1);
         return d.wire(ET_SYNC_WIRE, a, 3, d.node(2), 1);
       },
       true, {}},
      {"WiredOrWithin3Units",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // The sixth argument of wire() places the wire's end and the seventh its start. Here both
         // coordinates differ by 3 (203 - 200 and 50 - 47) and the ends still join, while
         // InputsFiveUnitsApart, with 5 in x, is refused.
         d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1, Pt{200, 50});
         return d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1, Pt{203, 47});
       },
       true, {}},
      {"WiredOrOfACallAndAOneWayEnd",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 2, b, 1, Pt{200, 50});
         return d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1, Pt{203, 50});
       },
       true, {}},
      {"TwoCallsNeverWiredOr",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // Both ends lie on the very same point, so distance cannot be the reason for the refusal:
         // a bundle takes one call at most, though a call and a 1-way end may share it as in the
         // row above.
         d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 2, b, 1, Pt{200, 50});
         return d.wire(ET_SYNC_WIRE_2WAY, d.node(2), 2, b, 1, Pt{200, 50});
       },
       false, {kGeneric}},
      {"InputsFiveUnitsApart",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1, Pt{200, 50});
         return d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1, Pt{205, 50});
       },
       false, {kGeneric}},
      {"SignalsNeverWiredOr",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         d.wire(ET_SIGNAL_WIRE, d.node(0), 2, b, 1, Pt{200, 50});
         return d.wire(ET_SIGNAL_WIRE, d.node(2), 2, b, 1, Pt{200, 50});
       },
       false, {kGeneric}},
      {"ManySignalsOutOfOneRing",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         // Three signal wires, one of them 2-way, leave ring 2. The limit of one output a ring
         // applies to the synchronous kind and not to signals.
         d.wire(ET_SIGNAL_WIRE, a, 2, d.node(1), 1);
         d.wire(ET_SIGNAL_WIRE_2WAY, a, 2, d.node(2), 1);
         return d.wire(ET_SIGNAL_WIRE, a, 2, d.node(3), 1);
       },
       true, {}},
      {"SyncAndSignalShareARingBothWays",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // Ring 2 of b ends up with one input and one output of each kind. The two kinds do not
         // use up each other's places, so four wires on one ring pass.
         d.wire(ET_SYNC_WIRE, d.node(0), 1, b, 2);
         d.wire(ET_SIGNAL_WIRE, d.node(2), 1, b, 2);
         d.wire(ET_SIGNAL_WIRE, b, 2, d.node(3), 1);
         return d.wire(ET_SYNC_WIRE, b, 2, d.node(4), 1);
       },
       true, {}},
      {"SignalInputBesideSyncTraffic",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         d.wire(ET_SYNC_WIRE, d.node(0), 1, b, 2);
         d.wire(ET_SYNC_WIRE, b, 2, d.node(4), 1);
         d.wire(ET_SIGNAL_WIRE, b, 2, d.node(3), 1);
         return d.wire(ET_SIGNAL_WIRE, d.node(2), 1, b, 2);
       },
       true, {}},
      {"CallCycleMarkNeverRefused",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1);
         Record w = d.wire(ET_SYNC_WIRE, a, 2, d.node(2), 1);
         // The mark is on the checked wire itself. Without it this would be SecondOneWayOutOfARing
         // and would be refused.
         w.setMarkFlags(0x04);
         return w;
       },
       true, {}},
      {"InterTaskNeverRefused",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1);
         // Starts on ring 1 and ends on ring 2, which breaks both ring rules for 2-way wires; the
         // style set below exempts the checked wire from them.
         Record w = d.wire(ET_SYNC_WIRE_2WAY, a, 1, d.node(2), 2);
         w.setStyleFlags(0x21);
         return w;
       },
       true, {}},
      {"DataWireNeverRefused",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_DATA_WIRE, a, 2, d.node(1), 1);
         return d.wire(ET_HARDWARE_WIRE, a, 2, d.node(2), 1);
       },
       true, {}},
      {"DataAndMutexWiresNotCounted",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_DATA_WIRE, a, 2, d.node(2), 1);
         d.wire(ET_MUTEX_WIRE, a, 2, d.node(3), 1);
         return d.wire(ET_SYNC_WIRE, a, 2, d.node(4), 1);
       },
       true, {}},
      // The visit skips inter-task wires, but the final rule counts every 1-way output.
      {"InterTaskOutputCountsInTheFinalRule",
       [](EditingDiagram& d) {
         Record a = d.node(0);
         d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1).setStyleFlags(0x21);
         return d.wire(ET_SYNC_WIRE, a, 2, d.node(4), 1);
       },
       false, {kGeneric}},
      {"InterTaskInputNotCounted",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // The style is on the neighbour, not on the checked wire. An inter-task input drops out
         // of the count, whereas an inter-task output, two rows up, does not.
         d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1).setStyleFlags(0x21);
         return d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1);
       },
       true, {}},
      {"CycleMarkedInputNotCounted",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1).setMarkFlags(0x04);
         return d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1);
       },
       true, {}},
      // Rule B: outputs at the destination ring count with those of the start ring.
      {"ThirdOutputAtTheDestination",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // The checked wire is built before the two outputs of b's ring 2, so they are met after
         // it in record order. It leaves from another node, which shows that the destination ring
         // is examined as well as the start.
         Record w = d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 2);
         d.wire(ET_SYNC_WIRE, b, 2, d.node(2), 1);
         d.wire(ET_SYNC_WIRE, b, 2, d.node(3), 1);
         return w;
       },
       false, {kGeneric}},
      // Rule D: a passing wired-OR at the start ends the walk, so a later conflict at the
      // destination goes unseen; the same conflict earlier in record order is caught.
      {"WiredOrAtTheStartEndsTheWalk",
       [](EditingDiagram& d) {
         Record b = d.node(1), c = d.node(2);
         wiredOrAtRing2(d, b);
         Record w = d.wire(ET_SYNC_WIRE, b, 2, c, 1);
         d.wire(ET_SYNC_WIRE, d.node(3), 2, c, 1);
         return w;
       },
       true, {}},
      {"ConflictBeforeTheWiredOrIsSeen",
       [](EditingDiagram& d) {
         Record b = d.node(1), c = d.node(2);
         // The conflicting input to c must be recorded before the bundle. Moving this call below
         // wiredOrAtRing2 would turn the row into the accepted one above.
         d.wire(ET_SYNC_WIRE, d.node(3), 2, c, 1);
         wiredOrAtRing2(d, b);
         return d.wire(ET_SYNC_WIRE, b, 2, c, 1);
       },
       false, {kGeneric}},
      {"WiredOrAtTheStartWithTwoOutputs",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // With this wire the checked one is the second output of ring 2. A proper bundle of
         // inputs at the start does not excuse that.
         d.wire(ET_SYNC_WIRE, b, 2, d.node(3), 1);
         wiredOrAtRing2(d, b);
         return d.wire(ET_SYNC_WIRE, b, 2, d.node(2), 1);
       },
       false, {kGeneric}},
      {"TwoSeparateInputsAtTheStart",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         // The ends lie 20 units apart in x, too far to join. The checked wire is refused for the
         // state of the ring it starts from, although it is neither of the two inputs.
         d.wire(ET_SYNC_WIRE, d.node(5), 1, b, 2, Pt{500, 500});
         d.wire(ET_SYNC_WIRE, d.node(6), 1, b, 2, Pt{520, 500});
         return d.wire(ET_SYNC_WIRE, b, 2, d.node(2), 1);
       },
       false, {kGeneric}},
      {"CallFromTheWiredOrPoint",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         wiredOrAtRing2(d, b);
         // The start (501, 501) is 1 unit from (500, 500) in both directions, and 1 and 3 units
         // from (502, 498), so it lies on the bundle by the 3-unit measure. The next row starts a
         // 1-way wire from the same point and is accepted.
         return d.wire(ET_SYNC_WIRE_2WAY, b, 2, d.node(2), 1, std::nullopt, Pt{501, 501});
       },
       false, {kIllegalStart, kGeneric}},
      {"OneWayFromTheWiredOrPoint",
       [](EditingDiagram& d) {
         Record b = d.node(1);
         wiredOrAtRing2(d, b);
         return d.wire(ET_SYNC_WIRE, b, 2, d.node(2), 1, std::nullopt, Pt{501, 501});
       },
       true, {}},
  };
  return cases;
}

class SyntaxTable : public ::testing::TestWithParam<std::tuple<SyntaxCase, bool>> {};

// Runs a row by one of the two routes and holds both to the same verdict and messages, so a rule
// changed in one route alone fails here under _Walk or _Indexed.
TEST_P(SyntaxTable, VerdictAndMessages) {
  const auto& [c, indexed] = GetParam();
  EditingDiagram d;
  Record w = c.build(d);
  bool accepted;
  if (indexed) {
    // The index is made after the row's callback has run, so it is built from the finished
    // diagram.
    WireIndex index(d.db);
    accepted = checkWireSyntax(d.editor, w, index);
  } else {
    accepted = checkWireSyntax(d.editor, w);
  }
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(beginnings(d.messages(), c.messages), c.messages);
  for (const ShownMessage& m : d.host.messages) {
    EXPECT_EQ(m.caption, "");
    EXPECT_EQ(m.icon, MessageIcon::Warning);
  }
}

// Combine pairs each row with false and true, so a row yields two tests. The suffix keeps their
// names apart, which GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rules, SyntaxTable, ::testing::Combine(::testing::ValuesIn(syntaxCases()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Indexed" : "_Walk");
                         });

// A check can move wire ends as well as judge them. The ends of a bundle are gathered when a wire
// leaving that ring is checked, not when one of the inputs is.
TEST(WiredOr, LaterEndsSnapOntoTheBundlePointWhenTheStartRingIsChecked) {
  EditingDiagram d;
  Record b = d.node(1);
  Record first = d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1, Pt{200, 50});
  Record second = d.wire(ET_SYNC_WIRE, d.node(2), 2, b, 1, Pt{203, 47});
  // A data wire between two other nodes. It is tied to the bundle by its coordinates alone: (198,
  // 52) is 2 units off (200, 50) in both directions.
  Record stranger = d.wire(ET_DATA_WIRE, d.node(3), 1, d.node(4), 1, Pt{198, 52});
  EXPECT_TRUE(checkWireSyntax(d.editor, second));
  EXPECT_EQ(second.width(), 203) << "checking an input does not analyse its ring";
  // This wire starts on ring 1 of b, which makes the bundle's ring the start ring of the check;
  // that is what triggers the snapping expected below.
  Record out = d.wire(ET_SYNC_WIRE, b, 1, d.node(5), 1);
  EXPECT_TRUE(checkWireSyntax(d.editor, out));
  EXPECT_EQ(std::pair(second.width(), second.height()), std::pair(200, 50));
  EXPECT_EQ(std::pair(stranger.width(), stranger.height()), std::pair(200, 50)) << "any wire ending there joins";
  EXPECT_EQ(std::pair(first.width(), first.height()), std::pair(200, 50));
}

// Two inputs forming a wired-OR at ring 2 of a node, the later one 2 units off the bundle
// point, and a 2-way call starting from that point (which breaks the rule).
struct CallFromABundle {
  // Members are initialised in the order written, so the diagram must stay first, and `first` must
  // stay ahead of `joined` to be the bundle point. The Records act as handles: the tests copy them
  // and still see ends that are moved later.
  EditingDiagram d;
  Record b = d.node(1);
  Record first = d.wire(ET_SYNC_WIRE, d.node(5), 1, b, 2, Pt{500, 500});
  Record joined = d.wire(ET_SYNC_WIRE, d.node(6), 1, b, 2, Pt{502, 498});
  Record call = d.wire(ET_SYNC_WIRE_2WAY, b, 2, d.node(2), 1, std::nullopt, Pt{501, 501});
};

TEST(WiredOr, SnappingStaysWhenTheCheckFails) {
  CallFromABundle f;
  EditingDiagram& d = f.d;
  Record joined = f.joined, call = f.call;
  // The call is refused, yet the bundle has been tidied by then and is not put back. Code that
  // runs a check must expect moved ends even on failure.
  EXPECT_FALSE(checkWireSyntax(d.editor, call));
  EXPECT_EQ(std::pair(joined.width(), joined.height()), std::pair(500, 500));
}

// The verdict itself changes nothing and shows nothing: it names the rule, the wire and the
// messages in the order the editor shows them, and the snaps the editor then applies.
TEST(WiredOr, TheVerdictNamesTheSnapsAndMessagesAndChangesNothing) {
  CallFromABundle f;
  EditingDiagram& d = f.d;
  Record joined = f.joined, call = f.call;
  // A copy of the whole record block, so that any write during the verdict, not just a moved end,
  // shows up in the comparison.
  const std::vector<uint8_t> before = d.editor.db.block();
  const RuleVerdict verdict = wireSyntaxVerdict(d.editor.db, call);
  EXPECT_EQ(d.editor.db.block(), before);
  EXPECT_TRUE(d.host.messages.empty());
  EXPECT_EQ(verdict.rule, kWireSyntaxRule);
  EXPECT_EQ(verdict.element, call);
  // Stops the test on a wrong size, because the lines below index into the list.
  ASSERT_EQ(verdict.messages.size(), 2u) << "the wired-OR start, then the general rule";
  EXPECT_TRUE(verdict.messages[0].starts_with("The wire-OR configuration"));
  EXPECT_TRUE(verdict.messages[1].starts_with("ZUV syntax error! Any ring"));
  ASSERT_EQ(verdict.snaps.size(), 1u);
  EXPECT_EQ(verdict.snaps[0].wire, joined);
  EXPECT_EQ(std::pair(verdict.snaps[0].x, verdict.snaps[0].y), std::pair(500, 500));
  // The second half of the work: applying the verdict moves the end and shows the two messages,
  // and the return value carries the refusal. The checks above had to come first, since from here
  // on the diagram is changed.
  EXPECT_FALSE(applyVerdict(d.editor, verdict));
  EXPECT_EQ(std::pair(joined.width(), joined.height()), std::pair(500, 500));
  EXPECT_EQ(d.messages().size(), 2u);
}

TEST(WiredOr, AnalysisCountsOutputsAndBundle) {
  EditingDiagram d;
  Record b = d.node(1);
  // The three input ends lie within 1 unit of (200, 50), so they form one bundle, and they are of
  // three kinds so that each lands in a counter of its own. The signal wire leaving the ring is
  // left out of the outputs: 1 for the 1-way wire plus 1 for the call's return gives 2.
  d.wire(ET_SYNC_WIRE, d.node(0), 2, b, 1, Pt{200, 50});
  d.wire(ET_SYNC_WIRE_2WAY, d.node(2), 2, b, 1, Pt{201, 50});
  d.wire(ET_SIGNAL_WIRE, d.node(3), 2, b, 1, Pt{199, 51});
  d.wire(ET_SYNC_WIRE, b, 1, d.node(4), 1);
  d.wire(ET_SIGNAL_WIRE, b, 1, d.node(4), 2);
  const WiredOrAnalysis a = analyzeWiredOr(d.editor, b.link(), 1, Record());
  EXPECT_EQ(a.outputs, 2) << "the 1-way output and the call's return";
  EXPECT_EQ(a.oneWayInputs, 1);
  EXPECT_EQ(a.twoWayInputs, 1);
  EXPECT_EQ(a.otherInputs, 1);
  EXPECT_FALSE(a.illegalStart);
  EXPECT_TRUE(d.messages().empty());
}

// The indexed check must leave the same verdicts, messages and snapped ends as the walk when
// every wire of a crowded diagram is checked in turn.
TEST(WireIndex, AgreesWithTheWalkOnRandomDiagrams) {
  static constexpr uint16_t kTypes[] = {ET_SYNC_WIRE, ET_SYNC_WIRE_2WAY, ET_SYNC_WIRE_2WAY_B, ET_SIGNAL_WIRE,
                                        ET_SIGNAL_WIRE_2WAY, ET_DATA_WIRE};
  int verdicts[2] = {0, 0};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Each call seeds its own generator, so the two diagrams come out alike without sharing any
    // state. The draws inside the wire() call are made in an order the compiler chooses, so a seed
    // may give another diagram under another compiler.
    auto build = [seed](EditingDiagram& d) {
      std::mt19937 rng(seed);
      std::vector<Record> nodes;
      for (int i = 0; i < 5; ++i) nodes.push_back(d.node(i));
      // Gives 0 to n - 1; n must be positive. Working in unsigned keeps the remainder from going
      // negative.
      auto pick = [&](int n) { return int(rng() % unsigned(n)); };
      for (int i = 0; i < 40; ++i) {
        // Coordinates run from 0 to 11, so many ends fall within 3 units of each other and bundles
        // are common.
        Pt s{pick(12), pick(12)}, e{pick(12), pick(12)};
        Record w = d.wire(kTypes[pick(6)], nodes[pick(5)], 1 + pick(3), nodes[pick(5)], 1 + pick(3), e, s);
        if (pick(10) == 0) w.setMarkFlags(0x04);
        if (pick(10) == 0) w.setStyleFlags(0x21);
      }
    };
    // Two diagrams are needed because checking moves ends: a second check on the same diagram
    // would start from what the first had left.
    EditingDiagram walk, indexed;
    build(walk);
    build(indexed);
    // Built once for a seed and kept through the whole loop, although the checks move ends as they
    // go. The test therefore also covers an index in use after snapping.
    WireIndex index(indexed.db);
    for (uint32_t i = 0; i < walk.db.recordCount(); ++i) {
      Record a = walk.db.recordAt(i), b = indexed.db.recordAt(i);
      if (!a.isInUse() || !a.isWire()) continue;
      const bool accepted = checkWireSyntax(walk.editor, a);
      // Ends the test at the first difference, since the two diagrams may drift apart from then
      // on. The seed and record number in the message find the wire again.
      ASSERT_EQ(accepted, checkWireSyntax(indexed.editor, b, index)) << seed << ":" << i;
      // The bool serves as the index: 0 counts refusals, 1 counts acceptances.
      ++verdicts[accepted];
    }
    EXPECT_EQ(walk.messages(), indexed.messages()) << seed;
    // Compares the records byte for byte, which catches an end snapped by one route and not by the
    // other even when the verdicts agree.
    EXPECT_EQ(walk.db.block(), indexed.db.block()) << seed;
  }
  // Guards the test itself: if the random diagrams gave one verdict throughout, agreement would
  // prove little.
  EXPECT_GT(verdicts[0], 0);
  EXPECT_GT(verdicts[1], 0);
}

TEST(TypeChange, TwoWayChecksComeFirstAndTheTypeIsRestored) {
  struct Case {
    int fromRing, toRing;
    uint16_t newType;
    bool accepted;
    std::string_view message;
  };
  // The rows vary the rings of an existing 1-way wire. A start on ring 1 stops both 2-way types,
  // and an end on ring 2 stops the third. The last row has the rings of the first two but a 1-way
  // type, and passes.
  const Case cases[] = {
      {1, 1, ET_SYNC_WIRE_2WAY, false, "ZUV syntax error! The start-end of a 2-way execution-flowwire"},
      {1, 1, ET_SIGNAL_WIRE_2WAY, false, "ZUV syntax error! The start-end of a 2-way execution-flowwire"},
      {2, 2, ET_SYNC_WIRE_2WAY_B, false, "ZUV syntax error! A 2-way execution-flow wire must have"},
      {2, 1, ET_SYNC_WIRE_2WAY, true, ""},
      {1, 1, ET_SIGNAL_WIRE, true, ""},
  };
  for (const Case& c : cases) {
    EditingDiagram d;
    Record w = d.wire(ET_SYNC_WIRE, d.node(0), c.fromRing, d.node(1), c.toRing);
    EXPECT_EQ(checkWireTypeChange(d.editor, w, c.newType), c.accepted) << c.newType;
    // Holds for accepted rows too: the check answers whether the change may be made and leaves
    // making it to the caller.
    EXPECT_EQ(w.elementType(), ET_SYNC_WIRE);
    EXPECT_EQ(d.host.lastText().substr(0, c.message.size()), c.message);
  }
  // The full check runs with the proposed type: a 2-way wire may not join one node's rings.
  EditingDiagram d;
  Record n = d.node(0);
  // Legal as a 1-way wire, and its rings 2 and 1 pass the pre-check as in the fourth row above.
  // The refusal can therefore only come from the full check seeing the 2-way type.
  Record w = d.wire(ET_SYNC_WIRE, n, 2, n, 1);
  EXPECT_FALSE(checkWireTypeChange(d.editor, w, ET_SYNC_WIRE_2WAY));
  EXPECT_EQ(w.elementType(), ET_SYNC_WIRE);
  EXPECT_EQ(d.host.lastText().substr(0, kSameNode.size()), kSameNode);
}

// A master with two clones and a clone of a clone, each with a 1-way wire from the matching
// terminal of ring 1 (the master's at (16, 0), offset by the clone's position).
struct CloneChain {
  // The order of the members is the order of construction: the diagram first, then the master, and
  // c1 before its own clone c3. The wires end on different rings, or on another node, so that
  // their inputs do not conflict with one another.
  EditingDiagram d;
  Record master = d.build.node(0, 0, 1);
  Record c1 = d.build.clone(master, 300, 0);
  Record c2 = d.build.clone(master, 0, 300);
  Record c3 = d.build.clone(c1, 300, 300);
  Record target = d.node(5);
  Record w = d.wire(ET_SYNC_WIRE, master, 1, target, 1, std::nullopt, Pt{16, 0});
  Record w1 = d.wire(ET_SYNC_WIRE, c1, 1, target, 2, std::nullopt, Pt{316, 0});
  // Placed 2 units off the exact terminal (0 + 16, 300 + 0) in both directions, to show that a
  // near end counts as matching. After a creep it is expected exactly on the terminal.
  Record w2 = d.wire(ET_SYNC_WIRE, c2, 1, target, 3, std::nullopt, Pt{18, 302});
  Record w3 = d.wire(ET_SYNC_WIRE, c3, 1, d.node(6), 1, std::nullopt, Pt{316, 300});

  CloneChain() {
    // Two, for the direct clones c1 and c2; c3 belongs to c1.
    master.setChildNodeCount(2);
    // Puts the editor in the middle of dragging the start of w, so that expectDragEnded can tell a
    // drag that was ended from one that never began.
    d.editor.edit.editMode = EM_DRAGGING;
    d.editor.edit.pendingElement = w;
    d.editor.edit.lastPlacedElement = w;
    d.editor.edit.wirePartHit = WP_START;
  }
  // Plays one pointer step: the dragged end is moved first, and the clones are then brought along
  // with the same position. Returns false when the step stopped the drag.
  bool creep(int32_t x, int32_t y) {
    w.setX(x);
    w.setY(y);
    return propagateCloneEnd(d.editor, w, WireEnd::Start, master, x, y);
  }
  // The state after a refused step: the drag fields are cleared, and the offending wire is in
  // focus and queued for drawing. Which wire that is depends on the rule broken, so the caller
  // names it.
  void expectDragEnded(Record flashed) {
    const EditorState& e = d.editor.edit;
    EXPECT_EQ(e.editMode, EM_IDLE);
    EXPECT_FALSE(e.pendingElement);
    EXPECT_FALSE(e.lastPlacedElement);
    EXPECT_EQ(e.wirePartHit, WP_NONE);
    EXPECT_EQ(d.editor.view.focusElement, flashed);
    const auto drawn = d.editor.redraw.drawList.entries();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), flashed), drawn.end());
    EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_DRAW);
  }
};

TEST(CloneChain, MatchingEndsFollowOnEveryClone) {
  CloneChain c;
  // The clones' offsets are added to the new point: (17, 1) gives (317, 1) for c1 at (300, 0), and
  // (17, 301) for c2 at (0, 300).
  EXPECT_TRUE(c.creep(17, 1));
  EXPECT_EQ(std::pair(c.w1.x(), c.w1.y()), std::pair(317, 1));
  EXPECT_EQ(std::pair(c.w2.x(), c.w2.y()), std::pair(17, 301));
  EXPECT_EQ(std::pair(c.w3.x(), c.w3.y()), std::pair(317, 301)) << "clones of clones follow too";
  // A second step proves that the ends still match after the first has moved them, as a real drag
  // needs.
  EXPECT_TRUE(c.creep(18, 2));
  EXPECT_EQ(std::pair(c.w1.x(), c.w1.y()), std::pair(318, 2));
  EXPECT_EQ(c.d.editor.edit.editMode, EM_DRAGGING);
  EXPECT_TRUE(c.d.messages().empty());
  const auto erased = c.d.editor.redraw.eraseList.entries();
  EXPECT_NE(std::find(erased.begin(), erased.end(), c.c2), erased.end());
}

TEST(CloneChain, WireOfAnotherTypeAtTheTerminalStopsTheDrag) {
  CloneChain c;
  // Lies 1 unit from c2's terminal (16, 300) in both directions, so it matches by position and
  // differs from the dragged wire by type.
  Record other = c.d.wire(ET_SIGNAL_WIRE, c.c2, 1, c.target, 1, std::nullopt, Pt{15, 299});
  c.w2.setX(40);  // moved away: only the signal wire sits at the terminal
  EXPECT_FALSE(c.creep(17, 1));
  ASSERT_EQ(c.d.messages().size(), 1u);
  EXPECT_TRUE(c.d.host.lastText().starts_with("HOLD ON! One of the wires at the same relative terminal position"));
  c.expectDragEnded(other);
  EXPECT_EQ(std::pair(other.x(), other.y()), std::pair(15, 299));
}

TEST(CloneChain, OneWayWireOnACloneOfACallee) {
  CloneChain c;
  // Turns the dragged wire into a call arriving at ring 1 of the master: it now starts on ring 2
  // of another node, and its end, kept in width and height, is the part being dragged. The part
  // hit must change with it.
  c.w.setElementType(ET_SYNC_WIRE_2WAY);
  c.w.setRingNumber(2);
  c.w.setOwnerLink(c.d.node(7).link());
  c.w.setTargetLink(c.master.link());
  c.d.editor.edit.wirePartHit = WP_END;
  c.w.setWidth(17);
  c.w.setHeight(1);
  EXPECT_FALSE(propagateCloneEnd(c.d.editor, c.w, WireEnd::End, c.master, 17, 1));
  EXPECT_TRUE(c.d.host.lastText().starts_with("HOLD ON! You have made a ZUV visual syntax error."));
  // The clone's own 1-way wire is flashed, not the dragged call: it leaves ring 1 of a clone whose
  // master is now called there, the conflict of OneWayOutOfTheCalleesRing1.
  c.expectDragEnded(c.w1);
}

TEST(CloneChain, SyntaxViolationFlashesTheDraggedWire) {
  CloneChain c;
  // A second 1-way output on the master's ring 1, so the dragged wire itself breaks a rule. It
  // must be checked before the clones' wires are moved, as the last expectation shows.
  c.d.wire(ET_SYNC_WIRE, c.master, 1, c.target, 1);
  EXPECT_FALSE(c.creep(17, 1));
  EXPECT_TRUE(c.d.host.lastText().starts_with(kGeneric));
  c.expectDragEnded(c.w);
  EXPECT_EQ(c.w1.x(), 316) << "no clone was touched";
}

}  // namespace
}  // namespace zuv::test
