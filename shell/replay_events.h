// SPDX-License-Identifier: MIT
// The kinds of event a replay script may hold: how each reads its arguments and what it
// does. A later subsystem adds its events by adding rows (or giving a row its run function).
#pragma once

#include <string>
#include <string_view>

#include "shell/replay_script.h"

namespace zuv {

class ReplayDriver;

struct ReplayEventKind {
  std::string_view name;
  std::string_view usage;
  // Reads the arguments from the rest of the line; an error text when they are wrong.
  std::string (*parse)(ReplayLine& line, ReplayArgs& args);
  // Runs the event; none while the subsystem behind it is not built ("not available yet").
  void (*run)(ReplayDriver& driver, const ReplayEvent& event);
  // Reaches the window; such events are refused once the window has been closed.
  bool windowEvent;
};

const ReplayEventKind* findReplayEvent(std::string_view name);

}  // namespace zuv
