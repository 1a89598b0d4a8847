// SPDX-License-Identifier: MIT
// The file layer: reads, saves that keep the old file on every failure, exclusive creation.
#include "platform/file_io.h"
#include "file_names/save_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/file_on_disk.h"
#include "platform/replacement_file.h"
#include "support/test_file_system.h"

namespace zuv {
namespace {

using test::TestFileSystem;

namespace fsys = std::filesystem;

// TMPDIR set to a fresh folder for as long as it lives (where in-place saves keep backups).
struct TemporaryDirectory {
  explicit TemporaryDirectory(const std::string& d) {
    fsys::create_directory(d);
    ::setenv("TMPDIR", d.c_str(), 1);
  }
  ~TemporaryDirectory() { ::unsetenv("TMPDIR"); }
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
  for (const size_t from : {size_t(0), size_t(1), size_t(123457), bytes.size(), bytes.size() + 9}) {
    auto rest = readFileFrom(path("a.zuv"), from);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest.value(),
              std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(std::min(from, bytes.size())), bytes.end()));
  }
  auto restOfBig = readFileFrom(path("a.zuv"), 1000, systemFileSystem(), 100000);
  ASSERT_FALSE(restOfBig);
  EXPECT_EQ(restOfBig.error().kind, FileErrorKind::TooLarge);
  EXPECT_EQ(readFileFrom(path("missing.zuv"), 0).error().kind, FileErrorKind::NotFound);
}

// The hash of a content in two parts is the hash of the parts joined, wherever the split
// falls (inside a slice hashed on its own or on a slice's edge).
TEST(ContentHashTest, TwoPartsHashAsOne) {
  std::vector<uint8_t> bytes((size_t(9) << 20) + 37);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + (i >> 11));
  const std::span<const uint8_t> all(bytes);
  for (const size_t size : {size_t(0), size_t(100), size_t(4) << 20, bytes.size()}) {
    const uint64_t whole = contentHash(all.first(size));
    for (const size_t split : {size_t(0), size_t(1), size / 2, size_t(4) << 20, (size_t(4) << 20) + 3, size}) {
      if (split > size) continue;
      SCOPED_TRACE(std::to_string(size) + " split at " + std::to_string(split));
      EXPECT_EQ(contentHash(all.first(split), all.subspan(split, size - split)), whole);
    }
  }
  EXPECT_NE(contentHash(all.first(100)), contentHash(all.subspan(1, 100)));
}

// Devices, pipes and directories are refused before a byte is read, and opening a FIFO
// does not wait for a writer; a file larger than the read's limit is refused too.
TEST_F(FileIoTest, ReadsOnlyRegularFilesWithinTheirLimit) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  for (const std::string& p : {std::string("/dev/zero"), path("fifo"), dir_.string()}) {
    SCOPED_TRACE(p);
    auto whole = readWholeFile(p);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error().kind, FileErrorKind::NotRegular);
    EXPECT_EQ(whole.error().description, "cannot read " + p + ": not a regular file");
    auto head = readFileHead(p, 8);
    ASSERT_FALSE(head);
    EXPECT_EQ(head.error().kind, FileErrorKind::NotRegular);
  }
  write(path("big"), pattern(2000, 1));
  auto big = readWholeFile(path("big"), systemFileSystem(), 1000);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().kind, FileErrorKind::TooLarge);
  EXPECT_EQ(readWholeFile(path("big"), systemFileSystem(), 2000).value().size(), 2000u);
}

