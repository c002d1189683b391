#include "cli/DutyChangeCommands.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleInteraction.h"
#include "data/SchoolData.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/DutyChanges.h"
#include "scheduling/DutyLookup.h"
#include "scheduling/DutyOverview.h"
#include "scheduling/FairDistributor.h"

#include <limits>
#include <memory>
#include <optional>

namespace hirasa::cli {

namespace {

// --force answers yes to the rule questions, and says so beside each of them.
class ForcingInteraction : public ConsoleInteraction {
public:
    using ConsoleInteraction::ConsoleInteraction;
    bool confirm(const QString& title, const QString& text) override {
        messages() << title << ": " << text << " -> yes (--force)" << Qt::endl;
        return true;
    }
};

QString roleName(const QString& role) {
    return role == primaryRole ? QStringLiteral("primary") : QStringLiteral("reserve");
}

QString examText(const ExamInfo& exam) {
    return QStringLiteral("exam %1 (%2, %3, %4 %5)")
        .arg(QString::number(exam.examId), exam.className, exam.subject,
             values::dateToStorage(exam.date), timeslots::leftToRight(exam.timeSlot));
}

QString dutyLine(const ChangedDuty& duty) {
    const QString where = examText(duty.exam) + u' ' + roleName(duty.role) + QStringLiteral(": ");
    if (duty.reservePromoted)
        return where + duty.teacherBefore + QStringLiteral(" leaves the reserve to take the duty");
    if (duty.teacherBefore.isEmpty())
        return where + duty.teacherAfter + QStringLiteral(" restored");
    if (duty.teacherAfter.isEmpty())
        return where + duty.teacherBefore + QStringLiteral(" removed, nobody qualifies: UNCOVERED");
    return where + duty.teacherBefore + QStringLiteral(" -> ") + duty.teacherAfter;
}

QString kindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Absence:
        return QStringLiteral("absence cover");
    case ChangeKind::Swap:
        return QStringLiteral("swap");
    case ChangeKind::Change:
        break;
    }
    return QStringLiteral("change");
}

int printSummary(QTextStream& out, const ChangeSummary& summary, int handChanges) {
    if (summary.declined) {
        out << "nothing changed: the change breaks a rule of the distribution; give --force to "
               "make it anyway"
            << Qt::endl;
        return 1;
    }
    if (!summary.changedSomething()) {
        out << "nothing changed: no duty in that time" << Qt::endl;
        return 0;
    }
    out << (summary.undone ? QStringLiteral("undone: ") : QString()) << kindName(summary.kind)
        << ", " << summary.duties.size() << " schedule rows changed\n";
    for (const ChangedDuty& duty : summary.duties)
        out << "  " << dutyLine(duty) << '\n';
    for (const ExamShortfall& gap : summary.gaps.understaffedExams)
        out << "gap: " << examText(gap.exam) << " has " << gap.given << " of "
            << gap.exam.requiredProctors << " invigilators\n";
    for (const PeriodShortfall& gap : summary.gaps.periodsShortOfReserves)
        out << "gap: period " << values::dateToStorage(gap.firstExam.date) << ' '
            << timeslots::leftToRight(gap.firstExam.timeSlot) << " has " << gap.given << " of "
            << gap.asked << " reserves\n";
    out << "hand changes since the last distribution: " << handChanges << Qt::endl;
    return 0;
}

// The value of an option the command cannot do without.
QString required(const CliOptions& options, const QString& name) {
    if (!options.has(name))
        throw UsageError(QStringLiteral("%1 is required").arg(name));
    return options.value(name);
}

int examOption(const CliOptions& options, const QString& name) {
    required(options, name);
    return int(qMin<quint32>(*options.wholeNumber(name), std::numeric_limits<int>::max()));
}

// The duty of the named teacher on that exam row, in either role.
Duty dutyOf(DutyChanges& changes, const QString& teacherName, int examId) {
    const TeacherInfo teacher = changes.lookup().requireTeacherNamed(teacherName);
    if (const std::optional<Duty> duty = changes.lookup().dutyOf(teacher.teacherId, examId))
        return *duty;
    throw std::runtime_error(
        QStringLiteral("%1 has no duty on exam %2").arg(teacherName).arg(examId).toStdString());
}

// Runs one change on the database with the interaction `--force` asks for.
template <typename Change> int runChange(CliContext& context, bool force, Change change) {
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    ConsoleInteraction asking(context.err);
    ForcingInteraction forcing(context.err);
    DutyChanges changes(*school, force ? static_cast<Interaction&>(forcing) : asking);
    const ChangeSummary summary = change(changes);
    return printSummary(context.out, summary, changes.handChangeCount());
}

QDate dateOption(const CliOptions& options) {
    const QDate date = QDate::fromString(required(options, QStringLiteral("--date")), Qt::ISODate);
    if (!date.isValid())
        throw UsageError(QStringLiteral("--date takes a date as yyyy-MM-dd"));
    return date;
}

