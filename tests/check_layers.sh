#!/bin/sh
# Fails when an include points against the order of the layers. From the bottom up:
#   host, machine, console (the interface), console/pc and console/int49 (the backends),
#   the editor's subsystems core, store, screen, files, edit, search, commands,
#   then app/common and app.
# A folder includes its own headers and those of folders below it, and beyond that:
#   - only the machine and app/ include host/;
#   - the editor (core .. commands) never includes a backend, and reaches the machine only
#     through machine/dos.hpp, machine/memory.hpp and machine/code_page.hpp (the store, which
#     lives in the machine's memory, also through machine/machine.hpp);
#   - no handler includes the dispatch: commands/dispatch.hpp and commands/command_table.hpp
#     are included only by the dispatch, the command table and the main loop;
#   - no include climbs out of its folder with "../".
# The build holds most of this too (each library sees only the headers of what it links);
# this test holds what the build cannot, such as a header reached through a PUBLIC link.
# `check_layers.sh ROOT --graph` prints the folder-to-folder include counts instead.
root=${1:-.}
cd "$root" || exit 2

folders="host machine console console/pc console/int49 core store screen files edit search commands app/common app"
editor="core store screen files edit search commands"

rank() { # folder -> its place in the order, or nothing for a folder outside it
  n=0
  for f in $folders; do
    case $f in console/int49) n=$((n - 1)) ;; esac  # the two backends stand side by side
    [ "$f" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
}

# "from-folder to-header" for every include of a header of the tree.
edges() {
  for dir in $folders; do
    for file in "$dir"/*.cpp "$dir"/*.hpp; do
      [ -f "$file" ] || continue
      sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
        while read -r header; do echo "$dir $header $file"; done
    done
  done
}

if [ "${2:-}" = "--graph" ]; then
  edges | while read -r from header file; do
    to=${header%/*}; [ "$to" != "$from" ] && echo "$from -> $to"
  done | sort | uniq -c
  exit 0
fi

is_editor() { case " $editor " in *" $1 "*) return 0 ;; esac; return 1; }

fail=0
report() { echo "$1: $2"; fail=1; }
list=$(mktemp) || exit 2
trap 'rm -f "$list" "$list.dispatch"' EXIT
edges > "$list"
while read -r from header file; do
  to=${header%/*}
  case $header in
    ../*|*/../*) report "$file" "includes $header by a relative path"; continue ;;
  esac
  [ "$to" = "$from" ] && continue
  from_rank=$(rank "$from"); to_rank=$(rank "$to")
  if [ -z "$to_rank" ]; then
    report "$file" "includes $header, outside the layers"
  elif [ "$to_rank" -ge "$from_rank" ]; then
    report "$file" "$from/ must not include $to/ ($header)"
  elif [ "$to" = host ] && [ "$from" != machine ] && [ "$from" != app/common ] && [ "$from" != app ]; then
    report "$file" "$from/ must not include host/ ($header)"
  elif is_editor "$from"; then
    case $header in
      console/pc/*|console/int49/*) report "$file" "the editor must not include a backend ($header)" ;;
      machine/dos.hpp|machine/memory.hpp|machine/code_page.hpp) ;;
      machine/machine.hpp) [ "$from" = store ] || report "$file" "only the store includes $header" ;;
      machine/*) report "$file" "the editor reaches the machine through machine/dos.hpp ($header)" ;;
    esac
  fi
done < "$list"
grep -l '#include "commands/\(dispatch\|command_table\).hpp"' $(for d in $folders; do echo "$d"/*.?pp; done) 2>/dev/null |
  while read -r file; do
    case $file in
      commands/dispatch.cpp|commands/command_table.cpp|commands/command_table.hpp|commands/main_loop.cpp) ;;
      *) echo "$file: a handler must not include the dispatch"; echo x ;;
    esac
  done > "$list.dispatch"
grep -v '^x$' "$list.dispatch"
grep -q '^x$' "$list.dispatch" && fail=1
exit $fail
