// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExchangeCommands.h"

#include "cli/CliOptions.h"
#include "data/SchoolData.h"
#include "exchange/CellValues.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/ImportRun.h"
#include "exchange/ListExport.h"
#include "exchange/SheetFile.h"

namespace hirasa::cli {

namespace {

using namespace exchange;

// An unknown list name is a usage error that lists the three names accepted.
ListKind listKindArgument(const QString& name) {
    const std::optional<ListKind> kind = listKindFromName(name);
    if (!kind)
        throw UsageError(
            QStringLiteral("unknown list: %1 (teachers, levels or timetable)").arg(name));
    return *kind;
}

// Refused leaves the switch and takes the final return, as does any value the switch does not
// list.
QString verdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::New:
        return QStringLiteral("new");
    case Verdict::Present:
        return QStringLiteral("present");
    case Verdict::Hidden:
        return QStringLiteral("hidden");
    case Verdict::Refused:
        break;
    }
    return QStringLiteral("refused");
}

// Prints one line per planned row: the file line, the verdict and the shown cells joined by " | ".
// Refusals and then notes follow after " -- ". Stored rows the file lacks are printed last.
void printVerdicts(QTextStream& out, const ImportPlan& plan) {
    for (const PlannedRow& row : plan.rows) {
        out << "line " << row.line << ": " << verdictWord(row.verdict) << ": "
            << row.shown.join(QStringLiteral(" | "));
        if (!row.refusals.isEmpty())
            out << " -- " << row.refusals.join(QStringLiteral("; "));
        if (!row.notes.isEmpty())
            out << " -- " << row.notes.join(QStringLiteral("; "));
        out << '\n';
    }
    for (const AbsentRow& row : plan.absentRows)
        out << "not in the file: " << row.shown << '\n';
}

// Which sheet and rows were taken, and how names and hours were put together.
void printTable(QTextStream& out, const SheetFile& file, int sheet, const ImportPlan& plan) {
    // The sheet taken is mentioned only for a workbook with more than one sheet.
    if (file.sheets.size() > 1)
        out << texts::sheetTaken(file.sheets.at(sheet).name, int(file.sheets.size())) << '\n';
    out << texts::headerRowTaken(plan.headerLine) << '\n';
    // QList::value returns an empty default when the index is out of range, so a missing header
    // row or cell gives empty text instead of a crash.
    const QList<QVariant> headers = file.sheets.at(sheet).rows.value(plan.headerRow).cells;
    // Only when the plan found separate surname and given-name columns is the way they are joined
    // shown.
    if (plan.nameParts.found()) {
        out << texts::nameJoined(cellText(headers.value(plan.nameParts.surname)),
                                 cellText(headers.value(plan.nameParts.givenName)))
            << '\n';
    }
}

// A dry run words the same counts as what would have happened. Hidden, removed and added-level
// counts are left out when they are zero.
void printSummary(QTextStream& out, const ImportSummary& summary, bool dryRun) {
    if (dryRun)
        out << "dry run, nothing stored; it would have ";
    out << "added " << summary.added << ", updated " << summary.updated << ", skipped "
        << summary.skipped << " present, refused " << summary.refused;
    if (summary.hidden)
        out << ", hidden " << summary.hidden;
    if (summary.removed)
        out << ", removed " << summary.removed;
    if (summary.levelsAdded)
        out << "; levels added " << summary.levelsAdded;
    out << Qt::endl;
    if (!summary.backupCopy.isEmpty())
        out << "backup copy: " << summary.backupCopy << Qt::endl;
}

// The list name and the file are positional and come first; only the arguments after them are
// parsed as options.
int importList(CliContext& context, const QStringList& arguments) {
    if (arguments.size() < 2)
        throw UsageError(QStringLiteral("import needs a list name and a file"));
    const ListKind kind = listKindArgument(arguments[0]);
    const CliOptions options =
        CliOptions::parse(arguments.mid(2), {QStringLiteral("--sheet")},
                          {QStringLiteral("--update"), QStringLiteral("--replace"),
                           QStringLiteral("--keep-hidden"), QStringLiteral("--dry-run")});
    // Any leftover word after the file is refused.
    if (!options.words.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument: %1").arg(options.words.first()));
    const bool update = options.has(QStringLiteral("--update"));
    const bool replace = options.has(QStringLiteral("--replace"));
    const bool dryRun = options.has(QStringLiteral("--dry-run"));
    if (update && replace)
        throw UsageError(QStringLiteral("--update and --replace exclude each other"));

    const std::unique_ptr<SchoolData> school = context.openDatabase();
    const SheetFile file = readSheetFile(arguments[1]);
    if (file.csv) {
        context.out << "CSV in " << encodingName(file.csv->encoding) << ", separated by '"
                    << file.csv->separator << "'\n";
    }
    // --sheet picks a sheet by name or number. Without it, bestSheet chooses the sheet it judges
    // best for the list kind.
    const int sheet = options.has(QStringLiteral("--sheet"))
                          ? sheetNamed(file.sheets, options.value(QStringLiteral("--sheet")))
                          : bestSheet(kind, file.sheets);
    TableOptions table;
    table.keepHidden = options.has(QStringLiteral("--keep-hidden"));
    const ImportPlan plan = planImport(school->database(), kind, file.sheets.at(sheet), {}, table);
    // Missing columns stop the import before anything is printed or written.
    if (!plan.canImport())
        throw ExchangeError(texts::missingColumns(plan.missingColumns));
    printTable(context.out, file, sheet, plan);
    printVerdicts(context.out, plan);
    // The two flags were already checked to exclude each other. Without either, rows already
    // present are skipped.
    const PresentRows presentRows = replace  ? PresentRows::Replace
                                    : update ? PresentRows::Update
                                             : PresentRows::Skip;
    // A dry run only summarises the plan; runImport is the one call that writes.
    const ImportSummary summary =
        dryRun ? summarise(plan, presentRows) : runImport(school->database(), plan, presentRows);
    printSummary(context.out, summary, dryRun);
    // Fails only when rows were refused and nothing was written. For example, 3 refused with 5
    // added exits 0.
    return summary.refused > 0 && summary.wroteNothing() ? 1 : 0;
}

int exportList(CliContext& context, const QStringList& arguments) {
    // The arguments must be exactly LIST --xlsx FILE in that order. "teachers out.xlsx --xlsx" is
    // rejected.
    if (arguments.size() != 3 || arguments[1] != u"--xlsx")
        throw UsageError(QStringLiteral("export needs a list name and --xlsx FILE"));
    const ListKind kind = listKindArgument(arguments[0]);
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    const int rows = exchange::exportList(school->database(), kind, arguments[2]);
    context.out << "wrote " << arguments[2] << " (" << rows << " rows)" << Qt::endl;
    return 0;
}

} // namespace

CliCommand importCommand() {
    return {QStringLiteral("import"), QStringLiteral("import LIST FILE [OPTIONS]"),
            QStringLiteral("import teachers, levels or timetable from .xlsx, .ods or CSV; "
                           "--sheet NAME|N takes that sheet of a workbook, --update overwrites "
                           "rows already present, --replace also removes stored rows the file "
                           "lacks (after a backup copy), --keep-hidden imports hidden rows, "
                           "--dry-run stores nothing"),
            importList};
}

CliCommand exportCommand() {
    return {QStringLiteral("export"), QStringLiteral("export LIST --xlsx FILE"),
            QStringLiteral("write teachers, levels or timetable to an .xlsx workbook"), exportList};
}

} // namespace hirasa::cli
