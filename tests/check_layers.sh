#!/bin/sh
# Fails when an include points against the direction of the layers:
# host <- machine <- console (interface and backends) <- editor (core store screen edit search files) <- app.
root=${1:-.}
cd "$root" || exit 2
fail=0
check() { # folder, forbidden include prefixes...
  dir=$1; shift
  for bad in "$@"; do
    hits=$(grep -rn "#include \"$bad/" "$dir" --include='*.hpp' --include='*.cpp' 2>/dev/null)
    if [ -n "$hits" ]; then echo "$dir must not include $bad/:"; echo "$hits"; fail=1; fi
  done
}
check host machine console core store screen edit search files app
check machine console core store screen edit search files app
for d in core store screen edit search files; do check $d host app console/pc console/int49; done
check console core store screen edit search files host app
exit $fail
