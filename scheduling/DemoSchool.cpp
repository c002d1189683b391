// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DemoSchool.h"

#include "data/Dataset.h"
#include "data/QuietInteraction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Transaction.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/Weekdays.h"

namespace hirasa {

namespace {

// Each entry of slotsPerDay counts slots taken from the front of this list, so it must be three or
// less.
const QStringList timeSlots{QStringLiteral("08:00-10:00"), QStringLiteral("10:30-12:30"),
                            QStringLiteral("14:00-16:00")};

// 24 surnames here and 24 first names below; teacherName's pairing works from both counts.
const QStringList surnames{
    QStringLiteral("بن علي"), QStringLiteral("بوزيد"),   QStringLiteral("حمادي"),
    QStringLiteral("زروقي"),  QStringLiteral("قاسمي"),   QStringLiteral("مرابط"),
    QStringLiteral("بلقاسم"), QStringLiteral("سعيداني"), QStringLiteral("عمراني"),
    QStringLiteral("شريف"),   QStringLiteral("بوعلام"),  QStringLiteral("حداد"),
    QStringLiteral("منصوري"), QStringLiteral("بن يوسف"), QStringLiteral("خليفي"),
    QStringLiteral("رحماني"), QStringLiteral("سلامي"),   QStringLiteral("عباسي"),
    QStringLiteral("يحياوي"), QStringLiteral("بوشامة"),  QStringLiteral("لعريبي"),
    QStringLiteral("مسعودي"), QStringLiteral("بلعيد"),   QStringLiteral("طالبي")};

const QStringList firstNames{
    QStringLiteral("محمد"),  QStringLiteral("فاطمة"),      QStringLiteral("أحمد"),
    QStringLiteral("خديجة"), QStringLiteral("عبد القادر"), QStringLiteral("أمينة"),
    QStringLiteral("يوسف"),  QStringLiteral("نادية"),      QStringLiteral("كريم"),
    QStringLiteral("سعاد"),  QStringLiteral("مراد"),       QStringLiteral("ليلى"),
    QStringLiteral("رشيد"),  QStringLiteral("حورية"),      QStringLiteral("سمير"),
    QStringLiteral("نعيمة"), QStringLiteral("جمال"),       QStringLiteral("صليحة"),
    QStringLiteral("عمر"),   QStringLiteral("زهرة"),       QStringLiteral("إبراهيم"),
    QStringLiteral("وهيبة"), QStringLiteral("مصطفى"),      QStringLiteral("سامية")};

// Surname then first name, all different: teacher i pairs surname i mod 24 with a first name
// that shifts with every round of surnames.
QString teacherName(int i) {
    const int s = int(surnames.size());
    const int round = i / s;
    // i = 0 gives surname 0 with first name 0; i = 24 starts round 1 with surname 0 and first name
    // 1; i = 25 gives surname 1 and first name 2. For surname k the first name is (25·round + k)
    // mod 24 = (round + k) mod 24, so rounds 0 to 23 give it 24 different first names.
    QString name = surnames.at(i % s) + u' ' + firstNames.at((round + i) % int(firstNames.size()));
    // From round 24 on (i ≥ 576) the pairs repeat, so a number is appended: i = 576 gives surname
    // 0, first name 0 and the suffix 2.
    if (round >= firstNames.size())
        name += u' ' + QString::number(round / firstNames.size() + 1);
    return name;
}

// One exam period: a date and one of the slot texts.
struct ExamPeriod {
    QDate date;
    QString timeSlot;
};

QList<ExamPeriod> examPeriods(const DemoSchoolPlan& plan) {
    QList<ExamPeriod> periods;
    QDate day = plan.firstExamDay;
    // Each entry is one exam day. Fridays and Saturdays are skipped before every day, the first
    // included; otherwise days follow one another. The small plan's {3, 2, 3, 2, 2} gives 5 days
    // and 12 periods, in date then slot order.
    for (int slotCount : plan.slotsPerDay) {
        while (day.dayOfWeek() == Qt::Friday || day.dayOfWeek() == Qt::Saturday)
            day = day.addDays(1);
        for (int s = 0; s < slotCount; ++s)
            periods.append({day, timeSlots.at(s)});
        day = day.addDays(1);
    }
    return periods;
}

void fillProfile(Dataset& profile, const DemoSchoolPlan& plan) {
    // The profile is one record: a new one on an empty dataset, otherwise the current one is
    // edited.
    if (profile.isEmpty())
        profile.append();
    else
        profile.edit();
    profile.setFieldValue(QStringLiteral("nom_ecol"), plan.institution);
    profile.setFieldValue(QStringLiteral("wilaya"), plan.place);
    profile.setFieldValue(QStringLiteral("mawsim"), plan.schoolYear);
    profile.setFieldValue(QStringLiteral("fasl"), plan.term);
    profile.setFieldValue(QStringLiteral("resrv"), plan.reservesPerPeriod);
    profile.setFieldValue(QStringLiteral("show_sal"), true);
    profile.setFieldValue(QStringLiteral("show_jop"), true);
    profile.post();
}

// Each level sits its subjects in consecutive periods; the levels start at evenly spaced
// periods and with different subjects, so that every period mixes a few levels and subjects.
void fillLevels(Dataset& levels, Dataset& timetable, const DemoSchoolPlan& plan) {
    const QList<ExamPeriod> periods = examPeriods(plan);
    const int periodCount = int(periods.size());
    const int levelCount = int(plan.levels.size());
    const int subjectCount = int(plan.subjects.size());
    for (int l = 0; l < levelCount; ++l) {
        // Integer division spreads the starts: 12 periods and 4 levels give first periods 0, 3, 6
        // and 9.
        const int firstPeriod = l * periodCount / levelCount;
        levels.append();
        levels.setFieldValue(QStringLiteral("ClassName"), plan.levels.at(l).name);
        levels.setFieldValue(QStringLiteral("NumberOfSections"), plan.levels.at(l).sections);
        // The level is posted before its timetable rows are appended, so they follow it as the
        // master record.
        levels.post();
        for (int j = 0; j < subjectCount; ++j) {
            // Level l sits subject (l + j) mod subjects in period (first + j) mod periods. In the
            // small plan, period 3 holds level 0's subject 3, level 1's subject 1 and level 3's
            // subject 1.
            const ExamPeriod& period = periods.at((firstPeriod + j) % periodCount);
            timetable.append(); // takes the level's ClassID and ClassName from the master
            timetable.setFieldValue(QStringLiteral("SubjectName"),
                                    plan.subjects.at((l + j) % subjectCount));
            timetable.setFieldValue(QStringLiteral("ExamDate"), period.date);
            timetable.setFieldValue(QStringLiteral("TimeSlot"), period.timeSlot);
            // Every exam asks for the plan's proctorsPerExam.
            timetable.setFieldValue(QStringLiteral("RequiredProctors"), plan.proctorsPerExam);
            timetable.post();
        }
    }
}

// Specialties go round the subjects and days off round the whole week, so some teachers
// are off on a weekend day and work every exam day.
void fillTeachers(Dataset& teachers, const DemoSchoolPlan& plan) {
    // Teacher i has subject i mod subjects and weekday i mod 7 off: in the small plan teacher 9
    // has subject 1 and weekday 2 off. Every usage count starts at 0.
    for (int i = 0; i < plan.teachers; ++i) {
        teachers.append();
        teachers.setFieldValue(QStringLiteral("FullName"), teacherName(i));
        teachers.setFieldValue(QStringLiteral("Specialty"),
                               plan.subjects.at(i % plan.subjects.size()));
        teachers.setFieldValue(QStringLiteral("DayOff"), weekdayNames().at(i % 7));
        teachers.setFieldValue(QStringLiteral("UsageCount"), 0);
        teachers.post();
    }
}

void fillRooms(SchoolData& school) {
    Dataset& rooms = *school.roomMapping;
    // Walks the room mapping records that already exist and appends none, naming each with its
    // position counted from 1.
    for (int i = 0; i < rooms.recordCount(); ++i) {
        rooms.moveTo(i);
        rooms.setFieldValue(QStringLiteral("RoomID"), QStringLiteral("قاعة %1").arg(i + 1));
        rooms.post();
    }
    // The shared update query is closed and cleared before the new SQL and closed again after, so
    // no earlier or later use meets a leftover statement.
    school.updateQuery.close();
    school.updateQuery.clear();
    school.updateQuery.setSql(QString::fromLatin1(sql::copyRoomsIntoExams));
    school.updateQuery.execute();
    school.updateQuery.close();
}

} // namespace

DemoSchoolPlan DemoSchoolPlan::small() {
    // Makes 12 sections in 4 levels of 3, 8 subjects, 30 teachers and 12 periods over 5 days.
    DemoSchoolPlan plan;
    plan.institution = QStringLiteral("متوسطة الشهيد أحمد بوقرة");
    plan.place = QStringLiteral("البليدة");
    plan.schoolYear = QStringLiteral("2024/2025");
    plan.term = QStringLiteral("الفصل الثالث");
    for (const QString& year : {QStringLiteral("الأولى"), QStringLiteral("الثانية"),
                                QStringLiteral("الثالثة"), QStringLiteral("الرابعة")})
        plan.levels.append({QStringLiteral("السنة %1 متوسط").arg(year), 3});
    plan.subjects = {QStringLiteral("اللغة العربية"),      QStringLiteral("الرياضيات"),
                     QStringLiteral("اللغة الفرنسية"),     QStringLiteral("اللغة الإنجليزية"),
                     QStringLiteral("العلوم الطبيعية"),    QStringLiteral("العلوم الفيزيائية"),
                     QStringLiteral("التاريخ والجغرافيا"), QStringLiteral("التربية الإسلامية")};
    plan.teachers = 30;
    plan.firstExamDay = QDate(2025, 5, 25);
    plan.slotsPerDay = {3, 2, 3, 2, 2};
    return plan;
}

DemoSchoolPlan DemoSchoolPlan::large() {
    // Makes 14 levels with 40 sections: 5 + 3 for the first two, then 4 + 2 + 2 + 3 + 3 + 2 = 16
    // for each of the two later years. It also makes 12 subjects, 120 teachers, and 24 periods
    // over 10 days.
    DemoSchoolPlan plan;
    plan.institution = QStringLiteral("ثانوية الأمير عبد القادر");
    plan.place = QStringLiteral("المدية");
    plan.schoolYear = QStringLiteral("2024/2025");
    plan.term = QStringLiteral("الفصل الثالث");
    plan.levels = {{QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا"), 5},
                   {QStringLiteral("أولى جذع مشترك آداب"), 3}};
    for (const QString& year : {QStringLiteral("ثانية"), QStringLiteral("ثالثة")}) {
        plan.levels.append({{year + QStringLiteral(" علوم تجريبية"), 4},
                            {year + QStringLiteral(" رياضيات"), 2},
                            {year + QStringLiteral(" تقني رياضي"), 2},
                            {year + QStringLiteral(" تسيير واقتصاد"), 3},
                            {year + QStringLiteral(" آداب وفلسفة"), 3},
                            {year + QStringLiteral(" لغات أجنبية"), 2}});
    }
    plan.subjects = {QStringLiteral("اللغة العربية وآدابها"),
                     QStringLiteral("الرياضيات"),
                     QStringLiteral("العلوم الفيزيائية"),
                     QStringLiteral("علوم الطبيعة والحياة"),
                     QStringLiteral("اللغة الفرنسية"),
                     QStringLiteral("اللغة الإنجليزية"),
                     QStringLiteral("التاريخ والجغرافيا"),
                     QStringLiteral("العلوم الإسلامية"),
                     QStringLiteral("الفلسفة"),
                     QStringLiteral("التكنولوجيا"),
                     QStringLiteral("الاقتصاد والمناجمنت"),
                     QStringLiteral("الإعلام الآلي")};
    plan.teachers = 120;
    plan.firstExamDay = QDate(2025, 5, 25);
    plan.slotsPerDay = {3, 2, 3, 2, 2, 3, 2, 3, 2, 2};
    return plan;
}

DemoSchoolPlan DemoSchoolPlan::scaled(const DemoSchoolPlan& plan, int factor) {
    // Every level is copied factor times, and copies after the first carry their number; subjects
    // and periods stay the same, so each period holds factor times the exams. The large plan
    // scaled by 3 has 42 levels, 120 sections and 360 teachers.
    DemoSchoolPlan bigger = plan;
    bigger.levels.clear();
    for (int copy = 1; copy <= factor; ++copy) {
        for (const Level& level : plan.levels)
            bigger.levels.append(
                {copy == 1 ? level.name : level.name + u' ' + QString::number(copy),
                 level.sections});
    }
    bigger.teachers = plan.teachers * factor;
    return bigger;
}

int DemoSchoolPlan::sectionCount() const {
    // Sums the sections of every level; the small plan gives 12.
    int count = 0;
    for (const Level& level : levels)
        count += level.sections;
    return count;
}

void fillDemoSchool(SchoolData& school, const DemoSchoolPlan& plan) {
    // All writes sit in one transaction committed at the end. The papers table is populated after
    // levels, timetable and teachers are in, with a QuietInteraction that lives only for that
    // call. Rooms are named after it. The subjects dataset is refreshed only once everything is
    // committed.
    Transaction transaction(school.database());
    fillProfile(*school.profile, plan);
    fillLevels(*school.levels, *school.levelTimetable, plan);
    fillTeachers(*school.teachers, plan);
    QuietInteraction quiet;
    ExamTableBuilder(school, quiet).populatePapersTable();
    fillRooms(school);
    transaction.commit();
    school.subjects->refresh();
}

} // namespace hirasa
