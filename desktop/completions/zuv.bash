# SPDX-License-Identifier: MIT
# bash completion for zuv: the commands and each command's options as that zuv's --help lists
# them (so a newer zuv's are offered too), the values an option lists (text|json|sarif), file
# names for a TEXT argument, and .zuv files.
_zuv() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} zuv=${COMP_WORDS[0]} command= i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; break ;; esac
  done
  if [[ -z $command ]]; then
    local commands
    commands=$("$zuv" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/p' | awk '/^  [a-z]/ {print $1}')
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  # The command's option lines, names then argument: "-o,--output TEXT ...", "--format a|b".
  local lines names type rest
  lines=$("$zuv" "$command" --help 2>/dev/null | sed -n '/^Options:/,/^$/p' | awk -F'  +' '/^  -/ {print $2}')
  if [[ $prev == -* ]]; then
    while read -r names type rest; do
      [[ ,$names, == *",$prev,"* ]] || continue
      if [[ $type =~ ^[A-Za-z0-9]+(\|[A-Za-z0-9]+)+$ ]]; then
        # The values listed; a word in capitals (FILE) stands for file names.
        local values= files= word
        for word in ${type//|/ }; do
          if [[ $word =~ ^[A-Z]+$ ]]; then files=1; else values+=" $word"; fi
        done
        COMPREPLY=($(compgen -W "$values" -- "$cur"))
        if [[ -n $files ]]; then
          compopt -o filenames 2>/dev/null
          COMPREPLY+=($(compgen -f -- "$cur"))
        fi
        return
      elif [[ $type == TEXT* ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
      elif [[ -n $type && $type != *: && $type != REQUIRED ]]; then
        return  # a number
      fi
      break
    done <<<"$lines"
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(tr ' ,' '\n\n' <<<"$lines" | grep -E '^--?[A-Za-z]')" -- "$cur"))
  else
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -X '!*.[zZ][uU][vV]' -- "$cur") $(compgen -d -- "$cur"))
  fi
}
complete -F _zuv zuv
