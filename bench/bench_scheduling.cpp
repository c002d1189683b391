// SPDX-License-Identifier: GPL-3.0-or-later
// Times the rebuild of the exam rows and the fair distribution on three demo schools (small,
// large, four times large), each in its own temporary database. Prints the median of several
// runs; the targets are distribute <= 150 ms on the large school and <= 3 s on the 4x one.

#include "data/QuietInteraction.h"
#include "data/SchoolData.h"
#include "data/Settings.h"
#include "scheduling/DemoSchool.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace hirasa;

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

void benchSchool(const char* label, const DemoSchoolPlan& plan, int runs) {
    QTemporaryDir dir;
    DatabaseSettings settings;
    settings.file = dir.filePath(QStringLiteral("bench.db"));
    // A throwaway file: any key will do.
    settings.key = QString::number(1000 + QRandomGenerator::global()->bounded(9000));
    SchoolData school(settings);
    fillDemoSchool(school, plan);

    QuietInteraction quiet;
    ExamTableCounts counts;
    const double populateMs =
        medianMs(runs, [&] { counts = ExamTableBuilder(school, quiet).populatePapersTable(); });
    DistributionSummary summary;
    const double distributeMs =
        medianMs(runs, [&] { summary = FairDistributor(school, quiet).distributeFairly(1); });

    std::printf("%-8s %4d sections %5d exam rows %4d teachers | populate %8.1f ms | "
                "distribute %8.1f ms | %5d primary %4d reserve %4d shortages\n",
                label, counts.sections, counts.examRows, plan.teachers, populateMs, distributeMs,
                summary.primaryDuties, summary.reserveDuties,
                summary.primaryShortages + summary.reserveShortages);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const DemoSchoolPlan large = DemoSchoolPlan::large();
    benchSchool("small", DemoSchoolPlan::small(), 9);
    benchSchool("large", large, 9);
    benchSchool("4x", DemoSchoolPlan::scaled(large, 4), 5);
    return 0;
}
