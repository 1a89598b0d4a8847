#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the editor and starts it on the bundled example diagram. It works on a copy in
# build/examples, so saving never changes the file as shipped. Without a display it says so
# and shows what zuv can do with the example instead. With ZUV_BUILD_DIR set it uses that
# already built tree and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${ZUV_BUILD_DIR:-}" ]; then
  build=$(cd "$ZUV_BUILD_DIR" && pwd)
else
  build=$PWD/build
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUV_BUILD_TESTS=OFF
  cmake --build build -j "$(nproc)"
fi

zuv=$build/cli/zuv
work=$build/examples
mkdir -p "$work"
example=
for bundled in examples/worked-example.zuv tests/fixtures/codegen/worked-example.zuv; do
  if [ -f "$bundled" ]; then
    example=$work/worked-example.zuv
    [ -f "$example" ] || cp "$bundled" "$example"
    break
  fi
done
if [ -z "$example" ]; then
  example=$work/new-diagram.zuv
  echo "No bundled example diagram found: starting on a fresh diagram, $example."
  [ -f "$example" ] || "$zuv" new "$example" --project 1 >/dev/null
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ -x "$build/app/talvex" ]; then exec "$build/app/talvex" "$example" "$@"; fi
  echo "talvex is not built (it needs Qt 6)."
else
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so talvex cannot show its window."
fi

# zuv's sub-commands, to use only those this build has. The output is read whole (no pipe
# that closes early), so no step is lost to a broken pipe.
commands=$("$zuv" --help 2>/dev/null || true)
has() { grep -qE "^  $1( |$)" <<<"$commands"; }
echo "What zuv can do with $example without one:"
if has info; then "$zuv" info "$example"; fi
if has render; then
  if "$zuv" render "$example" --fit -o "$work/worked-example.png"; then
    echo "Picture of the diagram: $work/worked-example.png"
  else
    echo "zuv render could not draw the example."
  fi
fi
if has generate; then
  # The nodes to generate are those the diagram's make icon lists ("3" or "3,7").
  listing=$("$zuv" dump "$example")
  nodes=$(awk '
    /^element [0-9]+: / { make = ($3 == "make-icon") }
    make && !found && $1 == "filespec:" { gsub(/"/, "", $2); gsub(/,/, " ", $2); print $2; found = 1 }' <<<"$listing")
  if [ -z "$nodes" ]; then
    echo "The diagram has no make icon listing the nodes to generate code for."
  elif (cd "$work" && "$zuv" generate "$(basename "$example")" $nodes); then
    echo "C source for node(s) $nodes generated in $work."
  else
    echo "zuv generate could not generate the example's C."
  fi
fi
echo "To see the editor, run this on a machine with a display, or under a virtual one: xvfb-run scripts/run.sh"
