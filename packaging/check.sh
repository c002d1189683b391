#!/usr/bin/env bash
# Checks a Hirasa Debian package the way a school's computer meets it: its contents, lintian,
# the hardening of both programs, the installed menu entry, metainfo and manual pages, the
# modes of the installed files, the installed programs on a new database (the command line
# companion, and the program under Xvfb as an ordinary user, whose database must appear, their
# own only, in their own data folder), an upgrade that keeps the data and a changed settings
# file, and removal and purge, which must leave the users' data readable.
# Usage: bash packaging/check.sh build/hirasa_<version>_<arch>.deb   (as root, or with sudo)
# It refuses to run where hirasa is installed (or its settings are left from one), and purges
# the package again at the end, whatever the outcome, so the machine is left as it was found.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(realpath "${1:?usage: check.sh PACKAGE.deb}")"
app_id=org.hirasa.Hirasa
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

fail() { echo "check.sh: $*" >&2; exit 1; }
installed_status="$(dpkg-query -W -f='${Status}' hirasa 2>/dev/null || true)"
if [ -n "$installed_status" ] && [ "$installed_status" != "unknown ok not-installed" ]; then
    fail "hirasa is on this machine ($installed_status); this check installs and purges it," \
        "which would take that copy and its settings: remove it first or check elsewhere"
fi

bash "$here/scripts/setup.sh" lintian desktop-file-utils appstream x11-utils devscripts man-db
tmp="$(mktemp -d)"
chmod 755 "$tmp"
cleanup() {
    if dpkg-query -W hirasa >/dev/null 2>&1; then
        $SUDO apt-get purge -y -q hirasa >/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
version="$(dpkg-deb --field "$deb" Version)"
mode_of() { stat -c %a "$1"; }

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
grep -q "<release version=\"$version\"" "/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's releases lack $version"

echo "== hardening"
# Stack protector, fortify, RELRO and bind-now (and PIE) must all be found. Control flow marks
# cannot be: Debian 12's C start files carry none, so the linker drops them from any program.
hardening-check --nocfprotection /usr/bin/hirasa /usr/bin/hirasa-cli

echo "== version"
for program in hirasa hirasa-cli; do
    said="$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" --version)"
    [ "$said" = "$program $version" ] || fail "$program --version says '$said', not '$program $version'"
done

echo "== licence"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    /usr/share/doc/hirasa/copyright || fail "the copyright file is not machine-readable"
grep -q "^License: GPL-3.0+" /usr/share/doc/hirasa/copyright || fail "no licence in copyright"

echo "== manual pages"
for page in hirasa hirasa-cli; do
    file="/usr/share/man/man1/$page.1.gz"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$tmp/$page.txt")"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    tail -3 "$tmp/$page.txt" | grep -q "Hirasa $version" || fail "the footer of $page(1) lacks $version"
done
synopsis="$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' "$tmp/hirasa-cli.txt")"
for command in $(/usr/bin/hirasa-cli --help | sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'); do
    grep -qw -- "$command" <<<"$synopsis" || fail "the SYNOPSIS of hirasa-cli(1) lacks $command"
done

echo "== file modes"
dpkg-deb --contents "$deb" | awk '{print $1, $6}' | while read -r mode path; do
    case "$mode" in
    d*) want=drwxr-xr-x ;;
    *) case "$path" in ./usr/bin/*) want=-rwxr-xr-x ;; *) want=-rw-r--r-- ;; esac ;;
    esac
    [ "$mode" = "$want" ] || fail "$path is $mode, not $want"
done

echo "== command line companion"
cd "$tmp"
umask 022
/usr/bin/hirasa-cli --database "$tmp/x.db" init --demo small
[ "$(mode_of "$tmp/x.db")" = 600 ] || fail "a new database is $(mode_of "$tmp/x.db"), not 600"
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

[ "$(mode_of "$user_home/.local/share/hirasa")" = 700 ] || fail "the user's data folder is not 700"
[ "$(mode_of "$user_database")" = 600 ] || fail "the user's database is not 600"

echo "== the user changes the password of their database"
as_user_cli() {
    (cd "$user_home" && "${as_user[@]}" env -i HOME="$user_home" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 /usr/bin/hirasa-cli "$@")
}
new_key=7294
said="$(as_user_cli rekey --yes <<<"$new_key")"
echo "$said"
! grep -q "$new_key" <<<"$said" || fail "rekey printed the password"
[ "$(mode_of "$user_home/.config/Hirasa/Hirasa.conf")" = 600 ] ||
    fail "the user's settings holding the password are not 600"
as_user_cli duties >/dev/null || fail "the rekeyed database does not open"

echo "== upgrade, keeping the data and a changed settings file"
/usr/bin/hirasa-cli --database "$tmp/x.db" duties >"$tmp/duties-before"
$SUDO sed -i 's|^file=.*|file={data}/school.db|' /etc/hirasa/hirasa.ini
newer="$tmp/newer"
dpkg-deb -R "$deb" "$newer"
sed -i "s/^Version: .*/Version: $version+check1/" "$newer/DEBIAN/control"
dpkg-deb -b --root-owner-group "$newer" "$tmp/hirasa-newer.deb" >/dev/null
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$tmp/hirasa-newer.deb"
[ "$(dpkg-query -W -f='${Version}' hirasa)" = "$version+check1" ] || fail "the upgrade did not happen"
grep -q '^file={data}/school.db' /etc/hirasa/hirasa.ini || fail "the upgrade lost the changed settings"
/usr/bin/hirasa-cli --database "$tmp/x.db" duties >"$tmp/duties-after"
cmp -s "$tmp/duties-before" "$tmp/duties-after" || fail "the upgrade changed the data"

echo "== removal, then purge, keep the users' data readable"
$SUDO apt-get remove -y -q hirasa
[ ! -e /usr/bin/hirasa ] || fail "/usr/bin/hirasa is still there"
[ -f "$user_database" ] || fail "$user_database went with the package"
$SUDO apt-get purge -y -q hirasa
[ ! -e /etc/hirasa/hirasa.ini ] || fail "the purge left /etc/hirasa/hirasa.ini"
for kept in "$tmp/x.db" "$user_database"; do
    [ -f "$kept" ] || fail "$kept went with the package"
done
$SUDO apt-get install -y -q "$deb"
as_user_cli duties >/dev/null || fail "after purge and reinstall the rekeyed database does not open"
echo "package checks passed"
