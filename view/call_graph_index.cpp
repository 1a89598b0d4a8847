// SPDX-License-Identifier: MIT
// Upward walks of the level propagation, indexed once per paint.
#include "view/call_graph_index.h"

#include <algorithm>
#include <span>
#include <utility>

#include "database/ring_inputs.h"
#include "view/clone_wire_index.h"
#include "view/execution_levels.h"

namespace zuv {

namespace {

// Calls visit(wire, start, end) for every wire in use, in record order, with the records
// its two ends name (either may be none).
template <typename Visit>
void forEachWire(DiagramDatabase& db, Visit&& visit) {
  if (!db.hasValidLayout()) return;
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    Record w = db.recordAt(i);
    if (!w.isInUse() || !w.isWire()) continue;
    visit(w, db.resolveLink(w.ownerLink()), db.resolveLink(w.targetLink()));
  }
}

uint32_t recordsOf(DiagramDatabase& db) { return db.hasValidLayout() ? db.recordCount() : 0; }

}  // namespace

CallGraphIndex::Walks::Walks(std::vector<int32_t> up) : up_(std::move(up)) {
  const size_t n = up_.size();
  root_.assign(n, -1);
  cycle_.assign(n, -1);
  enter_.assign(n, 0);
  leave_.assign(n, 0);
  // The cycles: follow each unvisited element up until the walk meets an element seen
  // before; when that one is on this walk, the walk has closed a cycle there.
  std::vector<uint8_t> state(n, 0);  // 0 unseen, 1 on the current walk, 2 done
  std::vector<int32_t> path;
  int32_t cycles = 0;
  for (size_t i = 0; i < n; ++i) {
    if (state[i]) continue;
    path.clear();
    int32_t at = int32_t(i);
    while (at >= 0 && state[size_t(at)] == 0) {
      state[size_t(at)] = 1;
      path.push_back(at);
      at = up_[size_t(at)];
    }
    if (at >= 0 && state[size_t(at)] == 1) {
      for (size_t k = path.size(); k-- > 0;) {
        cycle_[size_t(path[k])] = cycles;
        if (path[k] == at) break;
      }
      ++cycles;
    }
    for (int32_t p : path) state[size_t(p)] = 2;
  }
  // The trees: every element off a cycle hangs under the element above it; roots are the
  // elements on cycles and those with nothing above. Children are listed by a counting
  // sort, then each tree is numbered depth first.
  std::vector<uint32_t> first(n + 1, 0), children(n);
  auto hangs = [&](size_t i) { return up_[i] >= 0 && cycle_[i] < 0; };
  for (size_t i = 0; i < n; ++i)
    if (hangs(i)) ++first[size_t(up_[i]) + 1];
  for (size_t i = 1; i <= n; ++i) first[i] += first[i - 1];
  std::vector<uint32_t> next(first.begin(), first.end() - 1);
  for (size_t i = 0; i < n; ++i)
    if (hangs(i)) children[next[size_t(up_[i])]++] = uint32_t(i);
  uint32_t clock = 0;
  std::vector<std::pair<uint32_t, uint32_t>> stack;  // element, next child to visit
  for (size_t r = 0; r < n; ++r) {
    if (hangs(r)) continue;
    stack.push_back({uint32_t(r), first[r]});
    root_[r] = int32_t(r);
    enter_[r] = clock++;
    while (!stack.empty()) {
      auto& [node, child] = stack.back();
      if (child < first[node + 1]) {
        const uint32_t c = children[child++];
        root_[c] = int32_t(r);
        enter_[c] = clock++;
        stack.push_back({c, first[c]});
      } else {
        leave_[node] = clock;
        stack.pop_back();
      }
    }
  }
}

bool CallGraphIndex::Walks::reaches(int32_t from, int32_t to) const {
  if (from < 0 || to < 0 || size_t(from) >= up_.size() || size_t(to) >= up_.size()) return false;
  if (from == to) return true;
  // `to` is above `from` in its tree, or on the cycle the tree hangs from.
  if (enter_[size_t(to)] <= enter_[size_t(from)] && enter_[size_t(from)] < leave_[size_t(to)]) return true;
  const int32_t cycle = cycle_[size_t(to)];
  return cycle >= 0 && cycle_[size_t(root_[size_t(from)])] == cycle;
}

