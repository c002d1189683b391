// Times the preparation of the four reports and the writing of the general schedule as PDF and
// as xlsx, on the large demo school (distributed), in a temporary database. Prints the median
// of several runs; the target is well under one second for preparing and for the PDF.
// With a folder as argument, the general schedule's PDF and xlsx are kept there to look at.

#include "cli/DemoSchool.h"
#include "cli/QuietInteraction.h"
#include "data/Settings.h"
#include "data/Tconn.h"
#include "reports/PagePainter.h"
#include "reports/Reports.h"
#include "reports/XlsxExport.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace hirasa;
using namespace hirasa::reports;

namespace {

double medianMs(int runs, const std::function<void()>& work) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString keep = app.arguments().value(1);

    QTemporaryDir dir;
    DatabaseSettings settings;
    settings.file = dir.filePath(QStringLiteral("bench.db"));
    settings.key = QString::number(1000 + QRandomGenerator::global()->bounded(9000));
    Tconn conn(settings);
    const cli::DemoSchoolPlan plan = cli::DemoSchoolPlan::large();
    cli::fillDemoSchool(conn, plan);
    cli::QuietInteraction quiet;
    ExamTableBuilder(conn, quiet).populatePapersTable();
    FairDistributor(conn, quiet).distributeFairly(1);
    std::printf("large demo school: %d sections, %d teachers, %d assignments\n",
                plan.sectionCount(), plan.teachers, conn.ABSQuery1->recordCount());

    for (const ReportKind kind :
         {ReportKind::General, ReportKind::Signatures, ReportKind::Teachers, ReportKind::Classes}) {
        PreparedReport report;
        const double ms = medianMs(9, [&] { report = prepareReport(conn, kind); });
        std::printf("prepare %-10s %8.1f ms  %4d pages\n", qPrintable(reportName(kind)), ms,
                    int(report.pages.size()));
    }

    const PreparedReport general = prepareReport(conn, ReportKind::General);
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    const QString pdf = QDir(folder).filePath(QStringLiteral("general.pdf"));
    const QString xlsx = QDir(folder).filePath(QStringLiteral("general.xlsx"));
    std::printf("write general PDF    %8.1f ms  %8lld bytes\n",
                medianMs(5, [&] { writePdf(general, pdf); }), QFileInfo(pdf).size());
    std::printf("write general xlsx   %8.1f ms  %8lld bytes\n",
                medianMs(5, [&] { writeXlsx(general, xlsx); }), QFileInfo(xlsx).size());
    std::printf("save prepared report %8.1f ms\n", medianMs(5, [&] {
                    general.save(QDir(folder).filePath(QStringLiteral("general.hrp")));
                }));
    return 0;
}
