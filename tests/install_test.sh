#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what a desktop gets: the programs
# (zuv-qt only under libexec), the man pages, the shell completions, the desktop entry, icon and
# AppStream metadata (when talvex is built), and the diagram file type, by name and by its
# header, as xdg-mime reports it from the prefix's own MIME database. With zuv-qt, the installed
# zuv renders the example through it, also after the prefix has moved.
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
expected=(bin/zuv share/man/man1/zuv.1.gz share/mime/packages/talvex-zuv.xml
  share/bash-completion/completions/zuv share/zsh/vendor-completions/_zuv share/fish/vendor_completions.d/zuv.fish
  share/doc/zuv/LICENSE share/doc/zuv/copyright share/doc/zuv/CHANGELOG.md)
[ "$with_talvex" = 1 ] && expected+=(bin/talvex share/man/man1/talvex.1.gz share/applications/talvex.desktop
  share/icons/hicolor/scalable/apps/talvex.svg share/metainfo/org.example.talvex.metainfo.xml
  share/doc/zuv/manual.html)
[ "$with_zuv_qt" = 1 ] && expected+=(libexec/zuv/zuv-qt)
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "$f was not installed"; done
found=$(cd "$prefix" && find . -name zuv-qt)
[ "$found" = "$([ "$with_zuv_qt" = 1 ] && echo ./libexec/zuv/zuv-qt)" ] || fail "zuv-qt is installed as: $found"
"$prefix/bin/zuv" --version >/dev/null || fail "the installed zuv does not run"
if [ "$with_zuv_qt" = 1 ]; then
  # zuv finds zuv-qt relative to its own folder, so a moved prefix still renders.
  mv "$prefix" "$tmp/moved"
  prefix=$tmp/moved
  QT_QPA_PLATFORM=offscreen "$prefix/bin/zuv" render "$source/examples/worked-example.zuv" -o "$tmp/example.png" ||
    fail "the installed zuv does not render"
  [ -s "$tmp/example.png" ] || fail "the installed zuv wrote no picture"
fi

if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -z -ww 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  done
else
  skipped+=(groff)
fi

if command -v bash >/dev/null; then
  # The bash completion offers the commands, a command's options and .zuv files.
  mkdir "$tmp/complete" && touch "$tmp/complete/plant.zuv" "$tmp/complete/notes.txt"
  completions=$(cd "$tmp/complete" && PATH=$prefix/bin:$PATH bash -c '
    source "$1"
    for line in "zuv " "zuv li" "zuv lint --f" "zuv lint --format " "zuv lint " "zuv new --template "; do
      read -ra COMP_WORDS <<<"$line"; [ "${line: -1}" = " " ] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zuv; echo "$line: ${COMPREPLY[*]}"
    done' _ "$prefix/share/bash-completion/completions/zuv")
  grep -q "^zuv : check .*lint .*--help --version$" <<<"$completions" &&
    grep -q "^zuv li: lint$" <<<"$completions" && grep -q "^zuv lint --f: --format$" <<<"$completions" &&
    grep -q "^zuv lint --format : text json sarif$" <<<"$completions" &&
    grep -q "^zuv lint : plant.zuv$" <<<"$completions" &&
    grep -qE "^zuv new --template : sdcc host (notes.txt plant.zuv|plant.zuv notes.txt)$" <<<"$completions" ||
    fail "bash completion offers: $completions"
fi

if [ "$with_talvex" = 1 ]; then
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.example.talvex.metainfo.xml" >&2 ||
      fail "the AppStream metadata is not valid"
  else
    skipped+=(appstreamcli)
  fi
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
