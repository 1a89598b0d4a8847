// SPDX-License-Identifier: MIT
// The commands that draw through Qt, render and replay. They are built into a program of their
// own beside zuv, so that zuv's other commands start without loading Qt; zuv lists them and
// hands their command lines on to it.
#pragma once

#include <string_view>

namespace zuv::cli {

// The program that carries out the drawing commands.
inline constexpr std::string_view kDrawingProgram = "zuv-qt";

inline constexpr std::string_view kRenderDescription =
    "Draw a diagram as the editor window shows it, into a PNG, SVG or PDF file";
inline constexpr std::string_view kReplayDescription =
    "Replay a script of user events on a diagram (DIAGRAM may be - for the start-up diagram)";

}  // namespace zuv::cli
