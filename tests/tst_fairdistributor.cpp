// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/Statement.h"
#include "data/Values.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"
#include "support/SmallSchool.h"

#include <QtTest>

using namespace hirasa;

namespace {

// Role text stored in Schedule for an exam row's own invigilator.
const QString guard = QStringLiteral("حارس");
// Role text stored in Schedule for a reserve duty of a period.
const QString reserve = QStringLiteral("احتياط");
// 2025-06-10 is a Tuesday, which dayOff_data confirms by counting from Sunday 2025-06-08.
const QDate tuesday(2025, 6, 10);

// Expected warning when the slot-th primary invigilator of an exam could not be found, followed by
// the total number required.
QString primaryText(const char* subject, int slot, int required) {
    return QString::asprintf(
        "تنبيه: الامتحان [%s] لم يجد الحارس الأساسي رقم [%d] المطلوب. العدد الكلي المطلوب: %d",
        subject, slot, required);
}

// Expected warning for a period left without a reserve, with its date formatted as the distributor
// formats it.
QString reserveText(const QDate& date, const QString& slot) {
    return QStringLiteral("تنبيه: لم يتم العثور على أستاذ احتياطي متاح للفترة: %1 %2.")
        .arg(values::formatShortDate(date), slot);
}

// A shortage on one line: the message, then its section, date and time.
QString primaryShortage(const char* subject, int slot, int required,
                        const QDate& date = QDate(2025, 6, 10)) {
    // Every exam row in these tests carries the section 1AM, as shortagesNameTheirPlace also
    // checks.
    return primaryText(subject, slot, required) + QStringLiteral(" — القسم «1AM»، ") +
           values::formatShortDate(date) + QStringLiteral("، ") + QStringLiteral("08:00");
}

// A reserve shortage has no section: the text, then the period's date and slot.
QString reserveShortage(const QDate& date, const QString& slot = QStringLiteral("08:00")) {
    return reserveText(date, slot) + QStringLiteral(" — ") + values::formatShortDate(date) +
           QStringLiteral("، ") + slot;
}

// "examId:teacherId:role" of every duty, in the order they were given.
using Duties = QStringList;

// Adds a distribute call that runs a new FairDistributor on each call, seed 1 unless given.
struct School : test::SmallSchool {
    DistributionSummary distribute(quint32 seed = 1) {
        return FairDistributor(school, ui).distributeFairly(seed);
    }
};

// Formats one duty the way School::duties lists it, e.g. duty(4, 2, guard) gives "4:2:" followed
// by the role.
QString duty(int exam, int teacher, const QString& role) {
    return QStringLiteral("%1:%2:%3").arg(exam).arg(teacher).arg(role);
}

} // namespace

class tst_FairDistributor : public QObject {
    Q_OBJECT

private slots:
    void threeTeachersOnePeriod();
    void primariesGoToLeastUsedThenLowestId();
    void tenOClockSortsBeforeNine();
    void dayOff_data();
    void dayOff();
    void specialtyBarsPrimaryButNotReserveOfAnotherSubject();
    void reserveScanStopsAboveTheLeastCount();
    void shortages_data();
    void shortages();
    void shortagesNameTheirPlace_data();
    void shortagesNameTheirPlace();
    void timeSlotTexts_data();
    void timeSlotTexts();
    void failurePartWayKeepsThePreviousSchedule();
    void roomsBeforeReserves();
    void emptyDayOffOrSpecialtyIsAvailable_data();
    void emptyDayOffOrSpecialtyIsAvailable();
    void recordedAbsenceHolds();
    void sameSeedSameScheduleOnOneFormSlots_data();
    void sameSeedSameScheduleOnOneFormSlots();
};

