// SPDX-License-Identifier: MIT
// The wire index: wires under both ends in record order, damaged ends kept.
#include <gtest/gtest.h>

#include <vector>

#include "support/diagram_builder.h"
#include "view/clone_wire_index.h"

namespace zuv {
namespace {

std::vector<uint32_t> listed(const CloneWireIndex& index, uint32_t link) {
  const auto span = index.wiresAt(link);
  return {span.begin(), span.end()};
}

TEST(CloneWireIndex, ListsEveryWireUnderBothEndsInRecordOrder) {
  DiagramDatabase db;
  test::DiagramBuilder build(db);
  Record a = build.node(0, 0), b = build.node(100, 0), c = build.node(200, 0);
  const uint32_t ab = build.wire(ET_SYNC_WIRE, a, 1, 0, 0, b, 1, 0, 0).link();
  const uint32_t ca = build.wire(ET_SYNC_WIRE, c, 1, 0, 0, a, 1, 0, 0).link();
  const uint32_t loop = build.wire(ET_SYNC_WIRE, b, 1, 0, 0, b, 1, 0, 0).link();
  Record freed = build.wire(ET_SYNC_WIRE, a, 1, 0, 0, c, 1, 0, 0);
  freed.setStatus(0);
  // Ends that name no record start: inside a record, past the last record, the header.
  Record inside = build.wire(ET_SYNC_WIRE, a, 1, 0, 0, c, 1, 0, 0);
  inside.setTargetLink(c.link() + 4);
  Record past = build.wire(ET_SYNC_WIRE, a, 1, 0, 0, c, 1, 0, 0);
  past.setOwnerLink(kHeaderSize + 1000 * kRecordSize);
  past.setTargetLink(1);
  const uint32_t insideLink = inside.link(), pastLink = past.link();

  const CloneWireIndex index(db);
  struct Case {
    uint32_t end;
    std::vector<uint32_t> wires;
  } cases[] = {
      {a.link(), {ab, ca, insideLink}},
      {b.link(), {ab, loop}},  // a wire from b to b is listed once
      {c.link(), {ca}},
      {c.link() + 4, {insideLink}},
      {kHeaderSize + 1000 * kRecordSize, {pastLink}},
      {1, {pastLink}},
      {0, {}},
      {ab, {}},  // a wire is no end of itself
  };
  for (const Case& k : cases) EXPECT_EQ(listed(index, k.end), k.wires) << k.end;
}

}  // namespace
}  // namespace zuv
