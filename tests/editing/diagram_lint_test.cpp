// SPDX-License-Identifier: MIT
// Linting a whole diagram: one violation of each wire kind named by its element, and the first
// sentence of each message.
#include <gtest/gtest.h>

#include <functional>

#include "editing/diagram_lint.h"
#include "editing/editing_diagram.h"

namespace zuv::test {
namespace {

// Each test builds a small diagram in memory, passes its database to lintDiagram and compares the
// whole result, in order, with the expected pairs of element index and first sentence. Wires and
// owned elements are often created inside the expression that lists what is expected, so building
// the expectation also builds the violation. Because whole lists are compared, a missing, extra or
// misplaced report fails the test just as a wrong message does.
constexpr std::string_view kGeneric =
    "ZUV syntax error! Any ring of a node can only have one input and one output execution-flow path.";

using Found = std::vector<std::pair<uint32_t, std::string>>;

struct LintCase {
  const char* name;
  // Adds the violation to the diagram and returns the lines expected: element, first sentence.
  std::function<Found(EditingDiagram&)> build;
};

Found linted(const std::vector<LintViolation>& found) {
  Found out;
  for (const LintViolation& v : found) out.emplace_back(v.element, std::string(firstSentence(v.message)));
  return out;
}

// The list holds a single entry; cases that expect several reports take [0] of further calls and
// append it, in the order the wires were created.
Found one(Record r, std::string_view sentence) { return {{r.index(), std::string(sentence)}}; }

const LintCase kCases[] = {
    {"CallFromRing1",
     [](EditingDiagram& d) {
       // The destination is ring 1, as a call requires, so the starting ring is the only thing
       // wrong here.
       return one(d.wire(ET_SYNC_WIRE_2WAY, d.node(0), 1, d.node(1), 1),
                  "ZUV syntax error! You are not allowed to start a 2-way execution-flow (synchronous) or signal "
                  "(asynchronous) wire from ring 1 of a node.");
     }},
    {"CallOntoRing2",
     [](EditingDiagram& d) {
       // Starting from ring 2 is allowed; only the destination ring breaks a rule.
       return one(d.wire(ET_SIGNAL_WIRE_2WAY, d.node(0), 2, d.node(1), 2),
                  "ZUV syntax error! A 2-way execution-flow (synchronous) or signal (asynchronous) wire must start "
                  "from a ring number greater than 1, and its destination-end MUST BE ON RING 1 of a node.");
     }},
    {"CallWithinOneNode",
     [](EditingDiagram& d) {
       // Ring 3 to ring 1 would be right between two nodes, which leaves the shared node as the
       // only violation.
       Record n = d.node(0);
       return one(d.wire(ET_SYNC_WIRE_2WAY_B, n, 3, n, 1),
                  "ZUV syntax error! It is not correct for a 2-way execution-flow (synchronous) or signal "
                  "(asynchronous) wire to start and end on the same node.");
     }},
    {"TwoOutputsOfOneRing",
     [](EditingDiagram& d) {
       Record a = d.node(0);
       Found f = one(d.wire(ET_SYNC_WIRE, a, 2, d.node(1), 1), kGeneric);
       // Both wires are expected, not just the later one: each is an output too many for ring 2 as
       // long as the other exists.
       f.push_back(one(d.wire(ET_SYNC_WIRE, a, 2, d.node(2), 1), kGeneric)[0]);
       return f;
     }},
    {"TwoSignalsIntoOneRing",
     [](EditingDiagram& d) {
       Record b = d.node(1);
       // Meeting at the same point does not merge signal wires into one input, so both are
       // reported.
       Found f = one(d.wire(ET_SIGNAL_WIRE, d.node(0), 2, b, 1, Pt{200, 50}), kGeneric);
       f.push_back(one(d.wire(ET_SIGNAL_WIRE, d.node(2), 2, b, 1, Pt{200, 50}), kGeneric)[0]);
       return f;
     }},
    // The inputs of the wired-OR see the call as two more outputs at their destination.
    {"CallFromTheWiredOrPoint",
     [](EditingDiagram& d) {
       Record b = d.node(1);
       // The three points differ by up to 3 units on an axis, so the wires count as meeting
       // without having equal coordinates.
       Found f = one(d.wire(ET_SYNC_WIRE, d.node(5), 1, b, 2, Pt{500, 500}), kGeneric);
       f.push_back(one(d.wire(ET_SYNC_WIRE, d.node(6), 1, b, 2, Pt{502, 498}), kGeneric)[0]);
       f.push_back(one(d.wire(ET_SYNC_WIRE_2WAY, b, 2, d.node(2), 1, std::nullopt, Pt{501, 501}),
                       "The wire-OR configuration that you have tried to create is incorrect.")[0]);
       return f;
     }},
};

class LintTable : public ::testing::TestWithParam<LintCase> {};

TEST_P(LintTable, NamesTheOffendingElements) {
  EditingDiagram d;
  // A clean part: a call from ring 2 of main into a worker, and a wired-OR into its ring 1.
  Record main = d.node(10), worker = d.node(11);
  d.wire(ET_SYNC_WIRE_2WAY, main, 2, worker, 1, Pt{2200, 40});
  // Worker's ring 1 now has two incoming wires. They pass only because their points, (2200, 40)
  // and (2202, 41), are close enough to form the wired-OR.
  d.wire(ET_SYNC_WIRE, d.node(12), 2, worker, 1, Pt{2202, 41});
  d.wire(ET_SIGNAL_WIRE, main, 3, d.node(13), 1);
  const Found expected = GetParam().build(d);
  EXPECT_EQ(linted(lintDiagram(d.db)), expected);
}

// The case names become part of the test names, so GoogleTest needs them unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Wires, LintTable, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// Ownership: each element judged as if just placed on its owner, in record order, with the
// owner's data-child count as it stood before the element came.
TEST(Lint, OwnershipRulesOfEveryOwnedElement) {
  EditingDiagram d;
  auto owned = [&](uint16_t type, uint8_t kind, Record owner) {
    const uint32_t ownerLink = owner.link();
    Record r = d.build.element(type, type == ET_COMMENT ? ROW_COMMENT : ROW_DATA, 0, 0, 16, 16);
    r.setKindFlags(kind);
    r.setOwnerLink(ownerLink);
    r.setRootLink(ownerLink);
    return r;
  };
  Record main = d.node(0);
  main.setFunctionKind(1);
  Record library = d.node(1);
  library.setFunctionKind(3);
  Record pointer = owned(ET_DATA, DK_POINTER, main);
  Record structure = owned(ET_DATA, DK_STRUCTURE, main);
  owned(ET_DATA, DK_SIMPLE, pointer);
  owned(ET_DATA, DK_SIMPLE, structure);
  owned(ET_DATA, DK_SIMPLE, structure);
  owned(ET_COMMENT, 0, pointer);
  // The stored count is already the final 2. Judged by it, the pointer's first child would be
  // reported as well; only the second is expected, because it finds one data child before it. The
  // comment element in between does not count.
  pointer.setChildDataCount(2);
  structure.setChildDataCount(2);
  // Braced initializers are evaluated from left to right, so the elements are created in the order
  // listed and the reports can be compared in record order.
  const Found expected = {
      one(owned(ET_DATA, DK_SIMPLE, pointer), "A pointer-data-element and an array-data-element can only have one "
                                              "child-data-element attached directly, though they can be chained.")[0],
      one(owned(ET_DATA, DK_GENERIC, structure),
          "A generic-data element can only attach to a node, and the node must be a function, not in-line code.")[0],
      one(d.build.clone(library, 0, 300), "A library-function node must be standalone, i.e., it is not allowed to "
                                          "have any attached children.")[0],
      one(owned(ET_DATA, DK_SIMPLE, owned(ET_DATA, DK_SIMPLE, main)),
          "A new data element can only be owned by a node or a reference-type data element (pointer, structure, "
          "array).")[0],
      one(d.wire(ET_SYNC_WIRE, structure, 1, d.node(2), 1), "An execution-flow wire must start and end on a node.")[0],
  };
  EXPECT_EQ(linted(lintDiagram(d.db)), expected);
}

TEST(Lint, CleanDiagramHasNothingToSay) {
  EditingDiagram d;
  Record a = d.node(0), b = d.node(1);
  d.wire(ET_SYNC_WIRE_2WAY, a, 2, b, 1);
  d.wire(ET_SYNC_WIRE, a, 1, d.node(2), 1);
  Record shared = d.build.element(ET_SHARED_DATA, ROW_DATA, 100, 100, 16, 16);
  shared.setOwnerLink(a.link());
  shared.setRootLink(a.link());
  // Ring 1 of b already receives the call from a, so this also shows that a data wire is not
  // counted as a second execution-flow input.
  d.wire(ET_DATA_WIRE, shared, 1, b, 1);
  EXPECT_TRUE(lintDiagram(d.db).empty());
}

TEST(Lint, FirstSentence) {
  // A stop ends the sentence before a space, a capital letter, a line break or the end of the
  // text, but not inside "i.e.," or "1.5". Without a stop, the line break ends it and is left out.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"One input and one output path.The current version", "One input and one output path."},
      {"Must be standalone, i.e., it is not allowed. More", "Must be standalone, i.e., it is not allowed."},
      {"Ends here.\r\nNext line", "Ends here."},
      {"No full stop\r\nsecond line", "No full stop"},
      {"Version 1.5 is out.", "Version 1.5 is out."},
      {"", ""},
  };
  for (const auto& [text, sentence] : cases) EXPECT_EQ(firstSentence(text), sentence) << text;
}

}  // namespace
}  // namespace zuv::test
