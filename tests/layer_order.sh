#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file includes a folder that is not below its own in the layer order
# (the same order as in CMakeLists.txt and the README):
#   platform < {database, file_names} < session < {view, files, codegen} < editing < dialogs < shell < {app, cli}
# Folders of one rank are peers and may not include each other. app/qtgui, the drawing library
# that app and cli share, may include only platform.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

rank_of() {
  case $1 in
    platform) echo 0 ;;
    database | file_names) echo 1 ;;
    session) echo 2 ;;
    view | files | codegen) echo 3 ;;
    editing) echo 4 ;;
    dialogs) echo 5 ;;
    shell) echo 6 ;;
    app | cli) echo 7 ;;
    *) echo none ;;
  esac
}

# The layer of an included path or a source file's path: its first folder, or app/qtgui.
layer_of() {
  case $1 in
    app/qtgui/*) echo app/qtgui ;;
    */*) echo "${1%%/*}" ;;
    *) echo none ;;
  esac
}

# May a file of layer $1 include layer $2?
allowed() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  if [ "$from" = app/qtgui ]; then [ "$to" = platform ]; return; fi
  if [ "$to" = app/qtgui ]; then [ "$from" = app ] || [ "$from" = cli ]; return; fi
  local rf rt
  rf=$(rank_of "$from") rt=$(rank_of "$to")
  [ "$rt" != none ] && [ "$rt" -lt "$rf" ]
}

status=0
cd "$root"
while IFS= read -r -d '' file; do
  from=$(layer_of "$file")
  while IFS= read -r included; do
    to=$(layer_of "$included")
    # A file of the same folder, a system or library header; "../" leaves the folder.
    [ "$to" = none ] || { [ "$to" != .. ] && [ "$to" != app/qtgui ] && [ "$(rank_of "$to")" = none ]; } && continue
    if ! allowed "$from" "$to"; then
      echo "$file includes \"$included\": $to is not below $from in the layer order"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' "$file")
done < <(find platform database file_names session view files codegen editing dialogs shell app cli \
  \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
[ $status -eq 0 ] && echo "Every include keeps to the layer order."
exit $status
