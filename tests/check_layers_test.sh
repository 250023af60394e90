#!/bin/sh
# The layer check passes on the tree and fails on each of a few wrong includes put into a
# scratch copy of it, one at a time.
root=$(cd "${1:-.}" && pwd) || exit 2
check=$root/tests/check_layers.sh
copy=$(mktemp -d) || exit 2
trap 'rm -rf "$copy"' EXIT
for dir in host machine console core store screen files edit search commands app; do
  cp -R "$root/$dir" "$copy/$dir"
done
sh "$check" "$copy" >/dev/null || { echo "the check fails on the tree itself"; exit 1; }
fail=0
for case in store/heap.cpp:screen/screen.hpp screen/window.cpp:files/text_file.hpp \
            edit/tabs.cpp:commands/dispatch.hpp core/waiting.cpp:host/real_terminal.hpp \
            files/quit.cpp:machine/keyboard.hpp search/search.cpp:console/pc/pc_console.hpp \
            console/console.hpp:host/ports.hpp; do
  file=$copy/${case%%:*}
  cp "$file" "$file.saved"
  sed -i "1i #include \"${case#*:}\"" "$file"
  if sh "$check" "$copy" >/dev/null; then echo "not caught: ${case#*:} in ${case%%:*}"; fail=1; fi
  mv "$file.saved" "$file"
done
exit $fail
