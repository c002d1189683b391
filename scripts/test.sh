#!/usr/bin/env bash
# Installs what is needed, builds Hirasa and runs every test with ctest (no display needed).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${1:-$here/build}"
shift || true
bash "$here/scripts/build.sh" "$build" "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
