// SPDX-License-Identifier: MIT
// The two upward walks of execution-level propagation as one index over a paint: from each
// element to the start of its first synchronous ring-1 input (the call-cycle walk) and to
// where its level comes from (the feedback walk: a node's level source's start, what a
// wire, condition or action copies its level from). Built in one walk over the records;
// each "does the walk up from A reach B" is then answered at once.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

class CloneWireIndex;

// Records visited by the level propagation since the program started: each record an index
// build walks over, and each element the follow-up repaints visit or queue again. A count
// of work that tests can bound, where a clock could not be trusted.
uint64_t& levelPropagationWork();

class CallGraphIndex {
 public:
  explicit CallGraphIndex(DiagramDatabase& db);

  // closesCallCycle's walk: up from `from` through first synchronous ring-1 inputs.
  bool inputWalkReaches(Record from, Record to) const { return inputs_.reaches(indexOf(from), indexOf(to)); }
  // levelFeedsBack's walk: up from `from` to where each level comes from.
  bool sourceWalkReaches(Record from, Record to) const { return sources_.reaches(indexOf(from), indexOf(to)); }
  // levelSourceOf: the wire that sets the node's level, or none.
  Record levelSource(Record node) const;
  // Takes in a change to a wire the walks may follow (its end moved on or off ring 1, it
  // got a cycle mark), made after the index was built. Each node's steps come from the
  // first wire at it in record order that qualifies, so a later wire changes nothing, and
  // a new first wire from the same start only changes which wire is named. False when the
  // index holds after the change; true when the walks may have changed (build it again).
  bool update(Record wire, const CloneWireIndex& wires);

 private:
  // Each element's one step up (or none), and what the walk from an element reaches: a
  // walk climbs its tree to the root, then goes round the root's cycle if it has one.
  class Walks {
   public:
    explicit Walks(std::vector<int32_t> up);
    bool reaches(int32_t from, int32_t to) const;

   private:
    std::vector<int32_t> up_, root_, cycle_;  // cycle_: the cycle's number, or -1
    std::vector<uint32_t> enter_, leave_;     // depth-first order over the trees
  };
  static Walks inputWalks(DiagramDatabase& db, std::vector<uint32_t>& inputWire);
  static Walks sourceWalks(DiagramDatabase& db, std::vector<uint32_t>& sourceWire);
  int32_t indexOf(Record r) const { return r ? int32_t(r.index()) : -1; }

  DiagramDatabase& db_;
  std::vector<uint32_t> inputWire_;   // the first synchronous ring-1 input's link by element, 0 for none
  std::vector<uint32_t> sourceWire_;  // the level source's link by element, 0 for none
  Walks inputs_, sources_;
};

}  // namespace zuv
