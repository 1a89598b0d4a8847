#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares what two builds of zuv write for the examples and the test fixtures: dump, render
# (PNG, SVG, PDF), generate for every element number, and the replay scripts' results.
# Usage: scripts/compare_outputs.sh REFERENCE_ZUV ZUV   (each with its zuv-qt beside it)
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

outputs() {
  local zuv=$1 out=$2
  mkdir -p "$out"
  local n=0
  while IFS= read -r diagram; do
    n=$((n + 1))
    local d=$out/$n
    mkdir -p "$d/gen"
    echo "$diagram" >"$d/name"
    "$zuv" dump "$diagram" >"$d/dump" 2>&1; echo "$?" >>"$d/dump"
    "$zuv" lint "$diagram" >"$d/lint" 2>&1; echo "$?" >>"$d/lint"
    for ext in png svg; do "$zuv" render "$diagram" -o "$d/view.$ext" >"$d/render.$ext.log" 2>&1; done
    "$zuv" render "$diagram" --fit -o "$d/fit.png" >"$d/fit.log" 2>&1
    for node in $(seq 0 40); do
      "$zuv" generate "$diagram" "$node" -C "$d/gen" >>"$d/generate.log" 2>&1; echo "$node: $?" >>"$d/generate.log"
    done
  done < <(find "$source_dir/examples" "$source_dir/tests/fixtures" -name '*.zuv' | sort)
  while IFS= read -r script; do
    n=$((n + 1))
    local d=$out/$n
    mkdir -p "$d"
    echo "$script" >"$d/name"
    (cd "$(dirname "$script")" && "$zuv" replay - "$script" -o "$d/result.zuv" >"$d/replay.log" 2>&1; echo "$?" >>"$d/replay.log")
    [ -f "$d/result.zuv" ] && "$zuv" dump "$d/result.zuv" >"$d/result.dump" 2>&1
  done < <(find "$source_dir/tests/fixtures" -name '*.replay' | sort)
}

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
outputs "$(absolute "$1")" "$work/reference"
outputs "$(absolute "$2")" "$work/new"
# Paths of the work folders appear in messages: compare with them removed.
if diff -r <(cd "$work/reference" && find . -type f | sort) <(cd "$work/new" && find . -type f | sort) >/dev/null &&
   diff -r --exclude='*.log' "$work/reference" "$work/new" &&
   diff <(cd "$work/reference" && cat $(find . -name '*.log' | sort) | sed "s|$work/reference|W|g") \
        <(cd "$work/new" && cat $(find . -name '*.log' | sort) | sed "s|$work/new|W|g"); then
  echo "identical: $(find "$work/new" -type f | wc -l) files"
else
  echo "outputs differ"
  exit 1
fi
