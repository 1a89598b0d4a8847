// SPDX-License-Identifier: MIT
// talvex: the ZUV diagram editor.
#include "app/talvex_app.h"

int main(int argc, char** argv) { return zuv::runTalvex(argc, argv); }
