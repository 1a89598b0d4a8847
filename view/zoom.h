// SPDX-License-Identifier: MIT
// The zoom commands: one level in or out (within the zoom range), or back to normal size.
#pragma once

namespace zuv {

struct Editor;

void zoomIn(Editor& editor);
void zoomOut(Editor& editor);
void zoomNormal(Editor& editor);

}  // namespace zuv
