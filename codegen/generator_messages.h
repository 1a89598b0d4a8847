// SPDX-License-Identifier: MIT
// The code generator's messages, shown in warning boxes with the default caption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zuv::codegen::msg {

// Choice of nodes, file naming and output files.
inline constexpr std::string_view kHighlightFirstNode = "You must highlight first node in 1-thread sub-diagram";
// A library function has no body in the diagram, so there is no section to write. Unlike
// kInlineNode, the text suggests no change to the node.
inline constexpr std::string_view kLibraryNode =
    "You have highlighted a library function node. This is an external function, for example the MS Windows "
    "API functions, and does not have any internal code in this diagram. TALVEX is aborting the code generation "
    "operation.";
// Inline code is not a function and cannot head a C file. The text therefore names both remedies:
// highlight a function instead, or turn this node into one.
inline constexpr std::string_view kInlineNode =
    "You have highlighted an inline-code node. TALVEX will not generate code for this. You must first highlight a "
    "normal-function or ISR-function. The function that you highlight will be the top-level function in the "
    "generated C source file.\n"
    "If you really want the inline-code node to be the first or highest-level code in the generated file, change "
    "it into a function.\n"
    "TALVEX is aborting the code generation operation.";
// For the custom-filename action the \"Filespec\" field supplies the name of the generated file,
// so an empty field leaves no file to open.
inline constexpr std::string_view kCustomNameMissing =
    "TALVEX cannot generate C code for this node. You have set its double-click action to \"custom filename\", "
    "however you haven't entered a filename into the \"Filespec\" edit box. Please go into the node's dialog box "
    "and correct this.";
// The double-click action also settles where the C file's name comes from. Opening a child diagram
// and executing a command supply none, which leaves the two choices that the text offers.
inline constexpr std::string_view kActionNotAFile =
    "TALVEX cannot generate C code for this node. You have set its double-click action to either \"open a child "
    "diagram\" or \"execute a command\".\n"
    "Go into the node's dialog box and set double-click action to either \"automatic naming of file\" (the "
    "default) or \"custom filename\". If you check the latter option, you must also enter the desired filename "
    "into the \"Filespec\" edit-box -- this will be the name assigned to the generated C file.";
inline constexpr std::string_view kCannotOpenOutput = "ERROR: Unable to open output file.";
inline constexpr std::string_view kCannotWriteOutput = "ERROR: Unable to write to output file.";
// The text promises that generation continues, so it fits GeneratorContext::warn. Through fail the
// caller would get kFailed and pass it up.
inline constexpr std::string_view kTextFileMissing =
    "The \"Filespec\" editbox of a text-file icon does not specify a text-file that exists or maybe the path is "
    "wrong.Code generation will continue, but you will need to fix the offending text-file icon to avoid this "
    "error message.";
// A generated file name of a confined run (zuv generate) that leads outside its directory.
inline std::string nameLeadsOutside(uint32_t element, const std::string& name, const std::string& directory) {
  // `element` is printed plainly, so 12 reads \"12\" and not \"00012\" as in generated names. The
  // closing hint names a command-line option, so this wording fits only a run started that way.
  return "The file name \"" + name + "\" of element " + std::to_string(element) +
         " leads outside the output directory " + directory +
         "; nothing was written (--allow-outside lets a diagram write there).";
}
// Reports the same situation as nameLeadsOutside, but after the user was asked and did not agree.
// It therefore leaves out the --allow-outside hint.
inline std::string writeOutsideRefused(uint32_t element, const std::string& name, const std::string& directory) {
  return "The file name \"" + name + "\" of element " + std::to_string(element) + " leads outside the folder " +
         directory + ", and writing there was not agreed to; nothing was written.";
}
inline std::string nameLeadsIntoSettings(uint32_t element, const std::string& name, const std::string& folder) {
  // Offers neither an option nor consent as a way round, unlike the two messages above.
  return "The file name \"" + name + "\" of element " + std::to_string(element) +
         " leads into TALVEX's own settings folder " + folder + "; nothing was written.";
}
// A text file the generator will not insert, named in the message.
inline std::string textFileNotRegular(const std::string& path) {
  // A path can exist and still be left out: reading a pipe or a device may block or never end. The
  // text says the run continues, so it must not be paired with a failure return.
  return "The \"Filespec\" editbox of a text-file icon names \"" + path +
         "\", which is not a regular file (a device, a pipe or a directory), so it is not inserted. Code generation "
         "will continue, but you will need to fix the offending text-file icon to avoid this error message.";
}
// A text file outside the folders a run may read, refused (zuv generate, or the user said no).
inline std::string textFileOutside(uint32_t element, const std::string& name, const std::string& resolved,
                                   bool optionHint) {
  // `optionHint` switches two pieces together: with true the text adds \"and the output
  // directory\" and the --allow-outside hint, with false it names the diagram's folder alone and
  // ends in a full stop. The brackets around each choice are needed because + binds tighter than
  // ?:.
  return "The text-file icon " + std::to_string(element) + " names \"" + name + "\", which is " + resolved +
         ", outside the diagram's folder" + (optionHint ? " and the output directory" : "") +
         ", so it is not read; code generation stopped and nothing was written" +
         (optionHint ? " (--allow-outside lets a diagram read there)." : ".");
}
inline std::string textFileTooLarge(const std::string& path) {
  // The 16 MB figure is fixed in the text, so it has to change together with the limit applied
  // when the file is read.
  return "The \"Filespec\" editbox of a text-file icon names \"" + path +
         "\", which is larger than 16 MB, the most a text-file icon inserts, so it is not inserted. Code generation "
         "will continue, but you will need to fix the offending text-file icon to avoid this error message.";
}

