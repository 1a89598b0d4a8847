// SPDX-License-Identifier: MIT
// What a file was when the program last read or wrote it (status and a hash of its
// content), to tell whether another program has changed it since.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace zuv {

struct FileOnDisk {
  bool known = false;
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0;
  uint64_t contentHash = 0;
  bool sameStatus(const FileOnDisk& other) const {
    return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
  }
};

// A fast 64-bit hash of bytes (not cryptographic: it tells contents apart, no more).
uint64_t contentHash(std::span<const uint8_t> bytes);
// The same hash of the content `head` followed by `tail`, without joining them.
uint64_t contentHash(std::span<const uint8_t> head, std::span<const uint8_t> tail);

// The file as it is now, with the content the program read from it or wrote into it (that
// content followed by `tail`); unknown when its status cannot be read.
FileOnDisk fileOnDisk(const std::string& path, std::span<const uint8_t> content, std::span<const uint8_t> tail = {});

// True when the file differs from what was known: its status (device, inode, size,
// modification time) and then its content, which is read only when the status differs.
// A file whose status changed but whose content is the same is taken as known again.
// A file that is gone, or unknown, counts as unchanged: nothing of another program's is lost.
bool changedOnDisk(const std::string& path, FileOnDisk& known, FileSystem& fs);

}  // namespace zuv
