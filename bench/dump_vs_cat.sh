#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process time of "zuv dump" on a full diagram (65,535 records) against "cat" of the
# same file, both writing to /dev/null from a warm page cache, run in turns. With OTHER_ZUV
# (another build's zuv, say the one before a change) that one is run in the same turns too.
#   bench/dump_vs_cat.sh [BUILD_DIR] [RUNS] [OTHER_ZUV]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
runs=${2:-21}
source "$(dirname "$0")/process_timing.sh"
full_diagram_in_scratch "${1:-build-rel}" "${3:-}"

cat "$diagram" >/dev/null
"$zuv" dump "$diagram" >/dev/null
[[ -z $other ]] || "$other" dump "$diagram" >/dev/null
: >"$work/cat" && : >"$work/dump" && : >"$work/other"
for ((i = 0; i < runs; ++i)); do
  elapsed cat "$diagram" >>"$work/cat"
  elapsed "$zuv" dump "$diagram" >>"$work/dump"
  [[ -z $other ]] || elapsed "$other" dump "$diagram" >>"$work/other"
done

read -r cat_median cat_low cat_high < <(summary "$work/cat")
read -r dump_median dump_low dump_high < <(summary "$work/dump")
echo "file: $(stat -c %s "$diagram") bytes; listing: $("$zuv" dump "$diagram" | wc -c) bytes; $runs runs each"
echo "cat:      median $cat_median ms (lowest $cat_low, highest $cat_high)"
echo "zuv dump: median $dump_median ms (lowest $dump_low, highest $dump_high)"
echo "ratio of medians: $(echo "scale=2; $dump_median / $cat_median" | bc)"
if [[ -n $other ]]; then
  read -r other_median other_low other_high < <(summary "$work/other")
  cmp -s <("$zuv" dump "$diagram") <("$other" dump "$diagram") && same="the same listing" || same="A DIFFERENT LISTING"
  echo "$other dump: median $other_median ms (lowest $other_low, highest $other_high), $same"
  echo "its ratio of medians: $(echo "scale=2; $other_median / $cat_median" | bc)"
fi
