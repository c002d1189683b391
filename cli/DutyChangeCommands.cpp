// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DutyChangeCommands.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleInteraction.h"
#include "data/SchoolData.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/Absences.h"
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
    // Every rule question is answered yes and echoed to the error stream with a "(--force)" mark,
    // so the output shows which rules were overridden. runChange picks this interaction only when
    // --force is given.
    bool confirm(const QString& title, const QString& text) override {
        messages() << title << ": " << text << " -> yes (--force)" << Qt::endl;
        return true;
    }
};

// Any role other than primaryRole is printed as "reserve"; the value is not checked further.
QString roleName(const QString& role) {
    return role == primaryRole ? QStringLiteral("primary") : QStringLiteral("reserve");
}

// Builds the exam label that duty lines, gap lines and the duties listing share: id, class,
// subject, the date in storage form and the slot written left to right.
QString examText(const ExamInfo& exam) {
    return QStringLiteral("exam %1 (%2, %3, %4 %5)")
        .arg(QString::number(exam.examId), exam.className, exam.subject,
             values::dateToStorage(exam.date), timeslots::leftToRight(exam.timeSlot));
}

// Picks one of five wordings from the names before and after the change. The checks run in this
// order, so a promoted reserve is reported as such even if one of the names is empty.
QString dutyLine(const ChangedDuty& duty, const ChangeSummary& summary) {
    const QString where = examText(duty.exam) + u' ' + roleName(duty.role) + QStringLiteral(": ");
    if (duty.reservePromoted)
        return where + duty.teacherBefore + QStringLiteral(" leaves the reserve to take the duty");
    // An empty name before means the row gained a teacher. A fill that is not being undone says
    // "given"; an undo or any other kind says "restored".
    if (duty.teacherBefore.isEmpty())
        return where + duty.teacherAfter +
               (summary.kind == ChangeKind::Fill && !summary.undone ? QStringLiteral(" given")
                                                                    : QStringLiteral(" restored"));
    // An empty name after means the row lost its teacher. Outside an undo this leaves the row
    // without cover, so the line flags it in capitals.
    if (duty.teacherAfter.isEmpty())
        return where + duty.teacherBefore +
               (summary.undone ? QStringLiteral(" removed")
                               : QStringLiteral(" removed, nobody qualifies: UNCOVERED"));
    // Both names are set, so this is a plain hand-over, shown as "before -> after".
    return where + duty.teacherBefore + QStringLiteral(" -> ") + duty.teacherAfter;
}

// Change leaves the switch and takes the return after it, as does any value the switch does not
// list.
QString kindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Absence:
        return QStringLiteral("absence cover");
    case ChangeKind::Swap:
        return QStringLiteral("swap");
    case ChangeKind::Fill:
        return QStringLiteral("fill");
    case ChangeKind::Change:
        break;
    }
    return QStringLiteral("change");
}

// Lists what the schedule still lacks. First come exams with fewer invigilators than they require,
// then periods with fewer reserves than asked. A period is named by the date and slot of its first
// exam.
void printGaps(QTextStream& out, const ScheduleGaps& gaps) {
    for (const ExamShortfall& gap : gaps.understaffedExams)
        out << "gap: " << examText(gap.exam) << " has " << gap.given << " of "
            << gap.exam.requiredProctors << " invigilators\n";
    for (const PeriodShortfall& gap : gaps.periodsShortOfReserves)
        out << "gap: period " << values::dateToStorage(gap.firstExam.date) << ' '
            << timeslots::leftToRight(gap.firstExam.timeSlot) << " has " << gap.given << " of "
            << gap.asked << " reserves\n";
}

// Returns the exit status. It is 1 only when the change was declined, and 0 otherwise, even when
// nothing changed.
int printSummary(QTextStream& out, const ChangeSummary& summary, int handChanges) {
    // A declined change prints no rows, no gaps and no hand-change count.
    if (summary.declined) {
        out << "nothing changed: the change breaks a rule of the distribution; give --force to "
               "make it anyway"
            << Qt::endl;
        return 1;
    }
    // An absence can be recorded even when no duty moves, so this is printed before the
    // nothing-changed check.
    if (summary.absenceRecorded)
        out << "absence recorded\n";
    // When nothing changed the gaps are still printed, so a fill that found nobody free still
    // shows what stays open.
    if (!summary.changedSomething()) {
        out << (summary.kind == ChangeKind::Fill ? "nothing changed: nobody free to fill a gap"
                                                 : "nothing changed: no duty in that time")
            << Qt::endl;
        printGaps(out, summary.gaps);
        return 0;
    }
    out << (summary.undone ? QStringLiteral("undone: ") : QString()) << kindName(summary.kind)
        << ", " << summary.duties.size() << " schedule rows changed\n";
    for (const ChangedDuty& duty : summary.duties)
        out << "  " << dutyLine(duty, summary) << '\n';
    printGaps(out, summary.gaps);
    // handChanges is read after the change has run, so the count includes this change.
    out << "hand changes since the last distribution: " << handChanges << Qt::endl;
    return 0;
}

