// SPDX-License-Identifier: MIT
// Thread membership by walking ring-1 input wires backwards. Each node's distance to the
// top-level node is remembered for the collection, so every wire is followed once however
// long the chains are.
#include "codegen/thread_collection.h"

#include <algorithm>
#include <string>

#include "codegen/element_kinds.h"
#include "codegen/function_signatures.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "database/number_format.h"

namespace zuv::codegen {

namespace {

constexpr int32_t kUnknown = -1;
constexpr int32_t kOnWalk = -2;
constexpr int32_t kNotMember = -3;

int failLimit(GeneratorContext& ctx, size_t limit) {
  std::string text(msg::kThreadLimit);
  text.replace(text.find("00000"), 5, formatFiveDigits(uint16_t(limit)));
  return ctx.fail(text);
}

bool isCandidate(Record r) {
  return r.isInUse() && r.elementType() == ET_NODE && r.ownerLink() == 0 &&
         (r.functionKind() == FK_NORMAL || r.functionKind() == FK_ISR);
}

// Membership of the nodes in the thread of one top-level node.
class MembershipWalk {
 public:
  MembershipWalk(GeneratorContext& ctx, Record top) : ctx_(ctx), top_(top), distance_(ctx.index.recordCount(), kUnknown) {}

  // The depth of `candidate` in the thread, kNotMember, or kFailed after a message.
  int32_t depthOf(Record candidate) {
    if (candidate == top_) {
      RingOneInputs inputs = ringOneInputs(ctx_, top_);
      return inputs.count > 1 ? ctx_.fail(msg::kWiredOr, top_) : 0;
    }
    // Walk back until the top, a node already measured, or a node without exactly one input.
    std::vector<uint32_t> walk;
    int32_t base = kNotMember;
    Record x = candidate;
    for (;;) {
      if (x == top_) {
        base = 0;
        break;
      }
      int32_t& d = distance_[x.index()];
      if (d == kOnWalk) return ctx_.fail(msg::kInputWireLoop, x);
      if (d != kUnknown) {
        base = d;
        break;
      }
      RingOneInputs inputs = ringOneInputs(ctx_, x);
      if (inputs.count > 1) return ctx_.fail(msg::kWiredOr, x);
      if (x == candidate) ctx_.ringInputWire = inputs.first;
      d = kOnWalk;
      walk.push_back(x.index());
      if (inputs.count == 0) break;
      x = ctx_.resolve(inputs.first.ownerLink());
      if (!x) break;
    }
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
      base = base == kNotMember ? kNotMember : base + 1;
      distance_[*it] = base;
    }
    return base;
  }

 private:
  GeneratorContext& ctx_;
  Record top_;
  std::vector<int32_t> distance_;
};

// Orders by depth as a selection sort does: at each position, the first entry of smallest
// depth among the later ones is swapped in when its depth is smaller.
void sortByDepth(std::vector<Record>& nodes, std::vector<int32_t>& depths) {
  for (size_t p = 0; p < nodes.size(); ++p) {
    size_t best = p + 1;
    for (size_t q = p + 2; q < nodes.size(); ++q)
      if (depths[q] < depths[best]) best = q;
    if (best < nodes.size() && depths[best] < depths[p]) {
      std::swap(nodes[p], nodes[best]);
      std::swap(depths[p], depths[best]);
    }
  }
}

}  // namespace

RingOneInputs ringOneInputs(GeneratorContext& ctx, Record node) {
  RingOneInputs tally;
  for (uint32_t i : ctx.index.targeting(node.index())) addRingOneInput(tally, ctx.recordAt(i), node);
  return tally;
}

int collectThread(GeneratorContext& ctx, Record top) {
  ctx.functionList.clear();
  std::vector<int32_t> depths;
  MembershipWalk membership(ctx, top);
  const uint32_t n = ctx.index.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    Record c = ctx.recordAt(i);
    if (!isCandidate(c)) continue;
    const int32_t depth = membership.depthOf(c);
    if (depth == kFailed) return kFailed;
    if (depth == kNotMember) continue;
    // The record holds one byte; the order below uses the full depth.
    c.setThreadDepth(uint8_t(std::min(depth, 255)));
    const bool isr = c.functionKind() == FK_ISR;
    if (isr && c != top) return ctx.fail(msg::kIsrNotFirst);
    if (c.nodeVisibility() != VIS_EXTERNAL) {
      if (ctx.functionList.size() >= kMaxFunctionsPerThread) return failLimit(ctx, kMaxFunctionsPerThread);
      ctx.functionList.push_back(c);
      depths.push_back(depth);
    }
    if (!isr && writePrototype(ctx, c, top) == kFailed) return kFailed;
  }
  sortByDepth(ctx.functionList, depths);
  for (Record r : ctx.functionList) {
    // A node in the threads of two highlighted nodes gets one section.
    if (ctx.isInThreadList(r)) continue;
    if (ctx.threadList.size() >= kMaxFunctionsPerRun) return failLimit(ctx, kMaxFunctionsPerRun);
    ctx.threadList.push_back(r);
    ctx.inThreadList[r.index()] = 1;
  }
  return 0;
}

}  // namespace zuv::codegen
