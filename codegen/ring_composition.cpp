// SPDX-License-Identifier: MIT
// Composition of rings from the outermost down to ring 1, and the following of the
// execution-flow path that leaves each ring.
#include "codegen/ring_composition.h"

#include <string>

#include "codegen/element_kinds.h"
#include "codegen/function_signatures.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "codegen/ring_lookup.h"
#include "codegen/text_file_insertion.h"
#include "database/record_flags.h"
#include "session/editor.h"

namespace zuv::codegen {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void writeLine(GeneratorContext& ctx, const std::string& indentation, std::string_view text) {
  ctx.source.write(indentation);
  ctx.source.write(text);
  ctx.source.write(kLineEnd);
}

// Copies text, inserting the indentation after every line break (LF, or a CR not followed
// by LF) that is not the last character, so that every line of it is indented.
void appendIndentedText(std::string& out, std::string_view text, const std::string& indentation) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    const bool lineBreak = c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    if (lineBreak && i + 1 < text.size()) out += indentation;
  }
}

void writeComment(GeneratorContext& ctx, Record comment) {
  const std::string indentation = ctx.indent(0);
  std::string line = indentation + "/* ";
  appendIndentedText(line, comment.elementText(), indentation);
  line += " */";
  line += kLineEnd;
  ctx.source.write(line);
}

void writeAction(GeneratorContext& ctx, Record action, const std::string& indentation) {
  const std::string_view text = action.elementText();
  if (text.empty()) {
    ctx.source.write("  \r\n");
    return;
  }
  std::string line = indentation;
  appendIndentedText(line, text, indentation);
  for (int i = 0; i < 2 && !line.empty() && (line.back() == '\r' || line.back() == '\n'); ++i) line.pop_back();
  if ((line.empty() || line.back() != ';') && !action.noAutoSemicolon()) line += ';';
  line += kLineEnd;
  ctx.source.write(line);
}

void clearExitMark(Record action) { action.setStyleFlags(action.styleFlags() & ~kStyleExit); }

// A condition's text without up to two trailing line breaks, cut in the record itself.
std::string conditionText(GeneratorContext& ctx, Record condition) {
  std::string text(condition.elementText());
  bool cut = false;
  for (int i = 0; i < 2 && !text.empty() && (text.back() == '\n' || text.back() == '\r'); ++i) {
    text.pop_back();
    cut = true;
  }
  if (cut) {
    condition.setElementText(text);
    ctx.editor.diagramChanged = true;
  }
  return text;
}

void writeSignalOutputs(GeneratorContext& ctx, Record node, int ring, const std::string& indentation) {
  for (Record w : findSignalOutputs(ctx, node, ring))
    writeLine(ctx, indentation, "postsig(" + std::to_string(outputSignalNumber(w, node, ring)) + ");");
}

int writeSignalInput(GeneratorContext& ctx, Record node, int ring, const std::string& indentation) {
  Record input;
  if (findSignalInput(ctx, node, ring, input) == kFailed) return kFailed;
  if (input) writeLine(ctx, indentation, "fASYNC=issig(" + std::to_string(inputSignalNumber(input, node, ring)) + ");");
  return 0;
}

// Expands an inline-code node in place; an expansion inside itself, or nesting too deep for
// the stack, stops the run.
int expandInline(GeneratorContext& ctx, Record node) {
  uint8_t& busy = ctx.expanding[node.index()];
  if (busy) return ctx.fail(msg::kInlineExpansionLoop, node);
  if (ctx.expansionDepth >= kMaxNesting) return ctx.fail(msg::kNestingTooDeep, node);
  busy = 1;
  ++ctx.expansionDepth;
  const int result = composeNodeBody(ctx, node, BodyMode::Inline);
  --ctx.expansionDepth;
  busy = 0;
  return result;
}

// Follows the path leaving `ring` of `start` until it re-enters `start`, and returns that
// ring. The dry run writes nothing and reports a path without a way back only by returning
// the ring itself; the writing pass writes calls and expansions and reports it.
int followPath(GeneratorContext& ctx, Record start, int ring, bool writing) {
  const int startRing = ring;
  const uint32_t stamp = ++ctx.pathStamp;
  uint32_t steps = 0;
  Record current = start;
  for (bool first = true;; first = false) {
    if (writing) current.setFileNumber(ctx.firstNode.elementNumber());
    Record wire;
    if (findRingExitWire(ctx, current, ring, wire) == kFailed) return kFailed;
    if (!wire) {
      if (first || !writing) return startRing;
      return ctx.fail(msg::kNoWayOutOfRingOne, current);
    }
    if (wire.targetLink() == start.link()) return wire.endRingNumber();
    if (wire.endRingNumber() > 1) return ctx.fail(msg::kDestinationAboveRingOne, wire);
    Record destination = ctx.resolve(wire.targetLink());
    if (!isNode(destination)) return ctx.fail(msg::kWireWithoutNode, wire);
    if (destination.elementNumber() == current.elementNumber()) return ctx.fail(msg::kLoopToSameNode, wire);
    const bool twoWay = isTwoWayType(wire.elementType());
    const auto completeTwoWay = [&] {
      return wire.ringNumber() == startRing ? startRing : ctx.fail(msg::kWrongTwoWayWire, wire);
    };
    if (destination.functionKind() == FK_INLINE) {
      if (!wire.wirePassedParams().empty()) return ctx.fail(msg::kInlinePassesParameters, wire);
      if (writing) {
        if (insertTextFileIcon(ctx, destination) == kFailed) return kFailed;
        if (expandInline(ctx, destination) == kFailed) return kFailed;
      }
      if (twoWay) return completeTwoWay();
    } else if (twoWay) {
      if (writing &&
          writeCall(ctx, destination, wire, wire.wirePassedParams(), wire.wireReturnParam()) == kFailed)
        return kFailed;
      return completeTwoWay();
    } else {
      // The function's own ring-1 exit wire carries its result and the next call's arguments.
      Record next;
      if (findRingExitWire(ctx, destination, 1, next) == kFailed) return kFailed;
      if (!next) return writing ? ctx.fail(msg::kNoWayOutOfRingOne, destination) : startRing;
      if (writing && writeCall(ctx, destination, wire, wire.wirePassedParams(), next.wirePassedParams()) == kFailed)
        return kFailed;
    }
    // A node met twice on one path closes a loop that never returns to the start.
    if (!writing) {
      uint32_t& mark = ctx.pathMark[destination.index()];
      if (mark == stamp) return ctx.fail(msg::kPathLoop, destination);
      mark = stamp;
    } else if (++steps > ctx.index.recordCount()) {
      return ctx.fail(msg::kPathLoop, destination);
    }
    current = destination;
    ring = 1;
  }
}

