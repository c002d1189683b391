#!/bin/sh
# Remakes the list files the import tests read, as LibreOffice and Gnumeric write them, from the
# flat OpenDocument sources in source/. Run it where both programs are installed; the files it
# writes are kept in the repository, so the tests need neither.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in source/*.fods; do
    name=$(basename "$source" .fods)
    soffice --headless -env:UserInstallation="file://$work/profile" \
        --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$work" "$source" >/dev/null
    soffice --headless -env:UserInstallation="file://$work/profile" \
        --convert-to ods --outdir "$work" "$source" >/dev/null
    cp "$work/$name.xlsx" "libreoffice-$name.xlsx"
    cp "$work/$name.ods" "libreoffice-$name.ods"
    ssconvert --export-type=Gnumeric_Excel:xlsx2 "$work/$name.ods" "gnumeric-$name.xlsx" 2>/dev/null
    ssconvert --export-type=Gnumeric_OpenCalc:odf "$work/$name.ods" "gnumeric-$name.ods" 2>/dev/null
done
# LibreOffice's own CSV of the timetable: dates in its default short form, two-digit years.
soffice --headless -env:UserInstallation="file://$work/profile" \
    --convert-to csv:"Text - txt - csv (StarCalc)":44,34,76,1 --outdir "$work" \
    source/timetable-two-time-columns.fods >/dev/null
cp "$work/timetable-two-time-columns.csv" libreoffice-timetable-two-time-columns.csv
