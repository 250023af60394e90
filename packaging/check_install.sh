#!/bin/sh
# Installs the build into a temporary prefix and checks what is there: the programs (their
# --version naming VERSION), the compressed manual page and merivex-49's link to it (readable
# with man -l where man is installed), naming the README where it is, and the licence.
#   check_install.sh BUILD_DIR VERSION PROGRAM...
set -eu
build=$1; version=$2; shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
fail() { echo "$*"; status=1; }
man1=$prefix/share/man/man1
doc=$prefix/share/doc/merivex
for f in "$man1/merivex-pc.1.gz" "$doc/README.md" "$doc/copyright"; do
  [ -f "$f" ] || fail "missing $f"
done
[ "$(readlink "$man1/merivex-49.1.gz" || true)" = merivex-pc.1.gz ] || fail "merivex-49.1.gz is no link to merivex-pc.1.gz"
page=$(gzip -dc "$man1/merivex-pc.1.gz" 2>/dev/null || true)
case $page in *"\"MERIVEX $version\""*) ;; *) fail "the manual page does not say MERIVEX $version" ;; esac
case $page in *"$doc/README.md"*) ;; *) fail "the manual page does not name $doc/README.md" ;; esac
if command -v man >/dev/null 2>&1; then
  for f in merivex-pc.1.gz merivex-49.1.gz; do
    (cd / && man -l "$man1/$f" 2>/dev/null) | grep -q "modal programming editor" || fail "man -l $f shows no page"
  done
fi
for p in "$@"; do
  [ -x "$prefix/bin/$p" ] || { fail "missing bin/$p"; continue; }
  first=$("$prefix/bin/$p" --version | head -n 1) || fail "bin/$p --version failed"
  [ "$first" = "$p (MERIVEX) $version" ] || fail "bin/$p --version says: $first"
done
exit $status
