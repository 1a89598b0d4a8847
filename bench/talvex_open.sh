#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The CPU time talvex spends opening a diagram until it rests, and when it rested, in a
# window of the size given (the remembered window place, in a scratch settings folder), on
# the X display of $DISPLAY (Xvfb with a window manager, say). RUNS runs, medians.
#   DISPLAY=:N bench/talvex_open.sh BUILD_DIR FILE [WIDTH HEIGHT] [RUNS]
# With bench/write_bench_diagram --crowded --wire-bends-at-origin, the 40,000-element
# screen whose 20,000 wires all bend at the origin.
set -euo pipefail
talvex="$1/app/talvex"
file=$2
width=${3:-1400} height=${4:-900} runs=${5:-3}
[[ -x $talvex ]] || { echo "talvex_open: $talvex not built" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || { echo "talvex_open: no DISPLAY" >&2; exit 2; }
source "$(dirname "$0")/process_timing.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/talvex"
printf '[window]\nframe=@Rect(0 0 %d %d)\nmaximized=false\n' "$width" "$height" >"$work/talvex/talvex.conf"
ticks=$(getconf CLK_TCK)
: >"$work/cpu" && : >"$work/rested"
for ((i = 0; i < runs; ++i)); do
  start=$(date +%s%N)
  XDG_CONFIG_HOME=$work "$talvex" "$file" >/dev/null 2>&1 &
  pid=$!
  last=-1 same=0 rested=$start
  # Rested: no CPU time for two seconds.
  while kill -0 "$pid" 2>/dev/null && ((same < 20)); do
    sleep 0.1
    read -r user system < <(awk '{print $14, $15}' "/proc/$pid/stat")
    if ((user + system == last)); then
      same=$((same + 1))
    else
      same=0 last=$((user + system)) rested=$(date +%s%N)
    fi
  done
  kill "$pid" && wait "$pid" 2>/dev/null || true
  echo "scale=3; $last * 1000 / $ticks" | bc >>"$work/cpu"
  echo "scale=3; ($rested - $start) / 1000000" | bc >>"$work/rested"
done
read -r cpu cpu_low cpu_high < <(summary "$work/cpu")
read -r rested rested_low rested_high < <(summary "$work/rested")
echo "$(basename "$file") in a ${width}x$height window, $runs runs:"
echo "  CPU until it rests: median $cpu ms (lowest $cpu_low, highest $cpu_high)"
echo "  rested after:       median $rested ms (lowest $rested_low, highest $rested_high)"