// Teachers 1..3, one reserve, one period with two exam rows needing one invigilator each.
void tst_FairDistributor::threeTeachersOnePeriod() {
    School school;
    for (int i = 0; i < 3; ++i)
        school.teacher();
    school.setReserves(1);
    const int first = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"));
    const int second = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"));

    QSet<int> reservesSeen;
    // Over 40 seeds the first row's guard is always teacher 1, the lowest ID when every count is
    // 0. The reserve is drawn from 2 and 3, and the second row takes the other: 5 - 2 = 3, 5 - 3 =
    // 2.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        school.distribute(seed);
        const Duties duties = school.duties();
        QCOMPARE(duties.size(), 3);
        QCOMPARE(duties.at(0), duty(first, 1, guard));
        const int reserveTeacher = duties.at(1).section(u':', 1, 1).toInt();
        QCOMPARE(duties.at(1), duty(first, reserveTeacher, reserve));
        QVERIFY(reserveTeacher == 2 || reserveTeacher == 3);
        QCOMPARE(duties.at(2), duty(second, 5 - reserveTeacher, guard));
        reservesSeen << reserveTeacher;
    }
    // Both candidates come up across the seeds, so the reserve draw really depends on the seed.
    QCOMPARE(reservesSeen, (QSet<int>{2, 3}));
    QVERIFY(school.ui.messages.isEmpty());
    school.verifyCountersMatchDuties();
    // The busy indicator goes on and off once per run.
    QCOMPARE(school.ui.busyOn, 40);
    QCOMPARE(school.ui.busyOff, 40);
    // Two exam rows plus the start make 3 event pumps per run.
    QCOMPARE(school.ui.eventPumps, 40 * 3); // once at the start, once per exam row

    // The teachers' dataset shows the new counts.
    school.school.teachers->first();
    // After the last run teacher 1 holds one guard duty, and the teachers dataset already shows
    // it.
    QCOMPARE(school.school.teachers->intValue(QStringLiteral("UsageCount")), 1);
}

void tst_FairDistributor::primariesGoToLeastUsedThenLowestId() {
    School school;
    for (int i = 0; i < 3; ++i)
        school.teacher();
    QList<int> exams;
    for (int day = 0; day < 4; ++day)
        exams << school.exam(QStringLiteral("Maths"), tuesday.addDays(day),
                             QStringLiteral("08:00"));
    // A counter left by an earlier run weighs nothing.
    school.school.database().exec(
        QStringLiteral("UPDATE Teachers SET UsageCount = 9 WHERE TeacherID = 1"));

    school.distribute();
    QCOMPARE(school.duties(), (Duties{duty(exams[0], 1, guard), duty(exams[1], 2, guard),
                                      duty(exams[2], 3, guard), duty(exams[3], 1, guard)}));
    school.verifyCountersMatchDuties();
}

// Rows are taken in slot order as the stored text compares, so "10:00" comes before "9:00" and
// gets teacher 1.
void tst_FairDistributor::tenOClockSortsBeforeNine() {
    School school;
    school.teacher();
    school.teacher();
    const int nine = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("9:00"));
    const int ten = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("10:00"));
    school.distribute();
    QCOMPARE(school.duties(), (Duties{duty(ten, 1, guard), duty(nine, 2, guard)}));
}

void tst_FairDistributor::dayOff_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("dayName");
    // The names as the teachers window offers them, Sunday first.
    const QStringList names{QStringLiteral("الأحد"),    QStringLiteral("الاثنين"),
                            QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
                            QStringLiteral("الخميس"),   QStringLiteral("الجمعة"),
                            QStringLiteral("السبت")};
    // weekdayNames must give exactly these names in this order, since day-off values are compared
    // against them.
    QCOMPARE(weekdayNames(), names);
    const QDate sunday(2025, 6, 8);
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(sunday.addDays(i).toString(u"dddd")))
            << sunday.addDays(i) << names[i];
}

void tst_FairDistributor::dayOff() {
    QFETCH(QDate, date);
    QFETCH(QString, dayName);
    // weekdayName maps each date to the same name the list gives for its position.
    QCOMPARE(weekdayName(date), dayName);

    School school;
    // Teacher 1 is off on the exam's day, so although its ID is lowest, guard goes to 2 and
    // reserve to 3.
    school.teacher(QStringLiteral("Art"), dayName); // off that day: lowest ID, yet no duty
    school.teacher();
    school.teacher();
    school.setReserves(1);
    const int exam = school.exam(QStringLiteral("Maths"), date, QStringLiteral("08:00"));
    school.distribute();
    QCOMPARE(school.duties(), (Duties{duty(exam, 2, guard), duty(exam, 3, reserve)}));
}

