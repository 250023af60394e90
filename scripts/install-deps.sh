#!/bin/sh
# Installs the Debian packages the build and the tests need (and cups-client, whose lp and
# lpstat --printer-queue runs; python3, which trains the build's profile), when any is missing.
#   install-deps.sh [PACKAGE...]   also the packages named
set -eu
packages="cmake ninja-build g++ libgtest-dev cups-client python3"
# CI also runs the print-queue tests (a print scheduler with a PDF queue, and pdfinfo) and
# checks the Debian package with lintian.
if [ "${CI:-}" = true ]; then
  packages="$packages cups printer-driver-cups-pdf poppler-utils lintian"
fi
packages="$packages $*"
missing=
for p in $packages; do
  # A removed package whose configuration files remain is still known to dpkg (dpkg -s
  # succeeds), so only the state "installed" counts.
  state=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$state" = installed ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing" >&2
if [ "$(id -u)" = 0 ]; then
  sudo=
elif command -v sudo >/dev/null 2>&1; then
  sudo=sudo
else
  echo "install-deps.sh: missing packages:$missing; run as root: apt-get install$missing" >&2
  exit 1
fi
$sudo apt-get update -qq
# sudo resets the environment, so the front end is set on its far side.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
