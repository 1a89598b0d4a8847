#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/run.sh without a display, on the built tree BUILD: it must run to its end and every
# step it promises must have run (info, the picture when zuv can render, the generated C,
# the closing hint).
set -uo pipefail
source_dir=$1
build=$(cd "$2" && pwd)
work=$build/examples
rm -f "$work/worked-example.png" "$work/S0E3.C"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY ZUV_BUILD_DIR="$build" "$source_dir/scripts/run.sh" 2>&1)
status=$?
failed=0
expect() {
  if ! grep -qF -- "$1" <<<"$output"; then
    echo "missing from the output: $1"
    failed=1
  fi
}
expect_file() {
  if [ ! -s "$1" ]; then
    echo "not written: $1"
    failed=1
  fi
}
[ $status -eq 0 ] || { echo "scripts/run.sh exited with $status"; failed=1; }
expect "No display found"
expect "checksum: stored"
if "$build/cli/zuv" --help | grep -qE '^  render( |$)'; then
  expect "Picture of the diagram: $work/worked-example.png"
  expect_file "$work/worked-example.png"
fi
expect "C source for node(s) 3 generated in $work."
expect_file "$work/S0E3.C"
[ "$(tail -n 1 <<<"$output")" = "To see the editor, run this on a machine with a display, or under a virtual one: xvfb-run scripts/run.sh" ] ||
  { echo "the closing hint is not the last line"; failed=1; }
[ $failed -eq 0 ] || { echo "--- output of scripts/run.sh:"; echo "$output"; }
exit $failed
