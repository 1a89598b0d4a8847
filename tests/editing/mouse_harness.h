// SPDX-License-Identifier: MIT
// Replays pointer events on a diagram built in memory, painting every paint request through
// the paint driver on a recording surface, as the window's message loop would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/diagram_builder.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"
#include "support/recording_surface.h"

namespace zuv::test {

class MouseHarness {
 public:
  // On the start-up diagram ("-") or the diagram file named.
  explicit MouseHarness(const std::string& diagram = "-") : driver(out), build(driver.editor().db) {
    driver.host().painter = [this](bool) { paint(); };
    driver.start(diagram);
  }

  Editor& editor() { return driver.editor(); }
  DiagramDatabase& db() { return driver.editor().db; }
  ReplayHost& host() { return driver.host(); }

  // Runs script lines; false when the script failed.
  bool run(std::string_view script) {
    const ReplayScript parsed = parseReplayScript(script);
    EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    return driver.run(parsed);
  }

  // The redraw state of every paint so far, in order.
  std::vector<int> passes;
  // Called before each paint with the redraw state it will serve.
  std::function<void(int)> beforePaint;

  std::ostringstream out;
  ReplayDriver driver;
  DiagramBuilder build;
  RecordingSurface surface;

 private:
  void paint() {
    const int state = editor().redraw.redrawState;
    if (beforePaint) beforePaint(state);
    passes.push_back(state);
    surface.clear();
    onPaint(editor(), surface);
  }
};

}  // namespace zuv::test
