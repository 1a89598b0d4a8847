// SPDX-License-Identifier: MIT
// Reading replay scripts.
#include "shell/replay_script.h"

#include "shell/replay_events.h"

namespace zuv {
namespace {

// Cuts a script at line feeds and turns each line into an event, with a ReplayLine that consumes
// its text from the front. The first word selects the event kind, whose parse function reads the
// rest. A bad line adds an error and parsing goes on, so one pass can report several. Counting \r
// as blank lets files with CR LF line ends read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

void ReplayLine::skipBlanks() {
  while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
}

std::optional<std::string_view> ReplayLine::word() {
  skipBlanks();
  // A # starts a comment only where a word would begin; "a#b" is one word. Nothing is consumed, so
  // later calls give the same result.
  if (rest_.empty() || rest_.front() == '#') return std::nullopt;
  size_t n = 0;
  while (n < rest_.size() && !isBlank(rest_[n])) ++n;
  std::string_view w = rest_.substr(0, n);
  rest_.remove_prefix(n);
  return w;
}

bool ReplayLine::atEnd() {
  skipBlanks();
  return rest_.empty() || rest_.front() == '#';
}

bool ReplayLine::atQuote() {
  skipBlanks();
  return !rest_.empty() && rest_.front() == '"';
}

std::optional<std::string> ReplayLine::quoted() {
  if (!atQuote()) return std::nullopt;
  rest_.remove_prefix(1);
  std::string out;
  while (!rest_.empty()) {
    char c = rest_.front();
    rest_.remove_prefix(1);
    if (c == '"') return out;
    if (c == '\\' && !rest_.empty()) {
      char e = rest_.front();
      rest_.remove_prefix(1);
      switch (e) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: out += e; break;
      }
      continue;
    }
    out += c;
  }
  return std::nullopt;
}

std::optional<std::string> ReplayLine::text() {
  if (!atQuote()) {
    // Unquoted text runs to the end of the line, and a # in it is part of the text, not a comment.
    std::string_view t = rest_;
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    rest_ = {};
    return std::string(t);
  }
  std::optional<std::string> out = quoted();
  // After the closing quote only blanks or a comment may follow.
  if (out && !atEnd()) return std::nullopt;
  return out;
}

FileResult<std::string> readReplayScript(const std::string& path, FileSystem& fs) {
  FileResult<std::vector<uint8_t>> bytes = readWholeFile(path, fs, kMaxReplayScriptSize);
  if (bytes) return std::string(bytes.value().begin(), bytes.value().end());
  FileError error = bytes.error();
  // The file layer says "cannot OPERATION PATH: why"; the reason is what follows the path.
  const std::string& said = error.description;
  const size_t at = said.find(path + ": ");
  // For a.txt, "cannot open a.txt: no access" gives "no access"; the 2 skips the colon and the
  // space. If the path is not found, the whole description is kept.
  const std::string why = at == std::string::npos ? said : said.substr(at + path.size() + 2);
  error.description = "cannot read the script " + path + ": " + why;
  return error;
}

ReplayScript parseReplayScript(std::string_view source) {
  ReplayScript script;
  int lineNumber = 0;
  while (!source.empty()) {
    size_t end = source.find('\n');
    std::string_view raw = source.substr(0, end);
    // The last line may lack a line feed; then everything left is removed and the loop ends.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    ++lineNumber;
    ReplayLine line(raw);
    std::optional<std::string_view> name = line.word();
    if (!name) {
      if (!line.atEnd()) script.errors.push_back("line " + std::to_string(lineNumber) + ": cannot read the line");
      continue;
    }
    const ReplayEventKind* kind = findReplayEvent(*name);
    if (!kind) {
      script.errors.push_back("line " + std::to_string(lineNumber) + ": unknown event \"" + std::string(*name) +
                              "\"");
      continue;
    }
    ReplayEvent event;
    event.line = lineNumber;
    event.name = std::string(*name);
    if (std::string error = kind->parse(line, event.args); !error.empty()) {
      script.errors.push_back("line " + std::to_string(lineNumber) + ": " + event.name + ": " + error +
                              " (expected: " + std::string(kind->usage) + ")");
      continue;
    }
    // Reached only after a successful parse, which is what lets run functions index numbers
    // unchecked.
    script.events.push_back(std::move(event));
  }
  return script;
}

}  // namespace zuv