// Rings, conditions, actions and execution-flow paths.
inline constexpr std::string_view kTwoActions = "ERROR: Only allowed 1 action wire to each ring.";
// Unlike kTwoActions, this text says that code is still generated, so it belongs with warn and not
// with fail.
inline constexpr std::string_view kTwoConditions =
    "A ring has more than one condition-element attached. This is not allowed. TALVEX will go ahead and generate "
    "the code, but you will keep getting this message until you delete all but one of them.";
// The text speaks of a highlighted wire, so the focus handed over with it must be the wire and not
// the node it starts from. A null focus would leave an older element highlighted.
inline constexpr std::string_view kTwoWayFromRingOne =
    "TALVEX has found a 2-way execution-flow wire starting from ring-1, which is illegal. (this is a failsafe "
    "error message and indicates TALVEX failed in earlier visual-syntax checking).\n"
    "TALVEX has highlighted the offending wire.";
// A ring may have one way out, since a second would leave open where execution goes next. The
// focus to pass is again the wire.
inline constexpr std::string_view kTwoExitPaths =
    "TALVEX has found two or more execution-flow wire output paths from the same ring of a node. This is illegal "
    "(this is a failsafe error message and indicates TALVEX failed in earlier visual-syntax checking).\n"
    "TALVEX has highlighted the offending wire.";
// The limit concerns the ring where the wire ends: ring 1 is accepted, ring 2 and above are not.
inline constexpr std::string_view kInterThreadAboveRingOne =
    "ERROR: Inter-thread wire with reply is not allowed to have destination at ring # greater than 1.";
// C accepts \"continue\" only inside a loop and \"break\" only inside a loop or switch. The
// do-while that comes from the condition on ring 1 must therefore exist before either statement is
// written. The focus here is the node, because that is where the condition has to be added.
inline constexpr std::string_view kExitNeedsRingOneCondition =
    "You have either a \"!!\" (exit-after-action) attached to a node, or an execution-flow wire jumps down to "
    "ring 1 from a higher ring.\n"
    "Either composes a \"break;\" or \"continue;\", which needs the do-while loop that a condition-element on "
    "ring 1 of the node creates. Attach a condition-element to ring 1 of the node.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// The return to the ring that a node expands is drawn as a wire too, so a ring 1 that is entered
// but never left is treated as an unfinished path and not as a plain return.
inline constexpr std::string_view kNoWayOutOfRingOne =
    "TALVEX has found a node with an execution-flow path into ring 1 but no path out of ring 1. Logically, this "
    "is a problem. Normally, execution should flow back to the original node/ring that the offending node is an "
    "expansion of.\n"
    "TALVEX has aborted C code generation and has highlighted the offending node.";
