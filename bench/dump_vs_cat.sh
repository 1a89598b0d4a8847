#!/usr/bin/env bash
# Whole-process time of "zuv dump" on a full diagram (65,535 records) against "cat" of the
# same file, both writing to /dev/null from a warm page cache, run in turns.
#   bench/dump_vs_cat.sh [BUILD_DIR] [RUNS]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
build=${1:-build-rel}
runs=${2:-21}
zuv="$build/cli/zuv"
writer="$build/bench/write_bench_diagram"
for program in "$zuv" "$writer"; do
  [[ -x $program ]] || { echo "dump_vs_cat: $program not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
diagram="$work/full.zuv"
"$writer" "$diagram" >/dev/null

# Milliseconds of one run of the command.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000" | bc
}

cat "$diagram" >/dev/null
"$zuv" dump "$diagram" >/dev/null
: >"$work/cat" && : >"$work/dump"
for ((i = 0; i < runs; ++i)); do
  elapsed cat "$diagram" >>"$work/cat"
  elapsed "$zuv" dump "$diagram" >>"$work/dump"
done

# Median, lowest and highest of a file of numbers.
summary() { sort -n "$1" | awk '{v[NR] = $1} END {printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)], v[1], v[NR]}'; }
read -r cat_median cat_low cat_high < <(summary "$work/cat")
read -r dump_median dump_low dump_high < <(summary "$work/dump")
echo "file: $(stat -c %s "$diagram") bytes; listing: $("$zuv" dump "$diagram" | wc -c) bytes; $runs runs each"
echo "cat:      median $cat_median ms (lowest $cat_low, highest $cat_high)"
echo "zuv dump: median $dump_median ms (lowest $dump_low, highest $dump_high)"
echo "ratio of medians: $(echo "scale=2; $dump_median / $cat_median" | bc)"
