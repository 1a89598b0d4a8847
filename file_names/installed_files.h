// SPDX-License-Identifier: MIT
// The files installed with the programs (share/talvex/: templates, the support file), found
// beside the running program: <bin>/../share/talvex when installed, and the same place in the
// build tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuv {

// The folder of the installed data files; empty when the program's own place is unknown.
std::string installedDataDirectory();
// The folder of the installed diagram templates.
std::string templateDirectory();

// The diagram file of a template: NAME names templateDirectory()/NAME.zuv; a name with a
// "/" or ending in ".zuv" is a file of the user's, taken as it is. Nothing when no such
// template is installed.
std::optional<std::string> findTemplate(std::string_view name);
// The names of the installed templates, sorted.
std::vector<std::string> installedTemplateNames();

}  // namespace zuv
