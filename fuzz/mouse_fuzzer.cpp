// SPDX-License-Identifier: MIT
// Random pointer events on a fuzzed diagram: presses, drags, releases, right-clicks and
// double-clicks on and beside its elements' points, between element commands, deletions,
// zooms and scroll ticks, with the posted messages and paints served as the message loop
// serves them. Nothing may crash, hang or read outside the block.
//
// Input: the diagram (as fuzz/fuzz_input.h reads it), then 6 bytes per event, then one byte: the
// number of events (at most 64).
#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "examples/null_surface.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "platform/file_system.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"
#include "view/view_scrolling.h"

namespace {

using namespace zuv;

constexpr size_t kEventSize = 6;
constexpr uint16_t kCommands[] = {IDM_NODE, IDM_EXEC_FLOW_1WAY, IDM_EXEC_FLOW_2WAY, IDM_ASYNC_SIGNAL_WIRE,
                                  IDM_DATA_HARDWARE_WIRE, IDM_CONDITION, IDM_ACTION, IDM_COMMENT,
                                  IDM_SIMPLE_VARIABLE, IDM_POINTER, IDM_EXECUTION_ICON, IDM_ZOOM_OUT, IDM_ZOOM_IN,
                                  IDM_GO_TO_ORIGIN, IDM_SELECTION_RECTANGLE, IDM_INTEGRITY_CHECK,
                                  IDM_DUPLICATE_SELECTED, IDM_MOVE_SELECTED};

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// A point of record r (its reference point, corner, far end or a bend) plus a small offset.
Point pointOf(DiagramDatabase& db, uint8_t which, uint8_t record, int8_t dx, int8_t dy) {
  const uint32_t n = db.hasValidLayout() ? db.recordCount() : 0;
  if (n == 0) return {int32_t(record) * 4, int32_t(which) * 2};
  Record r = db.recordAt(record % n);
  int64_t x = r.centerX(), y = r.centerY();
  switch (which % 5) {
    case 1: x = r.x(), y = r.y(); break;
    case 2: x = r.width(), y = r.height(); break;
    case 3: x = r.wirePoint1X(), y = r.wirePoint1Y(); break;
    case 4: x = r.wirePoint3X(), y = r.wirePoint3Y(); break;
    default: break;
  }
  return {int32_t(x + dx / 16), int32_t(y + dy / 16)};
}

void runEvent(ReplayDriver& driver, const uint8_t* e) {
  Editor& editor = driver.editor();
  ReplayHost& host = driver.host();
  host.shift = e[0] & 0x40;
  host.ctrl = e[0] & 0x80;
  const unsigned keys = (host.shift ? MK_SHIFT : 0u) | (host.ctrl ? MK_CONTROL : 0u);
  const Point w = pointOf(editor.db, e[1], e[2], int8_t(e[3]), int8_t(e[4]));
  // Mostly at an element; sometimes anywhere in and around the client area.
  ClientPoint p = driver.worldToClient(w.x, w.y);
  if ((e[5] & 0x07) == 0) p = {int(int8_t(e[3])) * 6, int(int8_t(e[4])) * 4};
  switch (e[0] & 0x0F) {
    case 0: case 1: onMouseMove(editor, p.x, p.y, keys); break;
    case 2: case 3: case 4: onMouseMove(editor, p.x, p.y, keys | MK_LBUTTON); break;
    case 5: case 6: onLeftButtonDown(editor, p.x, p.y, keys | MK_LBUTTON); break;
    case 7: case 8: onLeftButtonUp(editor, p.x, p.y, keys); break;
    case 9: onRightButtonDown(editor, p.x, p.y, keys | MK_RBUTTON); break;
    case 10: onLeftButtonDoubleClick(editor, p.x, p.y, keys | MK_LBUTTON); break;
    case 11: onCommand(editor, kCommands[e[5] % std::size(kCommands)]); break;
    case 12: onKeyDown(editor, VK_DELETE); break;
    case 13: onTimer(editor); break;
    case 14: onSize(editor, 50 + e[3] * 4, 40 + e[4] * 3); break;
    default: onKeyUp(editor, VK_DELETE); break;
  }
  driver.idle();
}

// Double-clicks generate code, save diagrams and edit "temp.txt": the fuzzed editor may read
// files but never write, create, rename or remove one.
struct ReadOnlyFileSystem : FileSystem {
  static int refuse() {
    errno = EACCES;
    return -1;
  }
  int open(const std::string& path, int flags, mode_t mode) override {
    if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) return refuse();
    return FileSystem::open(path, flags, mode);
  }
  int rename(const std::string&, const std::string&) override { return refuse(); }
  int link(const std::string&, const std::string&) override { return refuse(); }
  int unlink(const std::string&) override { return refuse(); }
  int linkOpenFile(int, const std::string&) override { return refuse(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t events = std::min<size_t>(data[size - 1] % 65, (size - 2) / kEventSize);
  const size_t diagramSize = size - 1 - events * kEventSize;
  std::vector<uint8_t> image = fuzz::diagramImage(data, diagramSize);
  if (!checkImage(image.data(), image.size()).ok()) return 0;

  NullBuffer nothing;
  std::ostream out(&nothing);
  ReplayDriver driver(out);
  examples::NullSurface surface;
  driver.host().painter = [&](bool) { onPaint(driver.editor(), surface); };
  // A fuzzed Filespec may name any program: none is run.
  driver.host().startsPrograms = false;
  ReadOnlyFileSystem readOnly;
  driver.editor().fileSystem = &readOnly;
  driver.start("-");
  driver.editor().db.replaceBlock(std::move(image));
  drawInFullOnNextPaint(driver.editor());
  driver.host().invalidate(true);
  driver.idle();
  for (size_t i = 0; i < events; ++i) runEvent(driver, data + diagramSize + i * kEventSize);
  return 0;
}
