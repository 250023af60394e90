#!/bin/sh
# Makes the Debian package of the build and checks it with lintian: no error, no warning
# (the overrides the package carries say why each remaining tag is accepted). Exit 77 (a
# skipped test) where cpack's DEB generator or lintian is missing.
#   check_package.sh BUILD_DIR
set -eu
build=$1
command -v lintian >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1 || {
  echo "no lintian or dpkg-deb: package not checked"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
status=0
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || status=1
grep -v "^running with root privileges" "$out/lintian.log" || true
exit $status
