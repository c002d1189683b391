#!/bin/sh
# Prints, for each report of the large demo school, the pages of the program's own PDF and of
# its workbook as LibreOffice prints it (soffice --headless --convert-to pdf), and fails when
# they differ by more than 10 % or when a page of the workbook lacks the report's last column.
# Needs LibreOffice and poppler-utils; without LibreOffice it says so and stops.
#   bench/workbook_pages.sh [path/to/hirasa-cli]
set -eu
cli=${1:-build/cli/hirasa-cli}
if ! command -v soffice >/dev/null 2>&1; then
    echo "LibreOffice (soffice) is not installed: nothing measured"
    exit 0
fi
cli=$(realpath "$cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HIRASA_DB_KEY=${HIRASA_DB_KEY:-bench} QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$cli" --database school.db init --demo large >/dev/null
"$cli" --database school.db populate >/dev/null
"$cli" --database school.db distribute --seed 1 >/dev/null

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
status=0
# Pages of a PDF whose text holds a word.
pagesWith() {
    count=0
    page=1
    while [ "$page" -le "$(pages "$1")" ]; do
        if pdftotext -f "$page" -l "$page" "$1" - | grep -q "$2"; then
            count=$((count + 1))
        fi
        page=$((page + 1))
    done
    echo "$count"
}
# report, and a word of the title of its last column, the leftmost on the page ("-" for none).
# The words avoid lam-alef, which LibreOffice's PDF text spells in other letters.
for entry in general:حظة teachers:- classes:- signatures:التوقيع; do
    report=${entry%%:*}
    last=${entry#*:}
    "$cli" --database school.db report "$report" --pdf "$report.pdf" >/dev/null
    "$cli" --database school.db report "$report" --xlsx "$report.xlsx" >/dev/null
    soffice --headless -env:UserInstallation="file://$work/profile" \
        --convert-to pdf --outdir office "$report.xlsx" >/dev/null 2>&1
    own=$(pages "$report.pdf")
    office=$(pages "office/$report.pdf")
    verdict=ok
    if [ $((office * 10)) -gt $((own * 11)) ] || [ $((office * 10)) -lt $((own * 9)) ]; then
        verdict="MORE THAN 10 % APART"
        status=1
    fi
    columns=""
    if [ "$last" != - ]; then
        ownWith=$(pagesWith "$report.pdf" "$last")
        officeWith=$(pagesWith "office/$report.pdf" "$last")
        columns=", last column titled on $ownWith and $officeWith pages"
        [ "$ownWith" -eq "$officeWith" ] || { verdict="$verdict; last column missing"; status=1; }
    fi
    printf '%-10s program %3s pages, LibreOffice %3s pages%s: %s\n' \
        "$report" "$own" "$office" "$columns" "$verdict"
done
exit $status
