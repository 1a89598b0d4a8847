// SPDX-License-Identifier: MIT
// The comment, condition and action dialogs: what they show and what OK stores.
#include <gtest/gtest.h>

#include "dialogs/action_dialog.h"
#include "dialogs/comment_dialog.h"
#include "dialogs/condition_dialog.h"
#include "dialogs/element_fixture.h"

namespace zuv::test {
namespace {

using T = TextElementDialog;

struct TextElementDialogs : ::testing::Test, ElementFixture {
  Record owner = node(200, 300, 3);
};

TEST_F(TextElementDialogs, CommentShowsAndStoresTextAndDisplay) {
  Record c = add(ET_COMMENT);
  c.setElementText("first\r\nsecond");
  // Bit 0x20 is the display tick and 0x08 the selected font. Bit 0x01 belongs to neither control
  // and must survive OK, which is why 0x01 is still expected at the end.
  c.setStatus(0x21 | 0x08);
  auto d = open<CommentDialog>(c);
  EXPECT_EQ(d->control(T::kText)->kind, ControlKind::MultiLineEdit);
  EXPECT_EQ(d->control(T::kText)->limit, 1022u);
  apply(*d, {shows(T::kText, "first\r\nsecond"), isChecked(T::kDisplay), isChecked(T::kFont15)});
  EXPECT_EQ(d->control(T::kRing), nullptr);
  // The text is longer than the limit of 1022, so the stored text shows that typing is cut at the
  // limit.
  apply(*d, {typeIn(T::kText, std::string(1100, 'c')), click(T::kDisplay), click(T::kFont4)});
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_TRUE(editor.diagramChanged);
  EXPECT_EQ(c.elementText(), std::string(1022, 'c'));
  EXPECT_EQ(c.status(), 0x01 | 0x18);

  auto empty = open<CommentDialog>(c);
  empty->setText(T::kText, "");
  EXPECT_EQ(empty->ok(), DialogOutcome::Close);
  EXPECT_TRUE(c.isInUse());
  // Byte 500 of the text field held a 'c' from the first OK. Writing only a terminator at the
  // start would leave it there.
  EXPECT_EQ(c.data()[196 + 500], 0);  // the whole text field is cleared
}

TEST_F(TextElementDialogs, ConditionKindAndRing) {
  using C = ConditionDialog;
  struct Case {
    const char* name;
    uint8_t kindBits;
    int ring;
    std::vector<Step> steps;
    uint8_t kindAfter;
    int ringAfter;
  };
  const Case cases[] = {
      {"if", 1, 2, {isChecked(C::kIfTrue), shows(T::kRing, "2")}, 1, 2},
      {"to while", 1, 2, {click(C::kWhileTrue), isChecked(C::kWhileTrue)}, 2, 2},
      {"ring 1 offers no while", 1, 1, {click(C::kWhileTrue), isChecked(C::kIfTrue), isUnchecked(C::kWhileTrue)}, 1, 1},
      {"ring typed as 1", 2, 3, {typeIn(T::kRing, "1"), click(C::kWhileTrue), isChecked(C::kIfTrue)}, 1, 1},
      {"kind 0 opens as while", 0, 2, {isChecked(C::kWhileTrue)}, 2, 2},
      {"kind 3 opens as while", 3, 2, {isChecked(C::kWhileTrue)}, 2, 2},
      {"a ring past the node's rings is stored as typed", 1, 2, {typeIn(T::kRing, "123")}, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record cond = attachment(ET_CONDITION, owner, c.ring);
    // Bit 0x80 is not part of the kind. It is set so that the check after OK can show that only
    // the low bits were replaced.
    cond.setMarkFlags(static_cast<uint8_t>(0x80 | c.kindBits));
    const int32_t x = cond.x();
    auto d = open<C>(cond);
    EXPECT_EQ(d->control(T::kText)->kind, ControlKind::Edit);
    // The qualification matters: with a std::vector argument, an unqualified call could also find
    // std::apply through argument-dependent lookup.
    test::apply(*d, c.steps);
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    EXPECT_EQ(cond.markFlags(), 0x80 | c.kindAfter);
    // The ring field takes two characters, so typing "123" stores 12, although the owner has only
    // three rings.
    EXPECT_EQ(cond.ringNumber(), c.ringAfter);
    EXPECT_EQ(cond.x(), x);  // nothing moves
  }
}

TEST_F(TextElementDialogs, ActionExitAndSemicolon) {
  using A = ActionDialog;
  Record act = attachment(ET_ACTION, owner, 2);
  // Starts with the exit bit set, so the click on that box must clear it.
  act.setStyleFlags(0x20);
  act.setElementText("x = 1");
  auto d = open<A>(act);
  apply(*d, {isChecked(A::kExitAfterReentry), isUnchecked(A::kNoTrailingSemicolon), shows(T::kRing, "2"),
             click(A::kExitAfterReentry), click(A::kNoTrailingSemicolon), typeIn(T::kRing, "3")});
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_EQ(act.styleFlags() & 0x20, 0);
  // The semicolon choice is kept in the mark flags, not in the style flags that hold the exit bit,
  // so OK has to update both bytes.
  EXPECT_EQ(act.markFlags() & 0x08, 0x08);
  EXPECT_EQ(act.ringNumber(), 3);
  EXPECT_EQ(act.elementText(), "x = 1");
}

}  // namespace
}  // namespace zuv::test
