#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times zuv lint of several copies of the full benchmark diagram as whole processes: on one
# CPU (the files one after the other) against CPUS (side by side), in turns, medians of RUNS.
# Usage: bench/lint_many_files.sh BUILD_DIR [FILES=8] [RUNS=11] [CPUS=0-3]
set -euo pipefail
build=$1 files=${2:-8} runs=${3:-11} cpus=${4:-0-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/bench/write_bench_diagram" "$tmp/full.zuv"
names=()
for ((i = 0; i < files; i++)); do cp "$tmp/full.zuv" "$tmp/d$i.zuv"; names+=("$tmp/d$i.zuv"); done
zuv=$build/cli/zuv
time_ms() {  # CPU-LIST: one run, in milliseconds
  local start end
  start=$(date +%s%N)
  taskset -c "$1" "$zuv" lint "${names[@]}" >/dev/null || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
one=() many=()
for ((r = 0; r < runs; r++)); do one+=("$(time_ms 0)"); many+=("$(time_ms "$cpus")"); done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(((${#@} + 1) / 2))p"; }
echo "zuv lint of $files full diagrams: 1 CPU $(median "${one[@]}") ms, CPUs $cpus $(median "${many[@]}") ms"
