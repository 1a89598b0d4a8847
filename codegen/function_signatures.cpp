// SPDX-License-Identifier: MIT
// Prototype, definition line and call composition.
#include "codegen/function_signatures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "codegen/code_generator.h"
#include "codegen/declaration_composer.h"
#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "codegen/thread_collection.h"
#include "database/number_format.h"
#include "database/record_flags.h"
#include "session/editor.h"

namespace zuv::codegen {

namespace {

constexpr std::string_view kPublicPrefix = "      ";  // six spaces

std::string automaticName(Record node) { return "n" + formatFiveDigits(node.elementNumber()); }

void setVisibility(Record node, uint8_t visibility) {
  node.setKindFlags(uint8_t((node.kindFlags() & ~kKindVisibility) | visibility));
}

// A clone's master: the root of its owner chain, when that is another node.
Record cloneMaster(GeneratorContext& ctx, Record node) {
  if (node.rootLink() == 0) return {};
  Record master = ctx.resolve(node.rootLink());
  return master != node && isNode(master) ? master : Record();
}

// Appends the label as a function name; a node that must be named by its label needs one.
int appendLabelName(GeneratorContext& ctx, Record named, Record focus, std::string& out) {
  if (named.label().empty()) return ctx.fail(msg::kNodeNeedsName, focus);
  out += named.label();
  return 0;
}

// The naming rule of prototypes and definition lines; `namedTop` is the thread's top-level
// node (prototypes) or the first node of the file (definition lines).
bool namedByLabel(Record node, Record namedTop) {
  const uint8_t visibility = node.nodeVisibility();
  return node == namedTop || visibility == VIS_PUBLIC || visibility == VIS_EXTERNAL || labelIsFunctionName(node) ||
         doubleClickAction(node) == ACT_CHILD_DIAGRAM;
}

int appendFunctionName(GeneratorContext& ctx, Record node, Record namedTop, std::string& out) {
  if (namedByLabel(node, namedTop)) return appendLabelName(ctx, node, node, out);
  out += automaticName(node);
  return 0;
}

// Storage prefix, returned type, prefix text, name and "(".
int composeSignatureStart(GeneratorContext& ctx, Record node, Record namedTop, std::string& line) {
  if (node == namedTop) {
    setVisibility(node, VIS_PUBLIC);
    line += kPublicPrefix;
  } else {
    switch (node.nodeVisibility()) {
      case VIS_PUBLIC: line += kPublicPrefix; break;
      case VIS_EXTERNAL: line += "extern"; break;
      default: line += "static"; break;
    }
  }
  line += ' ';
  if (node.returnedType().empty()) return ctx.fail(msg::kNoReturnType, node);
  line += node.returnedType();
  line += ' ';
  line += node.prototypePrefix();
  line += ' ';
  if (appendFunctionName(ctx, node, namedTop, line) == kFailed) return kFailed;
  line += '(';
  return 0;
}

// "Passed:" text, then a pointer parameter per shareable data element wired to the node (a
// "void" text makes way for the first one), without a trailing comma.
int composeParameters(GeneratorContext& ctx, Record node, std::string& line) {
  const std::string_view passed = node.passedParams();
  line += passed;
  bool first = true;
  ChildScan scan;
  for (Record s = nextChild(ctx, node, ET_SHARED_DATA, scan); s; s = nextChild(ctx, node, ET_SHARED_DATA, scan)) {
    if (!isPassedShareable(s)) continue;
    const bool replacesVoid = first && isVoidText(passed);
    if (replacesVoid) line.resize(line.size() - passed.size());
    else line += ',';
    first = false;
    if (composeKindDeclaration(ctx, s, DeclarationForm::Parameter, false, line) == kFailed) return kFailed;
    if (ctx.checkTableEntries() == kFailed) return kFailed;
  }
  if (!line.empty() && line.back() == ',') line.pop_back();
  return 0;
}

// The shareable data elements passed to `node` by address, in scan order.
std::vector<Record> passedShareables(GeneratorContext& ctx, Record node) {
  std::vector<Record> found;
  ChildScan scan;
  for (Record s = nextChild(ctx, node, ET_SHARED_DATA, scan); s; s = nextChild(ctx, node, ET_SHARED_DATA, scan))
    if (isPassedShareable(s)) found.push_back(s);
  return found;
}

// Where a data wire from `data` ends on `node`, relative to the node's reference point: the
// terminal ("blob") of the data element on that node. False when no such wire exists.
bool terminalOn(GeneratorContext& ctx, Record data, Record node, int64_t& dx, int64_t& dy) {
  for (uint32_t i : ctx.index.targeting(node.index())) {
    Record w = ctx.recordAt(i);
    if (isDataWireType(w.elementType()) && w.ownerLink() == data.link()) {
      dx = int64_t(w.width()) - node.centerX();
      dy = int64_t(w.height()) - node.centerY();
      return true;
    }
  }
  return false;
}

// The element passed in place of the master's shareable element `shared` for a call of
// clone `clone`: the first override found at the same terminal going up the clone chain,
// `shared` itself at the master. A node's only override stands for the master's only
// shareable element wherever it is attached.
int findOverride(GeneratorContext& ctx, Record clone, Record master, Record shared, size_t masterShareables,
                 Record& result) {
  int64_t sx = 0, sy = 0;
  const bool masterTerminal = terminalOn(ctx, shared, master, sx, sy);
  ChainGuard guard(ctx);
  for (Record x = clone; x; x = ctx.resolve(x.ownerLink())) {
    if (!guard.step(x)) return kFailed;
    if (x == master) {
      result = shared;
      return 0;
    }
    std::vector<Record> overrides = passedShareables(ctx, x);
    for (Record o : overrides) {
      int64_t ox = 0, oy = 0;
      if (masterTerminal && terminalOn(ctx, o, x, ox, oy) && std::llabs(ox - sx) <= 3 && std::llabs(oy - sy) <= 3) {
        result = o;
        return 0;
      }
    }
    if (overrides.size() == 1 && masterShareables == 1) {
      result = overrides.front();
      return 0;
    }
  }
  return ctx.fail(msg::kCloneOverrideUnmatched, clone);
}

}  // namespace

int writePrototype(GeneratorContext& ctx, Record node, Record top) {
  std::string line;
  if (composeSignatureStart(ctx, node, top, line) == kFailed) return kFailed;
  if (node.passedParams().empty()) return ctx.fail(msg::kNoPassedParameters, node);
  if (composeParameters(ctx, node, line) == kFailed) return kFailed;
  line += ") ";
  line += node.prototypePostfix();
  line += ";\r\n";
  const uint8_t visibility = node.nodeVisibility();
  if (node == top || visibility == VIS_PUBLIC || visibility == VIS_EXTERNAL)
    node.setStyleFlags(node.styleFlags() | kStyleLabelIsFunctionName);
  const bool toHeader =
      (ctx.db.sourceFileOptions() & kSourcePrototypesToHeader) && visibility == VIS_PUBLIC && ctx.header.isOpen();
  (toHeader ? ctx.header : ctx.source).write(line);
  return 0;
}

int writeFunctionHeader(GeneratorContext& ctx, Record node) {
  std::string line;
  if (composeSignatureStart(ctx, node, ctx.firstNode, line) == kFailed) return kFailed;
  const RingOneInputs inputs = ringOneInputs(ctx, node);
  ctx.ringInputWire = inputs.first;
  if (!inputs.first) {
    if (node != ctx.firstNode && !ctx.isHighlighted(node)) return ctx.fail(msg::kNoInputWire, node);
  } else {
    const std::string_view passed = node.passedParams();
    if (passed.empty()) return ctx.fail(msg::kNoPassedParameters, node);
    const bool wirePasses = !inputs.first.wirePassedParams().empty();
    if (isVoidText(passed) && wirePasses) return ctx.fail(msg::kVoidNodeGetsParameters, node);
    if (!isVoidText(passed) && !wirePasses) return ctx.fail(msg::kNodeGetsNoParameters, node);
  }
  if (composeParameters(ctx, node, line) == kFailed) return kFailed;
  line += ") ";
  line += node.prototypePostfix();
  line += "{\r\n";
  ctx.source.write(line);
  return 0;
}

namespace {

// A clone's call reaches code only where its master has a section: in this file (a member of
// these threads), or for a public master another file may define. Reported once a master.
int checkMasterGenerated(GeneratorContext& ctx, Record clone, Record master, std::string_view name) {
  if (ctx.isInThreadList(master)) return 0;
  const uint8_t visibility = master.nodeVisibility();
  const bool mayBeElsewhere = visibility == VIS_PUBLIC || visibility == VIS_EXTERNAL;
  const std::string text = msg::cloneMasterNotGenerated(clone.index(), master.index(), name, mayBeElsewhere,
                                                        ctx.sourceFileName, sourceFileNameFor(ctx.db, master));
  if (!mayBeElsewhere) return ctx.fail(text, clone);
  auto& reported = ctx.reportedMasters;
  if (std::find(reported.begin(), reported.end(), master.index()) == reported.end()) {
    reported.push_back(master.index());
    ctx.warn(text, clone);
  }
  return 0;
}

}  // namespace

int writeCall(GeneratorContext& ctx, Record callee, Record callingWire, std::string_view arguments,
              std::string_view result) {
  const Record master = cloneMaster(ctx, callee);
  if (master) {
    const bool masterVoid = isVoidText(master.passedParams());
    const bool wirePasses = !callingWire.wirePassedParams().empty();
    if (masterVoid == wirePasses) return ctx.fail(msg::kCloneParameterMismatch, callee);
  }
  std::string& call = ctx.callBuffer;
  call = ctx.indent(0);
  if (!result.empty()) {
    call += result;
    call += '=';
  } else {
    call += ' ';
  }
  std::string masterName;
  if (master) {
    callee.setStyleFlags(callee.styleFlags() & ~kStyleLabelIsFunctionName);
    // The name the master is defined and declared by, also when it is not in this file's
    // threads (a public master defined in another file is called by its label).
    const size_t nameStart = call.size();
    if (namedByLabel(master, ctx.firstNode)) {
      if (appendLabelName(ctx, master, callee, call) == kFailed) return kFailed;
    } else {
      call += automaticName(master);
    }
    masterName = call.substr(nameStart);
  } else if (callee == ctx.firstNode || callee.nodeVisibility() == VIS_EXTERNAL || labelIsFunctionName(callee) ||
             doubleClickAction(callee) == ACT_CHILD_DIAGRAM) {
    if (appendLabelName(ctx, callee, callee, call) == kFailed) return kFailed;
  } else {
    call += automaticName(callee);
  }
  call += '(';
  if (!arguments.empty()) {
    call += arguments;
    call += ',';
  } else {
    call += ' ';
  }
  std::string shared;
  const int count = composeShareableArguments(ctx, callee, shared);
  if (count == kFailed) return kFailed;
  if (count > 0) {
    shared.pop_back();
    call += shared;
  } else {
    call.pop_back();
  }
  call += ");";
  if (master && checkMasterGenerated(ctx, callee, master, masterName) == kFailed) return kFailed;
  if (call.size() > kMaxCallLength) {
    call.clear();
    return ctx.fail(msg::kCallTooLong, callee);
  }
  call += "\r\n";
  ctx.source.write(call);
  call.clear();
  return 0;
}

int composeShareableArguments(GeneratorContext& ctx, Record callee, std::string& list) {
  const Record clonesMaster = cloneMaster(ctx, callee);
  const Record master = clonesMaster ? clonesMaster : callee;
  const std::vector<Record> shareables = passedShareables(ctx, master);
  int count = 0;
  for (Record s : shareables) {
    Record argument = s;
    if (clonesMaster && findOverride(ctx, callee, master, s, shareables.size(), argument) == kFailed) return kFailed;
    if (argument.label().empty()) return ctx.fail(msg::kDataWithoutName, argument);
    list += '&';
    list += argument.label();
    list += formatFiveDigits(argument.elementNumber());
    if (argument.dataKind() == DK_ARRAY) list += "[0]";
    list += ',';
    ++count;
  }
  return count;
}

}  // namespace zuv::codegen
