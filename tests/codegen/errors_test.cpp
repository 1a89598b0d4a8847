// SPDX-License-Identifier: MIT
// Every check that stops a run: its message, the element brought into view, and the older
// generated file it leaves as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "generator_harness.h"

namespace zuv::test {
namespace {

// Whether the run had started its source file when it stopped (with or without content).
enum class Files { None, EmptySource, SourceOnly };

// What a case hands back after building its diagram: the nodes to pass to the generator, in list
// order, and the element the run should bring into view.
struct Chosen {
  std::vector<Record> tops;
  Record focus;  // none: no focus expected
};

// One way to stop a run. build is called with a fresh harness, so its records belong to that
// harness's database. messageStart is compared as a prefix only. The test asks of files just
// whether it is None: any other value makes it put an older output file in place first.
struct ErrorCase {
  const char* name;
  std::function<Chosen(GeneratorHarness&)> build;
  const char* messageStart;
  Files files;
};

// Type index 1 gives the variable a datatype, so a case using it fails for its own reason and not
// for a missing type. An empty name is passed on as it is.
Record simple(DiagramBuilder& b, Record owner, const char* name, bool shared = false) {
  Record r = b.data(owner, DK_SIMPLE, name, shared);
  r.setDataTypeIndex(1);
  return r;
}

// Arrays made here keep the datatype the builder gives them. Cases where the element type is
// absent, or comes from an attached element, set the index to 0 themselves.
Record fileData(DiagramBuilder& b, Record owner, uint8_t kind, const char* name) {
  Record r = b.data(owner, kind, name, true);
  r.setStyleFlags(0x20);
  return r;
}

// A first node f with ring 2 calling g (2-way).
struct Pair {
  Record f, g, call;
};
// The common start for cases about calls: they take this diagram and alter g, the call wire or the
// inputs of f until one rule is broken.
Pair pair(DiagramBuilder& b, int rings = 2) {
  Pair p;
  p.f = b.node("f", 1, rings);
  p.g = b.node("g");
  p.call = b.wire(ET_SYNC_WIRE_2WAY, p.f, 2, p.g, 1);
  return p;
}

// The entries follow the course of a run: choosing nodes and opening files, then paths,
// declarations, prototypes and calls, and last the collection of threads. A new check needs a name
// that stays unique once its punctuation is replaced, because the names become test names.
const ErrorCase kCases[] = {
    // The choice of nodes and the output files.
    {"empty highlight list", [](GeneratorHarness&) { return Chosen{}; },
     "You must highlight first node in 1-thread sub-diagram", Files::None},
    {"second entry not a node",
     [](GeneratorHarness& h) {
       // The first entry is a proper node, so the refusal shows that later entries of the list are
       // checked too; the focus goes to the one refused.
       Record f = h.build.node("f");
       Record a = h.build.action(f, 1, "x");
       return Chosen{{f, a}, a};
     },
     "You must highlight first node in 1-thread sub-diagram", Files::None},
    {"second entry inline code",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       // Function kind 0 makes a node inline code, which cannot head a file of its own.
       Record i = h.build.node("i", 0);
       return Chosen{{f, i}, i};
     },
     "You have highlighted an inline-code node. TALVEX will not generate", Files::None},
    {"library function",
     [](GeneratorHarness& h) {
       Record l = h.build.node("l", 3);
       return Chosen{{l}, l};
     },
     "You have highlighted a library function node.", Files::None},
    {"custom file name without Filespec",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       // 0x08 asks for a custom file name, but Filespec is left empty, so there is no name to
       // write to. The message comes without moving the view.
       f.setStyleFlags(0x08);
       return Chosen{{f}, {}};
     },
     "TALVEX cannot generate C code for this node. You have set its double-click action to \"custom filename\"",
     Files::None},
    {"command action",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       f.setStyleFlags(0x10);
       return Chosen{{f}, {}};
     },
     "TALVEX cannot generate C code for this node. You have set its double-click action to either", Files::None},
    {"source file cannot be created",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       f.setStyleFlags(0x08);
       // The run does not create missing folders. Files::None also keeps the test from placing an
       // older file in a folder that is not there.
       f.setFilespec("missing-dir/out.c");
       return Chosen{{f}, {}};
     },
     "ERROR: Unable to open output file.", Files::None},
    {"header file cannot be created",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       f.setStyleFlags(0x08);
       f.setFilespec("out.c");
       h.editor.db.setSourceFileOptions(0x02);
       // A directory with the header's name blocks only the header. The source can be opened by
       // then, yet an older out.c must still come through unchanged.
       std::filesystem::create_directory(h.path("out.h"));
       return Chosen{{f}, {}};
     },
     "ERROR: Unable to open output file.", Files::EmptySource},
    {"banner cannot be written",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       f.setStyleFlags(0x08);
       // On Linux this device opens normally and fails every write as if the disk were full, so
       // the run reaches the write message and not the open one.
       f.setFilespec("/dev/full");
       return Chosen{{f}, {}};
     },
     "ERROR: Unable to write to output file.", Files::None},
    {"two actions on ring 1 of a highlighted node",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       h.build.action(f, 1, "a");
       // The first action on the ring is accepted; the focus belongs to the second.
       Record second = h.build.action(f, 1, "b");
       return Chosen{{f}, second};
     },
     "ERROR: Only allowed 1 action wire to each ring.", Files::SourceOnly},
    // Rings and paths.
    {"2-way wire from ring 1",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record g = h.build.node("g");
       h.build.wire(ET_SYNC_WIRE, f, 2, g, 1);
       // The path enters g at ring 1, and leaving ring 1 means going back. A 2-way wire, which
       // expects a return of its own, cannot start there.
       Record bad = h.build.wire(ET_SYNC_WIRE_2WAY, g, 1, f, 2);
       return Chosen{{f}, bad};
     },
     "TALVEX has found a 2-way execution-flow wire starting from ring-1", Files::SourceOnly},
    {"two exit wires on a ring",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       Record k = h.build.node("k");
       Record second = h.build.wire(ET_SYNC_WIRE_2WAY, p.f, 2, k, 1);
       // The second wire takes the size of the first, so the two exits of ring 2 differ in where
       // they lead and not in their shape.
       second.setWidth(p.call.width());
       second.setHeight(p.call.height());
       return Chosen{{p.f}, second};
     },
     "TALVEX has found two or more execution-flow wire output paths from the same ring", Files::SourceOnly},
    {"inter-thread wire with reply above ring 1",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       Record other = h.build.node("other", 1, 2);
       Record w = h.build.wire(ET_SYNC_WIRE_2WAY, other, 2, p.f, 2);
       // These flags make the wire an inter-thread one with reply. It ends on ring 2 of f, where
       // only ring 1 is allowed.
       w.setStyleFlags(0x21);
       return Chosen{{p.f}, w};
     },
     "ERROR: Inter-thread wire with reply is not allowed to have destination at ring # greater than 1.",
     Files::SourceOnly},
    {"exit without a ring-1 condition in a function",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       // On an action, 0x20 is the "!!" of the message, exit after action. Without a condition on
       // ring 1 there is no loop to leave, and the focus goes to the node, not to the action.
       h.build.action(f, 2, "done").setStyleFlags(0x20);
       return Chosen{{f}, f};
     },
     "You have either a \"!!\" (exit-after-action) attached to a node", Files::SourceOnly},
    {"jump down to ring 1 without a ring-1 condition",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 3);
       // Going straight from ring 3 to ring 1 is also a way out of the loop, so it needs the same
       // ring-1 condition and gives the same message.
       h.build.wire(ET_SYNC_WIRE, f, 3, f, 1);
       return Chosen{{f}, f};
     },
     "You have either a \"!!\" (exit-after-action) attached to a node", Files::SourceOnly},
    {"goto: a jump up",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 4);
       // From ring 3 up to ring 4 of the same node: work runs from the outer rings inward, so this
       // would be a jump backwards.
       h.build.wire(ET_SYNC_WIRE, f, 3, f, 4);
       return Chosen{{f}, f};
     },
     "Ah-ha! You are asking TALVEX to compose a \"goto\".", Files::SourceOnly},
    {"goto: a jump down two rings",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 4);
       Record g = h.build.node("g");
       h.build.wire(ET_SYNC_WIRE, f, 4, g, 1);
       // The path leaves f at ring 4, passes through g and comes back at ring 2. Ring 3 is
       // skipped, which only a goto could express.
       h.build.returnWire(g, 1, f, 2);
       return Chosen{{f}, f};
     },
     "Ah-ha! You are asking TALVEX to compose a \"goto\".", Files::SourceOnly},
    {"no way out of ring 1 of an inline node",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record i = h.build.node("i", 0);
       // A 1-way wire does not return by itself. Since nothing leaves ring 1 of i, the path never
       // finds its way back to f.
       h.build.wire(ET_SYNC_WIRE, f, 2, i, 1);
       return Chosen{{f}, i};
     },
     "TALVEX has found a node with an execution-flow path into ring 1 but no path out of ring 1.", Files::SourceOnly},
    {"1-way call of a function without a way back",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record g = h.build.node("g");
       // The same rule holds when the target is a function: the 1-way wire still needs a wire that
       // leads on from ring 1 of g.
       h.build.wire(ET_SYNC_WIRE, f, 2, g, 1);
       return Chosen{{f}, g};
     },
     "TALVEX has found a node with an execution-flow path into ring 1 but no path out of ring 1.", Files::SourceOnly},
    {"destination above ring 1 on another node",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record g = h.build.node("g", 1, 2);
       // Jumps to a higher ring are only possible within one node; a path that enters another node
       // has to start at its ring 1.
       Record w = h.build.wire(ET_SYNC_WIRE, f, 2, g, 2);
       return Chosen{{f}, w};
     },
     "An execution-flow wire exiting from a ring>1 has a destination at a ring-number greater than one",
     Files::SourceOnly},
    {"wire out of ring 1 back to the same node",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record i = h.build.node("i", 0);
       h.build.wire(ET_SYNC_WIRE, f, 2, i, 1);
       // There is a way out of ring 1 here, so the "no path out" check is satisfied, but it leads
       // straight back into the same node.
       Record w = h.build.wire(ET_SYNC_WIRE, i, 1, i, 1);
       return Chosen{{f}, w};
     },
     "A wire out-of ring 1 may not loop back to same node.", Files::SourceOnly},
    {"inline node given parameters",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record i = h.build.node("i", 0);
       // The last argument is the wire's passed parameters. Inline code has no parameter list to
       // receive them, and the focus goes to the wire.
       Record w = h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, i, 1, "x");
       return Chosen{{f}, w};
     },
     "An execution-flow wire into ring-1 of a node that is inline code", Files::SourceOnly},
    {"path looping among other nodes",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record a = h.build.node("a");
       Record b = h.build.node("b");
       h.build.wire(ET_SYNC_WIRE, f, 2, a, 1);
       h.build.wire(ET_SYNC_WIRE, a, 1, b, 1);
       // The path goes f, a, b and then a again without touching f. Watching only for a return to
       // the start would follow it forever; the focus is on a, the first node met twice.
       h.build.wire(ET_SYNC_WIRE, b, 1, a, 1);
       return Chosen{{f}, a};
     },
     "ERROR: An execution-flow path runs round in a loop", Files::SourceOnly},
    {"inline node expanded inside itself",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record d = h.build.node("d", 0, 2);
       Record g = h.build.node("g", 0, 2);
       h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, d, 1);
       h.build.wire(ET_SYNC_WIRE_2WAY, d, 2, g, 1);
       // Expanding d pulls in g, and expanding g pulls in d again, so the text would never end.
       // The focus is on d, the node that comes up inside itself.
       h.build.wire(ET_SYNC_WIRE_2WAY, g, 2, d, 1);
       return Chosen{{f}, d};
     },
     "ERROR: An inline-code node would be expanded inside its own expansion", Files::SourceOnly},
    {"inline expansions nested too deep",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record previous = f, last;
       // Counts from 0 to 100, which nests 101 inline nodes. The focus on the last one shows that
       // the hundred before it were still accepted.
       for (int i = 0; i <= 100; ++i) {
         last = h.build.node("i" + std::to_string(i), 0, 2);
         h.build.wire(ET_SYNC_WIRE_2WAY, previous, 2, last, 1);
         previous = last;
       }
       return Chosen{{f}, last};
     },
     "ERROR: Elements are nested too deeply", Files::SourceOnly},
    {"execution-flow wire ending on data",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record x = simple(h.build, f, "x");
       Record w = h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, x, 1);
       return Chosen{{f}, w};
     },
     "ERROR: An execution-flow wire does not end on a node.", Files::SourceOnly},
    // Data declarations.
    {"array without element type",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       // Index 0 means no datatype, and no element is attached that could supply one.
       a.setDataTypeIndex(0);
       return Chosen{{f}, a};
     },
     "You have not specified a datatype for the elements of an array-element.", Files::SourceOnly},
    {"array with a type and an attached element",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       // The array still has its own type, so the attached element is a second and conflicting
       // source for it.
       simple(h.build, a, "e");
       return Chosen{{f}, a};
     },
     "You have a data-element attached to an array-data-element, which specifies the datatype", Files::SourceOnly},
    {"array of generic elements",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       a.setDataTypeIndex(0);
       // With index 0 the array takes its type from the attached element, and a generic one does
       // not give any.
       h.build.data(a, DK_GENERIC, "g");
       return Chosen{{f}, a};
     },
     "You have attached a data-element to an array-data-element of a type that TALVEX doesn't know", Files::SourceOnly},
    {"array of structures without structure type",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       a.setDataTypeIndex(0);
       // The structure element is attached but has no type chosen. The focus is on s, where the
       // type has to be picked, and not on the array.
       Record s = h.build.data(a, DK_STRUCTURE, "s");
       return Chosen{{f}, s};
     },
     "You have an array of structures, but you haven't selected a structure-type", Files::SourceOnly},
    {"array of structures with members",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       a.setDataTypeIndex(0);
       Record s = h.build.data(a, DK_STRUCTURE, "s");
       // The chosen type gets s past the check for a missing structure type; the member attached
       // next is what stops the run.
       s.setDataTypeIndex(1);
       simple(h.build, s, "m");
       return Chosen{{f}, s};
     },
     "You have an array of structures, but you have attached an element to the structure-element.",
     Files::SourceOnly},
    {"pointer without target",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       // Nothing is attached to say what p points to. The same omission inside an array has a
       // different message, tested in the next case.
       Record p = h.build.data(f, DK_POINTER, "p");
       return Chosen{{f}, p};
     },
     "TALVEX has found an error in the diagram and is aborting code generation.\nA pointer-data-element must have",
     Files::SourceOnly},
    {"array of pointers without target",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       a.setDataTypeIndex(0);
       Record p = h.build.data(a, DK_POINTER, "p");
       return Chosen{{f}, p};
     },
     "Pointer must have an attached datatype element.", Files::SourceOnly},
    {"array of function pointers whose node has data",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = fileData(h.build, f, DK_ARRAY, "a");
       a.setDataTypeIndex(0);
       Record p = h.build.data(a, DK_POINTER, "p");
       Record type = h.build.node("fn");
       // Making the pointer the owner of the node turns the node into the pointer's datatype, so a
       // becomes an array of function pointers.
       type.setOwnerLink(p.link());
       simple(h.build, type, "d");
       return Chosen{{f}, type};
     },
     "You have an array of pointers to functions. It is not correct", Files::SourceOnly},
    {"datatype-node without returned type",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record p = fileData(h.build, f, DK_POINTER, "p");
       Record type = h.build.node("fn");
       type.setOwnerLink(p.link());
       // A datatype node supplies the return type of the pointed-to function, so an empty one
       // leaves the declaration without a beginning.
       type.setReturnedType("");
       return Chosen{{f}, type};
     },
     "TALVEX has found a problem with a datatype-node.", Files::SourceOnly},
    {"variable without name",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record x = simple(h.build, f, "");
       return Chosen{{f}, x};
     },
     "You have forgotten the name for a variable.", Files::SourceOnly},
    {"array owners in a loop",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = h.build.data(f, DK_ARRAY, "a", true);  // shareable: declared by its root
       a.setDataTypeIndex(2);
       Record b = h.build.data(f, DK_ARRAY, "b");
       Record c = h.build.data(b, DK_ARRAY, "c");
       // The elements are first built with ordinary owners and then linked round. From a the chain
       // goes to b, c and b again; a is not part of the loop, and the focus is on b, the first
       // owner met twice.
       b.setOwnerLink(c.link());
       a.setOwnerLink(b.link());
       return Chosen{{f}, b};
     },
     "ERROR: The chain of owners of this element loops back on itself.", Files::SourceOnly},
    // Prototypes, headers and calls.
    {"no returned type",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       // An empty returned type is not read as void; the type has to be entered even for a
       // function that returns nothing.
       p.g.setReturnedType("");
       return Chosen{{p.f}, p.g};
     },
     "Hey, you haven't properly entered the prototype for a function. TALVEX detects that you haven't entered a "
     "return datatype.",
     Files::SourceOnly},
    {"no passed parameters",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       // Likewise for the parameters: a function without any must say "void", because empty counts
       // as not filled in.
       p.g.setPassedParams("");
       return Chosen{{p.f}, p.g};
     },
     "Hey, you haven't properly entered the prototype for a function. Even if there are no parameters",
     Files::SourceOnly},
    {"public node without name",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       p.g.setKindFlags(0x04);
       p.g.setLabel("");
       return Chosen{{p.f}, p.g};
     },
     "A node with double-click action to open a diagram, or the first node in current thread", Files::SourceOnly},
    {"void node called with parameters",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       // g keeps the builder's "void" parameters, so passing x contradicts its prototype. The
       // focus is on the node, not on the wire.
       p.call.setWirePassedParams("x");
       return Chosen{{p.f}, p.g};
     },
     "A function-node with its passed-parameter-datatypes box set to \"void\"", Files::SourceOnly},
    {"node with parameters called without",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       // The reverse of the case before: the prototype wants a parameter and the call wire brings
       // none.
       p.g.setPassedParams("int a");
       return Chosen{{p.f}, p.g};
     },
     "A function-node with passed-parameter-datatypes entered in its dialog box", Files::SourceOnly},
    {"call longer than 4000 characters",
     [](GeneratorHarness& h) {
       Pair p = pair(h.build);
       // Each name is 60 letters plus the number: ten of 61 and sixty of 62 characters, 4330 in
       // all. That is over 4000 before separators are counted.
       for (int i = 0; i < 70; ++i) {
         Record s = simple(h.build, p.f, "", true);
         s.setLabel(std::string(60, 'v') + std::to_string(i));
         h.build.dataWire(s, p.g, i, 0);
       }
       return Chosen{{p.f}, p.g};
     },
     "Oh dear. The current version of TALVEX uses an internal buffer", Files::SourceOnly},
    {"clone called with the wrong parameters",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record m = h.build.node("m");
       m.setPassedParams("U8 v");
       // The clone takes its prototype from m, which expects a parameter, while the call passes
       // none. The focus is on the clone that was called, not on its master.
       Record c = h.build.clone(m);
       h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, c, 1);
       return Chosen{{f}, c};
     },
     "There is a mismatch between parameters passed to and returned from a function call to a clone-node",
     Files::SourceOnly},
    {"clone chain that does not reach its master",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record m = h.build.node("m");
       h.build.dataWire(simple(h.build, f, "buf", true), m);
       Record c = h.build.clone(m);
       Record stranger = h.build.node("stranger");
       // Done after the clone was made: its owner link now leads to a node unrelated to m, so the
       // data wired to m can no longer be matched from the clone.
       c.setOwnerLink(stranger.link());
       h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, c, 1);
       return Chosen{{f}, c};
     },
     "There is a shareable data element attached to a clone, but it does not \"match\"", Files::SourceOnly},
    {"override without name",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f", 1, 2);
       Record m = h.build.node("m");
       h.build.dataWire(simple(h.build, f, "buf", true), m);
       Record c = h.build.clone(m);
       Record o = simple(h.build, f, "", true);
       o.setStyleFlags(0x02);  // not instantiated, so only the call composes its name
       // Wired to the clone, o takes the place of buf in this call, so the call needs its name and
       // finds none.
       h.build.dataWire(o, c);
       h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, c, 1);
       return Chosen{{f}, o};
     },
     "A data element has not been given a name.", Files::SourceOnly},
    // Thread collection.
    {"wired-OR inputs of the top node",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = h.build.node("a", 1, 2);
       Record b = h.build.node("b", 1, 2);
       h.build.wire(ET_SYNC_WIRE_2WAY, a, 2, f, 1);
       Record w = h.build.wire(ET_SYNC_WIRE_2WAY, b, 2, f, 1);
       // Makes the second wire 10 wider than its default size, so the two inputs to ring 1 of f do
       // not rely on having the same shape.
       w.setWidth(w.width() + 10);
       return Chosen{{f}, f};
     },
     "ERROR: A node has more than 1 synchronous input wire to same ring.", Files::SourceOnly},
    {"input wires in a loop away from the top",
     [](GeneratorHarness& h) {
       Record f = h.build.node("f");
       Record a = h.build.node("a", 1, 2);
       Record b = h.build.node("b", 1, 2);
       h.build.wire(ET_SYNC_WIRE_2WAY, b, 2, a, 1);
       // a and b call each other, and f is not involved. Walking back along the inputs to find the
       // head of that thread would go round forever, so the run stops at a.
       h.build.wire(ET_SYNC_WIRE_2WAY, a, 2, b, 1);
       return Chosen{{f}, a};
     },
     "ERROR: The synchronous ring-1 input wires of this node lead round in a loop", Files::SourceOnly},
};

