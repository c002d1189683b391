// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "scheduling/DutyChanges.h"
#include "scheduling/DutyOverview.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"
#include "support/SmallSchool.h"

#include <QtTest>
#include <algorithm>

using namespace hirasa;

namespace {

// The exam day every School builds on. Exam rows with a fourth field are placed that many days
// after it, and "/off" teachers get its weekday as their day off.
const QDate tuesday(2025, 6, 10);
// Role names as they are stored in duties. The tests only ever turn them into and out of the
// letters "P" and "R".
const QString primary = QStringLiteral("حارس");
const QString reserve = QStringLiteral("احتياط");

// Any role that is not exactly primary reads as "R", so an unexpected role shows up as a reserve
// rather than failing.
QString roleLetter(const QString& role) {
    return role == primary ? QStringLiteral("P") : QStringLiteral("R");
}

// Only "P" maps to primary. Every other letter, including a mistyped one, maps to reserve.
QString roleNamed(const QString& letter) {
    return letter == u"P" ? primary : reserve;
}

// A school written in short texts. Teachers: their specialty, "/off" for a day off on Tuesday;
// they are Teacher 1, 2, … Exam rows: "subject slot [required [days after Tuesday]]", exam 1,
// 2, … Duties: "exam:teacher:P" (primary) or ":R" (reserve).
struct School : test::SmallSchool {
    // Builds teachers, then exams, then reserves, then duties. Duties name exams and teachers by
    // the 1-based ids they got in that order. After all duties are given, it refreshes the
    // assignment and teacher datasets.
    School(const QStringList& teachers, const QStringList& exams, int reserves,
           const QStringList& schedule) {
        // The text before the first slash is the specialty. "Art/off" gives specialty Art with
        // Tuesday's weekday as the day off, while a plain "Art" gets "none".
        for (const QString& entry : teachers)
            teacher(entry.section(u'/', 0, 0),
                    entry.endsWith(u"/off") ? weekdayName(tuesday) : QStringLiteral("none"));
        // Missing fields default to 1 required proctor and 0 days. "Maths 08:00 2" is a Tuesday
        // exam needing two proctors. "Maths 08:00 1 1" needs one proctor and falls the day after.
        for (const QString& entry : exams) {
            const QStringList parts = entry.split(u' ');
            exam(parts.at(0), tuesday.addDays(parts.value(3, QStringLiteral("0")).toInt()),
                 parts.at(1), parts.value(2, QStringLiteral("1")).toInt());
        }
        setReserves(reserves);
        for (const QString& entry : schedule) {
            const Duty d = duty(entry);
            give(d.examId, d.teacherId, d.role);
        }
        school.assignments->refresh();
        school.teachers->refresh();
    }

