// SPDX-License-Identifier: MIT
// Delete and Ctrl+Delete: the selected element, or the last one placed.
#include "editing/delete_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

class DeleteKeysTest : public ::testing::Test {
 protected:
  DeleteKeysTest() : editor(host) {
    onViewSize(editor, 600, 400);
    host.invalidations.clear();
    editor.redraw.redrawState = REDRAW_NONE;
  }
  test::FakeHost host;
  Editor editor;
};

// The Delete keys come first, as in the window; the view takes the keys they leave.
TEST_F(DeleteKeysTest, DeleteKeyRules) {
  auto pressDelete = [&] {
    if (!onDeleteKeyDown(editor, VK_DELETE)) onViewKeyDown(editor, VK_DELETE);
  };
  test::DiagramBuilder build(editor.db);
  Record a = build.node(0, 0);
  // Selected element: Delete with or without Ctrl deletes it and returns to idle.
  for (bool ctrl : {false, true}) {
    host.ctrl = ctrl;
    host.invalidations.clear();
    editor.edit.editMode = EM_SELECTED;
    editor.edit.selectedElement = a;
    pressDelete();
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(editor.edit.selectedElement);
    EXPECT_EQ(host.invalidations, std::vector<bool>{true});
  }
  // Selected mode without an element only returns to idle.
  host.invalidations.clear();
  editor.edit.editMode = EM_SELECTED;
  pressDelete();
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_TRUE(host.invalidations.empty());
  // Idle: Ctrl+Delete removes the last placed element; plain Delete does nothing.
  Record b = build.node(100, 0);
  editor.edit.lastPlacedElement = b;
  host.ctrl = false;
  pressDelete();
  EXPECT_TRUE(editor.edit.lastPlacedElement);
  host.ctrl = true;
  editor.edit.pendingElement = b;
  pressDelete();
  EXPECT_FALSE(editor.edit.lastPlacedElement);
  EXPECT_FALSE(editor.edit.pendingElement);
  EXPECT_EQ(host.invalidations, std::vector<bool>{true});
  pressDelete();  // nothing left to delete
  EXPECT_EQ(host.invalidations.size(), 1u);
}

}  // namespace
}  // namespace zuv
