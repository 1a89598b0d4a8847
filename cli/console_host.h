// SPDX-License-Identifier: MIT
// A Host for zuv: message boxes become lines on stderr, "[CAPTION] text" ("text" alone for a
// box without caption); questions are answered No, dialogs are cancelled.
#pragma once

#include <ostream>

#include "platform/host.h"

namespace zuv::cli {

class ConsoleHost : public Host {
 public:
  explicit ConsoleHost(std::ostream& out);
  MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons = MessageButtons::Ok) override;
  // Starts the program for real, detached, as the editor does.
  bool startProgram(const std::vector<std::string>& argv) override;
  // Runs the program for real: zuv waits for it as the editor does.
  bool runProgramAndWait(const std::vector<std::string>& argv) override;

 private:
  std::ostream& out_;
};

// Writes one message the way ConsoleHost does; line ends inside the text become "\n".
void printMessage(std::ostream& out, std::string_view text, std::string_view caption);

}  // namespace zuv::cli
