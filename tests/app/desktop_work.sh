# SPDX-License-Identifier: MIT
# Sourced by the tests that drive talvex on a virtual X display: skips (exit 77) without
# Xvfb, openbox, xdotool, xprop or xwininfo, and makes the scratch directory $work, removed at the end.
for tool in xvfb-run openbox xdotool xprop xwininfo; do
  command -v $tool >/dev/null 2>&1 || { echo "skipped: needs $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
