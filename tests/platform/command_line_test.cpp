// SPDX-License-Identifier: MIT
// The shell-like splitting of command settings: quoting as a shell reads it, and no shell
// syntax with any effect.
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace zuv {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, QuotingAndEscapes) {
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      {"NOTEPAD ", {"NOTEPAD"}},
      {"  vi\t-n  ", {"vi", "-n"}},
      {"", {}},
      {"   ", {}},
      {"'my editor' a'b'c", {"my editor", "abc"}},
      {R"("a \"b\" \\ \$ \x")", {R"(a "b" \ $ \x)"}},
      {R"(a\ b \'c)", {"a b", "'c"}},
      {"''", {""}},
      {"ed ; touch pwned", {"ed", ";", "touch", "pwned"}},
      {"ed $(touch pwned) `id` $HOME *.c >out |x &&y", {"ed", "$(touch", "pwned)", "`id`", "$HOME", "*.c", ">out", "|x", "&&y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Words> words = splitCommandLine(c.text);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, c.words);
  }
}

TEST(SplitCommandLine, UnclosedQuotesAndALoneBackslashAreRefused) {
  for (const char* text : {"vi 'a", "vi \"a", "vi \"a\\\"", "vi \\"}) EXPECT_FALSE(splitCommandLine(text)) << text;
}

}  // namespace
}  // namespace zuv
