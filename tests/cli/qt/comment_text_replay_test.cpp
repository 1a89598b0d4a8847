// SPDX-License-Identifier: MIT
// A comment's text answers the right button and the double-click as its dot does, as
// `zuv replay` drives them on the worked example (its comment's text starts right of the
// dot at (36, 36) and runs over three lines).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/zuv_runner.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

TEST(CommentTextReplay, RightButtonAndDoubleClickOnTheTextAsOnTheDot) {
  const fs::path work = fs::path(ZUV_BINARY_DIR) / "tests/comment-text";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", work / "c.zuv");
  std::ofstream(work / "c.replay") << "dialog cancel\n"
                                      "rpress 150 32\n"
                                      "# below the text: nothing\n"
                                      "rpress 150 62\n"
                                      "dblclick 300 46\n";
  const RunResult r = runZuv("replay c.zuv c.replay", work);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "open dialog c.zuv\n"
            "dialog [Comment wire] cancel\n"
            // The double-click starts the external editor round trip, which first asks whether
            // the diagram may run its editor (refused here).
            "message [TALVEX] This diagram asks TALVEX to run NOTEPAD temp.txt. Run programs named by this "
            "diagram?\n"
            "default answer cancel\n"
            "outcome ok: 4 events, 10 records, 24929 bytes, file c.zuv, unchanged\n");
}

}  // namespace
}  // namespace zuv::test
