#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed CMake package: installs the build into a temporary prefix, configures a tiny
# project that find_package(zuv)s it and zuv_generate()s the worked example with the host
# template, builds and runs the program with gcc, then touches the diagram and checks that
# the build generates the C again. Also checks that zuv new finds the installed templates.
# Usage: cmake_package_test.sh BUILD_DIR SOURCE_DIR. Exit 77: gcc or cmake is missing.
set -euo pipefail
build=$1 source=$2
command -v cc >/dev/null && command -v cmake >/dev/null || { echo "needs cc and cmake"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in share/talvex/templates/sdcc.zuv share/talvex/templates/host.zuv share/talvex/support/talvex00.c \
  share/cmake/zuv/zuv-config.cmake share/cmake/zuv/zuv-generate.cmake; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
"$prefix/bin/zuv" new --template sdcc "$tmp/new.zuv" --project 7 || fail "the installed zuv has no sdcc template"
"$prefix/bin/zuv" dump "$tmp/new.zuv" | grep -q 'sourceExtension: "c"' || fail "zuv new did not write the template"

project=$tmp/project
mkdir -p "$project"
cp "$source/examples/worked-example.zuv" "$project/counter.zuv"
cat > "$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(counter C)
find_package(zuv REQUIRED)
zuv_generate(GENERATED DIAGRAM counter.zuv NODES 3 TEMPLATE host)
add_executable(counter ${GENERATED} ${ZUV_SUPPORT_DIR}/talvex00.c)
zuv_generate(OWN DIAGRAM counter.zuv NODES 3 TEMPLATE settings/own.zuv)
add_executable(own ${OWN} ${ZUV_SUPPORT_DIR}/talvex00.c)
CMAKE
mkdir -p "$project/settings"
cp "$prefix/share/talvex/templates/host.zuv" "$project/settings/own.zuv"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$project" -B "$project/build" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
  fail "the project does not configure against the package"
cmake --build "$project/build" >/dev/null || fail "the project does not build"
generated=$project/build/zuv/counter-host/S0E3.c
[ -f "$generated" ] || fail "no $generated"
grep -q '#include <stdint.h>' "$generated" || fail "not generated with the host template"
"$project/build/counter" || fail "the program does not run"

# Touched, the diagram is generated again; built again untouched, nothing is generated.
before=$(stat -c %Y "$generated")
sleep 1
touch "$project/counter.zuv"
output=$(cmake --build "$project/build")
echo "$output" | grep -q 'Generating C from counter' || fail "touching the diagram did not generate again: $output"
[ "$(stat -c %Y "$generated")" != "$before" ] || fail "$generated was not written again"
output=$(cmake --build "$project/build")
! echo "$output" | grep -q 'Generating C from counter' || fail "an untouched diagram was generated again"

# A template file of the project's own, named relative to it, is an input like the diagram.
own=$project/build/zuv/counter-own/S0E3.c
[ -f "$own" ] || fail "no $own"
before=$(stat -c %Y "$own")
sleep 1
touch "$project/settings/own.zuv"
cmake --build "$project/build" >/dev/null || fail "the project does not build after touching its template"
[ "$(stat -c %Y "$own")" != "$before" ] || fail "touching the template did not generate $own again"
echo "package found, C generated, built, run and regenerated in $project"
