#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build enforces the layers: with the include path of files/'s library (its own folder
# and those below it), a files/ header compiles, and an include of shell/ (above) or view/
# (a peer) does not. Usage: layer_include_test.sh COMPILER -IDIR...
set -uo pipefail
compiler=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
compiles() {
  printf '%s\n' "$@" >"$work/probe.cpp"
  "$compiler" -std=c++20 -fsyntax-only "${includes[@]}" "$work/probe.cpp" 2>"$work/errors"
}
includes=("$@")
failed=0
if ! compiles '#include "files/open_save.h"'; then
  echo "a files/ header does not compile with files/'s include path:"; cat "$work/errors"; failed=1
fi
for reaching in shell/main_window.h view/paint_driver.h; do
  if compiles '#include "files/open_save.h"' "#include \"$reaching\""; then
    echo "files/ could include $reaching"; failed=1
  elif ! grep -q "$reaching" "$work/errors"; then
    echo "unexpected error for $reaching:"; cat "$work/errors"; failed=1
  fi
done
exit $failed
