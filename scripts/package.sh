#!/usr/bin/env bash
# Installs what is needed, builds Hirasa into build/ (or the folder given as $1; an existing
# build is reused) and makes the Debian package there: build/hirasa_<version>_<arch>.deb.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${1:-$here/build}"
bash "$here/scripts/build.sh" "$build"
build="$(cd "$build" && pwd)" # cpack below runs inside the folder: a relative name would nest
rm -f "$build"/hirasa_*.deb
(cd "$build" && cpack --config CPackConfig.cmake -B "$build")
ls "$build"/hirasa_*.deb
