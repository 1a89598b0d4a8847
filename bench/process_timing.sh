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
