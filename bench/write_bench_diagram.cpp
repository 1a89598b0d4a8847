// SPDX-License-Identifier: MIT
// write_bench_diagram OUT.zuv: writes the crowded benchmark diagram grown to 65,535
// records (16,000 nodes, 32,000 wires, small elements in the rest), for timing the
// command-line tool on a full diagram.
#include <cstdio>
#include <fstream>

#include "bench/bench_diagrams.h"
#include "database/diagram_database.h"
#include "files/zuv_format.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_bench_diagram OUT.zuv\n");
    return 2;
  }
  const zuv::bench::CrowdedDiagram built =
      zuv::bench::buildCrowdedDiagram({.chains = 800, .chainNodes = 20, .otherWires = 16000, .smallElements = -1});
  zuv::DiagramDatabase db;
  db.replaceBlock(built.image);
  db.setChecksum(zuv::computeChecksum(db));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.databaseSize()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_bench_diagram: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%u records\n", db.recordCount());
  return 0;
}
