#!/bin/sh
# SPDX-License-Identifier: MIT
# Drives talvex on a virtual X display as a user would, with xdotool: Ctrl+wheel zooms in about
# the pointer, the wheel scrolls, Ctrl+S saves; zuv info then reads the view the file holds.
#   desktop_gestures.sh TALVEX ZUV DIAGRAM.zuv
# Exits 77 (skipped) when Xvfb, openbox, xdotool or xprop and xwininfo are not installed.
. "$(dirname "$0")/desktop_work.sh"
cp "$3" "$work/gestures.zuv"
# Every step waits for what it needs (the manager, the window, its frame, the saved file),
# never for a fixed time: the X server delivers the input in order.
xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x1024x24' sh -c '
  until_true() {  # polls a condition for at most 20 s
    i=0
    until eval "$1"; do
      i=$((i + 1)); [ $i -le 400 ] || { echo "timed out: $1"; return 1; }
      sleep 0.05
    done
  }
  openbox >/dev/null 2>&1 &
  until_true "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q \"window id #\"" || exit 1
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$2" "$1" "$2/gestures.zuv" >"$2/talvex.log" 2>&1 &
  talvex=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "TALVEX Corvantis" | head -1)
  [ -n "$window" ] || { echo "no window"; exit 1; }
  # Placed once the manager has reported the frame: the frame at (5, 10).
  frame_placed() {
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n "s/.*= *//p")
    [ -n "$extents" ] || return 1
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3)
    x=$(xwininfo -id "$window" | sed -n "s/.*Absolute upper-left X: *//p")
    y=$(xwininfo -id "$window" | sed -n "s/.*Absolute upper-left Y: *//p")
    [ $((x - left)) -eq 5 ] && [ $((y - top)) -eq 10 ]
  }
  until_true frame_placed || exit 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  before=$(ls -i "$2/gestures.zuv")
  # 200 pixels right of the client area (the canvas spans its width), 200 down (the menu bar
  # is above the canvas).
  xdotool windowactivate --sync "$window" mousemove --sync $((X + 200)) $((Y + 200))
  xdotool keydown ctrl click 4 keyup ctrl
  xdotool click 5
  xdotool key ctrl+s
  # Save puts a new file in place of the old one.
  until_true "[ \"\$(ls -i \"$2/gestures.zuv\")\" != \"$before\" ]" || exit 1
  xdotool key ctrl+q
  wait $talvex' sh "$1" "$work" || exit 1
info=$("$2" info "$work/gestures.zuv") || { echo "$info"; exit 1; }
echo "$info" | grep -q '^zoom level: -1$' || { echo "not zoomed in: $info"; exit 1; }
# From origin (4, 4) at zoom 0, the point under client pixel (200, y) stays there at zoom -1:
# the origin becomes (200 + 2 * 4, y + 2 * 4); one notch down then scrolls 3 lines of 16 pixels.
origin=$(echo "$info" | sed -n 's/^view origin: //p')
x=${origin%%,*}
y=${origin##*, }
# The canvas may sit a border's pixel or two off the client area's edge; the menu bar above it
# is at most 40 pixels high. (A zoom about the corner would keep the origin at 4, 4.)
[ "$x" -ge $((200 + 8 - 3)) ] && [ "$x" -le $((200 + 8 + 3)) ] ||
  { echo "zoomed about x $x, not the pointer: $info"; exit 1; }
[ "$y" -ge $((200 - 40 + 8 + 48)) ] && [ "$y" -le $((200 + 3 + 8 + 48)) ] ||
  { echo "zoomed about y $y, not the pointer, or not scrolled: $info"; exit 1; }
echo "zoomed about the pointer and scrolled: view origin $origin"