    // "1:3:R" gives exam 1, teacher 3 and the reserve role. Any letter other than "P" means
    // reserve, as in roleNamed.
    static Duty duty(const QString& entry) {
        const QStringList parts = entry.split(u':');
        return {parts.at(0).toInt(), parts.at(1).toInt(), roleNamed(parts.at(2))};
    }
    // The duties as "exam:teacher:P|R", sorted.
    QStringList schedule() {
        // Keeps the exam and teacher fields of each duty row and swaps the role text for its
        // letter. Sorting makes the comparison independent of the order rows come back in. The
        // sort is on text, which orders correctly only for single-digit ids.
        QStringList rows;
        for (const QString& row : duties())
            rows << row.section(u':', 0, 1) + u':' + roleLetter(row.section(u':', 2));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Each call builds a new DutyChanges on the same school and interaction. The tests read
    // handChangeCount from such new objects, so the count must come from stored history, not from
    // the object.
    DutyChanges changes() { return DutyChanges(school, ui); }
};

// Sorts a copy taken by value, leaving the caller's list as it was.
QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

// "exam:role:before>after", with "+promoted" for a reserve who took a primary duty.
QStringList describe(const ChangeSummary& summary) {
    // section(' ', 1) keeps what follows the first space, so "Teacher 3" becomes "3". An empty
    // teacherAfter leaves nothing after ">", as in "1:P:1>" for a duty nobody took. A promoted
    // reserve shows as "1:R:3>+promoted".
    QStringList lines;
    for (const ChangedDuty& d : summary.duties)
        lines << QStringLiteral("%1:%2:%3>%4%5")
                     .arg(d.exam.examId)
                     .arg(roleLetter(d.role), d.teacherBefore.section(u' ', 1),
                          d.teacherAfter.section(u' ', 1),
                          d.reservePromoted ? QStringLiteral("+promoted") : QString());
    return lines;
}

// "exam E given/required" and "period SLOT given/asked".
QStringList gaps(const ScheduleGaps& gaps) {
    // Lists all exam lines before any period line. "exam 1 0/1" means 0 proctors given of 1
    // required. "period 08:00 0/1" means 0 reserves given of 1 asked.
    QStringList lines;
    for (const ExamShortfall& s : gaps.understaffedExams)
        lines << QStringLiteral("exam %1 %2/%3")
                     .arg(s.exam.examId)
                     .arg(s.given)
                     .arg(s.exam.requiredProctors);
    for (const PeriodShortfall& s : gaps.periodsShortOfReserves)
        lines << QStringLiteral("period %1 %2/%3")
                     .arg(s.firstExam.timeSlot)
                     .arg(s.given)
                     .arg(s.asked);
    return lines;
}

// One period with two exam rows, a free teacher (5), one of Maths (2), one off on Tuesday (3)
// and one on duty in the period (4).
School changeSchool() {
    // Teacher 1 guards exam 1 (Maths) and teacher 4 guards exam 2, both at 08:00. Teacher 2
    // teaches the exam's subject, teacher 3 is off, and teacher 5 is free. No reserves are asked.
    return School({"Art", "Maths", "Art/off", "Art", "Art"}, {"Maths 08:00", "Physics 08:00"}, 0,
                  {"1:1:P", "2:4:P"});
}

} // namespace

class tst_DutyChanges : public QObject {
    Q_OBJECT

private slots:
    void absence_data();
    void absence();
    void absenceOfTeacherWithoutDuties();
    void clashesOnRealHours_data();
    void clashesOnRealHours();
    void recordedAbsenceRefusesTheTeacher();
    void change_data();
    void change();
    void swap_data();
    void swap();
    void undoTakesBackEachChangeInTurn();
    void historyOutlivesTheProgramUntilTheNextDistribution();
    void undoRefused_data();
    void undoRefused();
    void failureLeavesEverythingAsItWas();
    void changesShowInTheDatasets();
    void overviewRanksTakersAndChecksSwaps();
    void gapsOfTheWholeSchedule();
};

// An empty slot column means the absence covers the whole day. "changed" uses describe's format
// and "gaps" uses gaps' format.
void tst_DutyChanges::absence_data() {
    QTest::addColumn<QStringList>("teachers");
    QTest::addColumn<QStringList>("exams");
    QTest::addColumn<int>("reserves");
    QTest::addColumn<QStringList>("schedule");
    QTest::addColumn<int>("absent");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("gaps");

    // Teacher 1 is absent, so reserve 3 moves up to exam 1's primary duty. The reserve place it
    // leaves is not refilled, though teacher 4 is free, so the period reports 0 of 1 reserves.
    QTest::newRow("a reserve promoted")
        << QStringList{"Art", "Art", "Art", "Art"} << QStringList{"Maths 08:00", "Physics 08:00"}
        << 1 << QStringList{"1:1:P", "2:2:P", "1:3:R"} << 1 << QString()
        << QStringList{"1:3:P", "2:2:P"} << QStringList{"1:P:1>3", "1:R:3>+promoted"}
        << QStringList{"period 08:00 0/1"};
    // The reserve teaches Maths; of the free teachers 4 and 5 have no duty yet, 2 has one.
    QTest::newRow("a free teacher found")
        << QStringList{"Art", "Art", "Maths", "Art", "Art"}
        << QStringList{"Maths 08:00", "Maths 10:00"} << 1 << QStringList{"1:1:P", "1:3:R", "2:2:P"}
        << 1 << QString() << QStringList{"1:3:R", "1:4:P", "2:2:P"} << QStringList{"1:P:1>4"}
        << QStringList{};
    // Teacher 2 teaches Maths and teacher 3 is off, so the cover asks no question and takes
    // neither. Exam 1 is left with no proctor, which shows as "1:P:1>" and "exam 1 0/1".
    QTest::newRow("nobody free") << QStringList{"Art", "Maths", "Art/off"}
                                 << QStringList{"Maths 08:00"} << 0 << QStringList{"1:1:P"} << 1
                                 << QString() << QStringList{} << QStringList{"1:P:1>"}
                                 << QStringList{"exam 1 0/1"};
    // 08:00: the reserve is promoted. 10:00: the absent teacher is the reserve; the free
    // teachers with the fewest reserve duties are 2 (whose reserve duty went) and 5: 2 is the
    // lower. 14:00: the reserve teaches Arabic; 5 is the least used of the free teachers.
    // Wednesday's duty stays.
    const QStringList wholeDay{"1:1:P", "1:2:R", "2:3:P", "2:1:R", "3:1:P", "3:4:R", "4:1:P"};
    // The fourth exam falls the day after, outside the absent day, which is why its duty stays
    // with teacher 1.
    const QStringList wholeDayExams{"Maths 08:00", "Physics 10:00", "Arabic 14:00",
                                    "Maths 08:00 1 1"};
    // Teacher 4 teaches Arabic, so it cannot replace the 14:00 Arabic primary and stays that
    // exam's reserve.
    const QStringList wholeDayTeachers{"Art", "Art", "Art", "Arabic", "Art"};
    QTest::newRow("absent a whole day with three duties")
        << wholeDayTeachers << wholeDayExams << 1 << wholeDay << 1 << QString()
        << QStringList{"1:2:P", "2:2:R", "2:3:P", "3:4:R", "3:5:P", "4:1:P"}
        << QStringList{"1:P:1>2", "1:R:2>+promoted", "2:R:1>2", "3:P:1>5"}
        << QStringList{"period 08:00 0/1"};
    // Only the 10:00 reserve moves. At that hour teachers 2 and 4 each still hold one reserve
    // duty, so teacher 5, with none, takes it.
    QTest::newRow("absent in one period")
        << wholeDayTeachers << wholeDayExams << 1 << wholeDay << 1 << QStringLiteral("10:00")
        << QStringList{"1:1:P", "1:2:R", "2:3:P", "2:5:R", "3:1:P", "3:4:R", "4:1:P"}
        << QStringList{"2:R:1>5"} << QStringList{};
    // Teacher 2 is off on Tuesday and 3 teaches the subject: neither replaces the reserve.
    QTest::newRow("a reserve without replacement")
        << QStringList{"Art", "Art/off", "Physics", "Art"} << QStringList{"Physics 08:00"} << 1
        << QStringList{"1:4:P", "1:1:R"} << 1 << QString() << QStringList{"1:4:P"}
        << QStringList{"1:R:1>"} << QStringList{"period 08:00 0/1"};
}

// Each row is one coverAbsence call. However many duties it moves, the call must ask no question
// and count as a single hand change.
void tst_DutyChanges::absence() {
    QFETCH(QStringList, teachers);
    QFETCH(QStringList, exams);
    QFETCH(int, reserves);
    QFETCH(QStringList, schedule);
    QFETCH(int, absent);
    QFETCH(QString, slot);
    QFETCH(QStringList, after);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, gaps);