void tst_FairDistributor::specialtyBarsPrimaryButNotReserveOfAnotherSubject() {
    School school;
    const int mathsTeacher = school.teacher(QStringLiteral("Maths"));
    const int physicsTeacher = school.teacher(QStringLiteral("Physics"));
    school.setReserves(1);
    // One period: a Physics exam without invigilators first, then a Maths exam.
    const int physics = school.exam(QStringLiteral("Physics"), tuesday, QStringLiteral("08:00"), 0);
    const int maths = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"), 1);
    school.distribute();
    QCOMPARE(school.duties(),
             (Duties{duty(physics, mathsTeacher, reserve), duty(maths, physicsTeacher, guard)}));
    QVERIFY(school.ui.messages.isEmpty());
}

void tst_FairDistributor::reserveScanStopsAboveTheLeastCount() {
    School school;
    const QDate monday(2025, 6, 9);
    // Off on Monday, so Monday's reserve can only be the other teacher.
    const int offOnMonday = school.teacher(QStringLiteral("Art"), weekdayName(monday));
    const int other = school.teacher();
    school.setReserves(1);
    const int mondayExam = school.exam(QStringLiteral("Maths"), monday, QStringLiteral("08:00"), 0);
    const int tuesdayExam =
        school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"), 1);
    school.distribute();

    // On Tuesday the least reserve count (0) belongs to the teacher already on guard there; the
    // free teacher has 1 and is not drawn.
    QCOMPARE(school.duties(),
             (Duties{duty(mondayExam, other, reserve), duty(tuesdayExam, offOnMonday, guard)}));
    // The single message is Tuesday's missing reserve, and Monday reports nothing.
    QCOMPARE(school.ui.messages, QStringList{reserveShortage(tuesday)});
}

void tst_FairDistributor::shortages_data() {
    QTest::addColumn<int>("teachers");
    QTest::addColumn<QVariant>("required");
    QTest::addColumn<QVariant>("reserves");
    QTest::addColumn<QStringList>("messages");

    // S1 and S2 share Tuesday's period and S3 is on Wednesday, so there are two periods and two
    // possible reserve shortages.
    const QString r1 = reserveShortage(tuesday), r2 = reserveShortage(tuesday.addDays(1));
    // With nobody available, each row reports only its first missing slot, and a period's reserve
    // shortage follows its first row.
    QTest::newRow("nobody qualified")
        << 0 << QVariant(2) << QVariant(1)
        << QStringList{primaryShortage("S1", 1, 2), r1, primaryShortage("S2", 1, 2),
                       primaryShortage("S3", 1, 2, tuesday.addDays(1)), r2};
    // Teacher 1 takes S1's slot 1, so S1 is short at slot 2. Already busy in that period, it
    // leaves S2 short at slot 1. On Wednesday it takes S3's slot 1, so S3 is short at slot 2.
    QTest::newRow("one teacher, three required")
        << 1 << QVariant(3) << QVariant(1)
        << QStringList{primaryShortage("S1", 2, 3), r1, primaryShortage("S2", 1, 3),
                       primaryShortage("S3", 2, 3, tuesday.addDays(1)), r2};
    // With none required, only the reserves are missed, once per period.
    QTest::newRow("no invigilators required")
        << 0 << QVariant(0) << QVariant(1) << QStringList{r1, r2};
    // A negative requirement is treated like none. With no teacher at all, each period reports its
    // reserve shortage once.
    QTest::newRow("negative required, two reserves")
        << 0 << QVariant(-1) << QVariant(2) << QStringList{r1, r2};
    // An empty requirement and no reserves give no messages at all.
    QTest::newRow("empty required, no reserves") << 0 << QVariant() << QVariant(0) << QStringList{};
    // Negative or empty reserve counts mean none wanted, so only primary shortages remain.
    QTest::newRow("negative reserves")
        << 0 << QVariant(1) << QVariant(-1)
        << QStringList{primaryShortage("S1", 1, 1), primaryShortage("S2", 1, 1),
                       primaryShortage("S3", 1, 1, tuesday.addDays(1))};
    QTest::newRow("empty reserves")
        << 0 << QVariant(1) << QVariant()
        << QStringList{primaryShortage("S1", 1, 1), primaryShortage("S2", 1, 1),
                       primaryShortage("S3", 1, 1, tuesday.addDays(1))};
}

