// SPDX-License-Identifier: MIT
// The save names of ZUV's programs.
#include "file_names/save_names.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/file_helpers.h"

namespace zuv {
namespace {

// Two functions derive the side-file names from the path being saved, one constant table holds
// them, and each save below hands that table to the file layer with its own arguments and returns
// the resulting status unchanged.
std::string temporaryName(const std::string& path) { return fileio::hiddenNameBeside(path, ".zuv-saving"); }

InPlaceBackupNames inPlaceBackupNames(const std::string& path, const struct stat& st) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so dir is never empty when back() reads it.
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  // Device and inode numbers keep files of one name in different folders apart: device 5, inode 77
  // gives /tmp/zuv-old-5-77.zuv.
  return {fileio::hiddenNameBeside(path, ".zuv-old"),
          dir + "zuv-old-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".zuv"};
}

constexpr SaveNames kZuvSaveNames{temporaryName, inPlaceBackupNames};

}  // namespace

const SaveNames& zuvSaveNames() { return kZuvSaveNames; }

FileStatus saveDiagramImage(const std::string& path, std::span<const uint8_t> image, FileSystem& fs) {
  return saveKeepingIdentity(path, image, kZuvSaveNames, fs);
}

FileStatus saveWholeDiagramImage(const std::string& path, std::span<const uint8_t> image, FileSystem& fs) {
  return saveWholeKeepingIdentity(path, image, kZuvSaveNames, fs);
}

FileStatus writeWholeFile(const std::string& path, std::span<const uint8_t> bytes, FileSystem& fs) {
  return replaceWholeFile(path, bytes, kZuvSaveNames, fs);
}

FileStatus createDiagramFile(const std::string& path, std::span<const uint8_t> image, FileSystem& fs) {
  return createNewFile(path, image, kZuvSaveNames, fs);
}

}  // namespace zuv
