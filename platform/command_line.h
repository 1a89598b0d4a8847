// SPDX-License-Identifier: MIT
// A command setting split into a program and its arguments with shell-like quoting, so a
// program can be started without a shell: nothing in the text can add shell syntax.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuv {

// Words separated by blanks or tabs. 'single quotes' keep everything literally; "double
// quotes" keep everything but \" \\ \$ and \` escapes; outside quotes a backslash keeps the
// next character. No globbing, variables, substitutions, redirections or separators: ";",
// "$(...)" and the like are plain characters of a word. Nothing when a quote is not closed
// or the text ends in a lone backslash.
std::optional<std::vector<std::string>> splitCommandLine(std::string_view text);

}  // namespace zuv
