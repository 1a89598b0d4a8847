# SPDX-License-Identifier: MIT
# fish completion for zuv: its commands, each command's options, and .zuv files.
set -l commands check dump generate info lint new render replay
complete -c zuv -f
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -l help -d 'Show the usage'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a check -d 'Check diagram files as the editor opens them'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a dump -d 'List every element of a diagram as text'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a generate -d 'Generate C source for top-level nodes'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a info -d 'Summarise diagram files'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a lint -d 'Check diagrams against the language rules'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a new -d 'Create a new, empty diagram file'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a render -d 'Draw a diagram into a PNG, SVG or PDF file'
complete -c zuv -n "not __fish_seen_subcommand_from $commands" -a replay -d 'Replay a script of user events'
# Diagram files after any command.
complete -c zuv -n "__fish_seen_subcommand_from $commands" -k -a "(__fish_complete_suffix .zuv)"
complete -c zuv -n "__fish_seen_subcommand_from $commands" -l help -d 'Show the usage'
complete -c zuv -n "__fish_seen_subcommand_from check lint" -l format -x -a 'text json sarif' -d 'Report form'
complete -c zuv -n "__fish_seen_subcommand_from generate" -s C -x -a "(__fish_complete_directories)" -d 'Directory to write to'
complete -c zuv -n "__fish_seen_subcommand_from generate" -l save -d 'Save the write-backs into the diagram'
complete -c zuv -n "__fish_seen_subcommand_from generate" -l allow-outside -d 'Let file names lead outside the directory'
complete -c zuv -n "__fish_seen_subcommand_from new" -l project -x -d 'Project number'
complete -c zuv -n "__fish_seen_subcommand_from new" -l subproject -x -d 'Sub-project number'
complete -c zuv -n "__fish_seen_subcommand_from render replay" -s o -l output -r -F -d 'File to write'
complete -c zuv -n "__fish_seen_subcommand_from render" -l format -x -a 'png svg pdf' -d 'Picture format'
complete -c zuv -n "__fish_seen_subcommand_from render" -l zoom -x -a '-4 -3 -2 -1 0 1 2 3 4 5 6' -d 'Zoom level'
complete -c zuv -n "__fish_seen_subcommand_from render" -l origin -x -d 'Scroll origin X Y'
complete -c zuv -n "__fish_seen_subcommand_from render" -l size -x -d 'Picture size W H'
complete -c zuv -n "__fish_seen_subcommand_from render" -l fit -d 'Show every element'
complete -c zuv -n "__fish_seen_subcommand_from render" -l page -x -a 'A4 Letter' -d 'Paper of the PDF pages'
