#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The repaint benchmarks pinned to 1, 2 and 4 CPUs (taskset) and unpinned, each run with
# repetitions so medians and spread can be read; the band workers follow the CPUs the
# process may use.
#   bench/repaint_on_cores.sh [BUILD_DIR] [REPETITIONS] [CPU LIST]
# The CPU list (default 0-3) gives the CPUs taken for the pinned runs, in order: on a shared
# machine name the idle ones.
set -euo pipefail
build=${1:-build-rel}
repetitions=${2:-5}
IFS=, read -r -a cpus <<<"$(echo "${3:-0,1,2,3}" | tr ' ' ',')"
(( ${#cpus[@]} >= 4 )) || { echo "repaint_on_cores: name at least 4 CPUs" >&2; exit 2; }
for program in render_bench view_bench; do
  [[ -x $build/bench/$program ]] || { echo "repaint_on_cores: $build/bench/$program not built" >&2; exit 2; }
done
run() {
  local set=$1
  shift
  echo "== CPUs: ${set:-all}"
  for program in render_bench view_bench; do
    local pin=()
    [[ -n $set ]] && pin=(taskset -c "$set")
    "${pin[@]}" "$build/bench/$program" --benchmark_filter='BM_FullRepaint/' \
      --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "$@" 2>/dev/null |
      grep -E '_(median|cv) ' || true
  done
}
run "${cpus[0]}"
run "${cpus[0]},${cpus[1]}"
run "${cpus[0]},${cpus[1]},${cpus[2]},${cpus[3]}"
run ""
