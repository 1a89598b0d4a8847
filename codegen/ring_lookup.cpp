// SPDX-License-Identifier: MIT
// Ring lookups over the run's owner and target tables, in record order.
#include "codegen/ring_lookup.h"

#include <algorithm>

#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"

namespace zuv::codegen {

namespace {

// The records owned by `node` of one type on one ring, in record order.
std::vector<Record> onRing(GeneratorContext& ctx, Record node, uint16_t type, int ring) {
  std::vector<Record> found;
  for (uint32_t i : ctx.index.ownedBy(node.index())) {
    Record r = ctx.recordAt(i);
    if (r.elementType() == type && r.ringNumber() == ring) found.push_back(r);
  }
  return found;
}

// A wire's start is its ownerLink and ringNumber, its destination its targetLink and
// endRingNumber. Both link and ring must match, since one wire can join two rings of the same
// node.
bool startsAt(Record wire, Record node, int ring) {
  return wire.ownerLink() == node.link() && wire.ringNumber() == ring;
}
bool endsAt(Record wire, Record node, int ring) {
  return wire.targetLink() == node.link() && wire.endRingNumber() == ring;
}

}  // namespace

int findRingAction(GeneratorContext& ctx, Record node, int ring, Record& action) {
  std::vector<Record> actions = onRing(ctx, node, ET_ACTION, ring);
  // Set before the duplicate check, so the caller's `action` holds the first one even when the
  // call fails; the message points at the second.
  action = actions.empty() ? Record() : actions.front();
  if (actions.size() > 1) return ctx.fail(msg::kTwoActions, actions[1]);
  return 0;
}

Record findRingCondition(GeneratorContext& ctx, Record node, int ring) {
  std::vector<Record> conditions = onRing(ctx, node, ET_CONDITION, ring);
  if (conditions.empty()) return {};
  if (conditions.size() > 1) ctx.warn(msg::kTwoConditions, conditions.back());
  // The last condition in record order wins, whereas findRingAction keeps the first action. The
  // warning above names the condition that is used.
  return conditions.back();
}

Record findRingComment(GeneratorContext& ctx, Record node, int ring) {
  std::vector<Record> comments = onRing(ctx, node, ET_COMMENT, ring);
  return comments.empty() ? Record() : comments.back();
}

int findRingExitWire(GeneratorContext& ctx, Record node, int ring, Record& wire) {
  wire = {};
  auto owned = ctx.index.ownedBy(node.index());
  // This first pass ignores `ring`: a 2-way wire on ring 1 fails the lookup even when another ring
  // was asked about.
  for (uint32_t i : owned) {
    Record w = ctx.recordAt(i);
    if (isTwoWayType(w.elementType()) && w.ringNumber() == 1) return ctx.fail(msg::kTwoWayFromRingOne, w);
  }
  int count = 0;
  for (uint32_t i : owned) {
    Record w = ctx.recordAt(i);
    if (isExecWireType(w.elementType()) && w.ringNumber() == ring && !w.interThread()) {
      ++count;
      wire = w;
    }
  }
  // On failure `wire` is left at the last of the competing wires, the one the message names.
  if (count >= 2) return ctx.fail(msg::kTwoExitPaths, wire);
  return 0;
}

int findSignalInput(GeneratorContext& ctx, Record node, int ring, Record& wire) {
  wire = {};
  uint32_t last = 0;
  bool found = false;
  for (uint32_t i : ctx.index.targeting(node.index())) {
    Record w = ctx.recordAt(i);
    const uint16_t type = w.elementType();
    // Tested before the ring is compared, so such a wire fails the lookup for whichever ring of
    // the node is asked about.
    if ((isTwoWayType(type) || type == ET_SIGNAL_WIRE_2WAY) && w.interThread() && w.endRingNumber() > 1)
      return ctx.fail(msg::kInterThreadAboveRingOne, w);
    if ((type == ET_SIGNAL_WIRE || type == ET_SIGNAL_WIRE_2WAY) && !w.interThread() && w.endRingNumber() == ring) {
      last = i;
      found = true;
    }
  }
  // A 2-way wire that starts on this ring also brings a signal back to it, so the owned wires
  // compete too. The higher record index wins: with an incoming wire at record 7, an owned 2-way
  // wire at 4 is passed over, while one at 9 replaces it.
  for (uint32_t i : ctx.index.ownedBy(node.index())) {
    Record w = ctx.recordAt(i);
    if (w.elementType() == ET_SIGNAL_WIRE_2WAY && !w.interThread() && w.ringNumber() == ring &&
        (!found || i > last)) {
      last = i;
      found = true;
    }
  }
  if (found) wire = ctx.recordAt(last);
  return 0;
}

// Inter-thread wires are kept here, unlike in findSignalInput, which skips them.
std::vector<Record> findSignalOutputs(GeneratorContext& ctx, Record node, int ring) {
  std::vector<uint32_t> indices;
  for (uint32_t i : ctx.index.ownedBy(node.index())) {
    Record w = ctx.recordAt(i);
    const uint16_t type = w.elementType();
    if ((type == ET_SIGNAL_WIRE || type == ET_SIGNAL_WIRE_2WAY) && w.ringNumber() == ring) indices.push_back(i);
  }
  for (uint32_t i : ctx.index.targeting(node.index())) {
    Record w = ctx.recordAt(i);
    if (w.elementType() == ET_SIGNAL_WIRE_2WAY && w.endRingNumber() == ring) indices.push_back(i);
  }
  // A wire from the ring back to the same ring is one wire, seen once.
  std::sort(indices.begin(), indices.end());
  // unique drops only adjacent repeats, hence the sort first: indices 5, 8, 5 become 5, 5, 8 and
  // then 5, 8.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  std::vector<Record> wires;
  for (uint32_t i : indices) wires.push_back(ctx.recordAt(i));
  return wires;
}

// For a 2-way wire with signal 4 and reply 9, the destination ring waits for 4 and the start ring
// for 9.
uint16_t inputSignalNumber(Record wire, Record node, int ring) {
  return endsAt(wire, node, ring) ? wire.signalNumber() : wire.replySignalNumber();
}

// The mirror of inputSignalNumber: with the same wire, the start ring posts 4 and the destination
// ring posts 9.
uint16_t outputSignalNumber(Record wire, Record node, int ring) {
  return startsAt(wire, node, ring) ? wire.signalNumber() : wire.replySignalNumber();
}

}  // namespace zuv::codegen
