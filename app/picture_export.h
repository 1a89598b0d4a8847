// SPDX-License-Identifier: MIT
// The pictures "Export..." writes: the current view as the window shows it, or the whole
// diagram fitted as zuv render --fit does, as PNG, SVG or PDF.
#pragma once

#include <QByteArray>

#include "app/qtgui/picture_file.h"

namespace zuv {

struct Editor;

// Drawn through the paint driver on its own copy of the view: the window's view, zoom
// and redraw state are as they were afterwards. Empty when it could not be encoded.
QByteArray exportedPicture(Editor& editor, PictureFormat format, bool wholeDiagram);

}  // namespace zuv
