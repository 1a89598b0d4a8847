#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs one of them.
#   scripts/fuzz.sh [SECONDS] [TARGET]     (defaults: 300 seconds, diagram_fuzzer)
# Findings are written to build-fuzz/findings/; the corpus grows in build-fuzz/corpus-TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
target=${2:-diagram_fuzzer}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZUV_BUILD_FUZZ=ON -DZUV_BUILD_TESTS=OFF -DZUV_BUILD_GUI=OFF
cmake --build build-fuzz --target "$target" -j "${ZUV_JOBS:-4}"
corpus=build-fuzz/corpus-$target
mkdir -p "$corpus" build-fuzz/findings
seeds=tests/fixtures/database/fuzz-seeds
[ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=40000 -timeout=10 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 "$corpus"