// A C function can only be entered at its start, which corresponds to a wire ending on ring 1 of
// the other node. An end on ring 2 has no call statement to match it.
inline constexpr std::string_view kDestinationAboveRingOne =
    "An execution-flow wire exiting from a ring>1 has a destination at a ring-number greater than one on a "
    "different node. This is an illegal construction. If you are getting this error message, TALVEX failed in "
    "the job of visual-syntax checking earlier-on.\n"
    "Contact the software author, Vellmar, with all details.\n"
    "TALVEX has aborted C code generation and has highlighted the offending wire.";
// Concerns wires that start at ring 1. A jump down to ring 1 from a higher ring of the same node
// is a different case, and kGoto lists it as allowed.
inline constexpr std::string_view kLoopToSameNode =
    "A wire out-of ring 1 may not loop back to same node.\n"
    "TALVEX has aborted C code generation and has highlighted the offending wire.";
// Inline code is written in place without a call, so there is no parameter list and no returned
// value that the wire's texts could fill.
inline constexpr std::string_view kInlinePassesParameters =
    "An execution-flow wire into ring-1 of a node that is inline code (not a function), must not pass any "
    "parameters, nor return a parameter.\n"
    "TALVEX has aborted C code generation and has highlighted the offending wire.";
// A catch-all that names no cause, which makes the highlighted wire the user's only clue; it needs
// the wire as focus.
inline constexpr std::string_view kWrongTwoWayWire =
    "TALVEX doesn't know exactly what is wrong. Somehow an execution-flow 2-way wire is \"wrong\".\n"
    "TALVEX has aborted C code generation and has highlighted the offending wire.";
// Each allowed jump maps to structured C: an \"if\" for the current ring, with \"break;\" for an
// exit and \"continue;\" for a jump to ring 1. The list must stay in step with
// kExitNeedsRingOneCondition, which states the loop those two statements depend on.
inline constexpr std::string_view kGoto =
    "Ah-ha! You are asking TALVEX to compose a \"goto\". TALVEX has aborted code generation and has highlighted "
    "the offending node.\n"
    "\n"
    "TO EXIT A NODE: You choose \"!!\" on the action-element. Forces current ring to be \"if\" and inserts "
    "\"break;\".\n"
    "JUMP DOWN 1 RING: Allowed. Forces current ring to be \"if\".\n"
    "JUMP DOWN TO RING-1: Allowed. Forces current ring to be \"if\" and inserts \"continue;\".\n"
    "JUMP UP TO OUTERMOST RING: Allowed indirectly, by jumping down to ring-1. If ring-1 has a condition-element, "
    "a FALSE evaluation will cause execution to go out to outermost ring.\n"
    "YOU CAN DO EVERYTHING WITHOUT GOTO!";

// Data declarations.
inline constexpr std::string_view kArrayWithoutType =
    "You have not specified a datatype for the elements of an array-element. You have a choice. You can set the "
    "datatype field in the array dialog box, or you can attach a child-data-element.\n"
    "TALVEX has aborted code generation and has highlighted the offending array element.";
// Differs from kArrayWithoutType in that an element is attached, but its kind gives no usable type
// for the array's items.
inline constexpr std::string_view kArrayOfUnknownKind =
    "You have attached a data-element to an array-data-element of a type that TALVEX doesn't know how to "
    "generate C code for. TALVEX has highlighted the offending array-element.";
// Worded for a variable being declared. An unnamed element that is passed in a call gets
// kDataWithoutName from composeShareableArguments instead.
inline constexpr std::string_view kVariableWithoutName =
    "You have forgotten the name for a variable.\n"
    "TALVEX is aborting code generation. The offending element is highlighted.";
// A pointer has its type from the element attached to it, so without one there is nothing to write
// in front of the star.
inline constexpr std::string_view kPointerWithoutTarget =
    "TALVEX has found an error in the diagram and is aborting code generation.\n"
    "A pointer-data-element must have a data element attached to it, to define the datatype it points to. "
    "TALVEX has highlighted the offending pointer.";
// The node stands for a function type, and C needs a return type to write one. A function that
// returns nothing must therefore say \"void\"; an empty box is not read as such.
inline constexpr std::string_view kDatatypeNodeWithoutReturn =
    "TALVEX has found a problem with a datatype-node. This is a child-node attached to a pointer data element.\n"
    "The node gives the type of the function that the pointer points to, so its \"Returned:\" edit-box must not "
    "be empty. Enter the returned datatype (for example \"void\") in the node's dialog box.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// Together with kArrayWithoutType this demands exactly one source for the item type: the array's
