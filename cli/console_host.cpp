// SPDX-License-Identifier: MIT
// Message boxes printed for the command line.
#include "cli/console_host.h"

#include "platform/process_runner.h"

namespace zuv::cli {

// Prints message boxes to the given stream, which is held by reference and must outlive the host.
// No question waits for input: the answer comes from escapeAnswer.
ConsoleHost::ConsoleHost(std::ostream& out) : out_(out) {}

MessageResult ConsoleHost::messageBox(std::string_view text, std::string_view caption, MessageIcon,
                                      MessageButtons buttons) {
  printMessage(out_, text, caption);
  return escapeAnswer(buttons);
}

bool ConsoleHost::startProgram(const std::vector<std::string>& argv) {
  return startProgramDetached(argv).has_value();
}
// Without zuv:: the name would find this member and recurse endlessly.
bool ConsoleHost::runProgramAndWait(const std::vector<std::string>& argv) { return zuv::runProgramAndWait(argv); }

void printMessage(std::ostream& out, std::string_view text, std::string_view caption) {
  if (!caption.empty()) out << '[' << caption << "] ";
  // "a\r\nb" comes out as "a\nb".
  for (char c : text)
    if (c != '\r') out << c;
  out << '\n';
}

}  // namespace zuv::cli
