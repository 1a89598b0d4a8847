#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process times of exporting a full diagram (65,535 records) fitted whole, as SVG and
# as PDF, against the PNG export of the same diagram (`zuv render --fit`), in turns from a
# warm page cache, with each one's peak memory and the file's size. With OTHER_ZUV (another
# build's zuv, say the one before a change) its SVG and PDF exports run in the same turns,
# and its SVG is compared with this build's byte for byte.
#   bench/export_whole_diagram.sh [BUILD_DIR] [RUNS] [OTHER_ZUV]   (a Release build with -DZUV_BUILD_BENCH=ON)
set -euo pipefail
runs=${2:-5}
source "$(dirname "$0")/process_timing.sh"
full_diagram_in_scratch "${1:-build-rel}" "${3:-}"

run_case() {
  local program=$zuv
  case $1 in
    other_*) program=$other ;;
  esac
  case $1 in
    png) "$zuv" render "$diagram" -o "$work/png.png" --fit ;;
    svg | other_svg) "$program" render "$diagram" -o "$work/$1.svg" --fit ;;
    pdf | other_pdf) "$program" render "$diagram" -o "$work/$1.pdf" --fit ;;
  esac
}
names=(png svg pdf)
[[ -z $other ]] || names+=(other_svg other_pdf)
declare -A peak
for name in "${names[@]}"; do
  : >"$work/$name"
  peak[$name]=$( { /usr/bin/time -f %M bash -c "$(declare -f run_case); zuv='$zuv' other='$other' diagram='$diagram' work='$work' run_case $name" >/dev/null; } 2>&1 | tail -n1)
done
for ((i = 0; i < runs; ++i)); do
  for name in "${names[@]}"; do elapsed run_case "$name" >>"$work/$name"; done
done

file_kib=$(($(stat -c %s "$diagram") / 1024))
echo "file: $(stat -c %s "$diagram") bytes ($file_kib KiB); $runs runs each; load: $(uptime | sed 's/.*load/load/')"
for name in "${names[@]}"; do
  read -r median low high < <(summary "$work/$name")
  output=$(ls "$work/$name".* 2>/dev/null | head -n1)
  printf '%-10s median %7.1f ms (lowest %.1f, highest %.1f), peak %s KiB (%.2fx the file), output %s bytes\n' "$name" \
    "$median" "$low" "$high" "${peak[$name]}" "$(echo "scale=2; ${peak[$name]} / $file_kib" | bc)" "$(stat -c %s "$output")"
  declare "median_$name=$median"
done
# shellcheck disable=SC2154
{
  echo "SVG / PNG: $(echo "scale=2; $median_svg / $median_png" | bc)"
  echo "PDF / PNG: $(echo "scale=2; $median_pdf / $median_png" | bc)"
}
if [[ -n $other ]]; then
  cmp -s "$work/svg.svg" "$work/other_svg.svg" && same="the same SVG" || same="A DIFFERENT SVG"
  echo "other build: SVG / PNG $(echo "scale=2; $median_other_svg / $median_png" | bc), PDF / PNG $(echo "scale=2; $median_other_pdf / $median_png" | bc), $same"
fi