    School s(teachers, exams, reserves, schedule);
    const ChangeSummary summary = s.changes().coverAbsence(absent, tuesday, slot);
    QCOMPARE(s.schedule(), after);
    QCOMPARE(describe(summary), changed);
    QCOMPARE(::gaps(summary.gaps), gaps);
    QCOMPARE(summary.kind, ChangeKind::Absence);
    QVERIFY(!summary.declined);
    s.verifyCountersMatchDuties();
    QVERIFY(s.ui.questions.isEmpty());
    QCOMPARE(s.changes().handChangeCount(), 1);
}

// An absence with nothing to cover changes no duty and adds no hand change. An unknown teacher id
// is refused outright.
void tst_DutyChanges::absenceOfTeacherWithoutDuties() {
    School s({"Art", "Art"}, {"Maths 08:00"}, 0, {"1:1:P"});
    const ChangeSummary summary = s.changes().coverAbsence(2, tuesday);
    QVERIFY(!summary.changedSomething());
    QCOMPARE(s.schedule(), QStringList{"1:1:P"});
    QCOMPARE(s.changes().handChangeCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DutyChangeRefused, s.changes().coverAbsence(9, tuesday));
}

// Exam 1 runs 08:00-10:00, and slots are compared as hours, not as text. "8h-10h" is the same
// span, and a bare "09:30" start lies inside it. "10:00-12:00" begins exactly where exam 1 ends,
// so it does not clash.
void tst_DutyChanges::clashesOnRealHours_data() {
    QTest::addColumn<QString>("otherSlot");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same hours, written otherwise") << QStringLiteral("8h-10h") << true;
    QTest::newRow("overlapping hours") << QStringLiteral("09:00-11:00") << true;
    QTest::newRow("a start alone inside") << QStringLiteral("09:30") << true;
    QTest::newRow("hours that follow") << QStringLiteral("10:00-12:00") << false;
}

