// SPDX-License-Identifier: MIT
// The mouse wheel and the touchpad: the wheel scrolls the view, Shift+wheel scrolls it
// sideways, Ctrl+wheel zooms one level per notch about the world point under the pointer.
#pragma once

#include <cstdint>

namespace zuv {

struct Editor;

// Wheel deltas are in eighths of a degree; a mouse wheel's notch is 120, a touchpad sends
// many small deltas.
inline constexpr int kWheelNotch = 120;
// Pixels per scroll line, without the arrow keys' acceleration: a notch of three lines moves
// 48 pixels, the distance a desktop user expects of one notch.
inline constexpr int kWheelLinePixels = 16;

struct WheelTurn {
  int32_t clientX = 0, clientY = 0;  // the pointer
  int deltaX = 0, deltaY = 0;        // positive: turned away from the user (up), or left
  bool ctrl = false, shift = false;
  int linesPerNotch = 3;             // the desktop's setting
};

// Adds deltas up into whole units; what is left over waits for the next delta, and a turn
// the other way drops it.
class WheelAccumulator {
 public:
  int add(int delta, int unit);
  void reset() { remainder_ = 0; }

 private:
  int remainder_ = 0;
};

// Keeps the partial steps of a wheel or touchpad between its events.
class ViewWheel {
 public:
  // Scrolls (by linesPerNotch lines per notch, or a window per notch with "Jump a window")
  // or zooms. Only while no pointer operation is under way, like the arrow keys.
  void turn(Editor& editor, const WheelTurn& turn);

 private:
  WheelAccumulator scrollX_, scrollY_, zoom_;
};

// Zooms by levels (positive: in) keeping the world point under the client pixel where it
// is, within the new zoom's pixel; the zoom range is that of the zoom commands. False when
// the zoom is already at that end.
bool zoomAboutPoint(Editor& editor, int32_t clientX, int32_t clientY, int levels);

}  // namespace zuv
