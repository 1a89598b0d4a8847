#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs GUI tests on a virtual X display under the openbox window manager:
#   under_window_manager.sh TEST_BINARY GTEST_FILTER
# Exits 77 (skipped) when Xvfb, openbox or xprop is not installed.
command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 || {
  echo "skipped: needs xvfb-run, openbox and xprop"
  exit 77
}
# A free display, searched from a number of its own so that parallel runs rarely race.
exec xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x1024x24' sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  # The manager owns the screen once it has set its supporting-window property.
  for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id #" && break; sleep 0.05; done
  QT_QPA_PLATFORM=xcb ZUV_WINDOW_MANAGER=openbox "$1" --gtest_filter="$2"
  rc=$?
  kill $wm
  exit $rc' sh "$1" "$2"