// own field or an attached element. The advice keeps the attached element and blanks the field.
inline constexpr std::string_view kArrayTypeConflict =
    "You have a data-element attached to an array-data-element, which specifies the datatype of the array's "
    "elements. However, the datatype field inside the array dialog box is also specifying a datatype. This is a "
    "conflict. Please go into the array dialog box and select the first entry (blank) in the datatype listbox.\n"
    "TALVEX has aborted code generation and has highlighted the offending array element.";
// The attached structure serves as the name of the item type, and without a structure-type there
// is no name to put in front of the array's.
inline constexpr std::string_view kArrayStructureWithoutType =
    "You have an array of structures, but you haven't selected a structure-type in the structure dialog box.\n"
    "Go into the dialog box of the structure element attached to the array and select a structure-type in its "
    "listbox.\n"
    "The structure element then names the datatype of the array's elements.\n"
    "TALVEX has aborted code generation and has highlighted the offending structure element.";
// The chosen structure-type already fixes the layout of each item, so attached members would
// describe it a second time. The focus is the structure element, not the array.
inline constexpr std::string_view kArrayStructureWithMembers =
    "You have an array of structures, but you have attached an element to the structure-element.\n"
    "A structure element attached to an array only names the structure-type of the array's elements and must "
    "not have elements of its own. Delete the attached elements.\n"
    "TALVEX has aborted code generation and has highlighted the offending structure element.";
// A shorter relative of kPointerWithoutTarget. It does not mention a highlighted element, so its
// wording also holds when no focus is given.
inline constexpr std::string_view kPointerWithoutDatatype = "Pointer must have an attached datatype element.";
// In the chain of array, pointer and node, the node completes the type through its returned and
// passed texts. Nothing below it could add to the declaration.
inline constexpr std::string_view kFunctionPointerArrayChildren =
    "You have an array of pointers to functions. It is not correct to have child-data-elements attached to the "
    "node. The node is behaving as a datatype-specifier for the pointer to which it is attached, and the node "
    "must be the end of the chain.";

// Prototypes, headers and calls.
inline constexpr std::string_view kNodeNeedsName =
    "A node with double-click action to open a diagram, or the first node in current thread, or a public node, "
    "or an external node, must have a name (which will become the function name).\n"
    "TALVEX has highlighted the offending node. Right-click on it to bring up its dialog box.";
// composeSignatureStart raises this for prototypes and definition lines alike. It tests the
// returned type before it appends the name, so a node that lacks both gets this message first and
// kNodeNeedsName on the next run.
inline constexpr std::string_view kNoReturnType =
    "Hey, you haven't properly entered the prototype for a function. TALVEX detects that you haven't entered a "
    "return datatype. For example, if a function returns a value of type int, just enter \"int\" into the "
    "edit-box. If a function doesn't return any value, enter \"void\".\n"
    "The \"Passed parameters\" edit-box takes the datatypes and names of the passed parameters, for example "
    "\"int a, char b\", or \"void\" when nothing is passed.\n"
    "The prefix and postfix edit-boxes are optional and may stay empty.\n"
    "TALVEX has highlighted the offending node. Right-click on it to bring up its dialog box.";
// An empty box is not taken for \"void\", since empty brackets in a C prototype left the
// parameters unspecified before C23. writePrototype makes the test for each node it is given,
// writeFunctionHeader only when ring 1 has an input wire.
inline constexpr std::string_view kNoPassedParameters =
    "Hey, you haven't properly entered the prototype for a function. Even if there are no parameters passed to "
    "a function, still you must enter \"void\" in the \"Passed parameters\" box.\n"
    "TALVEX has highlighted the offending node. Right-click on it to bring up its dialog box.";
// writeFunctionHeader exempts two cases that need no input wire: the first node of the file and a
// node that the user highlighted.
inline constexpr std::string_view kNoInputWire =
    "You have not wired a synchronous input execution-flow wire to ring-1 of a node. The node will never be able "
    "to execute.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// Raised by writeFunctionHeader when the node's \"Passed:\" text is void but its first ring-1 wire
