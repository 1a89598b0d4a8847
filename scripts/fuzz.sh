#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in build-fuzz/ and runs one of them.
#   scripts/fuzz.sh [SECONDS] [TARGET] [LIBFUZZER-OPTION...]   (defaults: 300 seconds, diagram_fuzzer)
# Options after the target go to libFuzzer after the script's own, so they override them
# (e.g. -timeout=10 -jobs=2 -workers=2).
# Targets: fuzz/*_fuzzer.cpp (diagram_fuzzer, paint_fuzzer, generate_fuzzer, import_fuzzer,
# replay_fuzzer, mouse_fuzzer, lint_fuzzer, text_fuzzer, trust_fuzzer). Findings are written to build-fuzz/findings/TARGET/; the corpus grows in
# build-fuzz/corpus-TARGET/. ZUV_FUZZ_NO_BUILD=1 skips the build (to run several at once).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
target=${2:-diagram_fuzzer}
shift $(( $# < 2 ? $# : 2 ))
if [ "${ZUV_FUZZ_NO_BUILD:-0}" != 1 ]; then
  scripts/install-deps.sh
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUV_BUILD_FUZZ=ON -DZUV_BUILD_TESTS=OFF -DZUV_BUILD_GUI=OFF
  cmake --build build-fuzz --target "$target" -j "${ZUV_JOBS:-4}"
fi
# Absolute: a target may change its working directory (trust_fuzzer works in a scratch
# folder), and libFuzzer reads and writes these paths while it runs.
corpus=$PWD/build-fuzz/corpus-$target
findings=$PWD/build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"

# Seeds: diagram targets read a mode byte and a file image (fuzz/fuzz_input.h), the replay
# target a script.
case "$target" in
  replay_fuzzer)
    max_len=65536
    find tests/fixtures -name '*.replay' -exec cp -n {} "$corpus"/ \; ;;
  diagram_fuzzer|paint_fuzzer|generate_fuzzer|import_fuzzer|text_fuzzer|trust_fuzzer)
    max_len=4194304  # about 3,000 records, reached by the record-aware mutator
    cp -n tests/fixtures/database/fuzz-seeds/* "$corpus"/ 2>/dev/null || true
    while IFS= read -r -d '' zuv; do
      seed="$corpus/seed-$(basename "$zuv")"
      [ -e "$seed" ] || { printf '\0'; cat "$zuv"; } > "$seed"
    done < <(find examples tests/fixtures -name '*.zuv' -print0) ;;
  *)
    max_len=40000
    cp -n tests/fixtures/database/fuzz-seeds/* "$corpus"/ 2>/dev/null || true ;;
esac

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus"
