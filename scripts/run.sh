#!/usr/bin/env bash
# Installs what is needed, builds Hirasa and starts it in the current folder, where it finds
# (or, on the first run, creates) its database file.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/app/hirasa" "$@"