// carries parameter text. For a clone, writeCall makes a similar test against the master's text.
inline constexpr std::string_view kVoidNodeGetsParameters =
    "A function-node with its passed-parameter-datatypes box set to \"void\", has a synchronous execution-flow "
    "input wire to ring-1 that has passed parameters. There must not be any passed parameters.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// The reverse case of kVoidNodeGetsParameters. The test looks at presence alone: wire text that is
// not empty satisfies it, whatever the number and types of its parameters.
inline constexpr std::string_view kNodeGetsNoParameters =
    "A function-node with passed-parameter-datatypes entered in its dialog box, has a synchronous execution-flow "
    "input wire to ring-1 that does not pass any parameters. The type and number of passed parameters must match "
    "the prototype.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// The 4000 repeats kMaxCallLength, so change both together. writeCall measures the whole
// statement, indentation included, before it adds the line end: 4000 characters pass and 4001 are
// refused, with the buffer cleared and nothing written.
inline constexpr std::string_view kCallTooLong =
    "Oh dear. The current version of TALVEX uses an internal buffer for composing inline C code, prior to "
    "writing to file. The software author Vellmar thought it was more than big enough, but you have just hit the "
    "limit.\n"
    "A call statement may have at most 4000 characters. Shorten the parameters of the execution-flow wire.\n"
    "TALVEX has aborted code generation and has highlighted the offending node.";
// writeCall compares the master's \"Passed:\" text with the calling wire, not the clone's own
// text. It refuses two combinations: a void master with parameters on the wire, and a master that
// takes parameters with none on the wire.
inline constexpr std::string_view kCloneParameterMismatch =
    "There is a mismatch between parameters passed to and returned from a function call to a clone-node, and "
    "the prototype.\n"
    "The execution-flow wire into the clone must pass parameters when the \"Passed:\" prototype of the master "
    "node is not \"void\", and must pass none when it is \"void\".\n"
    "TALVEX has aborted code generation and has highlighted the offending clone.";
// findOverride raises this when its walk up the owner links ends before it reaches the master. A
// match needs both terminals within 3 units on each axis, measured from the node's reference
// point: offsets 10 and 13 match, 10 and 14 do not.
inline constexpr std::string_view kCloneOverrideUnmatched =
    "There is a shareable data element attached to a clone, but it does not \"match\" with one higher up the "
    "clone chain.\n"
    "Shareable data of the root node of a clone chain can be overridden at any clone, by a data element "
    "attached at the \"blob\" that marks the terminal of the root node's shareable data element on the clone.\n"
    "TALVEX has aborted code generation and has highlighted the offending clone.";
// An argument is written as \"&\", the label and a five-digit number, such as \"&speed00012\".
// With an empty label only \"&00012\" would remain, the address of a number, which C rejects. The
// focus is the element really passed, which may be an override on a clone.
inline constexpr std::string_view kDataWithoutName =
    "A data element has not been given a name. TALVEX is aborting code generation, and has highlighted the "
    "element.";

// A call of a clone whose master gets no section in this run: the file of the master's
// definition, named; public masters may be defined in another file.
inline std::string cloneMasterNotGenerated(uint32_t clone, uint32_t master, std::string_view name, bool isPublic,
                                           const std::string& thisFile, const std::string& masterFile) {
  // The opening is shared by the warning and the error. `name` is the function name as writeCall
  // wrote it: the master's label or its automatic form such as \"n00012\". It is copied into a
  // std::string because + does not join a string and a string_view before C++26.
  const std::string head = "The clone (element " + std::to_string(clone) + ") calls \"" + std::string(name) +
                           "\", whose master (element " + std::to_string(master) +
                           ") this run does not generate: no synchronous input wire of these threads reaches it.\n";
  // checkMasterGenerated passes true for public and for external masters. The linker can find such
  // a function in another file, so the call is still written and the user is warned once for each
  // master.
  if (isPublic)
    return "WARNING: " + head + "Its definition must come from " + masterFile +
           ", the file generated for element " + std::to_string(master) +
           ": link that file with this one and declare the function before its calls (in the prelude, for "
           "example), or highlight element " + std::to_string(master) + " in this run too. Code generation continues.";
  // Other masters are defined as \"static\", which hides them from other files, so no linked file
  // could supply the function. This text goes through fail, and writeCall gives up before it
  // writes the call.
  return "ERROR: " + head + "The master is not public, so its definition must come from this file, " + thisFile +
         ": highlight element " + std::to_string(master) + " in this run too, or make it public and link " +
         masterFile + ", the file generated for it.\nTALVEX has aborted code generation and has highlighted the clone.";
}
// A data element naming a table entry the settings leave empty.
inline std::string emptyTableEntry(std::string_view label, uint32_t element, const std::string& entry) {
  // checkTableEntries shows this for the first element found to use an empty entry. The test comes
  // after the text is composed, so the text must not be written until it has passed. `entry` is
  // the description made by describeEntry, and the element number helps when the label is empty.
  return "The data element \"" + std::string(label) + "\" (element " + std::to_string(element) + ") uses " + entry +
         " of the diagram's settings, which is empty (Control/Configuration.../\"Language and editor...\"). "
         "Choose another entry in the element's dialog, or give the entry a name.\n"
         "TALVEX has aborted code generation and has highlighted the element.";
}

