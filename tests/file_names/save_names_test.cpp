// SPDX-License-Identifier: MIT
// The names a save keeps beside a diagram: the temporary while it has a name, the copy of the
// old contents beside it and, for a read-only directory, in $TMPDIR (else /tmp).
#include "file_names/save_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zuv {
namespace {

TEST(SaveNames, TemporaryAndBackupsOfADiagram) {
  const SaveNames& names = zuvSaveNames();
  EXPECT_EQ(names.temporary("/home/a/plant.zuv"), "/home/a/.plant.zuv.zuv-saving");
  EXPECT_EQ(names.temporary("plant.zuv"), ".plant.zuv.zuv-saving");
  struct stat st {};
  st.st_dev = 2049;
  st.st_ino = 77;
  const char* saved = std::getenv("TMPDIR");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const auto& [tmpdir, elsewhere] : {std::pair{"/var/tmp/", "/var/tmp/zuv-old-2049-77.zuv"},
                                          {"/scratch", "/scratch/zuv-old-2049-77.zuv"},
                                          {"", "/tmp/zuv-old-2049-77.zuv"}}) {
    ::setenv("TMPDIR", tmpdir, 1);
    const InPlaceBackupNames backup = names.inPlaceBackup("/home/a/plant.zuv", st);
    EXPECT_EQ(backup.beside, "/home/a/.plant.zuv.zuv-old");
    EXPECT_EQ(backup.elsewhere, elsewhere) << "TMPDIR=" << tmpdir;
  }
  if (before)
    ::setenv("TMPDIR", before->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace zuv
