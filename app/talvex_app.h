// SPDX-License-Identifier: MIT
// talvex's start: the command line (--help, --version, Qt's own options, an optional diagram
// file), the application object and the main window.
#pragma once

#include <string>

namespace zuv {

// What talvex's command line asks for, read before the application object exists (so that
// --help, --version and mistakes are answered without a display). Qt's standard options
// (-style Fusion, -platform offscreen, --reverse, -qwindowgeometry 600x400, ...) are
// accepted and left for the application object.
struct TalvexArguments {
  bool help = false, version = false;
  std::string error;  // a usage error, said on standard error with the usage (exit 2)
  std::string file;   // the diagram to open, or empty
};
TalvexArguments parseTalvexArguments(int argc, const char* const* argv);

int runTalvex(int argc, char** argv);

}  // namespace zuv
