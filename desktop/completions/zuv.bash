# SPDX-License-Identifier: MIT
# bash completion for zuv: its commands, each command's options, and .zuv files.
_zuv() {
  local cur prev command i
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="check diff dump generate info lint load merge new render replay text"
  command=
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; break ;; esac
  done
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  case $prev in
    --format)
      case $command in
        render) COMPREPLY=($(compgen -W "png svg pdf" -- "$cur")) ;;
        *) COMPREPLY=($(compgen -W "text json sarif" -- "$cur")) ;;
      esac
      return ;;
    --page) COMPREPLY=($(compgen -W "A4 Letter" -- "$cur")); return ;;
    -C) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    -o | --output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --project | --subproject | --zoom | --origin | --size) return ;;
    --template) COMPREPLY=($(compgen -W "sdcc host" -- "$cur") $(compgen -f -X '!*.[zZ][uU][vV]' -- "$cur")); return ;;
    --depfile) COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac
  local options="--help"
  case $command in
    check | lint) options+=" --format" ;;
    generate) options+=" -C --save --allow-outside --template --list --depfile" ;;
    new) options+=" --project --subproject --template" ;;
    render) options+=" -o --output --format --zoom --origin --size --fit --page" ;;
    replay) options+=" -o --output --trust --check-repaint" ;;
    dump) options+=" --no-view" ;;
    text) options+=" -o --output" ;;
    load) options+=" -o --output --fix-checksum" ;;
    diff) options+=" --all" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -X '!*.[zZ][uU][vV]' -- "$cur") $(compgen -d -- "$cur"))
  fi
}
complete -F _zuv zuv