// One ring above ring 1: its condition, action, signal outputs, path and exit statement.
int composeRing(GeneratorContext& ctx, Record node, int ring, bool ringOneCondition, BodyMode mode) {
  const int c1 = ringOneCondition ? 1 : 0;
  RingExit exit;
  if (traceRingExit(ctx, node, ring, exit) == kFailed) return kFailed;
  const bool leaves = exit.ring != ring;
  Record action;
  if (findRingAction(ctx, node, ring, action) == kFailed) return kFailed;
  if (action && leaves) clearExitMark(action);
  Record condition = findRingCondition(ctx, node, ring);
  bool isWhile = false;
  if (condition && condition.conditionKind() == kConditionWhile) {
    if (leaves || (action && action.exitAfterAction()))
      condition.setMarkFlags(uint8_t((condition.markFlags() & ~kMarkConditionKind) | kConditionIf));
    else
      isWhile = true;
  }
  const int c = condition ? 1 : 0;
  if (condition) writeLine(ctx, ctx.indent(c1), (isWhile ? "while(" : "if(") + conditionText(ctx, condition) + ") {");
  const std::string inner = ctx.indent(c + c1);
  bool exitAfterAction = false;
  if (action) {
    writeAction(ctx, action, inner);
    exitAfterAction = action.exitAfterAction();
  }
  writeSignalOutputs(ctx, node, ring, inner);
  if (exit.hasPath) {
    ctx.indentLevel += c + c1;
    const int result = expandRingExit(ctx, node, ring);
    ctx.indentLevel -= c + c1;
    if (result == kFailed) return kFailed;
  }
  if (writeSignalInput(ctx, node, exit.ring, inner) == kFailed) return kFailed;
  std::string_view statement;
  if (exitAfterAction) statement = "break;";
  else if (exit.ring == ring - 1 || exit.ring == ring) statement = {};
  else if (exit.ring == 1) statement = "continue;";
  else return ctx.fail(msg::kGoto, node);
  if (!statement.empty() && !ringOneCondition) {
    // Without a do-while of its own, an inline expansion leaves the enclosing function's loop.
    if (mode != BodyMode::Inline) return ctx.fail(msg::kExitNeedsRingOneCondition, node);
    statement = "break;";
  }
  if (!statement.empty()) writeLine(ctx, inner, statement);
  if (condition) writeLine(ctx, ctx.indent(c1), "}");
  return 0;
}

}  // namespace

int composeNodeBody(GeneratorContext& ctx, Record node, BodyMode mode) {
  Record ringOneCondition = findRingCondition(ctx, node, 1);
  Record ringOneAction;
  if (findRingAction(ctx, node, 1, ringOneAction) == kFailed) return kFailed;
  const std::string level = ctx.indent(0);
  if (Record comment = findRingComment(ctx, node, 1)) writeComment(ctx, comment);
  if (writeSignalInput(ctx, node, 1, level) == kFailed) return kFailed;
  if (ringOneCondition) writeLine(ctx, level, "do { ");
  for (int ring = node.ringCount(); ring >= 2; --ring)
    if (composeRing(ctx, node, ring, bool(ringOneCondition), mode) == kFailed) return kFailed;
  if (ringOneCondition) {
    writeLine(ctx, level, "}");
    writeLine(ctx, level, "while(!(" + conditionText(ctx, ringOneCondition) + "));");
  }
  if (ringOneAction) {
    writeAction(ctx, ringOneAction, level);
    if (ringOneAction.exitAfterAction()) clearExitMark(ringOneAction);
  }
  writeSignalOutputs(ctx, node, 1, level);
  if (mode == BodyMode::Function) {
    writeLine(ctx, level, isVoidText(node.returnedType()) ? "return ;" : "return 0;");
    ctx.source.write("}\r\n");
  }
  ctx.source.write(kLineEnd);
  return 0;
}

int traceRingExit(GeneratorContext& ctx, Record node, int ring, RingExit& exit) {
  Record wire;
  if (findRingExitWire(ctx, node, ring, wire) == kFailed) return kFailed;
  if (!wire) {
    exit = {ring, false};
    return 0;
  }
  if (wire.targetLink() == node.link()) {
    exit = {wire.endRingNumber(), false};
    return 0;
  }
  const int returnRing = followPath(ctx, node, ring, false);
  if (returnRing == kFailed) return kFailed;
  exit = {returnRing, true};
  return 0;
}

int expandRingExit(GeneratorContext& ctx, Record node, int ring) { return followPath(ctx, node, ring, true); }

}  // namespace zuv::codegen
