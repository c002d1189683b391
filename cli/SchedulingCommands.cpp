// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SchedulingCommands.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleInteraction.h"
#include "data/DatabaseError.h"
#include "data/SchoolData.h"
#include "scheduling/DemoSchool.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"

#include <QFileInfo>
#include <optional>

namespace hirasa::cli {

namespace {

int initDatabase(CliContext& context, const QStringList& arguments) {
    // Only --demo is accepted, and its value picks the plan. Any other option is left to the
    // parser to refuse.
    const CliOptions options = CliOptions::parse(arguments, {QStringLiteral("--demo")});
    options.requireWords(0, QStringLiteral("init takes no arguments but --demo"));
    std::optional<DemoSchoolPlan> plan;
    if (options.has(QStringLiteral("--demo"))) {
        const QString size = options.value(QStringLiteral("--demo"));
        // Only "small" and "large" are accepted; any other value throws before the database path
        // is even looked at.
        if (size == u"small")
            plan = DemoSchoolPlan::small();
        else if (size == u"large")
            plan = DemoSchoolPlan::large();
        else
            throw UsageError(QStringLiteral("--demo takes small or large, not %1").arg(size));
    }

    // The existence check comes after the argument checks, so a bad --demo value is reported even
    // when the file already exists.
    const QString path = context.settings.resolvedPath();
    if (QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("%1 exists already; init never overwrites a file").arg(path));
    // Without --demo this function stays empty and createDatabase receives it that way. The lambda
    // holds plan by reference, which stays valid because createDatabase is called within this
    // scope.
    std::function<void(SchoolData&)> fill;
    if (plan)
        fill = [&plan](SchoolData& school) { fillDemoSchool(school, *plan); };
    SchoolData::createDatabase(context.settings, fill);
    context.out << "created " << path << Qt::endl;
    return 0;
}

int populate(CliContext& context, const QStringList& arguments) {
    CliOptions::parse(arguments, {}).requireWords(0, QStringLiteral("populate takes no arguments"));
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    // The builder's messages go to standard output.
    ConsoleInteraction interaction(context.out);
    ExamTableBuilder(*school, interaction).populatePapersTable();
    return 0;
}

int distribute(CliContext& context, const QStringList& arguments) {
    const CliOptions options = CliOptions::parse(arguments, {QStringLiteral("--seed")});
    options.requireWords(0, QStringLiteral("distribute takes no arguments but --seed"));
    // The seed is optional, and its parsing is left to the options helper.
    const std::optional<quint32> seed = options.wholeNumber(QStringLiteral("--seed"));

    const std::unique_ptr<SchoolData> school = context.openDatabase();
    // Shortage messages go to the error stream, so standard output carries only the summary below.
    ConsoleInteraction shortages(context.err);
    const DistributionSummary summary = FairDistributor(*school, shortages).distributeFairly(seed);
    // Each total is the sum of its two parts. For example, 40 primary and 8 reserve duties print
    // as "duties given: 48 (40 primary, 8 reserve)"; the seed is taken from the summary, not from
    // the option.
    context.out << "duties given: " << summary.primaryDuties + summary.reserveDuties << " ("
                << summary.primaryDuties << " primary, " << summary.reserveDuties << " reserve)\n"
                << "shortages: " << summary.primaryShortages + summary.reserveShortages << " ("
                << summary.primaryShortages << " primary, " << summary.reserveShortages
                << " reserve)\n"
                << "seed: " << summary.seed << Qt::endl;
    return 0;
}

} // namespace

// These three factories pair a command word and its help text with one of the handlers above.
CliCommand initCommand() {
    return {QStringLiteral("init"), QStringLiteral("init [--demo small|large]"),
            QStringLiteral("create a new database, empty or with a demo school"), initDatabase};
}

CliCommand populateCommand() {
    return {QStringLiteral("populate"), QStringLiteral("populate"),
            QStringLiteral("rebuild the exam rows and the room mapping from the timetable"),
            populate};
}

CliCommand distributeCommand() {
    return {QStringLiteral("distribute"), QStringLiteral("distribute [--seed N]"),
            QStringLiteral("distribute the invigilation duties fairly"), distribute};
}

} // namespace hirasa::cli