// GoogleTest finds this function by argument type and prints the case's name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, StopTheRunWithTheirMessageAndFocus) {
  const ErrorCase& c = GetParam();
  GeneratorHarness h;
  // Defines U8, the type that the clone case uses in its parameters.
  h.editor.db.setSourcePrelude("#define U8 unsigned char\r\n");
  // The diagram has to exist before the older file is placed, because that file's name depends on
  // the first top node's flags and index.
  Chosen setup = c.build(h);
  // The file the run would have replaced, from an earlier run: a run that stops leaves it as
  // it was, and leaves nothing else behind.
  std::string name;
  if (c.files != Files::None) {
    // Works out the name as the run will: the Filespec with flag 0x08, otherwise S0E, the index
    // and .C, for example S0E0.C. The first top must exist, and the one case with an empty list is
    // marked None.
    const bool custom = setup.tops.front().styleFlags() & 0x08;
    name = custom ? std::string(setup.tops.front().filespec())
                  : "S0E" + std::to_string(setup.tops.front().index()) + ".C";
    std::ofstream(h.path(name), std::ios::binary) << "old contents\r\n";
  }
  // Counted after both the diagram and the older file are in place, so whatever the case itself
  // created, such as the out.h directory, does not look like output.
  const size_t filesBefore = h.fileCount();
  EXPECT_EQ(h.generate(setup.tops), -1);
  ASSERT_FALSE(h.host.messages.empty());
  // The last message is the one that stopped the run; earlier ones are not compared.
  const ShownMessage& last = h.host.messages.back();
  EXPECT_EQ(last.text.substr(0, std::string(c.messageStart).size()), c.messageStart) << last.text;
  EXPECT_EQ(last.caption, "");
  EXPECT_EQ(last.icon, MessageIcon::Warning);
  // A case without an expected focus holds an empty record, so this also checks that the view was
  // left alone.
  EXPECT_EQ(h.editor.view.focusElement, setup.focus) << "focus on element " << h.editor.view.focusElement.index();
  // The beeps belong to the end of a completed run, so a stopped one stays silent.
  EXPECT_EQ(h.host.beeps, 0);
  EXPECT_EQ(h.fileCount(), filesBefore);
  if (!name.empty()) {
    EXPECT_EQ(h.read(name), "old contents\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Checks, Errors, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // other character is replaced: "goto: a jump up" becomes
                           // goto__a_jump_up.
                           std::string name = info.param.name;
                           // The cast inside the loop is needed because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The list is worked through entry by entry, and marks already made on the diagram stay even
// though the run returns -1. Code that relies on a stopped run must expect changed nodes, not only
// unchanged files.
TEST(ErrorsLeaveEarlierWork, TheFirstNodeIsAlreadyYellowWhenALaterEntryIsRefused) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  Record i = h.build.node("i", 0);
  ASSERT_EQ(h.generate({f, i}), -1);
  // The low two bytes are red and green at full strength, which makes yellow.
  EXPECT_EQ(f.color(), 0x0000FFFFu);
  EXPECT_TRUE(f.styleFlags() & 0x04);
  // The refused node is turned down before it is marked.
  EXPECT_NE(i.color(), 0x0000FFFFu);
}

}  // namespace
}  // namespace zuv::test
