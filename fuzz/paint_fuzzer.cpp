// SPDX-License-Identifier: MIT
// A fuzzed diagram painted in full, as the window's client area shows it, through a drawing
// surface that does nothing: every renderer, the execution levels and the wire end points
// they store, the highlight inversion, then an erase pass and a draw pass of some elements
// and the hit-test walk at their positions. Input as fuzz/fuzz_input.h describes.
#include <cstddef>
#include <cstdint>

#include "examples/null_surface.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "tests/support/quiet_host.h"
#include "view/hit_testing.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (!checkImage(image.data(), image.size()).ok()) return 0;

  test::QuietHost host;
  Editor editor(host);
  editor.db.replaceBlock(std::move(image));
  adoptLoadedBlock(editor.db, editor.view);
  onViewSize(editor, kDefaultClientWidth, kDefaultClientHeight);
  // The elements a merge would have highlighted.
  editor.db.forEachInUse([&](Record r) {
    if (r.markFlags() & 0x80) editor.highlights.add(r);
  });

  examples::NullSurface surface;
  drawInFullOnNextPaint(editor);
  for (int pass = 0; pass < 16 && editor.redraw.redrawState != REDRAW_NONE; ++pass) paintDiagram(editor, surface);

  std::vector<Record> some;
  editor.db.forEachInUse([&](Record r) {
    some.push_back(r);
    return some.size() < 8;
  });
  for (Record r : some) scheduleErase(editor, r);
  editor.redraw.redrawState = REDRAW_ERASE;
  paintDiagram(editor, surface);
  for (Record r : some) scheduleDraw(editor, r);
  editor.redraw.redrawState = REDRAW_DRAW;
  paintDiagram(editor, surface);
  for (Record r : some) (void)elementAtPoint(editor, r.x(), r.y());
  return 0;
}
