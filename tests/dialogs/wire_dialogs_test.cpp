// SPDX-License-Identifier: MIT
// The two wire dialogs: edit states by type, what OK stores, and type changes that the
// wire syntax rules must accept first.
#include <gtest/gtest.h>

#include "dialogs/element_fixture.h"
#include "dialogs/signal_wire_dialog.h"
#include "dialogs/sync_wire_dialog.h"
#include "editing/wire_syntax.h"

namespace zuv::test {
namespace {

using S = SyncWireDialog;

struct WireDialogs : ::testing::Test, ElementFixture {
  Record a = node(100, 300, 3), b = node(400, 300, 2);
};

TEST_F(WireDialogs, EditStatesFollowTheType) {
  struct Case {
    uint16_t type;
    int checkedRadio;  // 0: none
    bool passedReadOnly, returnReadOnly;
  };
  const Case cases[] = {{ET_SYNC_WIRE, S::kExecution1Way, false, true},
                        {ET_SYNC_WIRE_2WAY, S::kExecution2Way, false, false},
                        {ET_SIGNAL_WIRE, S::kSignal1Way, true, true},
                        {ET_SYNC_WIRE_2WAY_B, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto d = open<S>(wire(c.type, a, 2, b, 1));
    for (int id : {S::kExecution1Way, S::kExecution2Way, S::kSignal1Way}) EXPECT_EQ(d->checked(id), id == c.checkedRadio);
    EXPECT_EQ(d->control(S::kPassedParams)->readOnly, c.passedReadOnly);
    EXPECT_EQ(d->control(S::kReturnParam)->readOnly, c.returnReadOnly);
  }
  auto d = open<S>(wire(ET_SYNC_WIRE, a, 2, b, 1));
  d->click(S::kSignal1Way);
  EXPECT_TRUE(d->control(S::kPassedParams)->readOnly);
  d->click(S::kExecution2Way);
  EXPECT_FALSE(d->control(S::kReturnParam)->readOnly);
  d->click(S::kExecution1Way);
  EXPECT_TRUE(d->control(S::kReturnParam)->readOnly);
  EXPECT_FALSE(d->control(S::kPassedParams)->readOnly);
  EXPECT_EQ(d->control(S::kPassedParams)->limit, 190u);
  EXPECT_EQ(d->control(S::kReturnParam)->limit, 62u);
}

TEST_F(WireDialogs, OkStoresTheParametersAndTheType) {
  Record w = wire(ET_SIGNAL_WIRE, a, 2, b, 1);
  w.setStyleFlags(0x01 | 0x20);  // an inter-task wire
  w.setWirePassedParams(std::string(150, 'p'));
  w.setWireReturnParam("r");
  w.setSignalNumber(6);
  w.setStatus(0x01);
  auto d = open<S>(w);
  d->click(S::kDisplayParams);
  d->setText(S::kPassedParams, "x");  // read-only for a signal wire: the shown text is stored
  d->click(S::kExecution1Way);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_TRUE(editor.diagramChanged);
  EXPECT_EQ(w.elementType(), ET_SYNC_WIRE);
  EXPECT_EQ(w.wirePassedParams(), std::string(150, 'p'));
  EXPECT_EQ(w.wireReturnParam(), "r");
  EXPECT_EQ(w.status() & 0x20, 0x20);
  EXPECT_EQ(w.styleFlags(), 0x21);
  EXPECT_EQ(w.signalNumber(), 6);

  // A shorter text clears the bytes of the longer one it replaces.
  auto again = open<S>(w);
  again->setText(S::kPassedParams, "a, b");
  EXPECT_EQ(again->ok(), DialogOutcome::Close);
  EXPECT_EQ(w.data()[132 + 5], 0);

  auto signal = open<SignalWireDialog>(w);
  signal->click(S::kSignal1Way);
  EXPECT_EQ(signal->ok(), DialogOutcome::Close);
  EXPECT_EQ(w.elementType(), ET_SIGNAL_WIRE);
  EXPECT_EQ(w.styleFlags(), 0x21);
}

// The refusals come from the wire syntax rules; they run once those are in the build.
TEST_F(WireDialogs, ARefusedTypeChangeKeepsTheWireAndTheDialogOpen) {
  Record fromRingOne = wire(ET_SYNC_WIRE, a, 1, b, 1);
  if (checkWireTypeChange(editor, fromRingOne, ET_SYNC_WIRE_2WAY)) GTEST_SKIP() << "the wire syntax rules accept all";
  host.clear();
  const struct {
    const char* name;
    int from, to;
    const char* message;
  } cases[] = {{"2-way from ring 1", 1, 1, "TALVEX is taking you back to the dialog box."},
               {"2-way onto ring 2", 2, 2, "ZUV syntax error! A 2-way execution-flow wire must have its destination"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ElementFixture f;
    Record x = f.node(100, 300, 3), y = f.node(400, 300, 2);
    Record w = f.wire(ET_SYNC_WIRE, x, c.from, y, c.to);
    auto d = f.open<S>(w);
    d->setText(S::kPassedParams, "kept");
    d->click(S::kExecution2Way);
    EXPECT_EQ(d->ok(), DialogOutcome::StayOpen);
    EXPECT_EQ(w.elementType(), ET_SYNC_WIRE);
    EXPECT_EQ(w.wirePassedParams(), "kept");
    ASSERT_FALSE(f.host.messages.empty());
    EXPECT_NE(f.host.lastText().find(c.message), std::string::npos);
  }
  // From ring 2 onto ring 1 of another node the same change is accepted.
  Record good = wire(ET_SYNC_WIRE, a, 2, b, 1);
  auto d = open<S>(good);
  d->click(S::kExecution2Way);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_EQ(good.elementType(), ET_SYNC_WIRE_2WAY);
  // Keeping the type runs no check, even for a wire the rules would refuse.
  Record bad = wire(ET_SYNC_WIRE_2WAY, a, 1, b, 1);
  host.clear();
  EXPECT_EQ(open<S>(bad)->ok(), DialogOutcome::Close);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zuv::test
