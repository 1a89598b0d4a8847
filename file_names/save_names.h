// SPDX-License-Identifier: MIT
// The names the programs give the files a save keeps for a while beside the one it writes,
// and the saves of the file layer under those names: ".NAME.zuv-saving" for a temporary
// while it has a name, ".NAME.zuv-old" beside the file (or $TMPDIR/zuv-old-DEV-INODE.zuv) for
// the old contents while an in-place save writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_io.h"
#include "platform/replacement_file.h"

namespace zuv {

const SaveNames& zuvSaveNames();

// The file layer's saves (platform/file_io.h) under zuvSaveNames().
[[nodiscard]] FileStatus saveDiagramImage(const std::string& path, std::span<const uint8_t> image,
                                          FileSystem& fs = systemFileSystem());
[[nodiscard]] FileStatus saveWholeDiagramImage(const std::string& path, std::span<const uint8_t> image,
                                               FileSystem& fs = systemFileSystem());
[[nodiscard]] FileStatus writeWholeFile(const std::string& path, std::span<const uint8_t> bytes,
                                        FileSystem& fs = systemFileSystem());
[[nodiscard]] FileStatus createDiagramFile(const std::string& path, std::span<const uint8_t> image,
                                           FileSystem& fs = systemFileSystem());

}  // namespace zuv
