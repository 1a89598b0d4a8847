// SPDX-License-Identifier: MIT
// A find brings the element into view through the view's focus handling: the repaint at
// the match scrolls to it at normal size and flashes it once.
#include <gtest/gtest.h>

#include "session/editor.h"
#include "shell/configuration_commands.h"
#include "shell/text_find_dialog.h"
#include "support/fake_host.h"
#include "support/fixture_records.h"
#include "support/recording_surface.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv::test {
namespace {

struct PaintingHost : FakeHost {
  Editor* editor = nullptr;
  RecordingSurface surface;
  void paintNow() override { paintDiagram(*editor, surface); }
};

TEST(FindFocus, TheMatchIsScrolledIntoViewAndFlashedOnce) {
  PaintingHost host;
  Editor editor(host);
  host.editor = &editor;
  onViewSize(editor, 600, 400);
  editor.db.setZoomLevel(3);
  Record far = putElement(editor.db, 1, ET_NODE);
  far.setLabel("pump");
  far.setX(8000);
  far.setY(6000);
  far.setWidth(40);
  far.setHeight(40);
  far.setCenterX(8020);
  far.setCenterY(6020);

  host.dialogs.push_back([&](DialogModel& d) {
    d.setText(TextFindDialog::kText, "pump");
    d.ok();
    return false;
  });
  showTextFind(editor);

  EXPECT_EQ(editor.db.zoomLevel(), 0);
  const ViewState& v = editor.view;
  EXPECT_TRUE(v.viewLeft < 8020 && 8020 < v.viewRight && v.viewTop < 6020 && 6020 < v.viewBottom)
      << v.viewLeft << "," << v.viewTop << " " << v.viewRight << "," << v.viewBottom;
  EXPECT_EQ(host.surface.of(DrawOp::InvertEllipse).size() + host.surface.of(DrawOp::InvertRectangle).size(), 1u);
  EXPECT_FALSE(editor.view.focusElement);  // flashed, and let go
}

}  // namespace
}  // namespace zuv::test