// Thread collection.
inline constexpr std::string_view kIsrNotFirst =
    "An ISR-function (interrupt service routine) node can only be the first node in a sub-diagram (i.e. the "
    "first node in a thread-of-execution that is being composed to C code).TALVEX is aborting the code "
    "generation.";
// "00000" is replaced by the limit in five digits.
inline constexpr std::string_view kThreadLimit =
    "The 1-thread sub-diagram is only allowed to have a maximum of 00000 functions. Inline-code nodes are in "
    "addition to this. TALVEX has aborted C code generation.";
// Wires snapped to one terminal count as a single input, so several paths can still lead to the
// same ring. Only inputs at separate positions on that ring are refused.
inline constexpr std::string_view kWiredOr =
    "ERROR: A node has more than 1 synchronous input wire to same ring. Delete or snap it to same terminal "
    "(physical position) as other wire -- the latter is referred to as \"wired-OR\"  (warning: wired-OR will "
    "result in unstructured code).";

// Walks of a malformed or looping diagram that would otherwise never end.
inline constexpr std::string_view kInputWireLoop =
    "ERROR: The synchronous ring-1 input wires of this node lead round in a loop that never reaches the "
    "top-level node of the thread.\n"
    "TALVEX has aborted C code generation and has highlighted the node where the loop was found.";
// A path that returns to its starting node is complete, so the loop meant here runs through other
// nodes only. Without a stop, a walk along it would never end.
inline constexpr std::string_view kPathLoop =
    "ERROR: An execution-flow path runs round in a loop through other nodes and never comes back to the node it "
    "started from.\n"
    "TALVEX has aborted C code generation and has highlighted the node where the loop was found.";
// The context's `expanding` list marks inline-code nodes whose text is being written. Meeting a
// marked node again would nest the same text without end, while using it again after its expansion
// is complete is no loop.
inline constexpr std::string_view kInlineExpansionLoop =
    "ERROR: An inline-code node would be expanded inside its own expansion: its execution-flow paths lead back "
    "into it.\n"
    "TALVEX has aborted C code generation and has highlighted the node.";
// The figure repeats kMaxNesting and has to change with it. ChainGuard::step raises this for data
// chains and clone chains when 100 records have been passed and another follows.
inline constexpr std::string_view kNestingTooDeep =
    "ERROR: Elements are nested too deeply for TALVEX to compose them (inline-code expansions or data elements "
    "more than 100 levels deep).\n"
    "TALVEX has aborted C code generation and has highlighted the element where the limit was reached.";
// ChainGuard::step raises this with the record met for the second time as focus, which is a member
// of the loop and not necessarily the element where the walk began.
inline constexpr std::string_view kOwnerLoop =
    "ERROR: The chain of owners of this element loops back on itself.\n"
    "TALVEX has aborted C code generation and has highlighted the element where the loop was found.";
// Without a node at its end the wire has nothing to call or expand. There is no node to show
// either, so the wire itself is the focus.
inline constexpr std::string_view kWireWithoutNode =
    "ERROR: An execution-flow wire does not end on a node.\n"
    "TALVEX has aborted C code generation and has highlighted the offending wire.";

}  // namespace zuv::codegen::msg