// Teacher 2 guards exam 2 at `otherSlot`: taking exam 1 (08:00-10:00), by a change or a swap,
// is refused where the hours overlap; absence cover passes them over there too.
void tst_DutyChanges::clashesOnRealHours() {
    QFETCH(QString, otherSlot);
    QFETCH(bool, refused);
    School s({"Art", "Art", "Art"}, {"Maths 08:00-10:00", "Physics " + otherSlot}, 0,
             {"1:1:P", "2:2:P"});
    DutyChanges changes = s.changes();
    const QStringList before = s.schedule();
    if (refused) {
        // A refused change must leave the schedule exactly as it was.
        QVERIFY_THROWS_EXCEPTION(DutyChangeRefused, changes.changeDuty({1, 1, primary}, 2));
        QCOMPARE(s.schedule(), before);
    } else {
        changes.changeDuty({1, 1, primary}, 2);
        QCOMPARE(s.schedule(), (QStringList{"1:2:P", "2:2:P"}));
        // Undoing restores the original schedule, so the overview and the cover below start from
        // the same state in both branches.
        changes.undoLast();
    }
    // The overview must judge teacher 2 the same way changeDuty did: refused exactly where the
    // change was refused.
    const DutyOverview overview(s.school);
    const QList<TeacherStanding> takers = overview.takersOf({1, 1, primary});
    const auto second = std::find_if(takers.cbegin(), takers.cend(), [](const TeacherStanding& t) {
        return t.teacher.teacherId == 2;
    });
    QCOMPARE(isRefused(second->rules), refused);

    // Teacher 1 absent at 08:00-10:00: teacher 3 is free, teacher 2 only where hours follow.
    s.school.database().exec(QStringLiteral("UPDATE Teachers SET UsageCount = 9 WHERE "
                                            "TeacherID = 3"));
    s.school.teachers->refresh();
    const ChangeSummary cover = changes.coverAbsence(1, tuesday, QStringLiteral("08:00-10:00"));
    QCOMPARE(describe(cover), QStringList{refused ? "1:P:1>3" : "1:P:1>2"});
}

