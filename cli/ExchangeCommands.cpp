#include "cli/ExchangeCommands.h"

#include "cli/CliOptions.h"
#include "data/SchoolData.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/ImportRun.h"
#include "exchange/ListExport.h"
#include "exchange/SheetFile.h"

namespace hirasa::cli {

namespace {

using namespace exchange;

ListKind listKindArgument(const QString& name) {
    const std::optional<ListKind> kind = listKindFromName(name);
    if (!kind)
        throw UsageError(
            QStringLiteral("unknown list: %1 (teachers, levels or timetable)").arg(name));
    return *kind;
}

QString verdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::New:
        return QStringLiteral("new");
    case Verdict::Present:
        return QStringLiteral("present");
    case Verdict::Refused:
        break;
    }
    return QStringLiteral("refused");
}

void printVerdicts(QTextStream& out, const ImportPlan& plan) {
    for (const PlannedRow& row : plan.rows) {
        out << "line " << row.line << ": " << verdictWord(row.verdict) << ": "
            << row.shown.join(QStringLiteral(" | "));
        if (!row.refusals.isEmpty())
            out << " -- " << row.refusals.join(QStringLiteral("; "));
        out << '\n';
    }
}

void printSummary(QTextStream& out, const ImportSummary& summary, bool dryRun) {
    if (dryRun)
        out << "dry run, nothing stored; it would have ";
    out << "added " << summary.added << ", updated " << summary.updated << ", skipped "
        << summary.skipped << " present, refused " << summary.refused;
    if (summary.levelsAdded)
        out << "; levels added " << summary.levelsAdded;
    out << Qt::endl;
}

int importList(CliContext& context, const QStringList& arguments) {
    if (arguments.size() < 2)
        throw UsageError(QStringLiteral("import needs a list name and a file"));
    const ListKind kind = listKindArgument(arguments[0]);
    const CliOptions options = CliOptions::parse(
        arguments.mid(2), {}, {QStringLiteral("--update"), QStringLiteral("--dry-run")});
    if (!options.words.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument: %1").arg(options.words.first()));
    const bool update = options.has(QStringLiteral("--update"));
    const bool dryRun = options.has(QStringLiteral("--dry-run"));

    const std::unique_ptr<SchoolData> school = context.openDatabase();
    const SheetFile file = readSheetFile(arguments[1]);
    if (file.csv) {
        context.out << "CSV in " << encodingName(file.csv->encoding) << ", separated by '"
                    << file.csv->separator << "'\n";
    }
    const ImportPlan plan = planImport(school->database(), kind, file.sheet);
    if (!plan.canImport())
        throw ExchangeError(texts::missingColumns(plan.missingColumns));
    printVerdicts(context.out, plan);
    const PresentRows presentRows = update ? PresentRows::Update : PresentRows::Skip;
    const ImportSummary summary =
        dryRun ? summarise(plan, presentRows) : runImport(school->database(), plan, presentRows);
    printSummary(context.out, summary, dryRun);
    return summary.refused > 0 && summary.wroteNothing() ? 1 : 0;
}

int exportList(CliContext& context, const QStringList& arguments) {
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
            QStringLiteral("import teachers, levels or timetable from .xlsx or CSV; --update "
                           "overwrites rows already present, --dry-run stores nothing"),
            importList};
}

CliCommand exportCommand() {
    return {QStringLiteral("export"), QStringLiteral("export LIST --xlsx FILE"),
            QStringLiteral("write teachers, levels or timetable to an .xlsx workbook"), exportList};
}

} // namespace hirasa::cli
