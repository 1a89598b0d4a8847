// SPDX-License-Identifier: MIT
// The data folder is found from /proc/self/exe, so a program run from its build tree finds
// the copies there and an installed one those of its own prefix.
#include "file_names/installed_files.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef ZUV_DATA_FROM_BIN
#define ZUV_DATA_FROM_BIN "../share/talvex"
#endif

namespace zuv {

namespace fs = std::filesystem;

std::string installedDataDirectory() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  const fs::path beside = (program.parent_path() / ZUV_DATA_FROM_BIN).lexically_normal();
  // zuv-qt is installed a level deeper (libexec/zuv/) than the programs in bin/.
  const fs::path deeper = (program.parent_path() / ".." / ZUV_DATA_FROM_BIN).lexically_normal();
  if (!fs::is_directory(beside, error) && fs::is_directory(deeper, error)) return deeper.string();
  return beside.string();
}

std::string templateDirectory() {
  const std::string data = installedDataDirectory();
  return data.empty() ? std::string() : (fs::path(data) / "templates").string();
}

std::optional<std::string> findTemplate(std::string_view name) {
  if (name.find('/') != std::string_view::npos || name.ends_with(".zuv")) return std::string(name);
  const std::string dir = templateDirectory();
  if (name.empty() || dir.empty()) return std::nullopt;
  const fs::path path = fs::path(dir) / (std::string(name) + ".zuv");
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

std::vector<std::string> installedTemplateNames() {
  std::vector<std::string> names;
  std::error_code error;
  const std::string dir = templateDirectory();
  if (dir.empty()) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
    if (entry.path().extension() == ".zuv") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zuv
