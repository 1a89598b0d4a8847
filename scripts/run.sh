#!/usr/bin/env bash
# Builds the editor and starts it on the bundled example diagram.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUV_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
example=examples/worked-example.zuv
if [ -x build/app/talvex ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/app/talvex "$example" "$@"
fi
echo "No display found: showing what zuv can do without one."
build/cli/zuv info "$example"
