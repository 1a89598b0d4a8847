// SPDX-License-Identifier: MIT
// Stands in for the GUI tests when talvex is not built.
#include <gtest/gtest.h>

TEST(Gui, NotBuilt) { GTEST_SKIP() << "talvex is not built (ZUV_BUILD_GUI=OFF)"; }
