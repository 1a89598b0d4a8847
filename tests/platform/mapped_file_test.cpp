// SPDX-License-Identifier: MIT
// Mapping a file to read it in place: what is mapped and what is left to the reading path,
// and a file cut short while mapped.
#include "platform/mapped_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zuv {
namespace {

namespace fsys = std::filesystem;

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fsys::temp_directory_path() / ("zuv-mapped-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fsys::remove_all(dir_);
    fsys::create_directories(dir_);
  }
  void TearDown() override { fsys::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path(name);
  }
  static std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + (i >> 12));
    return v;
  }
  static MappedFile::WhenCutShort cutShort() { return {"cut short\n", 2}; }

  fsys::path dir_;
};

// A regular file within the limit is mapped whole, an empty one as no bytes; anything the
// reading path refuses (missing, a pipe, a directory, a device, too large) is not mapped.
TEST_F(MappedFileTest, MapsRegularFilesAndLeavesTheRestToTheReadingPath) {
  const std::vector<uint8_t> bytes = pattern(3 * 4096 + 5);
  auto file = MappedFile::map(write("a.zuv", bytes), cutShort());
  ASSERT_TRUE(file);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->bytes().begin(), file->bytes().end()));

  auto empty = MappedFile::map(write("empty.zuv", {}), cutShort());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bytes().empty());

  ASSERT_EQ(::mkfifo(path("pipe.zuv").c_str(), 0600), 0);
  for (const std::string& name : {path("missing.zuv"), path("pipe.zuv"), dir_.string(), std::string("/dev/zero")}) {
    EXPECT_FALSE(MappedFile::map(name, cutShort())) << name;
  }
  EXPECT_FALSE(MappedFile::map(path("a.zuv"), cutShort(), systemFileSystem(), bytes.size() - 1));
  EXPECT_TRUE(MappedFile::map(path("a.zuv"), cutShort(), systemFileSystem(), bytes.size()));
}

// The mapping shows the file as it was: another program cutting it short takes the pages
// past the new end away, and reading one ends the process with the message and status given
// (not a crash); a page still inside the file reads as before.
TEST_F(MappedFileTest, AFileCutShortWhileMappedEndsTheProcessWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string name = write("a.zuv", pattern(8 * 4096));
  const auto readAfterCut = [&](size_t keep, size_t at) {
    auto file = MappedFile::map(name, {"zuv dump: a.zuv: cut short while being read\n", 2});
    if (!file || ::truncate(name.c_str(), off_t(keep)) != 0) std::_Exit(99);
    volatile uint8_t byte = file->bytes()[at];
    std::_Exit(byte == pattern(at + 1)[at] ? 0 : 98);
  };
  EXPECT_EXIT(readAfterCut(4096, 6 * 4096), ::testing::ExitedWithCode(2),
              "^zuv dump: a\\.zuv: cut short while being read\n$");
  EXPECT_EXIT(readAfterCut(4096, 100), ::testing::ExitedWithCode(0), "");
}

// Another program writing the file changes the mapped bytes, but for the pages of the head
// asked to be the process's own: they stay as they were when mapped.
TEST_F(MappedFileTest, AnotherProgramsWritesReachAllButTheOwnHead) {
  const std::vector<uint8_t> before = pattern(4 * 4096);
  const std::string name = write("a.zuv", before);
  auto file = MappedFile::map(name, cutShort(), systemFileSystem(), kMaxDiagramFileSize, 4096 + 1);
  ASSERT_TRUE(file);
  std::vector<uint8_t> after(before.size());
  for (size_t i = 0; i < after.size(); ++i) after[i] = uint8_t(~before[i]);
  std::fstream(name, std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(after.data()), std::streamsize(after.size()));
  const std::span<const uint8_t> seen = file->bytes();
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * 4096, seen.begin()));
  EXPECT_TRUE(std::equal(after.begin() + 2 * 4096, after.end(), seen.begin() + 2 * 4096));
}

// A bus error that is not a read of a mapped file is left to the handler before (by default
// the end of the process by the signal; a sanitizer's reports it): neither passed over nor
// taken for a file cut short.
TEST_F(MappedFileTest, OtherBusErrorsAreLeftAsTheyWere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto neitherPassedOverNorCutShort = [](int status) {
    return !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2);
  };
  EXPECT_EXIT(
      {
        auto file = MappedFile::map(write("a.zuv", pattern(4096)), cutShort());
        ::raise(SIGBUS);
        std::_Exit(0);
      },
      neitherPassedOverNorCutShort, "");
}

}  // namespace
}  // namespace zuv