void tst_FairDistributor::shortages() {
    QFETCH(int, teachers);
    QFETCH(QVariant, required);
    QFETCH(QVariant, reserves);
    QFETCH(QStringList, messages);

    School school;
    for (int i = 0; i < teachers; ++i)
        school.teacher();
    school.setReserves(reserves);
    school.exam(QStringLiteral("S1"), tuesday, QStringLiteral("08:00"), required);
    school.exam(QStringLiteral("S2"), tuesday, QStringLiteral("08:00"), required);
    school.exam(QStringLiteral("S3"), tuesday.addDays(1), QStringLiteral("08:00"), required);

    const DistributionSummary summary = school.distribute();
    QCOMPARE(school.ui.messages, messages);
    // The summary's totals agree with what was reported and what was written.
    QCOMPARE(summary.primaryShortages + summary.reserveShortages, messages.size());
    QCOMPARE(summary.primaryDuties + summary.reserveDuties, school.duties().size());
    school.verifyCountersMatchDuties();
}

void tst_FairDistributor::shortagesNameTheirPlace_data() {
    QTest::addColumn<int>("required");
    QTest::addColumn<int>("reserves");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");

    const QString slot = QStringLiteral("10:30-12:00");
    // A primary shortage is placed at its exam row's section.
    QTest::newRow("a primary invigilator: the exam row's section")
        << 1 << 0 << primaryText("Maths", 1, 1) << QStringLiteral("1AM");
    // The reserves are the period's: no section, and the period as dates and times are shown.
    QTest::newRow("a reserve: the period alone") << 0 << 1 << reserveText(tuesday, slot) << "";
}

void tst_FairDistributor::shortagesNameTheirPlace() {
    QFETCH(int, required);
    QFETCH(int, reserves);
    QFETCH(QString, text);
    QFETCH(QString, section);

    School school;
    school.setReserves(reserves);
    school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("10:30-12:00"), required);
    school.distribute();

    // Exactly one shortage is placed. Its text, section, date and slot are kept as separate
    // fields.
    QCOMPARE(school.ui.reports.size(), 1);
    const PlacedMessage& shortage = school.ui.reports.first();
    QCOMPARE(shortage.text, text);
    QCOMPARE(shortage.section, section);
    QCOMPARE(shortage.date, tuesday);
    QCOMPARE(shortage.timeSlot, QStringLiteral("10:30-12:00"));
    // The one-line form starts with the text and contains no '|'.
    QVERIFY2(!shortage.oneLine().contains(u'|'), qPrintable(shortage.oneLine()));
    QVERIFY(shortage.oneLine().startsWith(text));
}

void tst_FairDistributor::timeSlotTexts_data() {
    QTest::addColumn<QString>("secondSlot");
    QTest::addColumn<int>("duties");

    // One teacher: a second duty only where the hours do not overlap the first.
    QTest::newRow("same text") << QStringLiteral("08:00-10:00") << 1;
    // A blank inside does not make the slot different hours.
    QTest::newRow("same hours, a blank inside") << QStringLiteral("08:00 -10:00") << 1;
    QTest::newRow("overlapping hours") << QStringLiteral("09:00-11:00") << 1;
    // A start alone at 9:30 lies inside 08:00-10:00.
    QTest::newRow("a start alone inside") << QStringLiteral("9:30") << 1;
    // It starts exactly where the first ends, so the one teacher can take both.
    QTest::newRow("hours that follow") << QStringLiteral("10:00-12:00") << 2;
    // A slot that cannot be read is not treated as overlapping, so it gets its own duty.
    QTest::newRow("unreadable, another text") << QStringLiteral("morning") << 2;
}

void tst_FairDistributor::timeSlotTexts() {
    QFETCH(QString, secondSlot);
    QFETCH(int, duties);

    School school;
    school.teacher();
    school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00-10:00"));
    school.exam(QStringLiteral("Physics"), tuesday, secondSlot);
    school.distribute();
    QCOMPARE(school.duties().size(), duties);
    // Each exam needs one invigilator; every one not given is a single message.
    QCOMPARE(school.ui.messages.size(), 2 - duties);
}

