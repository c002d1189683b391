// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReportCommand.h"

#include "data/OutputTarget.h"
#include "data/QuietInteraction.h"
#include "data/SchoolData.h"
#include "reports/PagePainter.h"
#include "reports/Reports.h"
#include "reports/XlsxExport.h"
#include "scheduling/ExamTableBuilder.h"

namespace hirasa::cli {

namespace {

// Expects exactly three words in a fixed order: the report name, then the format flag, then the
// file, as in "teachers --pdf out.pdf". Any other count is a usage error before anything is
// opened.
int writeReport(CliContext& context, const QStringList& arguments) {
    if (arguments.size() != 3)
        throw UsageError(
            QStringLiteral("report needs a report name and --pdf FILE or --xlsx FILE"));
    const std::optional<reports::ReportKind> kind = reports::reportKindFromName(arguments[0]);
    if (!kind)
        throw UsageError(QStringLiteral("unknown report: %1 (teachers, classes, general or "
                                        "signatures)")
                             .arg(arguments[0]));
    // The flag must be the second word; a file name given there is reported as an unexpected
    // argument.
    const QString& format = arguments[1];
    if (format != u"--pdf" && format != u"--xlsx")
        throw UsageError(QStringLiteral("unexpected argument: %1").arg(format));
    const QString& file = arguments[2];

    const std::unique_ptr<SchoolData> school = context.openDatabase();
    checkOutputTarget(file); // the database is open now, so it is recognised under any name
    // The check runs with a quiet interaction, so it prints nothing itself. A mismatch only adds a
    // warning on the error stream, and the report is still written from the stored rows.
    QuietInteraction quiet;
    if (!ExamTableBuilder(*school, quiet).examRowsMatchTimetable())
        context.err << "warning: the exam rows do not match the timetable (levels, sections or "
                       "subjects changed since the last populate); the report shows the old "
                       "rows"
                    << Qt::endl;
    // The report is prepared once and handed to whichever writer the flag chose. Its page count is
    // the number printed below, as in "wrote out.pdf (12 pages)".
    const reports::PreparedReport report = reports::prepareReport(*school, *kind);
    if (format == u"--pdf")
        reports::writePdf(report, file);
    else
        reports::writeXlsx(report, file);
    context.out << "wrote " << file << " (" << report.pages.size() << " pages)" << Qt::endl;
    return 0;
}

} // namespace

// Binds the command word, the usage line and the help text to writeReport.
CliCommand reportCommand() {
    return {QStringLiteral("report"), QStringLiteral("report NAME --pdf FILE"),
            QStringLiteral("write a report (teachers, classes, general, signatures) as PDF, "
                           "or with --xlsx FILE as a workbook"),
            writeReport};
}

} // namespace hirasa::cli
