#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process time of "zuv check" on a full diagram (65,535 records) against map_and_sum,
# a C program that maps the file and sums its words, from a warm page cache, run in turns.
# With OTHER_ZUV (another build's zuv, say the one before a change) that one is run in the
# same turns too.
#   bench/check_vs_sum.sh [BUILD_DIR] [RUNS] [OTHER_ZUV]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
runs=${2:-21}
source "$(dirname "$0")/process_timing.sh"
full_diagram_in_scratch "${1:-build-rel}" "${3:-}"
sum="${1:-build-rel}/bench/map_and_sum"
[[ -x $sum ]] || { echo "check_vs_sum: $sum not built" >&2; exit 2; }

"$sum" "$diagram" >/dev/null
"$zuv" check "$diagram" >/dev/null
[[ -z $other ]] || "$other" check "$diagram" >/dev/null
: >"$work/sum" && : >"$work/check" && : >"$work/other"
for ((i = 0; i < runs; ++i)); do
  elapsed "$sum" "$diagram" >>"$work/sum"
  elapsed "$zuv" check "$diagram" >>"$work/check"
  [[ -z $other ]] || elapsed "$other" check "$diagram" >>"$work/other"
done

read -r sum_median sum_low sum_high < <(summary "$work/sum")
read -r check_median check_low check_high < <(summary "$work/check")
echo "file: $(stat -c %s "$diagram") bytes; $runs runs each"
echo "map_and_sum: median $sum_median ms (lowest $sum_low, highest $sum_high)"
echo "zuv check:   median $check_median ms (lowest $check_low, highest $check_high)"
echo "ratio of medians: $(echo "scale=2; $check_median / $sum_median" | bc)"
if [[ -n $other ]]; then
  read -r other_median other_low other_high < <(summary "$work/other")
  echo "$other check: median $other_median ms (lowest $other_low, highest $other_high)"
  echo "its ratio of medians: $(echo "scale=2; $other_median / $sum_median" | bc)"
fi
