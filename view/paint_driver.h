// The paint driver: serves a paint request on the canvas surface according to the redraw
// protocol (erase pass, draw pass or full repaint).
#pragma once

namespace zuv {

struct Editor;
class Surface;

void paintDiagram(Editor& editor, Surface& surface);

}  // namespace zuv
