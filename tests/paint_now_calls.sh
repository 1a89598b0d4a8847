#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A call that paints before it returns re-enters the paint driver, so it is marked: in the
# core only session/repaint.cpp's "...Now" functions call Host::paintNow (and the replay
# driver's idle loop, a replay's window system). Fails on any other call.
set -uo pipefail
cd "${1:-$(cd "$(dirname "$0")/.." && pwd)}" || exit 2
found=$(grep -rnE '(\.|->)paintNow\(\)' --include='*.cpp' --include='*.h' \
  platform database file_names session view files codegen editing dialogs shell |
  grep -vE '^(session/repaint\.cpp|shell/replay_driver\.cpp):')
[ -z "$found" ] && { echo "Only the repaint API's Now functions paint at once."; exit 0; }
echo "Host::paintNow called outside session/repaint.h's Now functions:"
echo "$found"
exit 1
