#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts an "SPDX-License-Identifier: MIT" comment line at the top of every source file that has
# none (after a #! or #compdef line, or an XML declaration), in the comment syntax of its kind.
# With --check it changes nothing: it lists the files without one and fails if there are any.
# Usage: scripts/add_spdx_lines.sh [--check] [ROOT]
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
marker='SPDX-License-Identifier'

# The source files: C and C++, CMake, shell (scripts and completions), and the templates CMake fills
# in (but the Debian changelog's, whose format has no comments); from git where this is a
# checkout, else from the tree (build folders left out).
list_sources() {
  list_candidates | grep -vx 'desktop/debian-changelog.in'
}
list_candidates() {
  local patterns=('*.cpp' '*.cc' '*.c' '*.h' '*.sh' '*.cmake' '*CMakeLists.txt' '*.in' 'desktop/completions/*' '.ci/run')
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "${patterns[@]}"
  else
    find . \( -path './build*' -o -path './.git' \) -prune -o -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' \
      -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt -o -name '*.in' -o -path './desktop/completions/*' \
      -o -path ./.ci/run \) -print | sed 's|^\./||'
  fi
}

# The comment line for a file, by its kind.
comment_for() {
  case $1 in
    *.cpp | *.cc | *.c | *.h | *.h.in) echo "// $marker: MIT" ;;
    *.xml.in) echo "<!-- $marker: MIT -->" ;;
    *.1.in) echo ".\\\" $marker: MIT" ;;
    *) echo "# $marker: MIT" ;;
  esac
}

# The files grep -L names: those without the line.
missing=()
while IFS= read -r file; do
  missing+=("$file")
done < <(list_sources | while IFS= read -r file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
  xargs -0 -r grep -L -- "$marker")

if [ $check = 1 ]; then
  [ ${#missing[@]} -eq 0 ] && { echo "Every source file has an $marker line."; exit 0; }
  printf "no $marker line: %s\n" "${missing[@]}"
  exit 1
fi
for file in "${missing[@]}"; do
  line=$(comment_for "$file")
  first=$(head -n 1 "$file")
  case $first in
    '#!'* | '#compdef'* | '<?xml'*) { printf '%s\n%s\n' "$first" "$line"; tail -n +2 "$file"; } >"$file.spdx" ;;
    *) { printf '%s\n' "$line"; cat "$file"; } >"$file.spdx" ;;
  esac
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
  echo "added to $file"
done
