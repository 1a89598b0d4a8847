// SPDX-License-Identifier: MIT
// write_bench_diagram OUT.zuv [--crowded] [--wire-bends-at-origin]: writes the crowded
// benchmark diagram grown to 65,535 records (16,000 nodes, 32,000 wires, small elements in
// the rest), for timing the command-line tool on a full diagram. --crowded writes the
// 40,000-element crowded screen instead (10,000 nodes, 20,000 wires, 10,000 small
// elements); --wire-bends-at-origin moves every wire's bend points and middle to (0, 0),
// as a file written by another program may have them.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "bench/bench_diagrams.h"
#include "database/diagram_database.h"
#include "files/zuv_format.h"

int main(int argc, char** argv) {
  const char* path = nullptr;
  bool crowded = false, bendsAtOrigin = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--crowded") == 0)
      crowded = true;
    else if (std::strcmp(argv[i], "--wire-bends-at-origin") == 0)
      bendsAtOrigin = true;
    else if (!path && argv[i][0] != '-')
      path = argv[i];
    else
      path = nullptr, argc = 0;
  }
  if (!path) {
    std::fprintf(stderr, "usage: write_bench_diagram OUT.zuv [--crowded] [--wire-bends-at-origin]\n");
    return 2;
  }
  const zuv::bench::CrowdedDiagram built =
      crowded ? zuv::bench::buildCrowdedDiagram()
              : zuv::bench::buildCrowdedDiagram(
                    {.chains = 800, .chainNodes = 20, .otherWires = 16000, .smallElements = -1});
  zuv::DiagramDatabase db;
  db.replaceBlock(built.image);
  if (bendsAtOrigin) {
    db.forEachInUse([](zuv::Record r) {
      if (!r.isWire()) return;
      r.setWirePoint1X(0);
      r.setWirePoint1Y(0);
      r.setCenterX(0);
      r.setCenterY(0);
      r.setWirePoint3X(0);
      r.setWirePoint3Y(0);
    });
  }
  db.setChecksum(zuv::computeChecksum(db));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.databaseSize()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_bench_diagram: cannot write %s\n", path);
    return 1;
  }
  std::printf("%u records\n", db.recordCount());
  return 0;
}
