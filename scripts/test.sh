#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the formatting of the changed lines, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; then builds the core without Qt and runs its
# tests, makes and checks the Debian package, and runs the tests of the band worker threads
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The lines this branch changed are formatted as .clang-format says.
scripts/check_format.sh
jobs=${ZUV_JOBS:-$(nproc)}
# ccache, where installed, lets side-by-side checkouts and repeated runs share compiled objects.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUV_SANITIZE=ON -DZUV_BUILD_BENCH=ON "${launcher[@]}"
cmake --build build-asan -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# What a machine without Qt builds: the core, zuv without render and replay, and their tests.
cmake -S . -B build-noqt -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUV_WITH_EDITOR=OFF "${launcher[@]}"
cmake --build build-noqt -j "$jobs"
ctest --test-dir build-noqt --output-on-failure -j "$jobs"

# The Debian package of a release build (cpack -G DEB): its files, dependencies, lintian and
# the AppStream metadata.
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUV_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  "${launcher[@]}"
cmake --build build-pkg -j "$jobs"
tests/package_test.sh build-pkg

# The threads under ThreadSanitizer: the band workers, and the reads, checksums and listings
# made in slices side by side, the files zuv lint and check read side by side, the undo
# history's comparison and copy of a large block, the content hash, and the autosave worker.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUV_SANITIZE_THREAD=ON -DZUV_BUILD_GUI=OFF "${launcher[@]}"
cmake --build build-tsan -j "$jobs" --target test_app_qtgui test_platform test_files test_cli test_shell test_session
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_app_qtgui --gtest_filter='BandedDrawing.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_platform --gtest_filter='FileIoTest.LargeFiles*:ContentHashTest.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_session \
  --gtest_filter='UndoHistoryTest.RandomSequencesOnALargeBlock*:BlockCopy.ManyUnitsWrittenAtOnceReadBack'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_files --gtest_filter='Checksum.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_cli --gtest_filter='DiagramDump.*:ZuvReports.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_shell --gtest_filter='AutosaveTest.*'