void tst_DutyChanges::recordedAbsenceRefusesTheTeacher() {
    School s = changeSchool();
    DutyChanges changes = s.changes();
    // The absence is stored even though no duty moved, and it later affects other operations on
    // the same DutyChanges.
    changes.coverAbsence(5, tuesday); // no duty: only recorded
    QCOMPARE(s.rows(QStringLiteral("SELECT TeacherID, TimeSlot FROM Absences")),
             QStringList{"5:~"}); // the whole day
    // The refusal must give the Absent rule's text as its reason.
    try {
        changes.changeDuty({1, 1, primary}, 5);
        QFAIL("an absent teacher was given a duty");
    } catch (const DutyChangeRefused& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(ruleText(DutyRule::Absent)), e.what());
    }
    const DutyOverview overview(s.school);
    const QList<TeacherStanding> takers = overview.takersOf({1, 1, primary});
    // Refused, with the teacher on duty in the period, after those who may take it.
    QCOMPARE(takers.at(takers.size() - 2).teacher.teacherId, 5);
    QCOMPARE(takers.at(takers.size() - 2).rules, QList<DutyRule>{DutyRule::Absent});
    // Filling does not use them either.
    s.school.database().exec(QStringLiteral("UPDATE Papers SET RequiredProctors = 2"));
    const ChangeSummary fill = changes.fillGaps();
    for (const ChangedDuty& d : fill.duties)
        QVERIFY(d.teacherAfter != QStringLiteral("Teacher 5"));
    QVERIFY(fill.changedSomething());
}

// "done" expects the duty to move, "declined" expects it to stay after a "no" answer, and
// "refused" expects an exception with no question asked.
void tst_DutyChanges::change_data() {
    QTest::addColumn<int>("newTeacher");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("outcome"); // done, declined or refused
    QTest::addColumn<QString>("rule");    // what the question or the refusal names

    QTest::newRow("to a free teacher") << 5 << false << "done" << QString();
    QTest::newRow("onto the specialty, confirmed")
        << 2 << true << "done" << ruleText(DutyRule::OwnSpecialty);
    QTest::newRow("onto the specialty, declined")
        << 2 << false << "declined" << ruleText(DutyRule::OwnSpecialty);
    QTest::newRow("on the day off, confirmed") << 3 << true << "done" << ruleText(DutyRule::DayOff);
    QTest::newRow("already on duty in the period")
        << 4 << true << "refused" << ruleText(DutyRule::OnDutyInPeriod);
    // These two rows have no rule, because an empty string is contained in any text and so the
    // rule check passes for any refusal.
    QTest::newRow("to the same teacher") << 1 << true << "refused" << QString();
    QTest::newRow("to nobody known") << 9 << true << "refused" << QString();
}

void tst_DutyChanges::change() {
    QFETCH(int, newTeacher);
    QFETCH(bool, answer);
    QFETCH(QString, outcome);
    QFETCH(QString, rule);

    School s = changeSchool();
    // The queued answer is read only when changeDuty asks a question. On the free-teacher and
    // refused rows it stays unused.
    s.ui.answers.enqueue(answer);
    const QStringList before = s.schedule();
    const Duty duty{1, 1, primary};
    if (outcome == u"refused") {
        try {
            s.changes().changeDuty(duty, newTeacher);
            QFAIL("the change was not refused");
        } catch (const DutyChangeRefused& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(rule), e.what());
        }
        QVERIFY(s.ui.questions.isEmpty());
    } else {
        const ChangeSummary summary = s.changes().changeDuty(duty, newTeacher);
        QCOMPARE(summary.declined, outcome == u"declined");
        QCOMPARE(s.ui.questions.size(), rule.isEmpty() ? 0 : 1);
        if (!rule.isEmpty()) {
            QVERIFY2(s.ui.questions.first().contains(rule), qPrintable(s.ui.questions.first()));
            // The question must name the proposed teacher as "Teacher N" as well as the rule.
            QVERIFY(s.ui.questions.first().contains(QStringLiteral("Teacher %1").arg(newTeacher)));
        }
    }
    const bool done = outcome == u"done";
    QCOMPARE(s.schedule(),
             done ? sorted({QStringLiteral("1:%1:P").arg(newTeacher), "2:4:P"}) : before);
    // Declined and refused changes must add no hand change, just as they leave the schedule alone.
    QCOMPARE(s.changes().handChangeCount(), done ? 1 : 0);
    s.verifyCountersMatchDuties();
}

