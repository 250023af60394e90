#!/bin/sh
# Installs the build into a temporary prefix and checks that every expected file is there.
#   check_install.sh BUILD_DIR PROGRAM...
set -eu
build=$1; shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in share/man/man1/merivex-pc.1 share/man/man1/merivex-49.1 share/doc/merivex/README.md; do
  [ -f "$prefix/$f" ] || { echo "missing $f"; status=1; }
done
for p in "$@"; do
  [ -x "$prefix/bin/$p" ] || { echo "missing bin/$p"; status=1; continue; }
  "$prefix/bin/$p" --version >/dev/null || { echo "bin/$p --version failed"; status=1; }
done
exit $status
