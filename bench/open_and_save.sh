#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process times of opening a full diagram (65,535 records) in the Qt replay and of
# load + save through it (the replay's -o, and Save from the menu over the open file), against "zuv check" and "cp" + "sync" of the same file, in turns
# from a warm page cache, with each one's peak memory. With OTHER_ZUV (another build's zuv,
# say the one before a change) that one's replay is run in the same turns too.
#   bench/open_and_save.sh [BUILD_DIR] [RUNS] [OTHER_ZUV]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
runs=${2:-11}
source "$(dirname "$0")/process_timing.sh"
full_diagram_in_scratch "${1:-build-rel}" "${3:-}"
: >"$work/empty.replay"

printf 'answer yes\ncommand 361\ncommand 512\n' >"$work/delete_undo.replay"  # Delete entire diagram, Undo
# Save from the menu over the open file (as talvex saves), on a copy given a project number
# first, so that Save asks nothing.
printf 'command 108\n' >"$work/menu_save.replay"
cp "$diagram" "$work/numbered.zuv"
printf 'dialog set 204 12\ndialog set 205 3\ndialog ok\ncommand 108\n' >"$work/number.replay"
"$zuv" replay "$work/numbered.zuv" "$work/number.replay" >/dev/null

# The cases: Qt's own start (the start-up diagram), opening the file, load + save, Delete
# entire diagram and Undo, Save from the menu, and the references.
run_case() {
  local program=$zuv
  case $1 in
    other_*) program=$other ;;
  esac
  case $1 in
    check) "$zuv" check "$diagram" ;;
    copy) cp "$diagram" "$work/copy.zuv" && sync ;;
    qt_start) "$zuv" replay - "$work/empty.replay" ;;
    open | other_open) "$program" replay "$diagram" "$work/empty.replay" ;;
    save | other_save) "$program" replay "$diagram" "$work/empty.replay" -o "$work/$1.zuv" ;;
    delete_undo | other_delete_undo) "$program" replay "$diagram" "$work/delete_undo.replay" ;;
    menu_save | other_menu_save) "$program" replay "$work/numbered.zuv" "$work/menu_save.replay" ;;
  esac
}
names=(check qt_start open save menu_save copy delete_undo)
[[ -z $other ]] || names+=(other_open other_save other_menu_save other_delete_undo)
declare -A peak
for name in "${names[@]}"; do : >"$work/$name"; done
for name in "${names[@]}"; do
  case $name in
    copy) peak[$name]=- ;;
    *) peak[$name]=$( { /usr/bin/time -f %M bash -c "$(declare -f run_case); zuv='$zuv' other='$other' diagram='$diagram' work='$work' run_case $name" >/dev/null; } 2>&1 | tail -n1) ;;
  esac
done
for ((i = 0; i < runs; ++i)); do
  for name in "${names[@]}"; do elapsed run_case "$name" >>"$work/$name"; done
done

echo "file: $(stat -c %s "$diagram") bytes; $runs runs each; load: $(uptime | sed 's/.*load/load/')"
for name in "${names[@]}"; do
  read -r median low high < <(summary "$work/$name")
  printf '%-18s median %7.1f ms (lowest %.1f, highest %.1f), peak %s KiB\n' "$name" "$median" "$low" "$high" \
    "${peak[$name]}"
  declare "median_$name=$median"
done
# shellcheck disable=SC2154
{
  echo "opening beyond Qt's start / check: $(echo "scale=2; ($median_open - $median_qt_start) / $median_check" | bc)"
  echo "load + save / cp + sync:    $(echo "scale=2; $median_save / $median_copy" | bc)"
  echo "load + menu Save / cp + sync: $(echo "scale=2; $median_menu_save / $median_copy" | bc)"
}
if [[ -n $other ]]; then
  cmp -s "$work/save.zuv" "$work/other_save.zuv" && same="the same saved file" || same="A DIFFERENT SAVED FILE"
  echo "other build: load + save / cp + sync $(echo "scale=2; $median_other_save / $median_copy" | bc), $same"
  echo "other build: load + menu Save / cp + sync $(echo "scale=2; $median_other_menu_save / $median_copy" | bc)"
fi
