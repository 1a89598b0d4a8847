#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man pages and shell completions keep up with the programs: every command that zuv --help
# lists, and every option each command's --help lists, is described in that command's section
# of zuv.1 and offered by the bash and fish completions (run for real; zsh's is checked for its
# syntax); every option of talvex --help is in talvex.1; both pages carry the programs' version.
# Usage: man_pages_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
zuv=$build/cli/zuv talvex=$build/app/talvex
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# A page's text without font changes and with \- as -.
plain() { sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$1"; }
# The options an --help lists: the first column of its option lines.
options_of() {
  sed -n '/^Options:/,/^$/p' | awk -F'  +' '/^  -/ {print $2}' | tr ' ,' '\n\n' | grep -E '^--?[A-Za-z]' | sort -u
}
# Does the text on standard input name the option as a word of its own?
names() { grep -qE -- "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|$)"; }
# What each shell's completion offers for a command line (its last word being completed), one
# word a line.
completions=$source/desktop/completions
offered_by_bash() {
  bash -c 'source "$1"; read -ra COMP_WORDS <<<"$2"; [ "${2: -1}" = " " ] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zuv; printf "%s\n" "${COMPREPLY[@]}"' _ "$completions/zuv.bash" "$1"
}
offered_by_fish() { fish -c 'source $argv[1]; complete -C $argv[2]' "$completions/zuv.fish" "$1" | cut -f1; }
shells=(bash)
command -v fish >/dev/null && shells+=(fish)
if command -v zsh >/dev/null; then zsh -n "$completions/_zuv" || fail "_zuv is not valid zsh"; fi
offers() {  # SHELL LINE WORD (the words taken whole first: grep -q would end the pipe early)
  local words
  words=$("offered_by_$1" "$2")
  grep -qx -- "$3" <<<"$words" || fail "the $1 completion of '${2#"$zuv"}' does not offer $3"
}

page=$(plain "$build/man/zuv.1")
version=$("$zuv" --version)
grep -q "^.TH ZUV 1 \".*\" \"$version\"" <<<"$page" || fail "zuv.1 is not of $version"
for option in $("$zuv" --help | options_of); do
  names "$option" <<<"$page" || fail "zuv.1 does not describe zuv $option"
done
commands=$("$zuv" --help | sed -n '/^Subcommands:/,/^$/p' | awk '/^  [a-z]/ {print $1}')
[ -n "$commands" ] || fail "zuv --help lists no commands"
for command in $commands; do
  section=$(awk -v c="zuv $command" 'index($0, ".SS \"" c) == 1 {on = 1; next} /^\.S[SH]/ {on = 0} on' <<<"$page")
  [ -n "$section" ] || fail "zuv.1 has no section for zuv $command"
  for shell in "${shells[@]}"; do offers "$shell" "$zuv " "$command"; done
  for option in $("$zuv" "$command" --help | options_of); do
    [ "$option" = -h ] && continue  # -h,--help: the page's OPTIONS
    if [ "$option" != --help ]; then
      names "$option" <<<"$section" || fail "zuv.1 does not describe zuv $command $option"
    fi
    for shell in "${shells[@]}"; do offers "$shell" "$zuv $command -" "$option"; done
  done
done

if [ -x "$talvex" ]; then
  page=$(plain "$build/man/talvex.1")
  grep -q "^.TH TALVEX 1 \".*\" \"$("$talvex" --version)\"" <<<"$page" || fail "talvex.1 is not of $("$talvex" --version)"
  for option in $("$talvex" --help | options_of); do
    names "$option" <<<"$page" || fail "talvex.1 does not describe talvex $option"
  done
fi
[ $status -eq 0 ] && echo "The man pages and completions describe every command and option."
exit $status
