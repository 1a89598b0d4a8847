// SPDX-License-Identifier: MIT
// Moving a dialog repaints the diagram behind it at once, keeping the pointer position.
#include <gtest/gtest.h>

#include <memory>

#include "session/editor.h"
#include "shell/element_find_dialog.h"
#include "shell/language_editor_dialog.h"
#include "shell/operating_system_dialog.h"
#include "shell/preferences_dialog.h"
#include "shell/source_file_dialog.h"
#include "shell/text_find_dialog.h"
#include "support/fake_host.h"
#include "support/fixture_records.h"

namespace zuv::test {
namespace {

// Counts synchronous repaints; the repaint moves the pointer as the editor's paint path may.
struct RepaintHost : FakeHost {
  Editor* editor = nullptr;
  int repaints = 0;
  int redrawStateAtRepaint = REDRAW_NONE;
  Record focusAtRepaint;
  void paintNow() override {
    ++repaints;
    redrawStateAtRepaint = editor->redraw.redrawState;
    focusAtRepaint = editor->view.focusElement;
    editor->edit.pointerX = -1;
    editor->edit.pointerY = -1;
  }
};

struct Fixture {
  RepaintHost host;
  Editor editor{host};
  Fixture() {
    host.editor = &editor;
    editor.edit.pointerX = 120;
    editor.edit.pointerY = 80;
  }
};

template <typename D>
std::unique_ptr<DialogModel> make(Editor& e) {
  return std::make_unique<D>(e);
}

// On a cleared picture: over the old one, a highlighted in-line node would be inverted twice.
TEST(DialogMove, ConfigurationDialogsRepaintOnAClearedPictureAndKeepThePointer) {
  for (auto factory : {make<LanguageEditorDialog>, make<OperatingSystemDialog>, make<SourceFileDialog>,
                       make<PreferencesDialog>}) {
    Fixture f;
    auto dialog = factory(f.editor);
    SCOPED_TRACE(dialog->caption());
    dialog->open();
    dialog->moved();
    EXPECT_EQ(f.host.repaints, 1);
    EXPECT_EQ(f.host.redrawStateAtRepaint, REDRAW_FULL);
    EXPECT_EQ(f.host.invalidations, std::vector<bool>{true});
    EXPECT_EQ(f.editor.edit.pointerX, 120);
    EXPECT_EQ(f.editor.edit.pointerY, 80);
    EXPECT_FALSE(f.editor.diagramChanged);
  }
}

TEST(DialogMove, TextFindFlashesTheLastMatchAgain) {
  Fixture f;
  putElement(f.editor.db, 2, ET_NODE).setLabel("pump");
  TextFindDialog dialog(f.editor);
  dialog.open();
  dialog.setText(TextFindDialog::kText, "pump");
  dialog.ok();
  // The match itself repaints at once, with erase.
  EXPECT_EQ(f.host.repaints, 1);
  EXPECT_EQ(f.host.invalidations, std::vector<bool>{true});
  EXPECT_EQ(f.host.focusAtRepaint, f.editor.db.recordAt(2));
  EXPECT_EQ(f.editor.edit.pointerX, 120);

  f.editor.view.focusElement = {};  // the view flashed it and let go
  dialog.moved();
  EXPECT_EQ(f.host.repaints, 2);
  EXPECT_EQ(f.host.invalidations.back(), true);
  EXPECT_EQ(f.host.focusAtRepaint, f.editor.db.recordAt(2));
  EXPECT_EQ(f.editor.edit.pointerY, 80);
}

TEST(DialogMove, ElementFindDoesNotRepaint) {
  Fixture f;
  ElementFindDialog dialog(f.editor);
  dialog.open();
  dialog.moved();
  EXPECT_EQ(f.host.repaints, 0);
  EXPECT_TRUE(f.host.invalidations.empty());
}

}  // namespace
}  // namespace zuv::test