// An empty "after" means the swap must leave the schedule as it was, whether it was refused or
// declined.
void tst_DutyChanges::swap_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("after"); // empty: refused or declined, nothing changed
    QTest::addColumn<QString>("rule");      // what the question or the refusal names

    // 1 08:00 Maths, 2 08:00 Physics, 3 10:00 Maths, 4 10:00 Arabic; teacher 3 teaches Maths,
    // teacher 2 has a duty in both periods.
    QTest::newRow("different periods")
        << "1:5:R"
        << "4:1:P" << false << QStringList{"1:1:R", "1:2:P", "2:3:P", "3:2:R", "3:4:P", "4:5:P"}
        << QString();
    // The primary and reserve of one exam trade roles, so no period clash arises.
    QTest::newRow("one exam row, primary and reserve")
        << "1:2:P"
        << "1:5:R" << false << QStringList{"1:2:R", "1:5:P", "2:3:P", "3:2:R", "3:4:P", "4:1:P"}
        << QString();
    // Teacher 2 is already reserve of exam 3 at 10:00, so taking exam 4 at 10:00 is refused even
    // though a "yes" is queued.
    QTest::newRow("would double-book")
        << "1:2:P"
        << "4:1:P" << true << QStringList{} << ruleText(DutyRule::OnDutyInPeriod);
    // Both duties are at 08:00, so neither teacher gains a clash. The only issue is teacher 3
    // taking a Maths exam, which needs confirmation.
    QTest::newRow("onto the specialty in one period, confirmed")
        << "1:2:P"
        << "2:3:P" << true << QStringList{"1:3:P", "1:5:R", "2:2:P", "3:2:R", "3:4:P", "4:1:P"}
        << ruleText(DutyRule::OwnSpecialty);
    QTest::newRow("onto the specialty, declined")
        << "1:2:P"
        << "2:3:P" << false << QStringList{} << ruleText(DutyRule::OwnSpecialty);
    // Both duties belong to teacher 2, so there is nothing to swap and the swap is refused.
    QTest::newRow("two duties of one teacher") << "1:2:P"
                                               << "3:2:R" << true << QStringList{} << QString();
    // Teacher 9 holds no duty in exam 1, so the first duty cannot be found.
    QTest::newRow("a duty no longer there") << "1:9:P"
                                            << "4:1:P" << true << QStringList{} << QString();
}

void tst_DutyChanges::swap() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, answer);
    QFETCH(QStringList, after);
    QFETCH(QString, rule);

    School s({"Art", "Art", "Maths", "Art", "Art"},
             {"Maths 08:00", "Physics 08:00", "Maths 10:00", "Arabic 10:00"}, 1,
             {"1:2:P", "2:3:P", "1:5:R", "3:4:P", "3:2:R", "4:1:P"});
    s.ui.answers.enqueue(answer);
    const QStringList before = s.schedule();
    QString refusal;
    try {
        s.changes().swapDuties(School::duty(first), School::duty(second));
    } catch (const DutyChangeRefused& e) {
        refusal = QString::fromUtf8(e.what());
    }
    // Uses the question if one was asked, otherwise the refusal text. If neither happened, it is
    // empty and only an empty rule passes.
    const QString named = s.ui.questions.value(0, refusal);
    QVERIFY2(named.contains(rule), qPrintable(named));
    QCOMPARE(s.schedule(), after.isEmpty() ? before : after);
    QCOMPARE(s.changes().handChangeCount(), after.isEmpty() ? 0 : 1);
    s.verifyCountersMatchDuties();
}

