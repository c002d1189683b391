#!/usr/bin/env bash
# Stops hirasa-cli with SIGKILL at random moments while it keeps a copy of the database
# (clear teachers) and while it restores a copy in place of a damaged file, then checks what is
# left: a database file that opens (or, for a restore stopped before its end, the damaged file
# still in its place), only whole copies, and no leftover once the program has started again.
# Prints the figures. Usage: bash bench/kill_copies.sh [build folder] [kills of each kind]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
kills="${2:-100}"
cli="$build/cli/hirasa-cli"
export HIRASA_DB_KEY=7391
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

template="$work/template.db"
"$cli" --database "$template" init --demo large >/dev/null
"$cli" --database "$template" populate >/dev/null
"$cli" --database "$template" distribute --seed 1 >/dev/null

# Milliseconds that a run of the command takes without a stop.
duration_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

# Starts the command, kills it after a random part of `span` ms (some after its end).
kill_at_random() {
    local span=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local wait_ms=$((RANDOM % (span + span / 5 + 1)))
    sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

problems=0
fail() {
    echo "kill $1: $2" >&2
    problems=$((problems + 1))
}

# What must hold once the program has started again on `db`.
check_after_restart() {
    local n=$1 db=$2 listing
    listing="$("$cli" --database "$db" backups 2>&1)" || true
    if grep -q "cannot be read:" <<<"$listing"; then fail "$n" "a copy that cannot be read"; fi
    if compgen -G "$(dirname "$db")/backup/*.partial*" >/dev/null ||
        compgen -G "$(dirname "$db")/backup/*-journal" >/dev/null ||
        compgen -G "$db.restor*" >/dev/null; then
        fail "$n" "leftovers after the next start: $(ls "$(dirname "$db")" "$(dirname "$db")/backup")"
    fi
    [ -f "$db" ] || fail "$n" "no database file"
}

echo "== kills while a copy is kept (clear teachers)"
mkdir "$work/probe" && cp "$template" "$work/probe/school.db"
span=$(duration_ms "$cli" --database "$work/probe/school.db" clear teachers --yes)
echo "an uninterrupted clear takes $span ms"
whole=0 cleared=0
for n in $(seq "$kills"); do
    dir="$work/copy-$n"
    mkdir "$dir" && cp "$template" "$dir/school.db"
    kill_at_random "$span" "$cli" --database "$dir/school.db" clear teachers --yes
    check_after_restart "$n" "$dir/school.db"
    if "$cli" --database "$dir/school.db" duties >"$dir/duties" 2>&1; then
        if grep -q "^0 duties" "$dir/duties"; then cleared=$((cleared + 1)); else whole=$((whole + 1)); fi
    else
        fail "$n" "the database does not open: $(head -c 300 "$dir/duties")"
    fi
    rm -rf "$dir"
done
echo "$kills kills: $whole left the data as it was, $cleared after the clear"

echo "== kills while a copy is restored in place of a damaged file"
mkdir "$work/source"
cp "$template" "$work/source/school.db"
"$cli" --database "$work/source/school.db" clear teachers --yes >/dev/null
copy="$(ls "$work/source/backup/"school-*.db | head -1)"
damage() { # overwrites the start of the database file, as a failing disk would
    dd if=/dev/zero of="$1" bs=1024 count=4 conv=notrunc status=none
}
mkdir "$work/probe2" && cp "$template" "$work/probe2/school.db" && damage "$work/probe2/school.db"
span=$(duration_ms "$cli" --database "$work/probe2/school.db" restore "$copy" --yes)
echo "an uninterrupted restore takes $span ms"
restored=0 damaged=0
for n in $(seq "$kills"); do
    dir="$work/restore-$n"
    mkdir "$dir" && cp "$template" "$dir/school.db" && damage "$dir/school.db"
    kill_at_random "$span" "$cli" --database "$dir/school.db" restore "$copy" --yes
    check_after_restart "$n" "$dir/school.db"
    if "$cli" --database "$dir/school.db" duties >/dev/null 2>&1; then
        restored=$((restored + 1))
    elif cmp -s -n 4096 /dev/zero "$dir/school.db"; then
        damaged=$((damaged + 1)) # stopped before the end: the damaged file, to restore again
    else
        fail "$n" "the database file is neither restored nor the damaged one"
    fi
    rm -rf "$dir"
done
echo "$kills kills: $restored left the restored file, $damaged the damaged file still in place"

echo "problems: $problems"
[ "$problems" -eq 0 ]