CallGraphIndex::Walks CallGraphIndex::inputWalks(DiagramDatabase& db, std::vector<uint32_t>& inputWire) {
  // Each element's first synchronous ring-1 input decides its step, even when that
  // input's start names no record (the walk then ends there).
  std::vector<int32_t> up(recordsOf(db), -1);
  inputWire.assign(up.size(), 0);
  forEachWire(db, [&](Record w, Record start, Record end) {
    if (!end || inputWire[end.index()]) return;
    RingOneInputs tally;
    addRingOneInput(tally, w, end);
    if (!tally.first) return;
    inputWire[end.index()] = w.link();
    up[end.index()] = start ? int32_t(start.index()) : -1;
  });
  return Walks(std::move(up));
}

CallGraphIndex::Walks CallGraphIndex::sourceWalks(DiagramDatabase& db, std::vector<uint32_t>& sourceWire) {
  std::vector<int32_t> up(recordsOf(db), -1);
  sourceWire.assign(up.size(), 0);
  forEachWire(db, [&](Record w, Record start, Record end) {
    if (!end || !start || start == end || sourceWire[end.index()] || !isExecutionFlowWire(w) || w.cycleMark() ||
        w.endRingNumber() != 1)
      return;
    sourceWire[end.index()] = w.link();
    if (keepsHandedLevel(db, end)) up[end.index()] = int32_t(start.index());
  });
  // Wires, conditions and actions copy their levels from another element when drawn.
  for (size_t i = 0; i < up.size(); ++i)
    if (const Record from = levelCopiedFrom(db, db.recordAt(uint32_t(i)))) up[i] = int32_t(from.index());
  return Walks(std::move(up));
}

uint64_t& levelPropagationWork() {
  static uint64_t work = 0;
  return work;
}

CallGraphIndex::CallGraphIndex(DiagramDatabase& db)
    : db_(db), inputs_(inputWalks(db, inputWire_)), sources_(sourceWalks(db, sourceWire_)) {
  levelPropagationWork() += sourceWire_.size();
}

Record CallGraphIndex::levelSource(Record node) const {
  if (!node || node.index() >= sourceWire_.size()) return {};
  return db_.resolveLink(sourceWire_[node.index()]);
}

namespace {

// A wire that gives its end node its call-cycle step: a synchronous ring-1 input.
bool isInputStep(Record w, Record end) {
  RingOneInputs tally;
  addRingOneInput(tally, w, end);
  return bool(tally.first);
}

// A wire that may be its end node's level source.
bool isSourceStep(DiagramDatabase& db, Record w, Record end) {
  const Record start = db.resolveLink(w.ownerLink());
  return w.isInUse() && w.isWire() && start && start != end && isExecutionFlowWire(w) && !w.cycleMark() &&
         w.endRingNumber() == 1;
}

}  // namespace

bool CallGraphIndex::update(Record wire, const CloneWireIndex& wires) {
  const Record end = db_.resolveLink(wire.targetLink());
  // Neither walk takes a step from a wire that ends on nothing.
  if (!end || end.index() >= sourceWire_.size()) return false;
  // The node's first qualifying wire after the change, or false when its start differs
  // from the one the walk steps to.
  const auto refresh = [&](uint32_t& firstLink, auto&& qualifies) {
    const Record first = db_.resolveLink(firstLink);
    if (first && wire.index() > first.index()) return true;
    Record now;
    if (qualifies(wire)) {
      now = wire;
    } else if (first == wire) {
      // Earlier wires did not qualify (this one was first): the next one after it that does,
      // among the node's wires in record order (and so in the order of their links).
      const std::span<const uint32_t> at = wires.wiresAt(end.link());
      for (auto k = std::upper_bound(at.begin(), at.end(), wire.link()); k != at.end(); ++k) {
        const Record w = db_.resolveLink(*k);
        if (w && w.targetLink() == end.link() && qualifies(w)) {
          now = w;
          break;
        }
      }
    } else {
      return true;
    }
    const Record before = first ? db_.resolveLink(first.ownerLink()) : Record{};
    const Record after = now ? db_.resolveLink(now.ownerLink()) : Record{};
    firstLink = now ? now.link() : 0;
    return bool(first) == bool(now) && before == after;
  };
  const bool inputsHold = refresh(inputWire_[end.index()], [&](Record w) { return isInputStep(w, end); });
  const bool sourcesHold = refresh(sourceWire_[end.index()], [&](Record w) { return isSourceStep(db_, w, end); });
  return !(inputsHold && sourcesHold);
}

}  // namespace zuv
