// SPDX-License-Identifier: MIT
// The main window's message handlers: start-up and shut-down, the command table and the
// dispatch of size, focus, paint, key, timer, mouse and private messages. The Qt window and
// the replay driver both turn their events into these calls.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace zuv {

struct Editor;
class Surface;

// Window placement and the client area the replay driver assumes: a 625 x 440 window less
// a 4-pixel sizing border, a 19-pixel caption and a one-line 19-pixel menu bar.
inline constexpr char kWindowCaption[] = "Win32 TALVEX Corvantis";
inline constexpr int kWindowX = 5, kWindowY = 10, kWindowWidth = 625, kWindowHeight = 440;
inline constexpr int kDefaultClientWidth = 617, kDefaultClientHeight = 394;
inline constexpr int kViewTimerMilliseconds = 250;

// Start-up: the start-up block, the view at (4, 4) over the client area, the view timer,
// the screen resolution and the default printer's geometry. False when the window could
// not be set up (it has been asked to close).
bool onCreate(Editor& editor, int clientWidth, int clientHeight);
// Shut-down, after the window has gone from the screen: ends the message loop. The question
// about unsaved changes comes before, while the window is on the screen ("Exit", and the
// window's Close, which runs "Exit").
void onDestroy(Editor& editor);

// A command message. A non-zero low half of lparam (a control's handle) makes it ignored.
void onCommand(Editor& editor, uintptr_t wparam, intptr_t lparam = 0);

void onSize(Editor& editor, int clientWidth, int clientHeight);
void onSetFocus(Editor& editor);
// The window became the active one again (from another program): a diagram file that
// another program changed meanwhile is reported once, with the offer to reload it.
void onActivate(Editor& editor);
void onPaint(Editor& editor, Surface& surface);
void onKeyDown(Editor& editor, int virtualKey);
void onKeyUp(Editor& editor, int virtualKey);
void onTimer(Editor& editor);

// Pointer messages at client coordinates with the MK_ flags (platform/host.h).
void onMouseMove(Editor& editor, int x, int y, unsigned flags);
void onLeftButtonDown(Editor& editor, int x, int y, unsigned flags);
void onLeftButtonUp(Editor& editor, int x, int y, unsigned flags);
void onLeftButtonDoubleClick(Editor& editor, int x, int y, unsigned flags);
void onRightButtonDown(Editor& editor, int x, int y, unsigned flags);

// The private messages 1280, 1281, 1282 and 1284, delivered when the message loop reaches them.
void onPrivateMessage(Editor& editor, uint32_t message, uintptr_t wparam, intptr_t lparam);

}  // namespace zuv
