// SPDX-License-Identifier: MIT
// The replay driver: runs the editor without a display, feeding a script of user events
// through the same handlers the window uses, and printing every message shown.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "session/editor.h"
#include "shell/replay_host.h"
#include "shell/replay_script.h"

namespace zuv {

struct ClientPoint {
  int x = 0, y = 0;
};

class ReplayDriver {
 public:
  explicit ReplayDriver(std::ostream& out);

  // Creates the window's state as start-up does, with the default client size; then, unless
  // diagram is "-", opens that file as "Open..." would.
  void start(const std::string& diagram);
  // Runs the events in order; false when an expectation failed or the replay could not go on.
  bool run(const ReplayScript& script);
  // Asked after each window event that leaves no operation under way, once the message
  // loop is idle: a reason to fail the replay, or none.
  std::function<std::optional<std::string>(Editor&)> afterEvent;
  // Writes the diagram to path as Save writes the open file (view origin, checksum, the
  // file layer's refusals, kept tail and crash safety), without the project-number prompt.
  // False after showing E013 and printing why, and without writing anything when the
  // diagram named at the start could not be opened; the replay has then failed.
  bool writeDiagram(const std::string& path);
  // The last line: how the replay ended and the state of the diagram.
  void printOutcome();

  Editor& editor() { return editor_; }
  ReplayHost& host() { return host_; }
  std::ostream& out() { return out_; }
  // Client coordinates of a world point under the current view and zoom level.
  ClientPoint worldToClient(int64_t x, int64_t y) const;
  // Marks the replay as failed; it stops after the current event.
  void fail(std::string reason);
  // What the message loop does between messages: posted messages in order, then a pending paint.
  void idle();
  // Keeps a copy of the block under a name; fails the replay unless the block is byte for
  // byte the one kept under that name (saying where it differs first).
  void keep(const std::string& name);
  void expectSame(int line, const std::string& name);

 private:
  void closeWindowIfAsked();

  std::ostream& out_;
  ReplayHost host_;
  Editor editor_;
  std::map<std::string, std::vector<uint8_t>> kept_;
  int eventsRun_ = 0;
  bool windowClosed_ = false;
  bool openFailed_ = false;
  std::optional<std::string> failure_;
};

// Paints the editor's picture for a replay (erase: clear it to white first).
using ReplayPainter = std::function<void(Editor& editor, bool erase)>;

// What a full repaint shows of the editor's diagram in its present state and view (the
// flash still on the screen included): an editor of its own gets a copy of the diagram and
// of the editing, view and highlight state, and `painter` draws its full repaint on a
// cleared picture, with the repaints that follow it. The editor itself is left as it is.
void paintFreshFullRepaint(const Editor& editor, const ReplayPainter& painter);

// `zuv replay`: runs the script text on the diagram and writes OUT if asked. Returns the
// exit code: 0 done, 1 an expectation failed or OUT could not be written, 2 the script has errors.
// With `trust`, every question whether the diagram may run a program or read outside its
// folder is answered yes without being shown (zuv replay --trust).
// `diagramImage`, when given, is the diagram file's image as the caller already read and
// checked it: Open takes it in place of reading the file once more.
int runReplay(const std::string& diagram, std::string_view scriptText, const std::optional<std::string>& output,
              std::ostream& out, std::ostream& err, const ReplayPainter& painter = {}, bool trust = false,
              const std::function<std::optional<std::string>(Editor&)>& afterEvent = {},
              std::optional<std::vector<uint8_t>> diagramImage = std::nullopt);

}  // namespace zuv
