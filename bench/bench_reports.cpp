// SPDX-License-Identifier: GPL-3.0-or-later
// Times the preparation of the four reports and the writing of the general schedule as PDF and
// as xlsx, on the large demo school (distributed), in a temporary database. Prints the median
// of several runs; the target is well under one second for preparing and for the PDF. Then
// times opening a saved report and the preview at the largest page count a file may hold.
// With a folder as argument, the general schedule's PDF and xlsx are kept there to look at.

#include "data/Dataset.h"
#include "data/QuietInteraction.h"
#include "data/SchoolData.h"
#include "data/Settings.h"
#include "reports/PagePainter.h"
#include "reports/PreviewWindow.h"
#include "reports/Reports.h"
#include "reports/XlsxExport.h"
#include "scheduling/DemoSchool.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace hirasa;
using namespace hirasa::reports;

namespace {

struct Timing {
    double wallMs = 0; // median wall-clock time
    double cpuMs = 0;  // median processor time, less disturbed by other work on the machine
};

Timing median(int runs, const std::function<void()>& work) {
    QList<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t started = std::clock();
        work();
        cpu << (std::clock() - started) * 1000.0 / CLOCKS_PER_SEC;
        wall << timer.nsecsElapsed() / 1e6;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall.at(wall.size() / 2), cpu.at(cpu.size() / 2)};
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString keep = app.arguments().value(1);

    QTemporaryDir dir;
    DatabaseSettings settings;
    settings.file = dir.filePath(QStringLiteral("bench.db"));
    settings.key = QString::number(1000 + QRandomGenerator::global()->bounded(9000));
    SchoolData school(settings);
    const DemoSchoolPlan plan = DemoSchoolPlan::large();
    fillDemoSchool(school, plan);
    QuietInteraction quiet;
    ExamTableBuilder(school, quiet).populatePapersTable();
    FairDistributor(school, quiet).distributeFairly(1);
    school.assignments->refresh(); // as the main window does after a distribution
    std::printf("large demo school: %d sections, %d teachers, %d assignments\n",
                plan.sectionCount(), plan.teachers, school.assignments->recordCount());

    std::printf("%-28s %10s %10s\n", "", "wall ms", "cpu ms");
    const auto print = [](const QString& what, const Timing& t, const QString& note) {
        std::printf("%-28s %10.1f %10.1f  %s\n", qPrintable(what), t.wallMs, t.cpuMs,
                    qPrintable(note));
    };
    for (const ReportKind kind :
         {ReportKind::General, ReportKind::Signatures, ReportKind::Teachers, ReportKind::Classes}) {
        PreparedReport report;
        const Timing t = median(9, [&] { report = prepareReport(school, kind); });
        print(QStringLiteral("prepare ") + reportName(kind), t,
              QStringLiteral("%1 pages").arg(report.pages.size()));
    }

    const PreparedReport general = prepareReport(school, ReportKind::General);
    const QDir folder(keep.isEmpty() ? dir.path() : keep);
    const QString pdf = folder.filePath(QStringLiteral("general.pdf"));
    const QString xlsx = folder.filePath(QStringLiteral("general.xlsx"));
    const QString saved = folder.filePath(QStringLiteral("general.hrp"));
    Timing t = median(5, [&] { writePdf(general, pdf); });
    print(QStringLiteral("write general PDF"), t,
          QStringLiteral("%1 bytes").arg(QFileInfo(pdf).size()));
    t = median(5, [&] { writeXlsx(general, xlsx); });
    print(QStringLiteral("write general xlsx"), t,
          QStringLiteral("%1 bytes").arg(QFileInfo(xlsx).size()));
    t = median(5, [&] { general.save(saved); });
    print(QStringLiteral("save prepared report"), t,
          QStringLiteral("%1 bytes").arg(QFileInfo(saved).size()));
    t = median(5, [&] { PreparedReport::load(saved); });
    print(QStringLiteral("open prepared report"), t, QString());

    // The longest reports a saved file may hold: the general schedule's pages repeated up to
    // the limit of boxes, and pages of one box each up to the limit of pages.
    using Limits = PreparedReportLimits;
    PreparedReport dense = general;
    dense.bands.clear(); // they would account for the first pages only
    const auto items = [](const PreparedPage& p) { return p.texts.size() + p.lines.size(); };
    qsizetype denseItems = 0;
    for (const PreparedPage& p : general.pages)
        denseItems += items(p);
    for (int i = 0; dense.pages.size() < Limits::pages; i = (i + 1) % int(general.pages.size())) {
        denseItems += items(general.pages[i]);
        if (denseItems > Limits::items)
            break;
        dense.pages.append(general.pages[i]);
    }
    PreparedReport sparse;
    PreparedPage sparsePage = general.pages.front();
    sparsePage.texts = sparsePage.texts.mid(0, 1);
    sparsePage.lines.clear();
    sparse.pages = QList<PreparedPage>(Limits::pages, sparsePage);
    for (const PreparedReport* longest : {&dense, &sparse}) {
        const QString file = folder.filePath(QStringLiteral("longest.hrp"));
        longest->save(file);
        const QString pages = QStringLiteral("%1 pages").arg(longest->pages.size());
        t = median(3, [&] { PreparedReport::load(file); });
        print(QStringLiteral("open ") + pages, t,
              QStringLiteral("%1 bytes").arg(QFileInfo(file).size()));
        t = median(3, [&] {
            PreviewWindow preview(*longest);
            preview.show();
            QApplication::processEvents();
        });
        print(QStringLiteral("preview ") + pages, t, QString());
    }
#ifdef Q_OS_UNIX // the peak is read where the system keeps it for the process
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
#endif
    return 0;
}
