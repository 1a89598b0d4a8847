// SPDX-License-Identifier: MIT
// The pictures "Export..." writes: the current view as the window shows it, or the whole
// diagram fitted as zuv render --fit does, as PNG, SVG or PDF.
#pragma once

#include <string>

#include "app/qtgui/picture_file.h"
#include "platform/file_io.h"

namespace zuv {

struct Editor;

// Drawn through the paint driver on its own copy of the view: the window's view, zoom
// and redraw state are as they were afterwards. Written into the file as it is drawn, which
// takes the place of an older file of that name only when complete.
FileStatus exportPicture(Editor& editor, PictureFormat format, bool wholeDiagram, const std::string& path);

}  // namespace zuv
