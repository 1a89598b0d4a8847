// SPDX-License-Identifier: MIT
// The replay script: one user event per line, "#" starting a comment line. This reads the
// lines into events with their arguments; the event kinds themselves are in replay_events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace zuv {

// Scripts are read like diagrams: regular files only (a FIFO, a device or a directory is
// refused without waiting), and at most this many bytes.
inline constexpr uint64_t kMaxReplayScriptSize = 16u * 1024 * 1024;

// The script file's text; the error's description reads "cannot read the script FILE: why".
FileResult<std::string> readReplayScript(const std::string& path, FileSystem& fs = systemFileSystem());

// An event's arguments as its kind parsed them.
struct ReplayArgs {
  std::vector<int64_t> numbers;
  std::string word;                // a keyword argument: a key name, an answer, a dialog action
  bool shift = false, ctrl = false;
  std::string text;                // a trailing text: a path, a dialog text, an expected message
  std::string controlName;         // a dialog control named by its quoted text
};

struct ReplayEvent {
  int line = 0;
  std::string name;
  ReplayArgs args;
};

struct ReplayScript {
  std::vector<ReplayEvent> events;
  std::vector<std::string> errors;  // "line N: ..." for every line that could not be read
};

ReplayScript parseReplayScript(std::string_view source);

// Tokens of one line, for the event kinds' parsers.
class ReplayLine {
 public:
  explicit ReplayLine(std::string_view rest) : rest_(rest) {}
  // The next blank-separated word; nothing at the end of the line or at a "#" comment.
  std::optional<std::string_view> word();
  // True when only blanks or a comment remain.
  bool atEnd();
  // The rest of the line as a text: a double-quoted string with C escapes (\" \\ \r \n \t),
  // after which a comment may follow, or else the rest verbatim with trailing blanks cut.
  // Nothing when a quoted text is not closed.
  std::optional<std::string> text();
  // True when the next word starts with a double quote.
  bool atQuote();
  // A double-quoted string with the escapes of text(), followed by more of the line; nothing
  // when it is not closed.
  std::optional<std::string> quoted();

 private:
  void skipBlanks();
  std::string_view rest_;
};

}  // namespace zuv
