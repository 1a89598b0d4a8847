// SPDX-License-Identifier: MIT
// Scripted user actions on a dialog model, by control id, with checks of what it shows;
// and comparison of whole database images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_model.h"
#include "session/editor.h"
#include "support/fake_host.h"

namespace zuv::test {

struct Step {
  enum Op { Set, Click, Check, Uncheck, ShowsText, IsChecked, IsUnchecked } op;
  int id;
  std::string text = {};
};

inline Step typeIn(int id, std::string text) { return {Step::Set, id, std::move(text)}; }
inline Step click(int id) { return {Step::Click, id}; }
inline Step check(int id) { return {Step::Check, id}; }
inline Step uncheck(int id) { return {Step::Uncheck, id}; }
inline Step shows(int id, std::string text) { return {Step::ShowsText, id, std::move(text)}; }
inline Step isChecked(int id) { return {Step::IsChecked, id}; }
inline Step isUnchecked(int id) { return {Step::IsUnchecked, id}; }

inline void apply(DialogModel& d, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE("control " + std::to_string(s.id));
    ASSERT_NE(d.control(s.id), nullptr);
    switch (s.op) {
      case Step::Set: d.setText(s.id, s.text); break;
      case Step::Click: d.click(s.id); break;
      case Step::Check: d.setChecked(s.id, true); break;
      case Step::Uncheck: d.setChecked(s.id, false); break;
      case Step::ShowsText: EXPECT_EQ(d.text(s.id), s.text); break;
      case Step::IsChecked: EXPECT_TRUE(d.checked(s.id)); break;
      case Step::IsUnchecked: EXPECT_FALSE(d.checked(s.id)); break;
    }
  }
}

// Equal images, or the first offset where they differ.
inline ::testing::AssertionResult sameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "size " << actual.size() << " instead of " << expected.size();
  size_t i = 0;
  while (actual[i] == expected[i]) ++i;
  return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i]) << " instead of "
                                       << int(expected[i]);
}

// Queues one answer for the next dialog: the steps, then OK (true) or Cancel (false).
inline void answerNextDialog(FakeHost& host, std::vector<Step> steps, bool pressOk) {
  host.dialogs.push_back([steps = std::move(steps), pressOk](DialogModel& d) {
    apply(d, steps);
    if (!pressOk) {
      d.cancel();
      return false;
    }
    return d.ok() == DialogOutcome::Close;
  });
}

}  // namespace zuv::test
