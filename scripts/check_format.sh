#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when lines this branch changed in C++ sources (committed or not) are not formatted as
# .clang-format says. The branch is compared with where it left main (origin/main, else
# main); on main itself the last commit is checked (a merge: what it brought in); in a
# checkout without main, or outside git, there is nothing to compare and it passes. `scripts/check_format.sh --fix` formats those lines in place.
set -uo pipefail
cd "$(dirname "$0")/.."
fix=()
[ "${1:-}" = --fix ] && fix=(-i)
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check_format: not a git checkout, nothing to compare"
  exit 0
fi
base=
for ref in origin/main main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$ref" 2>/dev/null) && break
  fi
done
if [ -n "$base" ] && [ "$base" = "$(git rev-parse HEAD)" ]; then
  base=$(git rev-parse -q --verify 'HEAD^1^{commit}' || true)
fi
if [ -z "$base" ]; then
  echo "check_format: no main to compare with, nothing to check"
  exit 0
fi
formatter=$(command -v clang-format-diff || command -v clang-format-diff-14 || true)
if [ -z "$formatter" ]; then
  echo "check_format: clang-format-diff is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi
changes=$(git diff -U0 --no-color "$base" -- '*.cpp' '*.h' ':!tests/fixtures')
[ -n "$changes" ] || exit 0
report=$("$formatter" -p1 "${fix[@]}" <<<"$changes")
if [ ${#fix[@]} -eq 0 ] && [ -n "$report" ]; then
  echo "$report"
  echo "check_format: the lines above are not formatted (scripts/check_format.sh --fix formats them)"
  exit 1
fi