// The value of an option the command cannot do without.
QString required(const CliOptions& options, const QString& name) {
    // A missing option is a usage error that names the option.
    if (!options.has(name))
        throw UsageError(QStringLiteral("%1 is required").arg(name));
    return options.value(name);
}

// The required call only makes a missing option fail with the same "is required" message as the
// others.
int examOption(const CliOptions& options, const QString& name) {
    required(options, name);
    // Numbers above the int range are clamped to its maximum, for example 4000000000 becomes
    // 2147483647, so the cast cannot wrap to a negative id.
    return int(qMin<quint32>(*options.wholeNumber(name), std::numeric_limits<int>::max()));
}

// The duty of the named teacher on that exam row, in either role.
Duty dutyOf(DutyChanges& changes, const QString& teacherName, int examId) {
    // An unknown name fails inside requireTeacherNamed. A known teacher with no duty on that exam
    // row fails below, with a message naming both the teacher and the exam.
    const TeacherInfo teacher = changes.lookup().requireTeacherNamed(teacherName);
    if (const std::optional<Duty> duty = changes.lookup().dutyOf(teacher.teacherId, examId))
        return *duty;
    throw std::runtime_error(
        QStringLiteral("%1 has no duty on exam %2").arg(teacherName).arg(examId).toStdString());
}

// Runs one change on the database with the interaction `--force` asks for.
template <typename Change> int runChange(CliContext& context, bool force, Change change) {
    // The database is opened for each command. Both interactions write to the error stream,
    // leaving standard output to the summary, and both live until this function returns, so they
    // outlast changes.
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    ConsoleInteraction asking(context.err);
    ForcingInteraction forcing(context.err);
    DutyChanges changes(*school, force ? static_cast<Interaction&>(forcing) : asking);
    // The caller's lambda does the actual change. What it returns is printed, and the status from
    // printSummary becomes the command's exit code.
    const ChangeSummary summary = change(changes);
    return printSummary(context.out, summary, changes.handChangeCount());
}

// Only ISO dates are read. "2024-06-03" is accepted, while "03.06.2024" or "2024-02-30" give an
// invalid date and a usage error.
QDate dateOption(const CliOptions& options) {
    const QDate date = QDate::fromString(required(options, QStringLiteral("--date")), Qt::ISODate);
    if (!date.isValid())
        throw UsageError(QStringLiteral("--date takes a date as yyyy-MM-dd"));
    return date;
}

// --slot names one time slot of the day; left out, the whole day. An empty one is a mistake,
// not the whole day.
QString slotOption(const CliOptions& options) {
    const QString name = QStringLiteral("--slot");
    // A --slot of spaces only is rejected, so it cannot quietly widen the change to the whole day.
    if (options.has(name) && options.value(name).trimmed().isEmpty())
        throw UsageError(
            QStringLiteral("--slot needs a time slot; leave it out for the whole day"));
    // Exam rows hold their slots in the one form; a slot that does not read is matched as given.
    const QString given = options.value(name);
    // When normalised returns nothing the text is passed on as typed, and exam rows are then
    // matched against that raw text.
    return timeslots::normalised(given).value_or(given);
}

// The options of absent and present: a teacher, a date and, for a part of the day, a slot.
struct TeacherDay {
    QString name;
    QDate date;
    // Empty when --slot was left out.
    QString slot;
};

// absent and present share this parsing; the command name only enters the error message. The
// braced list is evaluated left to right, so a missing teacher is reported before the date is
// checked.
TeacherDay teacherDayOptions(const QStringList& arguments, const QString& command) {
    const CliOptions options =
        CliOptions::parse(arguments, {QStringLiteral("--teacher"), QStringLiteral("--date"),
                                      QStringLiteral("--slot")});
    options.requireWords(0, command + QStringLiteral(" takes no arguments but its options"));
    return {required(options, QStringLiteral("--teacher")), dateOption(options),
            slotOption(options)};
}

// This command never forces, so any rule question is declined here.
int absent(CliContext& context, const QStringList& arguments) {
    const TeacherDay absence = teacherDayOptions(arguments, QStringLiteral("absent"));
    return runChange(context, false, [&](DutyChanges& changes) {
        const TeacherInfo teacher = changes.lookup().requireTeacherNamed(absence.name);
        return changes.coverAbsence(teacher.teacherId, absence.date, absence.slot);
    });
}

// All options are checked before runChange opens the database. A usage mistake therefore fails
// without touching the database.
int change(CliContext& context, const QStringList& arguments) {
    const QString force = QStringLiteral("--force");
    const CliOptions options = CliOptions::parse(
        arguments, {QStringLiteral("--exam"), QStringLiteral("--teacher"), QStringLiteral("--to")},
        {force});
    options.requireWords(0, QStringLiteral("change takes no arguments but its options"));
    const int examId = examOption(options, QStringLiteral("--exam"));
    const QString from = required(options, QStringLiteral("--teacher"));
    const QString to = required(options, QStringLiteral("--to"));
    // The source duty is resolved before the target name. A source teacher without that duty is
    // reported even when the target name is also wrong.
    return runChange(context, options.has(force), [&](DutyChanges& changes) {
        const Duty duty = dutyOf(changes, from, examId);
        return changes.changeDuty(duty, changes.lookup().requireTeacherNamed(to).teacherId);
    });
}

