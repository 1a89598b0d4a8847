#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# talvex from its start to the first painted window, on the worked example and on a full
# diagram (65,535 records), in turns, and talvex's peak memory on each (the process ended
# 1.5 s after its first frame, once opening has settled). Needs an X server with a window
# manager on DISPLAY (Xvfb and openbox will do) and a C compiler for the preloaded probe
# (bench/first_frame.c) that times the first frame.
#   DISPLAY=:N bench/talvex_start.sh [BUILD_DIR] [RUNS] [OTHER_TALVEX]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
runs=${2:-11}
here=$(dirname "$0")
source "$here/process_timing.sh"
full_diagram_in_scratch "${1:-build-rel}" ""
talvex="${1:-build-rel}/app/talvex"
other_talvex=${3:-}
for program in "$talvex" ${other_talvex:+"$other_talvex"}; do
  [[ -x $program ]] || { echo "$(basename "$0"): $program not built" >&2; exit 2; }
done
[[ -n ${DISPLAY:-} ]] || { echo "$(basename "$0"): no DISPLAY" >&2; exit 2; }
cc -O2 -shared -fPIC "$here/first_frame.c" -o "$work/first_frame.so" -ldl -lpthread
example="$(cd "$here/.." && pwd)/examples/worked-example.zuv"
# Settings of its own, so that no earlier session's window or question comes in between.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Milliseconds from the start to the first frame of PROGRAM on FILE.
first_frame() {
  local start frame
  start=$(date +%s%N)
  frame=$(LD_PRELOAD="$work/first_frame.so" "$1" "$2" 2>&1 >/dev/null | sed -n 's/^first-frame //p' | head -n1)
  [[ -n $frame ]] || { echo "$(basename "$0"): no frame from $1 $2" >&2; exit 1; }
  echo "scale=3; ($frame - $start) / 1000000" | bc
}
# Peak memory (KiB) of PROGRAM on FILE up to 1.5 s after its first frame.
peak_of() {
  FIRST_FRAME_EXIT_MS=1500 LD_PRELOAD="$work/first_frame.so" /usr/bin/time -f %M "$1" "$2" >/dev/null 2>"$work/err"
  tail -n1 "$work/err"
}
cases=(example full)
[[ -z $other_talvex ]] || cases+=(other_example other_full)
program_of() { case $1 in other_*) echo "$other_talvex" ;; *) echo "$talvex" ;; esac; }
file_of() { case $1 in *example) echo "$example" ;; *) echo "$diagram" ;; esac; }
for name in "${cases[@]}"; do : >"$work/$name.ms"; done
for ((i = 0; i < runs; ++i)); do
  for name in "${cases[@]}"; do first_frame "$(program_of "$name")" "$(file_of "$name")" >>"$work/$name.ms"; done
done
echo "file: $(stat -c %s "$diagram") bytes; $runs runs each; load: $(uptime | sed 's/.*load/load/')"
for name in "${cases[@]}"; do
  read -r median low high < <(summary "$work/$name.ms")
  printf '%-14s first frame median %7.1f ms (lowest %.1f, highest %.1f), peak %s KiB\n' "$name" "$median" "$low" \
    "$high" "$(peak_of "$(program_of "$name")" "$(file_of "$name")")"
  declare "median_$name=$median"
done
# shellcheck disable=SC2154
echo "full diagram / worked example: $(echo "scale=2; $median_full / $median_example" | bc)"
[[ -z $other_talvex ]] || echo "other build: $(echo "scale=2; $median_other_full / $median_other_example" | bc)"