void tst_DutyChanges::undoTakesBackEachChangeInTurn() {
    School s({"Art", "Art", "Art", "Art", "Art"}, {"Maths 08:00", "Physics 08:00", "Maths 10:00"},
             1, {"1:1:P", "2:2:P", "1:3:R", "3:4:P"});
    DutyChanges changes = s.changes();
    QList<QStringList> states{s.schedule()};
    // Absent at 08:00 only: reserve 3 becomes exam 1's primary, and the reserve place stays empty.
    changes.coverAbsence(1, tuesday, QStringLiteral("08:00")); // reserve 3 promoted
    states << s.schedule();
    // Teacher 1's absence covers 08:00 only, so it may still take exam 3 at 10:00.
    changes.changeDuty({3, 4, primary}, 1); // absent at 08:00 only
    states << s.schedule();
    changes.swapDuties({1, 3, primary}, {2, 2, primary});
    states << s.schedule();
    QCOMPARE(states.last(), (QStringList{"1:2:P", "2:3:P", "3:1:P"}));
    // The absence row stays in place while the later change and swap are made on top of it.
    QCOMPARE(s.rows(QStringLiteral("SELECT TeacherID, AbsenceDate, TimeSlot FROM Absences")),
             QStringList{"1:2025-06-10:08:00"});
    QCOMPARE(changes.handChangeCount(), 3);

    // Undo runs newest first. Each step must restore the schedule saved before that change and
    // keep the counters matching the duties.
    for (ChangeKind kind : {ChangeKind::Swap, ChangeKind::Change, ChangeKind::Absence}) {
        states.removeLast();
        const ChangeSummary summary = changes.undoLast();
        QCOMPARE(summary.kind, kind);
        QVERIFY(summary.undone);
        QCOMPARE(s.schedule(), states.last());
        s.verifyCountersMatchDuties();
    }
    QCOMPARE(changes.handChangeCount(), 0);
    // Undoing the absence cover also removes the absence it recorded.
    QCOMPARE(s.rows(QStringLiteral("SELECT count(*) FROM Absences")), QStringList{"0"});
    // With the history empty, a further undo is refused.
    QVERIFY_THROWS_EXCEPTION(DutyChangeRefused, changes.undoLast());
}

void tst_DutyChanges::historyOutlivesTheProgramUntilTheNextDistribution() {
    auto s = std::make_unique<School>(QStringList{"Art", "Art", "Art"}, QStringList{"Maths 08:00"},
                                      0, QStringList{"1:1:P"});
    s->changes().changeDuty({1, 1, primary}, 2);
    const test::TestDatabase& db = s->db;
    {
        // The program starts again on the same file.
        SchoolData again(db.settings);
        test::RecordingInteraction ui;
        DutyChanges changes(again, ui);
        QCOMPARE(changes.handChangeCount(), 1);
        changes.changeDuty({1, 2, primary}, 3);
        // The undo reports teacher 2 holding the duty again. This removes only the change made in
        // this session, leaving the earlier one in the history.
        QCOMPARE(changes.undoLast().duties.first().teacherAfter, QStringLiteral("Teacher 2"));
    }
    QCOMPARE(s->changes().handChangeCount(), 1);
    // A fair distribution wipes the change history, both the count and the DutyChanges table.
    FairDistributor(s->school, s->ui).distributeFairly(1);
    QCOMPARE(s->changes().handChangeCount(), 0);
    QCOMPARE(s->rows(QStringLiteral("SELECT COUNT(*) FROM DutyChanges")), QStringList{"0"});
}

void tst_DutyChanges::undoRefused_data() {
    QTest::addColumn<QString>("meanwhile");
    // Each statement removes the duty the undo would hand back to teacher 1. The undo must then be
    // refused and leave the schedule and the history untouched.
    QTest::newRow("the schedule emptied") << "DELETE FROM Schedule";
    QTest::newRow("the new teacher's duty gone") << "DELETE FROM Schedule WHERE TeacherID = 2";
}

void tst_DutyChanges::undoRefused() {
    QFETCH(QString, meanwhile);
    School s({"Art", "Art", "Art"}, {"Maths 08:00", "Maths 10:00"}, 0, {"1:1:P", "2:3:P"});
    s.changes().changeDuty({1, 1, primary}, 2);
    s.school.database().exec(meanwhile);
    const QStringList before = s.schedule();
    QVERIFY_THROWS_EXCEPTION(DutyChangeRefused, s.changes().undoLast());
    QCOMPARE(s.schedule(), before);
    QCOMPARE(s.changes().handChangeCount(), 1);
}

