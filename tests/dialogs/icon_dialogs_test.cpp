// SPDX-License-Identifier: MIT
// The icon dialogs: the shared controls and the Filespec, the text-file icon's code
// generation choice, the make icon's "Load", and the command-action node that opens the
// execution-icon dialog.
#include <gtest/gtest.h>

#include "dialogs/element_fixture.h"
#include "dialogs/exec_icon_dialog.h"
#include "dialogs/make_icon_dialog.h"
#include "dialogs/textfile_icon_dialog.h"

namespace zuv::test {
namespace {

using I = IconDialog;
using T = TextFileIconDialog;

struct IconDialogTest : ::testing::Test, ElementFixture {};

TEST_F(IconDialogTest, OpeningAndOkStoreTheSharedFields) {
  Record icon = add(ET_EXEC_ICON);
  icon.setLabel("build");
  // The dialog shows the Filespec without its leading blanks.
  icon.setFilespec("   make all");
  // Bits 0x20 and 0x40 pick label or working text for display, and 0x18 holds the font: 0x08 is
  // Font15 and 0x18 is Font4. Clicking the other choices below therefore turns 0x49 into 0x39,
  // with 0x01 kept.
  icon.setStatus(0x01 | 0x40 | 0x08);
  // The largest 32-bit value is shown as the signed number -1.
  icon.setColor(4294967295u);
  icon.setLabelOffsetY(-7);
  auto d = open<ExecIconDialog>(icon);
  apply(*d, {shows(I::kLabel, "build"), shows(I::kWorkingText, "make all"), shows(I::kColor, "-1"),
             shows(I::kOffsetY, "-7"), isChecked(I::kDisplayWorkingText), isChecked(I::kFont15),
             isChecked(I::kNoFill)});
  EXPECT_EQ(d->control(I::kColor)->limit, 9u);
  ASSERT_NE(d->controlNamed("Execution commandline:"), nullptr);
  apply(*d, {typeIn(I::kLabel, std::string(80, 'L')), typeIn(I::kWorkingText, std::string(200, 'c')),
             click(I::kDisplayLabel), click(I::kFont4), click(I::kColorFill), typeIn(I::kColor, "255")});
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_TRUE(editor.diagramChanged);
  // OK cuts without a message: 80 typed characters become 62 for the label, and 200 become 126 for
  // the Filespec.
  EXPECT_EQ(icon.label(), std::string(62, 'L'));
  EXPECT_EQ(icon.filespec(), std::string(126, 'c'));
  EXPECT_EQ(icon.status(), 0x01 | 0x20 | 0x18);
  EXPECT_EQ(icon.styleFlags() & 0x04, 0x04);
  EXPECT_EQ(icon.color(), 255u);
  EXPECT_TRUE(host.messages.empty());
}

// A node whose double-click action is "Command" is configured as an execution icon: its
// kind, rings and prototype stay.
TEST_F(IconDialogTest, ACommandNodeKeepsItsKindRingsAndPrototype) {
  Record n = node(200, 300, 1);
  // Within the bits 0x18, 0x10 is the "Command" action; it must still be there after OK.
  n.setStyleFlags(0x10);
  n.setReturnedType("U8");
  const std::vector<uint8_t> before = db.block();
  auto d = open<ExecIconDialog>(n);
  apply(*d, {shows(I::kLabel, "main"), typeIn(I::kLabel, "run"), typeIn(I::kWorkingText, "xterm")});
  d->ok();
  EXPECT_EQ(n.label(), "run");
  EXPECT_EQ(n.filespec(), "xterm");
  EXPECT_EQ(n.functionKind(), 1);
  EXPECT_EQ(n.ringCount(), 1);
  EXPECT_EQ(n.returnedType(), "U8");
  EXPECT_EQ(n.styleFlags() & 0x18, 0x10);
}

TEST_F(IconDialogTest, TextFileIconCodeGenerationChoice) {
  {
    SCOPED_TRACE("free: no choice, read-only text, bits unchanged");
    Record icon = add(ET_TEXTFILE_ICON);
    // Bits 0x10, 0x20 and 0x40 stand for the include, the file's contents and the typed text. A
    // free icon shows none of them as chosen, and the two set here must come through OK unchanged.
    icon.setMarkFlags(0x30);
    icon.setInitializerText("kept");
    auto d = open<T>(icon);
    apply(*d, {isUnchecked(T::kInclude), isUnchecked(T::kContents), isUnchecked(T::kThisText), shows(T::kText, "kept")});
    EXPECT_TRUE(d->control(T::kText)->readOnly);
    d->ok();
    EXPECT_EQ(icon.markFlags(), 0x30);
    EXPECT_EQ(icon.initializerText(), "kept");
  }
  {
    SCOPED_TRACE("owned with no choice: the include, set at once, also when cancelled");
    Record icon = add(ET_TEXTFILE_ICON, node(200, 300, 1));
    auto d = open<T>(icon);
    // The default is written to the record while the dialog opens, which is why Cancel does not
    // take it back.
    EXPECT_EQ(icon.markFlags() & 0x70, 0x10);
    EXPECT_TRUE(d->checked(T::kInclude));
    d->cancel();
    EXPECT_EQ(icon.markFlags() & 0x70, 0x10);
    SCOPED_TRACE("\"This text:\" makes the text editable and stores it");
    d = open<T>(icon);
    // The text is still read-only at this point, so this typing is dropped; the same call after
    // "This text:" is clicked takes effect.
    d->setText(T::kText, "ignored");
    d->click(T::kThisText);
    EXPECT_FALSE(d->control(T::kText)->readOnly);
    d->setText(T::kText, std::string(1000, 'x'));
    d->ok();
    EXPECT_EQ(icon.markFlags() & 0x70, 0x40);
    // The stored text is cut at 894 characters.
    EXPECT_EQ(icon.initializerText(), std::string(894, 'x'));
    SCOPED_TRACE("the contents of the file: the text is not stored");
    d = open<T>(icon);
    // The text can be edited on opening because the record holds 0x40. Choosing the contents makes
    // it read-only again, and OK then leaves the stored 894 characters alone.
    d->setText(T::kText, "changed");
    d->click(T::kContents);
    EXPECT_TRUE(d->control(T::kText)->readOnly);
    d->ok();
    EXPECT_EQ(icon.markFlags() & 0x70, 0x20);
    EXPECT_EQ(icon.initializerText(), std::string(894, 'x'));
  }
}

TEST_F(IconDialogTest, MakeIconLoadsTheHighlightList) {
  Record icon = add(ET_MAKE_ICON);
  icon.setFilespec("3");
  {
    SCOPED_TRACE("nothing highlighted");
    auto d = open<MakeIconDialog>(icon);
    d->click(MakeIconDialog::kLoad);
    expectMessages(host, {"One or more top-level nodes must be highlighted first.\r\nExit from this dialog-box."});
    EXPECT_EQ(host.messages[0].caption, "");
    // A refused load leaves the text as it was.
    EXPECT_EQ(d->text(I::kWorkingText), "3");
  }
  for (int i = 0; i < 10; ++i) add(ET_NODE);
  {
    SCOPED_TRACE("5, 9, 2 in that order; Cancel keeps the icon's list");
    // The list follows the order of highlighting, not the numeric order.
    for (uint32_t i : {5u, 9u, 2u}) editor.highlights.add(db.recordAt(i));
    auto d = open<MakeIconDialog>(icon);
    d->click(MakeIconDialog::kLoad);
    EXPECT_EQ(d->text(I::kWorkingText), "5,9,2");
    d->cancel();
    EXPECT_EQ(icon.filespec(), "3");
    d->click(MakeIconDialog::kLoad);
    d->ok();
    EXPECT_EQ(icon.filespec(), "5,9,2");
  }
  {
    SCOPED_TRACE("a full list: only whole numbers within the limit");
    std::vector<Record> nodes;
    // All nodes are added before the first is highlighted, since adding elements loses the
    // highlights.
    for (int i = 0; i < 128; ++i) nodes.push_back(add(ET_NODE));
    editor.highlights.clear();  // growing the diagram forgot it
    for (int i = 0; i < 128; ++i) {
      nodes[i].setElementNumber(static_cast<uint16_t>(10000 + i));
      editor.highlights.add(nodes[i]);
    }
    auto d = open<MakeIconDialog>(icon);
    d->click(MakeIconDialog::kLoad);
    const std::string list(d->text(I::kWorkingText));
    // 21 numbers take 21 * 5 + 20 = 125 characters. One more would need 6 and reach 131, past the
    // Filespec's 126, so the list ends at 10020 instead of in the middle of 10021.
    EXPECT_EQ(list.size(), 125u);  // 21 numbers of five digits and their commas
    EXPECT_EQ(list.substr(list.size() - 6), ",10020");
    d->ok();
    EXPECT_EQ(icon.filespec(), list);
  }
}

}  // namespace
}  // namespace zuv::test
