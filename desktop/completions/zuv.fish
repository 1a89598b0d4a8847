# SPDX-License-Identifier: MIT
# fish completion for zuv: the commands and each command's options as that zuv's --help lists
# them, the values an option lists (text|json|sarif), file names for a TEXT argument, and .zuv
# files.
# The zuv being completed, as typed.
function __zuv_program
    set -l words (commandline -opc)
    echo $words[1]
end
function __zuv_command
    for word in (commandline -opc)[2..-1]
        string match -q -- '-*' $word; or begin; echo $word; return; end
    end
end
# The command's option lines, names then argument: "-o,--output TEXT ...", "--format a|b".
function __zuv_option_lines
    set -l zuv (__zuv_program)
    command $zuv (__zuv_command) --help 2>/dev/null | sed -n '/^Options:/,/^$/p' | awk -F'  +' '/^  -/ {print $2}'
end
function __zuv_complete
    set -l command (__zuv_command)
    if test -z "$command"
        set -l zuv (__zuv_program)
        command $zuv --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/p' | awk '/^  [a-z]/ {name = $1; sub(/^  [^ ]+ +/, ""); print name "\t" $0}'
        printf '%s\n' --help --version
        return
    end
    set -l words (commandline -opc)
    set -l prev $words[-1]
    set -l current (commandline -ct)
    if string match -q -- '-*' $prev
        for line in (__zuv_option_lines)
            set -l parts (string split ' ' -- $line)
            contains -- $prev (string split , -- $parts[1]); or continue
            set -l type $parts[2]
            if string match -qr '^[A-Za-z0-9]+(\|[A-Za-z0-9]+)+$' -- "$type"
                # The values listed; a word in capitals (FILE) stands for file names.
                for word in (string split '|' -- $type)
                    if string match -qr '^[A-Z]+$' -- $word
                        __fish_complete_path $current
                    else
                        echo $word
                    end
                end
                return
            else if string match -q 'TEXT*' -- "$type"
                __fish_complete_path $current
                return
            else if test -n "$type"; and not string match -q -- '*:' $type; and test "$type" != REQUIRED
                return
            end
            break
        end
    end
    if string match -q -- '-*' $current
        __zuv_option_lines | string split ' ' | string split , | string match -r -- '^--?[A-Za-z].*'
    else
        for path in (__fish_complete_path $current)
            set -l name (string replace -r '\t.*' '' -- $path)
            if string match -qir '\.zuv$' -- $name; or test -d $name
                echo $name
            end
        end
    end
end
complete -c zuv -f -a '(__zuv_complete)'
