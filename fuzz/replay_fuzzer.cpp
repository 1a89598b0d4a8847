// SPDX-License-Identifier: MIT
// A fuzzed replay script: the parser, then every event it read run on the start-up diagram
// through the window's handlers, with paints on a surface that draws nothing and every file
// in memory (a diagram "/in/a.zuv" exists to open or import); then -o to "/out/b.zuv".
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "examples/null_surface.h"
#include "fuzz/memory_file_system.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReplayScript script = parseReplayScript(text);
  if (!script.errors.empty()) return 0;

  fuzz::MemoryFileSystem files;
  files.file("/in/a.zuv") = DiagramDatabase::templateImage();
  std::ostringstream out;
  ReplayDriver driver(out);
  driver.editor().fileSystem = &files;
  driver.host().painter = [&driver](bool) {
    examples::NullSurface surface;
    onPaint(driver.editor(), surface);
  };
  driver.start("-");
  if (driver.run(script)) (void)driver.writeDiagram("/out/b.zuv");
  return 0;
}
