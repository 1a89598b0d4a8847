# SPDX-License-Identifier: MIT
# Timing whole processes for the comparison scripts: one run's milliseconds, and a summary.

# Milliseconds of one run of the command, its standard output thrown away.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000" | bc
}

# Median, lowest and highest of a file of numbers.
summary() { sort -n "$1" | awk '{v[NR] = $1} END {printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)], v[1], v[NR]}'; }

# Checks that BUILD's zuv, its diagram writer and OTHER (when given) are built, and writes a
# full diagram into a scratch folder removed at exit. Sets zuv, other, work and diagram.
full_diagram_in_scratch() {
  zuv="$1/cli/zuv"
  other=$2
  local writer="$1/bench/write_bench_diagram" program
  for program in "$zuv" "$writer" ${other:+"$other"}; do
    [[ -x $program ]] || { echo "$(basename "$0"): $program not built" >&2; exit 2; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  diagram="$work/full.zuv"
  "$writer" "$diagram" >/dev/null
}
