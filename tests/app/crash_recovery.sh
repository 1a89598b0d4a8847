#!/bin/sh
# SPDX-License-Identifier: MIT
# Crash recovery as a user meets it, on a virtual X display with xdotool: talvex edits a
# diagram, writes its autosave and is killed with SIGKILL; the next talvex offers the
# autosave. Recover + Save gives the edited diagram (compared with zuv dump), Discard removes
# the autosave, and the unnamed start-up diagram is recovered too.
#   crash_recovery.sh TALVEX ZUV DIAGRAM.zuv
# Exits 77 (skipped) when Xvfb, openbox or xdotool is not installed.
. "$(dirname "$0")/desktop_work.sh"
cp "$3" "$work/plant.zuv"
mkdir -p "$work/config/talvex"
printf '[General]\nautosaveSeconds=1\n' >"$work/config/talvex/talvex.conf"
xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x1024x24' sh -c '
  talvex=$1 zuv=$2 work=$3
  export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
  autosaves="$work/state/talvex/autosave"
  openbox >/dev/null 2>&1 &
  fail() { echo "failed at: $step: $*"; kill -9 $pid 2>/dev/null; exit 1; }
  # Waits for a condition, up to 60 s by the clock (a loaded machine makes each try slow).
  until_true() {
    end=$(($(date +%s) + 60))
    until eval "$1"; do [ $(date +%s) -lt $end ] || return 1; sleep 0.1; done
  }
  images() { ls "$autosaves"/*.zuv 2>/dev/null | wc -l; }
  start() {
    "$talvex" "$@" >>"$work/talvex.log" 2>&1 &
    pid=$!
    window=
    until_true "window=\$(of_talvex \"TALVEX Corvantis\"); [ -n \"\$window\" ]" || fail "no window"
  }
  # The window of this talvex with that name (the one a killed talvex had may linger).
  of_talvex() {
    for w in $(xdotool search --name "$1" 2>/dev/null); do
      [ "$(xdotool getwindowpid $w 2>/dev/null)" = $pid ] && { echo $w; return; }
    done
  }
  # Activates a window once the window manager has it.
  activate() {
    until_true "xdotool windowactivate --sync $1 2>/dev/null; [ \"\$(xdotool getactivewindow 2>/dev/null)\" = $1 ]"
  }
  # A box captioned TALVEX (the recovery offer, the save question) over the window.
  box() { b=; until_true "b=\$(of_talvex \"^TALVEX\\\$\"); [ -n \"\$b\" ]"; echo $b; }
  # Answers the box with a key once it has the focus, and waits until it has closed.
  answer() {
    activate "$offer" || fail "the box does not take the focus"
    xdotool key $1
    until_true "[ -z \"\$(of_talvex \"^TALVEX\\\$\")\" ]" || fail "the box did not close"
  }
  # Sends keys to the window once it has the focus.
  keys() { activate "$window" || fail "the window does not take the focus"; xdotool key "$@"; }
  visible() { xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l; }
  # A node placed on empty space through the Elements menu (Alt+L, N) and a click, each
  # time at another place (on a node it would be a clone, or a refusal).
  spot=0
  edit() {
    spot=$((spot + 1))
    activate "$window" || fail "the window does not take the focus"
    shown=$(visible)
    xdotool key alt+l
    # "N" only once the menu is up, or it goes to the window and the click places nothing.
    until_true "[ \$(visible) -gt $shown ]" || fail "the Elements menu did not open"
    xdotool key n
    xdotool mousemove --window "$window" --sync $((240 + 60 * spot)) 380 click 1
    # The title marks the diagram changed once the node is placed.
    until_true "xdotool getwindowname $window | grep -q \"[*]\"" || fail "no node placed"
  }
  # Edits, waits for the autosave, and is killed.
  edit_and_crash() {
    start "$@"
    edit
    until_true "[ \$(images) -ge 1 ]" || fail "no autosave written"
    kill -9 $pid
    wait $pid 2>/dev/null
  }

  step="Recover + Save"
  # Recover, then Save: the file holds the edited diagram.
  edit_and_crash "$work/plant.zuv"
  cp "$autosaves"/*.zuv "$work/edited.zuv"
  "$zuv" dump "$work/edited.zuv" >"$work/edited.dump"
  "$zuv" info "$work/edited.zuv" | grep -q "^records: 11" ||
    fail "the autosave does not hold the new node"
  start "$work/plant.zuv"
  offer=$(box)
  [ -n "$offer" ] || fail "no recovery offered"
  answer alt+r
  keys ctrl+s
  until_true "\"\$zuv\" dump \"\$work/plant.zuv\" | cmp -s - \"\$work/edited.dump\"" ||
    fail "Recover + Save did not write the edited diagram"
  keys ctrl+q
  until_true "! kill -0 $pid 2>/dev/null" || fail "talvex did not end"
  [ $(images) -eq 0 ] || fail "the save left the autosave behind"
  echo "recovered and saved: $("$zuv" info "$work/plant.zuv" | grep "^records")"

  step="Discard"
  # Discard removes the autosave and keeps the file.
  cp "$work/plant.zuv" "$work/before.zuv"
  edit_and_crash "$work/plant.zuv"
  start "$work/plant.zuv"
  offer=$(box)
  [ -n "$offer" ] || fail "no recovery offered"
  answer alt+d
  until_true "[ \$(images) -eq 0 ]" || fail "Discard left the autosave"
  keys ctrl+q
  until_true "! kill -0 $pid 2>/dev/null" || fail "talvex did not end"
  cmp -s "$work/plant.zuv" "$work/before.zuv" || fail "the file changed"
  echo "discarded"

  step="the unnamed diagram"
  # The unnamed start-up diagram: recovered at the next start, and autosaved again from there.
  edit_and_crash
  "$zuv" dump "$autosaves"/*.zuv >"$work/unnamed.dump"
  start
  offer=$(box)
  [ -n "$offer" ] || fail "no recovery of the unnamed diagram offered"
  answer alt+r
  until_true "ls \"\$autosaves\"/unnamed-$pid.zuv >/dev/null 2>&1" || fail "the recovered diagram was not autosaved"
  until_true "[ \$(images) -eq 1 ]" || fail "the recovered autosave stayed beside the new one"
  "$zuv" dump "$autosaves/unnamed-$pid.zuv" | cmp -s - "$work/unnamed.dump" || fail "the recovered diagram differs"
  kill -9 $pid
  echo "unnamed diagram recovered"
' sh "$1" "$2" "$work" || { echo "talvex's log:"; cat "$work/talvex.log"; exit 1; }