void tst_DutyChanges::failureLeavesEverythingAsItWas() {
    School s({"Art", "Art", "Art"}, {"Maths 08:00", "Physics 08:00"}, 1, {"1:1:P", "1:2:R"});
    // Captures duties and every teacher's counters, so any partial write, not just a schedule
    // change, would show as a difference.
    const auto snapshot = [&] {
        return s.duties() +
               s.rows(QStringLiteral("SELECT TeacherID, UsageCount, ReserveCount FROM Teachers"));
    };
    const QStringList before = snapshot();
    // The trigger aborts every insert into DutyChanges, so the cover fails when it writes its
    // history. Equal snapshots show that nothing it did before that point stays.
    s.school.database().exec(
        QStringLiteral("CREATE TRIGGER history_full BEFORE INSERT ON DutyChanges "
                       "BEGIN SELECT RAISE(ABORT, 'disk on fire'); END"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, s.changes().coverAbsence(1, tuesday));
    QCOMPARE(snapshot(), before);
}

void tst_DutyChanges::changesShowInTheDatasets() {
    School s = changeSchool();
    // Moves to the last teacher row. Its UsageCount going from 0 to 1 after the change to teacher
    // 5 shows that row is teacher 5 and the dataset is up to date.
    s.school.teachers->last();
    QCOMPARE(s.school.teachers->intValue(QStringLiteral("UsageCount")), 0);
    s.changes().changeDuty({1, 1, primary}, 5);
    QCOMPARE(s.school.teachers->intValue(QStringLiteral("UsageCount")), 1);
    // The assignments dataset must show the new holder without the test refreshing it.
    Dataset* shown = s.school.assignments;
    QStringList names;
    for (int row = 0; row < shown->recordCount(); ++row)
        names << shown->value(row, shown->fieldIndex(QStringLiteral("FullName"))).toString();
    QCOMPARE(sorted(names), (QStringList{"Teacher 4", "Teacher 5"}));
}

void tst_DutyChanges::overviewRanksTakersAndChecksSwaps() {
    School s({"Art", "Maths", "Art/off", "Art", "Art", "Art"},
             {"Maths 08:00", "Physics 08:00", "Physics 10:00"}, 0, {"1:1:P", "2:4:P", "3:6:P"});
    const DutyOverview overview(s.school);
    QStringList takers;
    for (const TeacherStanding& t : overview.takersOf({1, 1, primary}))
        takers << QStringLiteral("%1:%2:%3")
                      .arg(t.teacher.teacherId)
                      .arg(t.duties.size())
                      .arg(rulesText(t.rules));
    // Free first, fewest duties first; then those needing a confirmation; the busy one last.
    QCOMPARE(takers, (QStringList{"5:0:", "6:1:", "2:0:" + ruleText(DutyRule::OwnSpecialty),
                                  "3:0:" + ruleText(DutyRule::DayOff),
                                  "4:1:" + ruleText(DutyRule::OnDutyInPeriod)}));

    QStringList swaps;
    for (const SwapOption& o : overview.swapOptions({1, 1, primary}))
        swaps << QStringLiteral("%1:%2:%3")
                     .arg(o.duty.duty.examId)
                     .arg(o.duty.duty.teacherId)
                     .arg(o.rules.isRefused() ? "refused" : "allowed");
    // Both other duties can be swapped with: exam 2 shares the period, and exam 3 is at 10:00.
    QCOMPARE(swaps, (QStringList{"2:4:allowed", "3:6:allowed"}));
    QCOMPARE(overview.examDays(), QList<QDate>{tuesday});
    // Only days and slots that have exams are listed, one each, in order.
    QCOMPARE(overview.timeSlotsOn(tuesday), (QStringList{"08:00", "10:00"}));
}

void tst_DutyChanges::gapsOfTheWholeSchedule() {
    // Exam 1 needs two proctors but has one. Exam 3 has only a reserve, which does not count as a
    // proctor. The 08:00 period asks for one reserve and has none, while 10:00 has teacher 1 as
    // its reserve and is not listed.
    School s({"Art", "Art"}, {"Maths 08:00 2", "Physics 08:00", "Maths 10:00"}, 1,
             {"1:1:P", "2:2:P", "3:1:R"});
    QCOMPARE(gaps(ScheduleGaps::of(s.school)),
             (QStringList{"exam 1 1/2", "exam 3 0/1", "period 08:00 0/1"}));
}

// Runs every slot without a GUI application.
QTEST_GUILESS_MAIN(tst_DutyChanges)
#include "tst_dutychanges.moc"
