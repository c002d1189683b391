#!/usr/bin/env bash
# Checks a Hirasa Debian package the way a school's computer meets it: its contents, lintian,
# the installed menu entry and metainfo, the installed programs on a new database (the command
# line companion, and the program under Xvfb as an ordinary user, whose database must appear
# in their own data folder), and removal, which must leave the users' data in place.
# Usage: bash packaging/check.sh build/hirasa_<version>_<arch>.deb   (as root, or with sudo)
# The package is purged again at the end, whatever the outcome.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(realpath "${1:?usage: check.sh PACKAGE.deb}")"
app_id=org.hirasa.Hirasa
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

bash "$here/scripts/setup.sh" lintian desktop-file-utils appstream x11-utils
tmp="$(mktemp -d)"
chmod 755 "$tmp"
cleanup() {
    if dpkg-query -W hirasa >/dev/null 2>&1; then
        $SUDO apt-get purge -y -q hirasa >/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "check.sh: $*" >&2; exit 1; }

echo "== contents"
dpkg-deb --contents "$deb" | tee "$tmp/contents"
for path in usr/bin/hirasa usr/bin/hirasa-cli etc/hirasa/hirasa.ini \
    "usr/share/applications/$app_id.desktop" usr/share/icons/hicolor/scalable/apps/hirasa.svg \
    "usr/share/metainfo/$app_id.metainfo.xml" usr/share/man/man1/hirasa-cli.1.gz; do
    grep -q " \./$path\$" "$tmp/contents" || fail "the package lacks /$path"
done
depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
for needed in fonts-liberation2 fonts-noto-core libqt6widgets6 libsqlcipher; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done

echo "== lintian"
lintian --fail-on error,warning -I "$deb"

echo "== install"
$SUDO apt-get install -y -q "$deb"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

echo "== command line companion"
cd "$tmp"
/usr/bin/hirasa-cli --database "$tmp/x.db" init --demo small
/usr/bin/hirasa-cli --database "$tmp/x.db" distribute --seed 1
/usr/bin/hirasa-cli --database "$tmp/x.db" report general --pdf "$tmp/g.pdf"
[ -s "$tmp/g.pdf" ] || fail "no general schedule written"

echo "== the menu entry, as an ordinary user on a display of its own"
user_home="$tmp/home"
mkdir "$user_home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$user_home"
    as_user=(runuser -u nobody --)
fi
command="$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")"
user_database="$user_home/.local/share/hirasa/hirasa.db"
# Waits for the database and a viewable window of the program, then ends the program.
probe='
    '"$command"' & program=$!
    for _ in $(seq 60); do
        sleep 0.5
        for w in $(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) .*(\"hirasa\" .*/\1/p"); do
            if [ -f "$DATABASE" ] && xwininfo -id "$w" | grep -q "Map State: IsViewable"; then
                echo "window $w is shown"; kill $program; exit 0
            fi
        done
    done
    kill $program; exit 1'
(cd "$user_home" && "${as_user[@]}" env -i HOME="$user_home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    DATABASE="$user_database" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "$probe") ||
    fail "the program showed no window with its database at $user_database"

echo "== removal, then purge, keep the users' data"
$SUDO apt-get remove -y -q hirasa
[ ! -e /usr/bin/hirasa ] || fail "/usr/bin/hirasa is still there"
[ -f "$user_database" ] || fail "$user_database went with the package"
$SUDO apt-get purge -y -q hirasa
for kept in "$tmp/x.db" "$user_database"; do
    [ -f "$kept" ] || fail "$kept went with the package"
done
echo "package checks passed"
