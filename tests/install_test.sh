#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop gets: the programs, the
# man page, the desktop entry and icon (when talvex is built), and the diagram file type, by
# name and by its header, as xdg-mime reports it from the prefix's own MIME database. With
# zuv-qt, the installed zuv renders the example through it.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR WITH_TALVEX(0|1) WITH_ZUV_QT(0|1). Exit 77: a
# tool is missing.
set -euo pipefail
build=$1 source=$2 with_talvex=$3 with_zuv_qt=${4:-0}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }
skipped=()

cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(bin/zuv share/man/man1/zuv.1 share/mime/packages/talvex-zuv.xml)
[ "$with_talvex" = 1 ] && expected+=(bin/talvex share/applications/talvex.desktop
  share/icons/hicolor/scalable/apps/talvex.svg share/doc/zuv/manual.html)
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "$f was not installed"; done
"$prefix/bin/zuv" --version >/dev/null || fail "the installed zuv does not run"
if [ "$with_zuv_qt" = 1 ]; then
  [ -x "$prefix/bin/zuv-qt" ] || fail "zuv-qt was not installed beside zuv"
  QT_QPA_PLATFORM=offscreen "$prefix/bin/zuv" render "$source/examples/worked-example.zuv" -o "$tmp/example.png" ||
    fail "the installed zuv does not render"
  [ -s "$tmp/example.png" ] || fail "the installed zuv wrote no picture"
fi

if command -v groff >/dev/null; then
  warnings=$(groff -man -z -ww "$prefix/share/man/man1/zuv.1" 2>&1)
  [ -z "$warnings" ] || fail "zuv.1: $warnings"
else
  skipped+=(groff)
fi

if [ "$with_talvex" = 1 ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/talvex.desktop" || fail "talvex.desktop is not valid"
  else
    skipped+=(desktop-file-validate)
  fi
fi

if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null && command -v gio >/dev/null; then
  update-mime-database "$prefix/share/mime"
  diagram=$source/examples/worked-example.zuv
  mkdir "$tmp/files"
  cp "$diagram" "$tmp/files/plant.zuv"
  cp "$diagram" "$tmp/files/PLANT.ZUV"
  cp "$diagram" "$tmp/files/no-extension"
  printf 'not a diagram at all\n' > "$tmp/files/notes.zuv.txt"
  type_of() {
    XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
      xdg-mime query filetype "$1"
  }
  for f in plant.zuv PLANT.ZUV no-extension; do
    [ "$(type_of "$tmp/files/$f")" = application/x-zuv-diagram ] || fail "$f is $(type_of "$tmp/files/$f")"
  done
  [ "$(type_of "$tmp/files/notes.zuv.txt")" != application/x-zuv-diagram ] || fail "a text file is a diagram"
else
  skipped+=("update-mime-database, xdg-mime or gio")
fi

if [ ${#skipped[@]} -gt 0 ]; then
  echo "skipped the checks that need: ${skipped[*]}"
  exit 77
fi
echo "installed and checked in $prefix"
