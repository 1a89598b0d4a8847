// talvex's start: the command line (--help, --version, an optional diagram file), the
// application object and the main window.
#pragma once

namespace zuv {

int runTalvex(int argc, char** argv);

}  // namespace zuv
