// A command setting split into a program and its arguments with shell-like quoting, so a
// program can be started without a shell: nothing in the text can add shell syntax.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuv {

// Words separated by blanks or tabs; quotes group blanks into a word. Shell syntax (";",
// "$(...)", redirections) stays plain characters of a word. Nothing when a quote is not
// closed.
std::optional<std::vector<std::string>> splitCommandLine(std::string_view text);

}  // namespace zuv