// --force is a flag; the other four options each take a value and all four are required.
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
    // The two dutyOf calls are arguments of one call, so when both would fail, the language does
    // not fix which error is reported.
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
    // --date is optional, but a given one must be a valid ISO date.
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
    // Counts only the rows printed after the date filter. A count of one takes the singular, for
    // example "1 duty" but "0 duties".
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

// What covered the absence: "exam 3 -> NAME" for each duty handed over, or that none moved.
QString coverText(Absences& absences, DutyLookup& lookup, const Absence& absence) {
    QStringList handed;
    for (const DutyStep& step : absences.coverOf(absence)) {
        const std::optional<TeacherInfo> taker = lookup.teacher(step.teacherAfter);
        handed << QStringLiteral("exam %1 -> %2")
                      .arg(QString::number(step.examId),
                           taker ? taker->fullName : QStringLiteral("UNCOVERED"));
    }
    return handed.isEmpty() ? QStringLiteral("no duty moved") : handed.join(QStringLiteral(", "));
}

// An empty slot reads "whole day". An empty teacher name falls back to the teacher's id number.
QString absenceLine(const Absence& absence, const QString& covered) {
    return QStringLiteral("%1 %2: %3 (%4)")
        .arg(values::dateToStorage(absence.date),
             absence.timeSlot.isEmpty() ? QStringLiteral("whole day") : absence.timeSlot,
             absence.teacherName.isEmpty() ? QString::number(absence.teacherId)
                                           : absence.teacherName,
             covered);
}

int absences(CliContext& context, const QStringList& arguments) {
    const QString dateName = QStringLiteral("--date");
    const CliOptions options = CliOptions::parse(arguments, {dateName});
    options.requireWords(0, QStringLiteral("absences takes no arguments but --date"));
    // Without --date a null QDate is passed to list. This is the "all" case the help text offers.
    const QDate day = options.has(dateName) ? dateOption(options) : QDate();
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    Absences absences(school->database());
    DutyLookup lookup(school->database());
    const QList<Absence> recorded = absences.list(day);
    for (const Absence& absence : recorded)
        context.out << absenceLine(absence, coverText(absences, lookup, absence)) << '\n';
    context.out << recorded.size() << (recorded.size() == 1 ? " absence" : " absences") << Qt::endl;
    return 0;
}

int present(CliContext& context, const QStringList& arguments) {
    const auto [name, date, slot] = teacherDayOptions(arguments, QStringLiteral("present"));
    const std::unique_ptr<SchoolData> school = context.openDatabase();
    const TeacherInfo teacher = DutyLookup(school->database()).requireTeacherNamed(name);
    // markPresent returns how many absences it removed. Zero becomes an error, and the slot
    // appears in the message only when one was given.
    const int removed = Absences(school->database()).markPresent(teacher.teacherId, date, slot);
    if (removed == 0)
        throw std::runtime_error(
            QStringLiteral("no absence of %1 recorded on %2%3")
                .arg(name, values::dateToStorage(date), slot.isEmpty() ? QString() : u' ' + slot)
                .toStdString());
    // Only the absence record goes; duties handed over when it was covered stay where they are.
    context.out << removed << (removed == 1 ? " absence" : " absences") << " removed; no duty moved"
                << Qt::endl;
    return 0;
}

int fill(CliContext& context, const QStringList& arguments) {
    // fill takes no options at all, and it never forces.
    CliOptions::parse(arguments, {}).requireWords(0, QStringLiteral("fill takes no arguments"));
    return runChange(context, false, [](DutyChanges& changes) { return changes.fillGaps(); });
}

int undo(CliContext& context, const QStringList& arguments) {
    // undo reverses the last recorded hand change. Its summary is marked "undone:", which also
    // changes the wording of the rows in dutyLine.
    CliOptions::parse(arguments, {}).requireWords(0, QStringLiteral("undo takes no arguments"));
    return runChange(context, false, [](DutyChanges& changes) { return changes.undoLast(); });
}

} // namespace

// Pairs the command name, usage line and help text with the handler above. The other command
// builders below follow the same pattern.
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

CliCommand absencesCommand() {
    return {QStringLiteral("absences"), QStringLiteral("absences [--date yyyy-MM-dd]"),
            QStringLiteral("list the recorded absences, of one day or all"), absences};
}

CliCommand presentCommand() {
    return {QStringLiteral("present"),
            QStringLiteral("present --teacher NAME --date yyyy-MM-dd [--slot TEXT]"),
            QStringLiteral("remove a recorded absence (no duty moves)"), present};
}

CliCommand fillCommand() {
    return {QStringLiteral("fill"), QStringLiteral("fill"),
            QStringLiteral("fill the gaps: empty duties and missing reserves, from free teachers"),
            fill};
}

CliCommand undoCommand() {
    return {QStringLiteral("undo"), QStringLiteral("undo"),
            QStringLiteral("undo the last absence cover, change, swap or fill"), undo};
}

} // namespace hirasa::cli
