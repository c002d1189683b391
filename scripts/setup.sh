#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and packaging Hirasa needs,
# and any further packages named as arguments. Safe to run again: apt-get skips what is
# already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config file
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
    libgl-dev
    libsqlcipher-dev sqlcipher
    libxlsxwriter-dev libzip-dev libqpdf-dev qpdf zlib1g-dev
    fonts-liberation2 fonts-noto-core
    poppler-utils unzip xvfb xauth
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial -e auxfiles)" ] \
   || ! apt-cache policy "${missing[0]}" 2>/dev/null | grep -q Candidate; then
    $SUDO apt-get update -q
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