int absent(CliContext& context, const QStringList& arguments) {
    const CliOptions options =
        CliOptions::parse(arguments, {QStringLiteral("--teacher"), QStringLiteral("--date"),
                                      QStringLiteral("--slot")});
    options.requireWords(0, QStringLiteral("absent takes no arguments but its options"));
    const QString name = required(options, QStringLiteral("--teacher"));
    const QDate date = dateOption(options);
    // Exam rows hold their slots in the one form; a slot that does not read is matched as given.
    const QString given = options.value(QStringLiteral("--slot"));
    const QString slot = timeslots::normalised(given).value_or(given);
    return runChange(context, false, [&](DutyChanges& changes) {
        const TeacherInfo teacher = changes.lookup().requireTeacherNamed(name);
        return changes.coverAbsence(teacher.teacherId, date, slot);
    });
}

int change(CliContext& context, const QStringList& arguments) {
    const QString force = QStringLiteral("--force");
    const CliOptions options = CliOptions::parse(
        arguments, {QStringLiteral("--exam"), QStringLiteral("--teacher"), QStringLiteral("--to")},
        {force});
    options.requireWords(0, QStringLiteral("change takes no arguments but its options"));
    const int examId = examOption(options, QStringLiteral("--exam"));
    const QString from = required(options, QStringLiteral("--teacher"));
    const QString to = required(options, QStringLiteral("--to"));
    return runChange(context, options.has(force), [&](DutyChanges& changes) {
        const Duty duty = dutyOf(changes, from, examId);
        return changes.changeDuty(duty, changes.lookup().requireTeacherNamed(to).teacherId);
    });
}

int swap(CliContext& context, const QStringList& arguments) {
    const QString force = QStringLiteral("--force");
    const CliOptions options =
        CliOptions::parse(arguments,
                          {QStringLiteral("--exam"), QStringLiteral("--teacher"),
                           QStringLiteral("--with-exam"), QStringLiteral("--with-teacher")},
                          {force});
    options.requireWords(0, QStringLiteral("swap takes no arguments but its options"));
    const int firstExam = examOption(options, QStringLiteral("--exam"));
    const int secondExam = examOption(options, QStringLiteral("--with-exam"));
    const QString firstTeacher = required(options, QStringLiteral("--teacher"));
    const QString secondTeacher = required(options, QStringLiteral("--with-teacher"));
    return runChange(context, options.has(force), [&](DutyChanges& changes) {
        return changes.swapDuties(dutyOf(changes, firstTeacher, firstExam),
                                  dutyOf(changes, secondTeacher, secondExam));
    });
}

// The duties with the exam identities that change and swap take, of one day or one teacher.
int duties(CliContext& context, const QStringList& arguments) {
    const QString dateName = QStringLiteral("--date");
    const QString teacherName = QStringLiteral("--teacher");
    const CliOptions options = CliOptions::parse(arguments, {dateName, teacherName});
    options.requireWords(0, QStringLiteral("duties takes no arguments but its options"));
    const std::optional<QDate> day =
        options.has(dateName) ? std::optional(dateOption(options)) : std::nullopt;
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    const DutyOverview overview(*school);
    const QList<DutyListing> listings =
        options.has(teacherName)
            ? overview.dutiesOf(DutyLookup(school->database())
                                    .requireTeacherNamed(options.value(teacherName))
                                    .teacherId)
            : overview.duties();
    int listed = 0;
    for (const DutyListing& listing : listings) {
        if (day && listing.exam.date != *day)
            continue;
        context.out << examText(listing.exam) << ' ' << roleName(listing.duty.role) << ": "
                    << listing.teacherName << '\n';
        ++listed;
    }
    context.out << listed << (listed == 1 ? " duty" : " duties") << Qt::endl;
    return 0;
}

int undo(CliContext& context, const QStringList& arguments) {
    CliOptions::parse(arguments, {}).requireWords(0, QStringLiteral("undo takes no arguments"));
    return runChange(context, false, [](DutyChanges& changes) { return changes.undoLast(); });
}

} // namespace

CliCommand absentCommand() {
    return {QStringLiteral("absent"),
            QStringLiteral("absent --teacher NAME --date yyyy-MM-dd [--slot TEXT]"),
            QStringLiteral("replace an absent teacher's duties that day (or in one time slot)"),
            absent};
}

CliCommand changeCommand() {
    return {QStringLiteral("change"),
            QStringLiteral("change --exam ID --teacher NAME --to NAME [--force]"),
            QStringLiteral("give a teacher's duty on an exam row to another teacher"), change};
}

CliCommand swapCommand() {
    return {QStringLiteral("swap"),
            QStringLiteral("swap --exam ID --teacher NAME --with-exam ID --with-teacher NAME "
                           "[--force]"),
            QStringLiteral("swap two teachers' duties"), swap};
}

CliCommand dutiesCommand() {
    return {QStringLiteral("duties"), QStringLiteral("duties [--date yyyy-MM-dd] [--teacher NAME]"),
            QStringLiteral("list the duties with their exam IDs, of one day or one teacher"),
            duties};
}

CliCommand undoCommand() {
    return {QStringLiteral("undo"), QStringLiteral("undo"),
            QStringLiteral("undo the last absence cover, change or swap"), undo};
}

} // namespace hirasa::cli