void tst_FairDistributor::failurePartWayKeepsThePreviousSchedule() {
    School school;
    for (int i = 0; i < 4; ++i)
        school.teacher();
    school.setReserves(1);
    school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"), 2);
    // The last exam is on the second day, so the trigger fires after the first day's duties are
    // written.
    const int last =
        school.exam(QStringLiteral("Physics"), tuesday.addDays(1), QStringLiteral("08:00"), 2);
    school.distribute();
    const auto snapshot = [&] {
        return school.duties() + school.rows(QStringLiteral(
                                     "SELECT TeacherID, UsageCount, ReserveCount FROM Teachers"));
    };
    const QStringList before = snapshot();

    school.school.database().exec(
        QStringLiteral(
            "CREATE TRIGGER fail_last_exam BEFORE INSERT ON Schedule WHEN NEW.ExamID = %1 "
            "BEGIN SELECT RAISE(ABORT, 'disk on fire'); END")
            .arg(last));
    try {
        // A different seed from the first run, so a rollback cannot go unseen by chance.
        school.distribute(2);
        QFAIL("the failing insert went unnoticed");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(u"disk on fire"), qPrintable(e.message()));
    }
    // Duties and all three counters match the earlier schedule, so the failed run was undone as a
    // whole.
    QCOMPARE(snapshot(), before);
    // The busy indicator is switched off even when the run throws.
    QCOMPARE(school.ui.busyOff, school.ui.busyOn);
}

// Four rooms of one period, four reserves wanted, six teachers: the first room's invigilator
// and four reserves leave one teacher for the second room; the last two rooms each take a
// reserve, and the period is left with two, reported short twice.
void tst_FairDistributor::roomsBeforeReserves() {
    School school;
    for (int i = 0; i < 6; ++i)
        school.teacher();
    school.setReserves(4);
    QList<int> rooms;
    for (const char* subject : {"S1", "S2", "S3", "S4"})
        rooms << school.exam(QString::fromLatin1(subject), tuesday, QStringLiteral("08:00-10:00"));
    const DistributionSummary summary = school.distribute();

    // Every room of the period gets its one guard before the reserves are filled out.
    for (int room : rooms)
        QCOMPARE(school.rows(QStringLiteral("SELECT count(*) FROM Schedule WHERE ExamID = %1 AND "
                                            "Role = '%2'")
                                 .arg(room)
                                 .arg(guard)),
                 QStringList{"1"});
    QCOMPARE(
        school.rows(QStringLiteral("SELECT count(*) FROM Schedule WHERE Role = '%1'").arg(reserve)),
        QStringList{"2"});
    QCOMPARE(summary.primaryDuties, 4);
    QCOMPARE(summary.reserveDuties, 2);
    QCOMPARE(summary.primaryShortages, 0);
    QCOMPARE(summary.reserveShortages, 2);
    // The two missing reserves are reported as two identical messages for the period.
    QCOMPARE(school.ui.messages, QStringList(2, reserveShortage(QDate(2025, 6, 10), QStringLiteral("08:00-10:00"))));
    school.verifyCountersMatchDuties();
}

// Null or empty day off and specialty mean no restriction. "none" matches no weekday name, and
// Music matches no exam.
void tst_FairDistributor::emptyDayOffOrSpecialtyIsAvailable_data() {
    QTest::addColumn<QVariant>("specialty");
    QTest::addColumn<QVariant>("dayOff");
    QTest::newRow("no day off (null)") << QVariant(QStringLiteral("Art")) << QVariant();
    QTest::newRow("no day off (empty)") << QVariant(QStringLiteral("Art")) << QVariant(u""_qs);
    QTest::newRow("no specialty (null)") << QVariant() << QVariant(QStringLiteral("none"));
    QTest::newRow("no specialty (empty)") << QVariant(u""_qs) << QVariant(QStringLiteral("none"));
    QTest::newRow("a subject with no exam")
        << QVariant(QStringLiteral("Music")) << QVariant(QStringLiteral("none"));
}

