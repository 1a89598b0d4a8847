// SPDX-License-Identifier: MIT
// Records from an untrusted file: random field values, extreme coordinates, links to any
// record (self, cycles), texts without terminator. Every renderer must draw them without
// memory or arithmetic errors (the sanitizer build checks), and the level propagation
// must come to rest.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "support/diagram_builder.h"
#include "support/render_diagram.h"

namespace zuv::test {
namespace {

constexpr uint16_t kTypes[] = {ET_NODE, ET_DATA, ET_SHARED_DATA, ET_SYNC_WIRE, ET_SYNC_WIRE_2WAY, ET_SYNC_WIRE_2WAY_B,
                               ET_SIGNAL_WIRE, ET_SIGNAL_WIRE_2WAY, ET_DATA_WIRE, ET_HARDWARE_WIRE, ET_MUTEX_WIRE,
                               ET_COMMENT, ET_CONDITION, ET_ACTION, ET_HARDWARE, ET_SHARED_HARDWARE, ET_EXEC_ICON,
                               ET_TEXTFILE_ICON, ET_MAKE_ICON, 7, ET_INVALID};

void fillAtRandom(RenderDiagram& d, std::mt19937& random, int records) {
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  std::vector<Record> all;
  for (int i = 0; i < records; ++i) all.push_back(d.append());
  for (Record r : all) {
    uint8_t* bytes = r.data();
    for (uint32_t i = 0; i < kRecordSize; ++i) bytes[i] = uint8_t(random());
    const uint16_t type = kTypes[pick(int(std::size(kTypes)))];
    r.setElementType(type);
    r.setStatus(uint8_t(r.status() | 0x01));
    r.setHandlerRow(pick(10) == 0 ? uint32_t(random()) : test::DiagramBuilder::handlerRowFor(type) * kHandlerRowStride);
    if (type >= 10 && type <= 22) r.setStyleFlags(uint8_t(r.styleFlags() | 0x01));
    // Mostly moderate geometry, sometimes the extremes of the fields.
    auto coordinate = [&]() -> int32_t {
      switch (pick(8)) {
        case 0: return std::numeric_limits<int32_t>::min();
        case 1: return std::numeric_limits<int32_t>::max();
        case 2: return int32_t(random());
        default: return int32_t(pick(600)) - 100;
      }
    };
    r.setX(coordinate()), r.setY(coordinate()), r.setCenterX(coordinate()), r.setCenterY(coordinate());
    r.setWidth(pick(4) ? pick(60) : coordinate()), r.setHeight(pick(4) ? pick(60) : coordinate());
    r.setRingStepX(pick(3) ? 0 : coordinate()), r.setRingStepY(pick(2) ? pick(90) - 45 : coordinate());
    r.setRingRadiusStep(pick(3) ? pick(10) : coordinate()), r.setWirePoint3Y(coordinate());
    r.setRingCount(uint8_t(pick(4) ? pick(6) : random()));
    r.setRingNumber(uint8_t(pick(4) ? pick(4) : random()));
    r.setEndRingNumber(uint8_t(pick(3) ? 1 : random()));
    // Links to any record (itself included), none, or garbage.
    auto link = [&]() -> uint32_t {
      switch (pick(6)) {
        case 0: return 0;
        case 1: return uint32_t(random());
        default: return all[size_t(pick(int(all.size())))].link();
      }
    };
    r.setOwnerLink(link()), r.setTargetLink(link()), r.setRootLink(link());
  }
}

TEST(HostileRecords, EveryPassDrawsAndLevelsComeToRest) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    RenderDiagram d;
    std::mt19937 random(seed);
    fillAtRandom(d, random, 40);
    d.db.setDisplayPrefs(uint8_t(random()));
    d.editor.edit.selectedElement = d.db.recordAt(10 + random() % 40);
    RecordingSurface s;
    // Ring numbers settle within a few draws, then the levels within the chains' length.
    EXPECT_LT(paintUntilSettled(d.editor, s, 20), 20);
    for (int pass : {REDRAW_ERASE, REDRAW_DRAW}) {
      d.editor.redraw.eraseList.clear(), d.editor.redraw.drawList.clear();
      for (uint32_t i = 0; i < 40; ++i) {
        d.editor.redraw.eraseList.add(d.db.recordAt(10 + i));
        d.editor.redraw.drawList.add(d.db.recordAt(10 + i));
      }
      d.editor.redraw.redrawState = pass;
      paintDiagram(d.editor, s);
    }
  }
}

}  // namespace
}  // namespace zuv::test
