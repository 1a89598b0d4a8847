// The file layer: reads, saves that keep the old file on every failure, exclusive creation.
#include "files/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace zuv {
namespace {

namespace fsys = std::filesystem;

// Fails the Nth call that changes the disk (an open for writing, write, fsync, close of a
// written file, rename, link), counting from 1; 0 never fails.
class FaultyFileSystem : public FileSystem {
 public:
  int failAt = 0;
  int calls = 0;

  int open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY && fail()) return -1;
    return FileSystem::open(path, flags, mode);
  }
  ssize_t write(int fd, const void* b, size_t n) override { return fail() ? -1 : FileSystem::write(fd, b, n); }
  int fsync(int fd) override { return fail() ? -1 : FileSystem::fsync(fd); }
  int rename(const std::string& a, const std::string& b) override { return fail() ? -1 : FileSystem::rename(a, b); }
  int link(const std::string& a, const std::string& b) override { return fail() ? -1 : FileSystem::link(a, b); }

 private:
  bool fail() {
    if (++calls != failAt) return false;
    errno = ENOSPC;
    return true;
  }
};

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fsys::temp_directory_path() / ("zuv-file-io-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fsys::remove_all(dir_);
    fsys::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fsys::permissions(dir_, fsys::perms::owner_all, ec);
    fsys::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7 + (i >> 9));
    return v;
  }
  static void write(const std::string& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t entries() const { return size_t(std::distance(fsys::directory_iterator(dir_), {})); }

  fsys::path dir_;
};

TEST_F(FileIoTest, ReadsWholeFileAndHead) {
  const auto bytes = pattern(200000, 3);
  write(path("a.zuv"), bytes);
  auto whole = readWholeFile(path("a.zuv"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole.value(), bytes);
  auto head = readFileHead(path("a.zuv"), 8);
  ASSERT_TRUE(head);
  EXPECT_EQ(head.value(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));
  write(path("short.zuv"), {1, 2, 3});
  EXPECT_EQ(readFileHead(path("short.zuv"), 8).value().size(), 3u);
}

TEST_F(FileIoTest, ReadFailuresAreValues) {
  auto missing = readWholeFile(path("missing.zuv"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, FileErrorKind::NotFound);
  EXPECT_NE(missing.error().description.find("missing.zuv"), std::string::npos);
  auto directory = readWholeFile(dir_.string());
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error().kind, FileErrorKind::NotRegular);
}

// Saving a shorter image over a longer file keeps the old tail, as an overwrite in place
// would; a longer image simply replaces it; a missing file is created.
TEST_F(FileIoTest, SaveKeepsTheOldTail) {
  struct Case {
    size_t oldSize;  // 0: no file
    size_t newSize;
  };
  for (Case c : {Case{100000, 30000}, Case{30000, 100000}, Case{5000, 5000}, Case{0, 7000}}) {
    SCOPED_TRACE(std::to_string(c.oldSize) + " -> " + std::to_string(c.newSize));
    const std::string p = path("d.zuv");
    fsys::remove(p);
    const auto oldBytes = pattern(c.oldSize, 1);
    if (c.oldSize) write(p, oldBytes);
    const auto image = pattern(c.newSize, 99);
    ASSERT_TRUE(saveDiagramImage(p, image));
    auto expected = image;
    if (oldBytes.size() > image.size()) expected.insert(expected.end(), oldBytes.begin() + image.size(), oldBytes.end());
    EXPECT_EQ(read(p), expected);
    EXPECT_EQ(entries(), 1u);  // no temporary file left
  }
}

TEST_F(FileIoTest, SaveKeepsPermissionsAndSavesThroughLinks) {
  const std::string p = path("p.zuv");
  write(p, pattern(10, 0));
  ::chmod(p.c_str(), 0640);
  fsys::create_symlink(p, path("link.zuv"));
  ASSERT_TRUE(saveDiagramImage(path("link.zuv"), pattern(20, 5)));
  EXPECT_TRUE(fsys::is_symlink(path("link.zuv")));
  EXPECT_EQ(read(p), pattern(20, 5));
  struct stat st {};
  ::stat(p.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileIoTest, SaveRefusesWhatMayNotBeWritten) {
  const std::string p = path("ro.zuv");
  const auto old = pattern(3000, 4);
  write(p, old);
  ::chmod(p.c_str(), 0444);
  FileStatus s = saveDiagramImage(p, pattern(100, 8));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error->kind, FileErrorKind::NotWritable);
  EXPECT_EQ(read(p), old);
  fsys::create_directory(path("sub.zuv"));
  s = saveDiagramImage(path("sub.zuv"), pattern(100, 8));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error->kind, FileErrorKind::NotWritable);
}

// Fail each disk-changing call in turn until the save gets through: after every failure the
// old file is byte for byte as it was and nothing else is left in its directory.
TEST_F(FileIoTest, EveryFailingCallLeavesTheOldFileIntact) {
  const std::string p = path("f.zuv");
  const auto old = pattern(300000, 2);  // several write chunks
  const auto image = pattern(200000, 77);
  write(p, old);
  int n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 100) << "the save never succeeded";
    FaultyFileSystem fs;
    fs.failAt = n;
    FileStatus s = saveDiagramImage(p, image, fs);
    if (s) break;
    SCOPED_TRACE("failing call " + std::to_string(n));
    EXPECT_NE(s.error->description.find("No space left"), std::string::npos);
    EXPECT_EQ(read(p), old);
    EXPECT_EQ(entries(), 1u);
  }
  EXPECT_GT(n, 5);  // the failures above did reach the writes, flush and rename
  auto expected = image;
  expected.insert(expected.end(), old.begin() + image.size(), old.end());
  EXPECT_EQ(read(p), expected);
}

TEST_F(FileIoTest, CreateIsExclusiveAndAllOrNothing) {
  const std::string p = path("new.zuv");
  const auto image = pattern(150000, 9);
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100);
    FaultyFileSystem fs;
    fs.failAt = n;
    if (createDiagramFile(p, image, fs)) break;
    EXPECT_FALSE(fsys::exists(p)) << "failing call " << n;
    EXPECT_EQ(entries(), 0u);
  }
  EXPECT_EQ(read(p), image);
  const auto again = createDiagramFile(p, pattern(10, 1));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error->kind, FileErrorKind::AlreadyExists);
  EXPECT_EQ(read(p), image);
}

}  // namespace
}  // namespace zuv