TEST_F(FileIoTest, ReadFailuresAreValues) {
  auto missing = readWholeFile(path("missing.zuv"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, FileErrorKind::NotFound);
  EXPECT_NE(missing.error().description.find("missing.zuv"), std::string::npos);
}

// A file system whose fstat reports another size than the file has (as when another program
// changes the file between the measuring and the reading), and whose reads are interrupted now
// and then or fail from an offset on. Reads may come from several threads at once.
class ChangingFile : public FileSystem {
 public:
  off_t reportedSize = -1;  // fstat's size, when set
  bool interrupt = false;   // every third read is interrupted (EINTR) before it reads
  off_t failFrom = -1;      // reads from this offset on fail with EIO
  int fstat(int fd, struct stat& st) override {
    const int r = FileSystem::fstat(fd, st);
    if (reportedSize >= 0) st.st_size = reportedSize;
    return r;
  }
  ssize_t pread(int fd, void* b, size_t n, off_t at) override {
    if (interrupt && calls_.fetch_add(1) % 3 == 0) return fail(EINTR);
    if (failFrom >= 0 && at + off_t(n) > failFrom) return fail(EIO);
    return FileSystem::pread(fd, b, n, at);
  }
  ssize_t read(int fd, void* b, size_t n) override { return interrupt ? fail(EINTR) : FileSystem::read(fd, b, n); }

 private:
  static ssize_t fail(int error) {
    errno = error;
    return -1;
  }
  std::atomic<unsigned> calls_{0};
};

// A large file is read in slices, side by side where there are CPUs for it: interrupted reads
// are retried, a file that grew since it was measured is read to its end (or refused past the
// limit), one that shrank is read as far as it goes, and a failing read is an error value.
TEST_F(FileIoTest, LargeFilesAreReadWholeWhileTheyChange) {
  constexpr size_t kSize = 40u << 20;
  const auto bytes = pattern(kSize, 5);
  const std::string p = path("large.zuv");
  write(p, bytes);
  struct Case {
    const char* name;
    off_t reportedSize;
    uint64_t limit;
    size_t expected;  // 0: refused
  } cases[] = {
      {"as measured", off_t(kSize), kMaxDiagramFileSize, kSize},
      {"grew since", off_t(kSize / 3 + 5), kMaxDiagramFileSize, kSize},
      {"shrank since", off_t(kSize + kSize / 2 + 3), kMaxDiagramFileSize, kSize},
      {"grew past the limit", off_t(kSize / 2), kSize - 1, 0},
      {"grew up to the limit", off_t(kSize / 2), kSize, kSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangingFile fs;
    fs.reportedSize = c.reportedSize;
    fs.interrupt = true;
    auto whole = readWholeFile(p, fs, c.limit);
    if (c.expected == 0) {
      ASSERT_FALSE(whole);
      EXPECT_EQ(whole.error().kind, FileErrorKind::TooLarge);
      continue;
    }
    ASSERT_TRUE(whole) << whole.error().description;
    EXPECT_TRUE(whole.value() == bytes);
  }
  ChangingFile grown;
  grown.reportedSize = off_t(kSize / 2);
  auto head = readFileHead(p, kSize - 100, grown);
  ASSERT_TRUE(head);
  EXPECT_TRUE(head.value() == std::vector<uint8_t>(bytes.begin(), bytes.end() - 100));

  ChangingFile failing;
  failing.failFrom = off_t(kSize - kSize / 5);
  auto failed = readWholeFile(p, failing);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, FileErrorKind::ReadFailed);
  EXPECT_EQ(failed.error().systemError, EIO);
}

// Saving a shorter image over a longer file keeps the old tail, as an overwrite in place
// would; a longer image simply replaces it; a missing file is created.
// Whichever way the save goes (a renamed temporary, in place for a file with another hard
// link or in a directory that may not be written), the file is the image and then the old
// bytes past it, those bytes are what the save reports keeping, and the hash of the image and
// that tail is the file's.
TEST_F(FileIoTest, SaveKeepsTheOldTail) {
  const std::string tmp = path("tmp");
  const TemporaryDirectory temporaryDirectory(tmp);
  struct Case {
    size_t oldSize;  // 0: no file
    size_t newSize;
  };
  enum class Way { Rename, HardLink, ReadOnlyDirectory };
  for (const Way way : {Way::Rename, Way::HardLink, Way::ReadOnlyDirectory})
    for (Case c : {Case{100000, 30000}, Case{30000, 100000}, Case{5000, 5000}, Case{0, 7000}}) {
      if (way != Way::Rename && c.oldSize == 0) continue;
      SCOPED_TRACE(std::to_string(int(way)) + ": " + std::to_string(c.oldSize) + " -> " + std::to_string(c.newSize));
      const std::string p = path("d.zuv"), link = path("link.zuv");
      fsys::remove(p);
      fsys::remove(link);
      const auto oldBytes = pattern(c.oldSize, 1);
      if (c.oldSize) write(p, oldBytes);
      if (way == Way::HardLink) ASSERT_EQ(::link(p.c_str(), link.c_str()), 0);
      TestFileSystem fs;
      if (way == Way::ReadOnlyDirectory) fs.refuseNewFilesIn = dir_.string();
      const auto image = pattern(c.newSize, 99);
      std::vector<uint8_t> keptTail{1};
      ASSERT_TRUE(saveDiagramImage(p, image, fs, &keptTail));
      auto expected = image;
      if (oldBytes.size() > image.size())
        expected.insert(expected.end(), oldBytes.begin() + image.size(), oldBytes.end());
      EXPECT_EQ(read(p), expected);
      if (way == Way::HardLink) EXPECT_EQ(read(link), expected);
      EXPECT_EQ(keptTail, std::vector<uint8_t>(expected.begin() + std::ptrdiff_t(image.size()), expected.end()));
      EXPECT_EQ(contentHash(image, keptTail), contentHash(expected));
      EXPECT_EQ(entries(), way == Way::HardLink ? 3u : 2u);  // no temporary or old copy left, tmp/ aside
      EXPECT_TRUE(fsys::is_empty(tmp));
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
    TestFileSystem fs;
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
    TestFileSystem fs;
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

ino_t inode(const std::string& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_ino;
}

// Other names of the file see the new contents: a hard-linked file is written in place.
TEST_F(FileIoTest, SaveKeepsHardLinks) {
  const std::string p = path("h.zuv");
  write(p, pattern(5000, 1));
  ASSERT_EQ(::link(p.c_str(), path("other-name.zuv").c_str()), 0);
  const ino_t before = inode(p);
  ASSERT_TRUE(saveDiagramImage(p, pattern(3000, 9)));
  auto expected = pattern(3000, 9);
  const auto old = pattern(5000, 1);
  expected.insert(expected.end(), old.begin() + 3000, old.end());
  EXPECT_EQ(read(p), expected);
  EXPECT_EQ(read(path("other-name.zuv")), expected);
  EXPECT_EQ(inode(p), before);
  EXPECT_EQ(entries(), 2u);  // no copy of the old contents left
}

// As root a rename can keep another user's ownership: the new file gets the old owner,
// group and mode.
TEST_F(FileIoTest, SaveKeepsAnotherUsersOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const std::string p = path("team.zuv");
  write(p, pattern(100, 1));
  ASSERT_EQ(::chown(p.c_str(), 1, 1), 0);
  ASSERT_EQ(::chmod(p.c_str(), 0664), 0);
  ASSERT_TRUE(saveDiagramImage(p, pattern(100, 2)));
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1u);
  EXPECT_EQ(st.st_gid, 1u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(read(p), pattern(100, 2));
}

// Where a rename cannot keep the file (its owner cannot be given to a new file, or the
// directory refuses new files), the save writes in place, with the old contents kept beside
// it (or in the temporary directory) until the new ones are on disk.
TEST_F(FileIoTest, SaveWritesInPlaceWhereARenameCannotKeepTheFile) {
  const std::string tmp = path("tmp");
  const TemporaryDirectory temporaryDirectory(tmp);
  for (bool readOnlyDirectory : {false, true}) {
    SCOPED_TRACE(readOnlyDirectory ? "read-only directory" : "owner cannot be given");
    const std::string p = path("shared.zuv");
    write(p, pattern(40000, 3));
    if (!readOnlyDirectory && ::geteuid() == 0) ASSERT_EQ(::chown(p.c_str(), 1, 1), 0);
    const ino_t before = inode(p);
    TestFileSystem fs;
    fs.refuseOwner = !readOnlyDirectory;
    if (readOnlyDirectory) fs.refuseNewFilesIn = dir_.string();
    ASSERT_TRUE(saveDiagramImage(p, pattern(30000, 4), fs));
    auto expected = pattern(30000, 4);
    const auto old = pattern(40000, 3);
    expected.insert(expected.end(), old.begin() + 30000, old.end());
    EXPECT_EQ(read(p), expected);
    EXPECT_EQ(inode(p), before);
    EXPECT_EQ(entries(), 2u);  // the file and tmp/
    EXPECT_TRUE(fsys::is_empty(tmp));
    fsys::remove(p);
  }
}

// The same two cases for real, as a user who is not root (run as root, the test saves from a
// child process that has become "nobody"): a writable file in a directory the user may not
// write to, and a file owned by root in a directory the user may write to.
TEST_F(FileIoTest, AnotherUserSavesInPlaceWhereARenameCannot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  constexpr uid_t kNobody = 65534;
  const std::string readOnly = path("read-only"), open = path("open"), tmp = path("tmp");
  for (const std::string& d : {readOnly, open, tmp}) fsys::create_directory(d);
  ::chmod(dir_.c_str(), 0755);
  ::chmod(readOnly.c_str(), 0755);
  ::chmod(open.c_str(), 0777);
  ::chmod(tmp.c_str(), 0777);
  const std::string mine = readOnly + "/mine.zuv", roots = open + "/roots.zuv";
  write(mine, pattern(5000, 1));
  ASSERT_EQ(::chown(mine.c_str(), kNobody, kNobody), 0);
  write(roots, pattern(5000, 2));
  ::chmod(roots.c_str(), 0666);
  const ino_t mineBefore = inode(mine), rootsBefore = inode(roots);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("TMPDIR", tmp.c_str(), 1);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const bool ok = saveDiagramImage(mine, pattern(3000, 7)) && saveDiagramImage(roots, pattern(3000, 8));
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto withTail = [](std::vector<uint8_t> image, const std::vector<uint8_t>& old) {
    image.insert(image.end(), old.begin() + std::ptrdiff_t(image.size()), old.end());
    return image;
  };
  EXPECT_EQ(read(mine), withTail(pattern(3000, 7), pattern(5000, 1)));
  EXPECT_EQ(read(roots), withTail(pattern(3000, 8), pattern(5000, 2)));
  EXPECT_EQ(inode(mine), mineBefore);
  EXPECT_EQ(inode(roots), rootsBefore);
  struct stat st {};
  ::stat(roots.c_str(), &st);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_TRUE(fsys::is_empty(tmp));
  EXPECT_EQ(size_t(std::distance(fsys::directory_iterator(open), {})), 1u);
}

// A crash at any call of a save (every call from then on fails, open files are closed as
// the kernel would): the old contents survive, in the file or, for a file written in place,
// in its copy; and the next save leaves nothing but the file.
TEST_F(FileIoTest, AKillAtAnyCallLosesNothingAndTheNextSaveCleansUp) {
  const auto old = pattern(150000, 5);
  const auto image = pattern(150000, 6);
  for (bool inPlace : {false, true}) {
    for (bool unnamed : {true, false}) {
      const std::string p = path("k.zuv");
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(inPlace ? "in place" : "renamed") + (unnamed ? ", unnamed" : ", named") +
                     " temporary, killed at call " + std::to_string(n));
        ASSERT_LT(n, 100);
        fsys::remove_all(dir_);
        fsys::create_directory(dir_);
        write(p, old);
        if (inPlace) ASSERT_EQ(::link(p.c_str(), path("k2.zuv").c_str()), 0);
        TestFileSystem dying;
        dying.killAt = n;
        dying.noUnnamedFiles = !unnamed;
        const bool saved = bool(saveDiagramImage(p, image, dying));
        const std::string copy = path(".k.zuv.zuv-old");
        if (!saved) {
          if (inPlace)
            EXPECT_TRUE(read(p) == old || read(copy) == old);
          else
            EXPECT_EQ(read(p), old);
        }
        TestFileSystem next;
        next.noUnnamedFiles = !unnamed;
        ASSERT_TRUE(saveDiagramImage(p, image, next));
        EXPECT_EQ(read(p), image);
        EXPECT_EQ(entries(), inPlace ? 2u : 1u);
        if (saved) break;
      }
    }
  }
}

// The new contents reach the disk before the rename makes them the file, and the rename
// reaches it before the save reports success: write, fsync, close, rename, fsync of the
// directory, in this order (for a save and for a whole-file write).
TEST_F(FileIoTest, WritesAreFlushedBeforeTheRenameAndTheRenameAfter) {
  const std::string p = path("o.zuv");
  for (bool save : {true, false}) {
    for (bool unnamed : {true, false}) {
      SCOPED_TRACE(std::string(save ? "save" : "whole-file write") + (unnamed ? ", unnamed" : ", named"));
      write(p, pattern(1000, 1));
      TestFileSystem fs;
      fs.noUnnamedFiles = !unnamed;
      ASSERT_TRUE(save ? saveDiagramImage(p, pattern(200000, 2), fs) : writeWholeFile(p, pattern(200000, 2), fs));
      const auto& log = fs.log;
      const auto at = [&](const std::string& entry, size_t from = 0) {
        auto it = std::find(log.begin() + std::ptrdiff_t(from), log.end(), entry);
        return it == log.end() ? std::string::npos : size_t(it - log.begin());
      };
      const auto rename = at("rename");
      ASSERT_NE(rename, std::string::npos);
      // The temporary's descriptor: the one written last before the rename.
      size_t lastWrite = rename;
      while (lastWrite > 0 && log[lastWrite].rfind("write ", 0) != 0) --lastWrite;
      const std::string fd = log[lastWrite].substr(6);
      const auto fsync = at("fsync " + fd, lastWrite);
      const auto close = at("close " + fd, lastWrite);
      ASSERT_NE(fsync, std::string::npos);
      ASSERT_NE(close, std::string::npos);
      EXPECT_LT(fsync, close);
      EXPECT_LT(close, rename);
      size_t dir = rename;
      while (dir < log.size() && log[dir].rfind("opendir ", 0) != 0) ++dir;
      ASSERT_LT(dir, log.size()) << "the directory is never flushed";
      EXPECT_NE(at("fsync " + log[dir].substr(8), dir), std::string::npos);
      EXPECT_EQ(read(p), pattern(200000, 2));
    }
  }
}

// Names of any length up to the system's limit save, whichever kind of temporary is used,
// and what an interrupted save left under its recognisable names goes.
TEST_F(FileIoTest, LongNamesSaveAndLeftoversAreRemoved) {
  for (size_t length : {size_t(5), size_t(244), size_t(255)}) {
    for (bool unnamed : {true, false}) {
      SCOPED_TRACE(std::to_string(length) + (unnamed ? " unnamed" : " named"));
      fsys::remove_all(dir_);
      fsys::create_directory(dir_);
      const std::string p = path(std::string(length - 4, 'n') + ".zuv");
      write(p, pattern(100, 1));
      struct stat st {};
      ASSERT_EQ(::stat(p.c_str(), &st), 0);
      write(zuvSaveNames().temporary(p), pattern(10, 1));
      write(zuvSaveNames().inPlaceBackup(p, st).beside, pattern(10, 2));
      ASSERT_EQ(entries(), 3u);
      TestFileSystem fs;
      fs.noUnnamedFiles = !unnamed;
      ASSERT_TRUE(saveDiagramImage(p, pattern(100, 3), fs));
      EXPECT_EQ(read(p), pattern(100, 3));
      EXPECT_EQ(entries(), 1u);
    }
  }
}

TEST_F(FileIoTest, NamesThatStayInsideADirectory) {
  fsys::create_directory(path("sub"));
  fsys::create_directory_symlink("/tmp", path("sub/out"));
  fsys::create_symlink("/etc/passwd", path("passwd.c"));
  fsys::create_symlink("sub/x.c", path("in.c"));
  struct Case {
    const char* name;
    bool inside;
  };
  for (Case c : {Case{"a.c", true}, Case{"sub/a.c", true}, Case{"sub/../a.c", true}, Case{"in.c", true},
                 Case{"new/dir/a.c", true}, Case{"../x.c", false}, Case{"sub/../../x.c", false},
                 Case{"/tmp/x.c", false}, Case{"sub/out/x.c", false}, Case{"passwd.c", false}, Case{"", false},
                 Case{".", false}, Case{"sub/..", false}}) {
    EXPECT_EQ(staysInsideDirectory(dir_.string(), c.name), c.inside) << c.name;
  }
}

}  // namespace
}  // namespace zuv