void tst_FairDistributor::emptyDayOffOrSpecialtyIsAvailable() {
    QFETCH(QVariant, specialty);
    QFETCH(QVariant, dayOff);
    School school;
    const int teacher = school.teacher();
    // The UPDATE touches every teacher, here the only one.
    Statement blank(school.school.database(),
                    QStringLiteral("UPDATE Teachers SET Specialty = :s, DayOff = :d"));
    blank.bindValue(QStringLiteral(":s"), specialty);
    blank.bindValue(QStringLiteral(":d"), dayOff);
    blank.execute();
    const int exam = school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"));
    school.distribute();
    QCOMPARE(school.duties(), Duties{duty(exam, teacher, guard)});
}

void tst_FairDistributor::recordedAbsenceHolds() {
    School school;
    const int absent = school.teacher();
    const int other = school.teacher();
    // The absence covers 09:00-11:00, which overlaps 08:00-10:00 but not 14:00-16:00.
    school.school.database().exec(
        QStringLiteral("INSERT INTO Absences (TeacherID, AbsenceDate, TimeSlot) VALUES (%1, "
                       "'2025-06-10', '09:00-11:00')")
            .arg(absent));
    // The absent teacher has the lowest ID but cannot take the morning, which goes to the other.
    const int morning =
        school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00-10:00"));
    const int afternoon =
        school.exam(QStringLiteral("Maths"), tuesday, QStringLiteral("14:00-16:00"));
    school.distribute();
    // Absent at hours that overlap the morning only: the afternoon is theirs (least used).
    QCOMPARE(school.duties(),
             (Duties{duty(morning, other, guard), duty(afternoon, absent, guard)}));
}

// Each digest is the MD5 hex of that seed's duty list joined by blanks.
void tst_FairDistributor::sameSeedSameScheduleOnOneFormSlots_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("seed 7") << quint32(7) << QByteArray("2e177a23fa889dd64e0687f55aec4f70");
    QTest::newRow("seed 2024") << quint32(2024) << QByteArray("199c31bbc490b3e23dcd01aea60b233c");
}

// Slots in the one form, no two periods of a date overlapping: the schedule a seed gives is
// pinned, duty by duty, so that a change to the search that alters any draw shows here.
void tst_FairDistributor::sameSeedSameScheduleOnOneFormSlots() {
    QFETCH(quint32, seed);
    QFETCH(QByteArray, digest);

    School school;
    const QStringList subjects{QStringLiteral("Maths"), QStringLiteral("Physics"),
                               QStringLiteral("Arabic"), QStringLiteral("Art")};
    QStringList daysOff = weekdayNames();
    daysOff << QStringLiteral("none");
    // 17 teachers cycle through 4 subjects and 8 day-off choices, the 7 names plus "none".
    for (int i = 0; i < 17; ++i)
        school.teacher(subjects.at(i % subjects.size()), daysOff.at(i % daysOff.size()));
    school.setReserves(2);
    const QDate sunday(2025, 6, 8);
    const QStringList hours{QStringLiteral("08:00-10:00"), QStringLiteral("10:30-12:30"),
                            QStringLiteral("14:00-16:00")};
    // Four days from Sunday have 2 or 3 periods in turn (2 + day % 2), 10 periods in all. Each
    // period has three exam rows needing 1 or 2 invigilators.
    for (int day = 0; day < 4; ++day) {
        for (int slot = 0; slot < 2 + day % 2; ++slot) {
            for (int exam = 0; exam < 3; ++exam)
                school.exam(subjects.at((day + slot + exam) % subjects.size()), sunday.addDays(day),
                            hours.at(slot), 1 + (day + exam) % 2);
        }
    }
    school.distribute(seed);
    // Any change to order, draw or role in any duty changes the digest.
    const QByteArray found =
        QCryptographicHash::hash(school.duties().join(u' ').toUtf8(), QCryptographicHash::Md5)
            .toHex();
    QCOMPARE(found, digest);
    school.verifyCountersMatchDuties();
}

QTEST_GUILESS_MAIN(tst_FairDistributor)
#include "tst_fairdistributor.moc"
