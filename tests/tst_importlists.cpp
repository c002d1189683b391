// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/TimeSlots.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/ImportRun.h"
#include "exchange/ListExport.h"
#include "exchange/SheetFile.h"
#include "exchange/TextMatching.h"
#include "exchange/ZipArchive.h"
#include "support/ListFiles.h"
#include "support/QueryText.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::exchange;

// Registers these three enums as metatypes so that QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(hirasa::exchange::ListKind)
Q_DECLARE_METATYPE(hirasa::exchange::Verdict)
Q_DECLARE_METATYPE(hirasa::exchange::PresentRows)

namespace {

// This subject is the specialty of the first seeded teacher and the subject of two seeded
// timetable rows, so rows that use it match something already stored.
const QString mathematics = QStringLiteral("رياضيات");
// This is the second seeded teacher's specialty, which no timetable row has.
const QString informatics = QStringLiteral("إعلام آلي");

// A sheet from rows of cells, numbered from line 1.
Sheet sheetOf(const QList<QVariantList>& rows) {
    Sheet sheet;
    for (int r = 0; r < rows.size(); ++r)
        sheet.rows << SheetRow{r + 1, rows[r]};
    return sheet;
}

// The header is built from listFields in field order. Each field's column therefore sits at its
// own index, and a data row lists values in the same order. For timetables that order is level,
// subject, date, slot, invigilators, sections.
QVariantList titlesOf(ListKind kind) {
    QVariantList titles;
    for (const ListField& field : listFields(kind))
        titles << field.title;
    return titles;
}

// A new database holding a small school: two levels with their timetable, two teachers, one of
// them with a specialty typed by hand that no timetable subject has.
struct School {
    // Declared before db, so the database location exists before the connection opens it and is
    // destroyed only after the connection.
    test::TestDatabase location;
    Connection db;

    // Seeds two levels with 3 and 2 sections and three timetable rows. Level 1 has two subjects,
    // and level 2 has mathematics at the same date and hour as level 1. It also seeds two
    // teachers. The tests below rely on the seeded teachers, levels and template rows taking ids
    // in insertion order: teachers 1 and 2, levels 1 and 2, template rows 1 to 3.
    School() {
        db.open(location.path(), location.settings.key, Connection::OpenMode::CreateIfMissing);
        schema::create(db);
        db.exec(QStringLiteral(
            "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('الأولى', 3), ('الثانية', "
            "2);"
            "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, "
            "TimeSlot, RequiredProctors) VALUES (1, 'الأولى', 'رياضيات', '2025-06-10', '08:00', 2),"
            "(1, 'الأولى', 'علوم طبيعية', '2025-06-11', '10:00', 1),"
            "(2, 'الثانية', 'رياضيات', '2025-06-10', '08:00', 2);"
            "INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES "
            "('أحمد بن علي', 'رياضيات', 'السبت'), ('ليلى حداد', 'إعلام آلي', 'الأحد');"));
    }

    // Per the expected strings in the tests, fields come back joined by "," and rows by ";", for
    // example "الأولى,3;الثانية,2".
    QString rows(const QString& sql) { return test::queryText(db, sql); }
    // Ordered by id so that comparisons with expected text do not depend on storage order.
    QString teachers() {
        return rows(QStringLiteral("SELECT FullName, Specialty, DayOff FROM Teachers ORDER BY "
                                   "TeacherID"));
    }
    QString levels() {
        return rows(QStringLiteral("SELECT ClassName, NumberOfSections FROM Classes ORDER BY "
                                   "ClassID"));
    }
    QString timetable() {
        return rows(QStringLiteral("SELECT id_classe, ClassName, SubjectName, ExamDate, TimeSlot, "
                                   "RequiredProctors FROM Papers_Schedule_Template ORDER BY "
                                   "TemplateID"));
    }
};

// The one row after the header, planned against the school.
PlannedRow planOne(School& school, ListKind kind, const QVariantList& row) {
    // QList::value(0) gives a default PlannedRow when the plan holds no rows, so callers still get
    // a value to compare.
    const ImportPlan plan = planImport(school.db, kind, sheetOf({titlesOf(kind), row}));
    return plan.rows.value(0);
}

// The string repeats one Arabic letter. Callers pass one more than a field's limit, such as 101
// for a 100-character name or 51 for a 50-character level.
QString longText(int length) {
    return QString(length, QChar(0x0628));
}

} // namespace

// Each slot with a _data twin runs once per row that its _data method adds. Most slots build their
// own School, so no test sees another's changes.
class tst_ImportLists : public QObject {
    Q_OBJECT

private slots:
    void headersInBothLanguages_data();
    void headersInBothLanguages();
    void valuesMatchedToLists_data();
    void valuesMatchedToLists();
    void verdicts_data();
    void verdicts();
    void teachersBeforeAnyTimetable();
    void missingColumnStopsTheImport();
    void presentRowsSkippedOrUpdated_data();
    void presentRowsSkippedOrUpdated();
    void repeatedRowsAreRefused();
    void timetableBringsItsLevels();
    void importIsOneTransaction();
    void exportedListsImportBackUnchanged_data();
    void exportedListsImportBackUnchanged();
    void exportNeverReplacesTheDatabase();
    void teachersListFromAnotherProgram_data();
    void teachersListFromAnotherProgram();
    void spreadsheetsAsSchoolsMakeThem_data();
    void spreadsheetsAsSchoolsMakeThem();
    void sheetChosenByName();
    void replaceRemovesWhatTheFileLacks();
    void updateCountsOnlyChangedRows();
};

// ColumnMatch holds, for each field in order, the index of the header cell matched to it, or -1
// when none matches.
void tst_ImportLists::headersInBothLanguages_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<QVariantList>("headers");
    QTest::addColumn<ColumnMatch>("expected");
    QTest::newRow("teachers, window titles")
        << ListKind::Teachers << titlesOf(ListKind::Teachers) << ColumnMatch{0, 1, 2};
    // A number column is ignored, the blanks around a title are dropped, and a final ha stands for
    // ta marbuta. With headers [number, day, name, specialty], the match is name at 2, specialty
    // at 3 and day at 1.
    QTest::newRow("teachers, Arabic as typed")
        << ListKind::Teachers
        << QVariantList{QStringLiteral("رقم"), QStringLiteral(" يوم الراحه "),
                        QStringLiteral("الإسم واللقب"), QStringLiteral("الإختصاص")}
        << ColumnMatch{2, 3, 1};
    QTest::newRow("teachers, French")
        << ListKind::Teachers
        << QVariantList{QStringLiteral("Nom et Prénom"), QStringLiteral("SPECIALITE"),
                        QStringLiteral("Jour de repos")}
        << ColumnMatch{0, 1, 2};
    // An empty header cell matches nothing, so the level name is found at index 1 and sections get
    // -1.
    QTest::newRow("levels, French, a column missing")
        << ListKind::Levels << QVariantList{QVariant(), QStringLiteral("Niveau")}
        << ColumnMatch{1, -1};
    // No sections header is given, so the sixth field stays -1.
    QTest::newRow("timetable, Arabic")
        << ListKind::Timetable
        << QVariantList{QStringLiteral("المستوى"), QStringLiteral("المادة"),
                        QStringLiteral("تاريخ الاختبار"), QStringLiteral("الساعة"),
                        QStringLiteral("عدد الحراس")}
        << ColumnMatch{0, 1, 2, 3, 4, -1};
    // "Date" appears at indexes 2 and 5. The first one wins, and "Sections" at index 6 fills the
    // last field.
    QTest::newRow("timetable, French, the first of two same columns")
        << ListKind::Timetable
        << QVariantList{QStringLiteral("Classe"),
                        QStringLiteral("Épreuve"),
                        QStringLiteral("Date"),
                        QStringLiteral("Horaire"),
                        QStringLiteral("Nombre de surveillants"),
                        QStringLiteral("Date"),
                        QStringLiteral("Sections")}
        << ColumnMatch{0, 1, 2, 3, 4, 6};
}

void tst_ImportLists::headersInBothLanguages() {
    QFETCH(ListKind, kind);
    QFETCH(QVariantList, headers);
    QFETCH(ColumnMatch, expected);
    QCOMPARE(matchColumns(kind, headers), expected);
}

// An empty expected value means match returned no value. The test maps that case to an empty
// string through value_or.
void tst_ImportLists::valuesMatchedToLists_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // empty: no match
    const QStringList days{QStringLiteral("الأحد"), QStringLiteral("الاثنين"),
                           QStringLiteral("الأربعاء")};
    QTest::newRow("as stored") << days << QStringLiteral("الأحد") << QStringLiteral("الأحد");
    // Surrounding blanks and tatweel are removed before comparing.
    QTest::newRow("blanks and tatweel")
        << days << QStringLiteral("  الأحـــد ") << QStringLiteral("الأحد");
    // A bare alef matches a hamza-bearing alef in the stored value, and the other way round (next
    // row). The stored spelling is what comes back.
    QTest::newRow("bare alef") << days << QStringLiteral("الاحد") << QStringLiteral("الأحد");
    QTest::newRow("hamza below") << days << QStringLiteral("الإثنين") << QStringLiteral("الاثنين");
    // The typed ending differs from the stored one, and these two spellings are not treated as the
    // same, so there is no match.
    QTest::newRow("alef maqsura") << QStringList{QStringLiteral("علوم فيزيائية")}
                                  << QStringLiteral("علوم فيزيائيه") << QString();
    QTest::newRow("ya for alef maqsura") << QStringList{QStringLiteral("موسيقى")}
                                         << QStringLiteral("موسيقي") << QStringLiteral("موسيقى");
    // Matching is on the whole value: a longer word that starts with a stored one does not match.
    QTest::newRow("another word") << days << QStringLiteral("الأحدث") << QString();
    // When two stored spellings fold to the same text, an exact match picks one of them. A third
    // spelling that folds to both is ambiguous and matches neither.
    QTest::newRow("two spellings stored, one typed exactly")
        << QStringList{QStringLiteral("الأحياء"), QStringLiteral("الاحياء")}
        << QStringLiteral("الاحياء") << QStringLiteral("الاحياء");
    QTest::newRow("two spellings stored, a third typed")
        << QStringList{QStringLiteral("الأحياء"), QStringLiteral("الاحياء")}
        << QStringLiteral("الإحياء") << QString();
}

void tst_ImportLists::valuesMatchedToLists() {
    QFETCH(QStringList, choices);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(ListMatcher(choices).match(typed).value_or(QString()), expected);
}

void tst_ImportLists::verdicts_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QStringList>("refusals");
    // A refused field contributes an empty value, so the stored text shows which fields were kept.
    QTest::addColumn<QString>("stored"); // the values to store, joined by "|"
    // Short names for the three list kinds keep the rows below compact.
    const auto T = ListKind::Teachers;
    const auto L = ListKind::Levels;
    const auto S = ListKind::Timetable;
    // The title of the teacher name field as it appears in refusal texts.
    const QString name = QStringLiteral("اللقب و الاسم");

    QTest::newRow("teacher, new") << T
                                  << QVariantList{QStringLiteral("سعاد مرابط"), mathematics,
                                                  QStringLiteral("الأحد")}
                                  << Verdict::New << QStringList() << "سعاد مرابط|رياضيات|الأحد";
    // The name is trimmed, tatweel is removed from the specialty, and the day gains its hamza.
    // Specialty and day take the stored spellings.
    QTest::newRow("teacher, spelled otherwise")
        << T
        << QVariantList{QStringLiteral(" سعاد مرابط "), QStringLiteral("رياضيـات"),
                        QStringLiteral("الاحد")}
        << Verdict::New << QStringList() << "سعاد مرابط|رياضيات|الأحد";
    // The specialty is matched against teachers' specialties as well as timetable subjects, since
    // only teacher 2 has this one. It is stored with teacher 2's spelling.
    QTest::newRow("teacher, a specialty only a teacher has")
        << T
        << QVariantList{QStringLiteral("عمر"), QStringLiteral("اعلام آلي"), QStringLiteral("السبت")}
        << Verdict::New << QStringList() << "عمر|إعلام آلي|السبت";
    // The name without hamza finds teacher 1, so the row is Present even though its day differs
    // from the stored one. The planned name keeps the file's spelling.
    QTest::newRow("teacher, present")
        << T << QVariantList{QStringLiteral("احمد بن علي"), mathematics, QStringLiteral("الأحد")}
        << Verdict::Present << QStringList() << "احمد بن علي|رياضيات|الأحد";
    // A name of blanks only counts as empty. The other fields are still checked and kept.
    QTest::newRow("teacher, empty name")
        << T << QVariantList{QStringLiteral("   "), mathematics, QStringLiteral("الأحد")}
        << Verdict::Refused << QStringList{texts::empty(name)} << "|رياضيات|الأحد";
    QTest::newRow("teacher, name too long")
        << T << QVariantList{longText(101), mathematics, QStringLiteral("الأحد")}
        << Verdict::Refused << QStringList{texts::tooLong(name, 100)} << "|رياضيات|الأحد";
    // A NUL inside a value is refused rather than removed.
    QTest::newRow("teacher, NUL inside the name")
        << T
        << QVariantList{QStringLiteral("سعاد\u0000مرابط"), mathematics, QStringLiteral("الأحد")}
        << Verdict::Refused << QStringList{texts::controlCharacter(name)} << "|رياضيات|الأحد";
    // An unknown day is refused, and the refusal quotes the text as typed.
    QTest::newRow("teacher, a day that is no weekday")
        << T << QVariantList{QStringLiteral("عمر"), mathematics, QStringLiteral("Dimanches")}
        << Verdict::Refused << QStringList{texts::notWeekday(QStringLiteral("Dimanches"))}
        << "عمر|رياضيات|";
    // A French day name in capitals maps to the stored Arabic weekday.
    QTest::newRow("teacher, a day in French")
        << T << QVariantList{QStringLiteral("سعاد"), mathematics, QStringLiteral("DIMANCHE")}
        << Verdict::New << QStringList() << "سعاد|رياضيات|الأحد";
    // A leading word for "day" is dropped before the weekday is matched.
    QTest::newRow("teacher, a day after يوم")
        << T << QVariantList{QStringLiteral("سعاد"), mathematics, QStringLiteral("يوم الخميس")}
        << Verdict::New << QStringList() << "سعاد|رياضيات|الخميس";
    // The row has only two cells, so the day is empty and refused. A specialty that no exam or
    // teacher has is kept as typed, without a refusal.
    QTest::newRow("teacher, a specialty with no exam and no day")
        << T << QVariantList{QStringLiteral("عمر"), QStringLiteral("فلسفة")} << Verdict::Refused
        << QStringList{texts::empty(QStringLiteral("يوم الراحة"))} << "عمر|فلسفة|";
    // A spreadsheet error value is refused, and the refusal quotes the error text.
    QTest::newRow("teacher, a formula error for a name")
        << T << QVariantList{QStringLiteral("#DIV/0!"), mathematics, QStringLiteral("الأحد")}
        << Verdict::Refused
        << QStringList{texts::errorValue(QStringLiteral("اللقب و الاسم"),
                                         QStringLiteral("#DIV/0!"))}
        << "|رياضيات|الأحد";
    // The zero-width space and the direction override are removed, runs of blanks become one, and
    // the ends are trimmed.
    QTest::newRow("teacher, invisible marks and doubled blanks in a name")
        << T
        << QVariantList{QStringLiteral("  سعاد\u200B  \u202Eبن علي "), mathematics,
                        QStringLiteral("الأحد")}
        << Verdict::New << QStringList() << "سعاد بن علي|رياضيات|الأحد";

    const QString sections = QStringLiteral("افواج فرعية");
    // Arabic-Indic digits are read as the number 12.
    QTest::newRow("level, new, Arabic-Indic digits")
        << L << QVariantList{QStringLiteral("الثالثة"), QStringLiteral("١٢")} << Verdict::New
        << QStringList() << "الثالثة|12";
    // The name folds to the stored level, so the row is Present even though its 4 sections differ
    // from the stored 3. The double 4.0 is stored as "4".
    QTest::newRow("level, present") << L << QVariantList{QStringLiteral("الاولى"), 4.0}
                                    << Verdict::Present << QStringList() << "الاولى|4";
    // Sections must lie within 1 to 99, so 0 is refused.
    QTest::newRow("level, no sections")
        << L << QVariantList{QStringLiteral("الثالثة"), 0.0} << Verdict::Refused
        << QStringList{texts::outOfBounds(sections, 0, 1, 99)} << "الثالثة|";
    // Text cells are read as numbers too. "100" is one over the upper bound.
    QTest::newRow("level, too many sections")
        << L << QVariantList{QStringLiteral("الثالثة"), QStringLiteral("100")} << Verdict::Refused
        << QStringList{texts::outOfBounds(sections, 100, 1, 99)} << "الثالثة|";
    // A line break is a control character, so the name is refused while the sections are still
    // kept.
    QTest::newRow("level, line break inside the name")
        << L << QVariantList{QStringLiteral("الثالثة\nأ"), 2.0} << Verdict::Refused
        << QStringList{texts::controlCharacter(QStringLiteral("القسم"))} << "|2";
    // A fraction is not accepted as a count. The refusal shows it as "2.5".
    QTest::newRow("level, a fraction")
        << L << QVariantList{QStringLiteral("الثالثة"), 2.5} << Verdict::Refused
        << QStringList{texts::notNumber(sections, QStringLiteral("2.5"))} << "الثالثة|";
    // When several fields fail, all refusals are reported in field order and every failed value is
    // left empty.
    QTest::newRow("level, name too long, sections in words")
        << L << QVariantList{longText(51), QStringLiteral("ثلاثة")} << Verdict::Refused
        << QStringList{texts::tooLong(QStringLiteral("القسم"), 50),
                       texts::notNumber(sections, QStringLiteral("ثلاثة"))}
        << "|";

    // Invigilators must lie within 0 to 20. The date-cell row further down is New with 0.
    const QString invigilators = QStringLiteral("عدد الحراس");
    const QString date = QStringLiteral("التاريخ");
    // A day-first date becomes ISO 2025-06-11. The trailing empty value is the sections field,
    // which this header lacks.
    QTest::newRow("timetable, new, day first")
        << S
        << QVariantList{QStringLiteral("الثانية"), QStringLiteral("فيزياء"),
                        QStringLiteral("11/06/2025"), QStringLiteral("08:00"), 2.0}
        << Verdict::New << QStringList() << "الثانية|فيزياء|2025-06-11|08:00|2|";
    // Date and time cells are taken as they are, and a time cell is written as "08:00".
    QTest::newRow("timetable, new, date cell and time cell")
        << S
        << QVariantList{QStringLiteral("الثانية"), QStringLiteral("فيزياء"), QDate(2025, 6, 11),
                        QTime(8, 0), 0.0}
        << Verdict::New << QStringList() << "الثانية|فيزياء|2025-06-11|08:00|0|";
    // A timetable row is identified by level, subject, date and slot. It is Present here although
    // its 3 invigilators differ from the stored 2.
    QTest::newRow("timetable, present, year first")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("2025-06-10"),
                        QStringLiteral("08:00"), 3.0}
        << Verdict::Present << QStringList() << "الأولى|رياضيات|2025-06-10|08:00|3|";
    // "2025/06/10" and "8h00" normalise to the stored date and slot, so the row matches.
    QTest::newRow("timetable, another spelling of the same hour is the same row")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("2025/06/10"),
                        QStringLiteral("8h00"), 3.0}
        << Verdict::Present << QStringList() << "الأولى|رياضيات|2025-06-10|08:00|3|";
    // A leading weekday is accepted when it agrees with the date, and the two-digit year 25
    // becomes 2025. At 09:30 the row no longer matches the stored 08:00 one.
    QTest::newRow("timetable, a time cell and a date with a weekday and a two-digit year")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("الثلاثاء 10.06.25"),
                        QTime(9, 30), 3.0}
        << Verdict::New << QStringList() << "الأولى|رياضيات|2025-06-10|09:30|3|";
    // A number in the slot column is a fraction of a day: 0.375 × 24 = 9 hours, giving "09:00".
    // Dashes separate the date's parts here.
    QTest::newRow("timetable, a fraction of a day and a dashed date")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("12-06-2025"), 0.375,
                        3.0}
        << Verdict::New << QStringList() << "الأولى|رياضيات|2025-06-12|09:00|3|";
    // A weekday that disagrees with the date makes the whole date refused. The other fields are
    // kept.
    QTest::newRow("timetable, a weekday that is not the date's")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("الأحد 10/06/2025"),
                        QStringLiteral("08:00"), 3.0}
        << Verdict::Refused << QStringList{texts::notDate(date, QStringLiteral("الأحد 10/06/2025"))}
        << "الأولى|رياضيات||08:00|3|";
    // Read day first, "06/30/2025" would have month 30, so it is refused rather than tried month
    // first.
    QTest::newRow("timetable, month first is no date")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("06/30/2025"),
                        QStringLiteral("08:00"), 2.0}
        << Verdict::Refused << QStringList{texts::notDate(date, QStringLiteral("06/30/2025"))}
        << "الأولى|رياضيات||08:00|2|";
    // The 21-character slot is unreadable and the 21 invigilators exceed 20. Both are refused,
    // while the date is still read.
    QTest::newRow("timetable, too many invigilators, slot too long")
        << S
        << QVariantList{QStringLiteral("الأولى"), mathematics, QStringLiteral("30/06/2025"),
                        QString(21, u'8'), 21.0}
        << Verdict::Refused
        << QStringList{texts::timeSlotProblem(
                           QStringLiteral("التوقيت"), QString(21, u'8'),
                           timeslots::problemText(timeslots::Problem::Unreadable)),
                       texts::outOfBounds(invigilators, 21, 0, 20)}
        << "الأولى|رياضيات|2025-06-30|||";
    // A level that is neither stored nor given sections anywhere in the file is refused, though
    // its values are still planned.
    QTest::newRow("timetable, a level not stored and not in the file")
        << S
        << QVariantList{QStringLiteral("الرابعة"), mathematics, QStringLiteral("30/06/2025"),
                        QStringLiteral("08:00"), 1.0}
        << Verdict::Refused << QStringList{texts::unknownLevel(QStringLiteral("الرابعة"))}
        << "الرابعة|رياضيات|2025-06-30|08:00|1|";
    // The sixth cell gives sections, so the row can bring in a level that is not yet stored.
    QTest::newRow("timetable, a level the file brings")
        << S << QVariantList{QStringLiteral("الرابعة"), mathematics, QStringLiteral("30/06/2025"),
                             QStringLiteral("08:00"),   1.0,         2.0}
        << Verdict::New << QStringList() << "الرابعة|رياضيات|2025-06-30|08:00|1|2";
}

// Each data row gets a fresh School, so rows never see each other's imports.
void tst_ImportLists::verdicts() {
    QFETCH(ListKind, kind);
    QFETCH(QVariantList, row);
    QFETCH(Verdict, verdict);
    QFETCH(QStringList, refusals);
    QFETCH(QString, stored);
    School school;
    const PlannedRow planned = planOne(school, kind, row);
    QCOMPARE(planned.line, 2);
    QCOMPARE(planned.refusals, refusals);
    QCOMPARE(planned.verdict, verdict);
    QStringList values;
    // Dates are written as ISO so that they compare with texts like "2025-06-11". Other values use
    // QVariant::toString.
    for (const QVariant& value : planned.values)
        values << (value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                      : value.toString());
    QCOMPARE(values.join(u'|'), stored);
    // Only Present rows point at a stored row.
    QCOMPARE(planned.storedId != 0, verdict == Verdict::Present);
}

// The headers match name and specialty but not the rest day, so the plan names that one missing
// column, plans no rows and cannot be imported.
void tst_ImportLists::missingColumnStopsTheImport() {
    School school;
    const ImportPlan plan = planImport(school.db, ListKind::Teachers,
                                       sheetOf({{QStringLiteral("الاسم"), QStringLiteral("المادة")},
                                                {QStringLiteral("عمر"), mathematics}}));
    QCOMPARE(plan.missingColumns, QStringList{QStringLiteral("يوم الراحة")});
    QVERIFY(!plan.canImport());
    QVERIFY(plan.rows.isEmpty());
    // runImport checks the plan itself and throws instead of writing anything.
    QVERIFY_THROWS_EXCEPTION(ExchangeError, runImport(school.db, plan, PresentRows::Skip));

    // Matched by hand, the same file imports.
    const ImportPlan byHand = planImport(
        school.db, ListKind::Teachers,
        sheetOf({{QStringLiteral("الاسم"), QStringLiteral("المادة"), QStringLiteral("؟")},
                 {QStringLiteral("عمر"), mathematics, QStringLiteral("الخميس")}}),
        ColumnMatch{0, 1, 2});
    QCOMPARE(runImport(school.db, byHand, PresentRows::Skip).added, 1);
}

// A specialty with no exam (a new database has none) is brought in, with a note saying so.
void tst_ImportLists::teachersBeforeAnyTimetable() {
    // A bare database with only the schema, unlike School, so no timetable subject exists.
    test::TestDatabase location;
    Connection db;
    db.open(location.path(), location.settings.key, Connection::OpenMode::CreateIfMissing);
    schema::create(db);
    const ImportPlan plan =
        planImport(db, ListKind::Teachers,
                   sheetOf({titlesOf(ListKind::Teachers),
                            {QStringLiteral("عمر"), mathematics, QStringLiteral("الأحد")}}));
    QCOMPARE(plan.rows.value(0).verdict, Verdict::New);
    QCOMPARE(plan.rows.value(0).values.value(1).toString(), mathematics);
    QCOMPARE(plan.rows.value(0).notes, QStringList{texts::noExamForSpecialty()});
}

// The teacher row finds teacher 1 through the name without hamza. The level row finds level 2, and
// the exam row finds the third template row by level, subject, date and hour.
void tst_ImportLists::presentRowsSkippedOrUpdated_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<PresentRows>("presentRows");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("after");
    const QString teachers = QStringLiteral("SELECT FullName, Specialty, DayOff FROM Teachers "
                                            "WHERE TeacherID = 1");
    const QVariantList teacher{QStringLiteral("احمد بن علي"), QStringLiteral("علوم طبيعية"),
                               QStringLiteral("الخميس")};
    // Skip leaves the stored row as it was. Update replaces specialty and day but keeps the stored
    // spelling of the name.
    QTest::newRow("teacher skipped") << ListKind::Teachers << teacher << PresentRows::Skip
                                     << teachers << "أحمد بن علي,رياضيات,السبت";
    QTest::newRow("teacher updated") << ListKind::Teachers << teacher << PresentRows::Update
                                     << teachers << "أحمد بن علي,علوم طبيعية,الخميس";
    const QString levels = QStringLiteral("SELECT ClassName, NumberOfSections FROM Classes");
    const QVariantList level{QStringLiteral("الثانية"), 5.0};
    QTest::newRow("level skipped")
        << ListKind::Levels << level << PresentRows::Skip << levels << "الأولى,3;الثانية,2";
    QTest::newRow("level updated")
        << ListKind::Levels << level << PresentRows::Update << levels << "الأولى,3;الثانية,5";
    const QString timetable =
        QStringLiteral("SELECT RequiredProctors FROM Papers_Schedule_Template ORDER BY TemplateID");
    const QVariantList exam{QStringLiteral("الثانية"), mathematics, QDate(2025, 6, 10),
                            QStringLiteral("08:00"), 4.0};
    // Only the third template row's required count changes, from 2 to 4, under Update.
    QTest::newRow("timetable row skipped")
        << ListKind::Timetable << exam << PresentRows::Skip << timetable << "2;1;2";
    QTest::newRow("timetable row updated")
        << ListKind::Timetable << exam << PresentRows::Update << timetable << "2;1;4";
}

void tst_ImportLists::presentRowsSkippedOrUpdated() {
    QFETCH(ListKind, kind);
    QFETCH(QVariantList, row);
    QFETCH(PresentRows, presentRows);
    QFETCH(QString, query);
    QFETCH(QString, after);
    School school;
    const QString teachersBefore = school.teachers();
    const ImportPlan plan = planImport(school.db, kind, sheetOf({titlesOf(kind), row}));
    // Each case plans exactly one Present row, so the summary counts below are 0 or 1.
    QCOMPARE(plan.count(Verdict::Present), 1);
    const ImportSummary summary = runImport(school.db, plan, presentRows);
    QCOMPARE(summary.updated, presentRows == PresentRows::Update ? 1 : 0);
    QCOMPARE(summary.skipped, presentRows == PresentRows::Skip ? 1 : 0);
    QCOMPARE(summary.added, 0);
    QCOMPARE(school.rows(query), after);
    // Importing levels or timetable rows must not touch the Teachers table.
    if (kind != ListKind::Teachers)
        QCOMPARE(school.teachers(), teachersBefore);
}

void tst_ImportLists::repeatedRowsAreRefused() {
    School school;
    const ImportPlan plan = planImport(
        school.db, ListKind::Teachers,
        sheetOf({titlesOf(ListKind::Teachers),
                 {QStringLiteral("عمر"), mathematics, QStringLiteral("الأحد")},
                 {QStringLiteral("أحمد بن علي"), mathematics, QStringLiteral("الأحد")},
                 {QStringLiteral("عـمر "), mathematics, QStringLiteral("الاثنين")},
                 {QStringLiteral("احمد بن علي"), mathematics, QStringLiteral("الأحد")}}));
    QList<Verdict> verdicts;
    for (const PlannedRow& row : plan.rows)
        verdicts << row.verdict;
    QCOMPARE(verdicts,
             (QList<Verdict>{Verdict::New, Verdict::Present, Verdict::Refused, Verdict::Refused}));
    QCOMPARE(plan.rows[2].refusals, QStringList{texts::repeated(2)});
    QCOMPARE(plan.rows[3].refusals, QStringList{texts::repeated(3)});

    const ImportSummary summary = runImport(school.db, plan, PresentRows::Update);
    QCOMPARE(summary.added, 1);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(summary.refused, 2);
    QCOMPARE(school.teachers(), QStringLiteral("أحمد بن علي,رياضيات,الأحد;ليلى حداد,إعلام آلي,"
                                               "الأحد;عمر,رياضيات,الأحد"));
}

void tst_ImportLists::timetableBringsItsLevels() {
    School school;
    const ImportPlan plan =
        planImport(school.db, ListKind::Timetable,
                   sheetOf({titlesOf(ListKind::Timetable),
                            {QStringLiteral("الرابعة"), mathematics, QStringLiteral("12/06/2025"),
                             QStringLiteral("08:00"), 1.0},
                            {QStringLiteral("الرابعة"), QStringLiteral("تاريخ"),
                             QStringLiteral("13/06/2025"), QStringLiteral("08:00"), 1.0, 4.0},
                            {QStringLiteral("الرابـعة"), QStringLiteral("لغة"),
                             QStringLiteral("14/06/2025"), QStringLiteral("08:00"), 1.0, 5.0},
                            {QStringLiteral("الخامسة"), QString(), QStringLiteral("14/06/2025"),
                             QStringLiteral("08:00"), 1.0, 2.0},
                            {QStringLiteral("الثانية"), QStringLiteral("لغة"),
                             QStringLiteral("14/06/2025"), QStringLiteral("10:00"), 1.0, 9.0}}));
    QCOMPARE(plan.rows[0].verdict, Verdict::New); // its sections come on the next row
    QCOMPARE(plan.rows[1].verdict, Verdict::New);
    QCOMPARE(plan.rows[2].refusals, QStringList{texts::sectionsDiffer(3)});
    // An empty subject refuses the row, so الخامسة has no accepted row.
    QCOMPARE(plan.rows[3].verdict, Verdict::Refused);
    // A stored level's 9 sections in the file are ignored, and the row is still New.
    QCOMPARE(plan.rows[4].verdict, Verdict::New); // a stored level keeps its sections

    const ImportSummary summary = runImport(school.db, plan, PresentRows::Skip);
    QCOMPARE(summary.levelsAdded, 1); // not the fifth: its only row is refused
    QCOMPARE(summary.added, 3);
    QCOMPARE(school.levels(), QStringLiteral("الأولى,3;الثانية,2;الرابعة,4"));
    QCOMPARE(school.rows(QStringLiteral("SELECT id_classe, ClassName, SubjectName, ExamDate, "
                                        "TimeSlot, RequiredProctors FROM "
                                        "Papers_Schedule_Template WHERE TemplateID > 3")),
             QStringLiteral("3,الرابعة,رياضيات,2025-06-12,08:00,1;3,الرابعة,تاريخ,2025-06-13,08:"
                            "00,1;2,الثانية,لغة,2025-06-14,10:00,1"));
}

// The plan is made before the trigger exists, so planning sees both names as New.
void tst_ImportLists::importIsOneTransaction() {
    School school;
    const QString before = school.teachers();
    const ImportPlan plan =
        planImport(school.db, ListKind::Teachers,
                   sheetOf({titlesOf(ListKind::Teachers),
                            {QStringLiteral("عمر"), mathematics, QStringLiteral("الأحد")},
                            {QStringLiteral("سعاد"), mathematics, QStringLiteral("الأحد")}}));
    // Someone stores the second name between the preview and the import.
    school.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Teachers WHEN "
                                  "NEW.FullName = 'سعاد' BEGIN SELECT RAISE(ABORT, 'refused'); "
                                  "END"));
    // The first insert succeeds and the second aborts. The whole import rolls back, the error
    // propagates, and no transaction is left open.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, runImport(school.db, plan, PresentRows::Skip));
    QCOMPARE(school.teachers(), before);
    QVERIFY(!school.db.inTransaction());
}

void tst_ImportLists::exportedListsImportBackUnchanged_data() {
    QTest::addColumn<ListKind>("kind");
    // The timetable case empties Classes too, so the levels must come back from the file's
    // sections.
    QTest::addColumn<QString>("emptied"); // SQL that empties the list before it comes back
    QTest::newRow("teachers") << ListKind::Teachers << "DELETE FROM Teachers";
    QTest::newRow("levels") << ListKind::Levels << "DELETE FROM Classes";
    QTest::newRow("timetable") << ListKind::Timetable
                               << "DELETE FROM Papers_Schedule_Template; DELETE FROM Classes";
}

// Each list is exported and read back twice: once into the same database, where nothing may
// change, and once into an emptied list.
void tst_ImportLists::exportedListsImportBackUnchanged() {
    QFETCH(ListKind, kind);
    QFETCH(QString, emptied);
    School school;
    // These values exercise export and import: a name with a doubled inner blank and a trailing
    // blank, a name with quotes and an Arabic comma, and a slot written with spaced dashes.
    school.db.exec(QStringLiteral(
        "UPDATE Teachers SET FullName = 'ليلى  حداد ' WHERE TeacherID = 2;"
        "INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES ('\"سي\" محمد، الطاهر', "
        "'علوم طبيعية', 'الجمعة');"
        "UPDATE Papers_Schedule_Template SET TimeSlot = '8:00 - 10:00' WHERE TemplateID = 2"));
    const QString teachers = school.teachers();
    const QString levels = school.levels();
    const QString timetable = school.rows(
        QStringLiteral("SELECT ClassName, SubjectName, ExamDate, TimeSlot, RequiredProctors FROM "
                       "Papers_Schedule_Template ORDER BY TemplateID"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    // The row counts are 2 levels, 3 teachers (two seeded plus one inserted) and 3 timetable rows.
    QCOMPARE(exportList(school.db, kind, path), kind == ListKind::Levels ? 2 : 3);
    // Reads the workbook's application properties from the zip. The 1 << 16 argument caps the read
    // at 65,536 bytes.
    const QByteArray application =
        ZipArchive(path).read(QStringLiteral("docProps/app.xml"), 1 << 16);
    QVERIFY(application.contains("<Application>Hirasa</Application>"));
    QVERIFY(!application.contains("AppVersion"));
    const SheetFile file = readSheetFile(path);
    // The written header equals the field titles, up to as many cells as the export wrote.
    QCOMPARE(file.sheets[0].rows[0].cells,
             titlesOf(kind).mid(0, file.sheets[0].rows[0].cells.size()));

    // Into the same database, every row is present and nothing changes.
    const ImportPlan again = planImport(school.db, kind, file.sheets[0]);
    // Every exported row finds its stored row, and updating with the same values leaves all tables
    // equal.
    QCOMPARE(again.count(Verdict::Present), again.rows.size());
    runImport(school.db, again, PresentRows::Update);
    QCOMPARE(school.teachers(), teachers);
    QCOMPARE(school.levels(), levels);

    // Into the emptied list, the same rows come back. Names come back without the blanks
    // around them, a specialty with no exam with a note, a slot in its one form.
    const QString expectedTeachers =
        school
            .rows(QStringLiteral(
                "SELECT trim(FullName), Specialty, DayOff FROM Teachers ORDER BY TeacherID"))
            .replace(QStringLiteral("  "), QStringLiteral(" "));
    school.db.exec(emptied);
    const ImportPlan back = planImport(school.db, kind, file.sheets[0]);
    // Into the emptied list, every row is New.
    QCOMPARE(back.count(Verdict::Refused), 0);
    QCOMPARE(back.count(Verdict::Present), 0);
    runImport(school.db, back, PresentRows::Skip);
    if (kind == ListKind::Teachers)
        QCOMPARE(school.teachers(), expectedTeachers);
    // Levels stay the same in every case: untouched for teachers, and for the timetable rebuilt
    // from the exported sections.
    QCOMPARE(school.levels(), levels);
    // The timetable's spaced slot returns in its normalised form "08:00-10:00". The other kinds
    // leave the timetable untouched.
    QCOMPARE(school.rows(QStringLiteral("SELECT ClassName, SubjectName, ExamDate, TimeSlot, "
                                        "RequiredProctors FROM Papers_Schedule_Template ORDER BY "
                                        "TemplateID")),
             kind == ListKind::Timetable
                 ? QString(timetable).replace(QStringLiteral("8:00 - 10:00"),
                                              QStringLiteral("08:00-10:00"))
                 : timetable);
}

void tst_ImportLists::exportNeverReplacesTheDatabase() {
    School school;
    const QString before = school.teachers();
    // Returns the ExchangeError message, or an empty string when the export succeeds. An empty
    // string then fails the contains check.
    const auto error = [&](const QString& path) {
        try {
            exportList(school.db, ListKind::Teachers, path);
        } catch (const ExchangeError& e) {
            return e.message();
        }
        return QString();
    };
    const QString database = school.location.path();
    // The backup folder is created so that the third target has an existing parent.
    const QString backups = QFileInfo(database).dir().filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(backups));
    // The targets are the database file, the folder holding it and a file in the backup folder
    // beside it. Each export must fail with a message naming the target in native separators.
    for (const QString& target : {database, school.location.dir.path(),
                                  QDir(backups).filePath(QStringLiteral("copy.xlsx"))}) {
        const QString message = error(target);
        QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
    }
    // No file may be left behind at the backup target, and the teachers must be unchanged.
    QVERIFY(!QFileInfo::exists(QDir(backups).filePath(QStringLiteral("copy.xlsx"))));
    QCOMPARE(school.teachers(), before);
}

void tst_ImportLists::teachersListFromAnotherProgram_data() {
    QTest::addColumn<bool>("csv");
    QTest::newRow("xlsx") << false;
    QTest::newRow("csv in windows-1256") << true;
}

void tst_ImportLists::teachersListFromAnotherProgram() {
    QFETCH(bool, csv);
    // 120 teachers, with Arabic headers written by hand, a number column of the sheet's own and
    // three faulty rows.
    const QStringList days{QStringLiteral("الأحد"), QStringLiteral("الاثنين"),
                           QStringLiteral("الثلاثاء"), QStringLiteral("الاربعاء"),
                           QStringLiteral("الخميس")};
    // The first column is the sheet's own numbering, which matches no field and is ignored.
    QList<QStringList> rows{{QStringLiteral("الرقم"), QStringLiteral("الاسم واللقب"),
                             QStringLiteral("الاختصاص"), QStringLiteral("يوم الراحة")}};
    // Teachers alternate between two specialties. Days follow i % 5, so every day appears,
    // including "الاربعاء" without hamza.
    for (int i = 1; i <= 120; ++i) {
        rows << QStringList{QString::number(i), QStringLiteral("أستاذ رقم %1").arg(i),
                            i % 2 ? mathematics : QStringLiteral("علوم طبيعية"),
                            days.at(i % days.size())};
    }
    rows[10][1].clear();
    rows[20][3] = QStringLiteral("العطلة");
    rows[30][2] = QStringLiteral("فلسفة");

    QTemporaryDir dir;
    const QString path =
        dir.filePath(csv ? QStringLiteral("teachers.csv") : QStringLiteral("teachers.xlsx"));
    // The CSV is written with ";" separators through csvBytes. The xlsx case writes the same
    // strings as cells.
    if (csv) {
        test::writeFile(path, test::csvBytes(rows, u';', true));
    } else {
        QList<QVariantList> cells;
        for (const QStringList& row : rows)
            cells << QVariantList(row.begin(), row.end());
        test::writeXlsx(path, cells);
    }

    School school;
    const SheetFile file = readSheetFile(path);
    // file.csv carries a value only when the file was read as CSV.
    QCOMPARE(file.csv.has_value(), csv);
    const ImportPlan plan = planImport(school.db, ListKind::Teachers, file.sheets[0]);
    QStringList refused;
    for (const PlannedRow& row : plan.rows) {
        if (row.verdict == Verdict::Refused)
            refused << QStringLiteral("%1: %2").arg(row.line).arg(row.refusals.join(u'/'));
    }
    QCOMPARE(
        refused,
        (QStringList{QStringLiteral("11: %1").arg(texts::empty(QStringLiteral("اللقب و الاسم"))),
                     QStringLiteral("21: %1").arg(texts::notWeekday(QStringLiteral("العطلة")))}));
    QCOMPARE(plan.rows.at(29).notes, QStringList{texts::noExamForSpecialty()});
    const ImportSummary summary = runImport(school.db, plan, PresentRows::Skip);
    // 120 rows minus the 2 refused leaves 118 added.
    QCOMPARE(summary.added, 118);
    QCOMPARE(summary.refused, 2);
    // Counting 5 distinct days among the listed spellings shows the hamza-less Wednesday was
    // stored with the stored spelling.
    QCOMPARE(school.rows(QStringLiteral("SELECT count(*), count(DISTINCT DayOff) FROM Teachers "
                                        "WHERE FullName LIKE 'أستاذ%' AND DayOff IN ('الأحد', "
                                        "'الاثنين', 'الثلاثاء', 'الأربعاء', 'الخميس')")),
             QStringLiteral("118,5"));
}

// Each row of a plan as "line verdict: shown values -- refusals and notes".
QStringList planLines(const ImportPlan& plan) {
    QStringList lines;
    for (const PlannedRow& row : plan.rows) {
        QString line = QStringLiteral("%1 %2: %3")
                           .arg(row.line)
                           .arg(verdictText(row.verdict), row.shown.join(u'|'));
        if (!row.refusals.isEmpty() || !row.notes.isEmpty())
            line += QStringLiteral(" -- ") + (row.refusals + row.notes).join(u'/');
        lines << line;
    }
    return lines;
}

// Each fixture comes from two producers in two formats, giving 12 rows, plus one CSV, for 13 rows
// in all. headerLine is the sheet line where the header was found, and the expected lines number
// from there.
void tst_ImportLists::spreadsheetsAsSchoolsMakeThem_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QStringList>("lines");
    const QString name = QStringLiteral("اللقب و الاسم");
    // Three sheets, the teachers on the second under two title rows, the full-name column
    // beside the two parts, a formula error, a specialty with no exam, a hidden row.
    const QStringList workbook{
        QStringLiteral("5 جديد: بن علي محمد|رياضيات|الأحد"),
        QStringLiteral("6 جديد: حداد فاطمة|التربية البدنية|الخميس -- %1")
            .arg(texts::noExamForSpecialty()),
        QStringLiteral("7 مرفوض: #DIV/0!|رياضيات|الاثنين -- %1")
            .arg(texts::errorValue(name, QStringLiteral("#DIV/0!"))),
        QStringLiteral("8 مخفي: قاسم نورة|رياضيات|الثلاثاء -- %1").arg(texts::hiddenRow())};
    // "Nom | Prénom": joined surname first; a surname alone is no name.
    const QStringList split{
        QStringLiteral("2 جديد: Haddad Karim|رياضيات|الاثنين"),
        QStringLiteral("3 جديد: Haddad Amina|رياضيات|الأربعاء"),
        QStringLiteral("4 مرفوض: |رياضيات|الخميس -- %1").arg(texts::partOfNameOnly(name))};
    // A merged "التوقيت" over "من | إلى", time cells, a date with its weekday.
    const QStringList timetable{
        QStringLiteral("4 جديد: الأولى|اللغة العربية|2025-06-15|08:00-10:00|2|"),
        QStringLiteral("5 موجود: الأولى|رياضيات|2025-06-10|08:00|3|"),
        QStringLiteral("6 جديد: الثانية|فيزياء|2025-06-15|14:30-16:00|1|")};
    // Each producer and format pair adds three rows: workbook teachers, teachers with a split name
    // and a timetable.
    for (const QString& producer : {QStringLiteral("libreoffice"), QStringLiteral("gnumeric")}) {
        for (const QString& format : {QStringLiteral("xlsx"), QStringLiteral("ods")}) {
            const auto file = [&](const QString& list) {
                return QStringLiteral("%1-%2.%3").arg(producer, list, format);
            };
            QTest::newRow(qPrintable(file(QStringLiteral("teachers-workbook"))))
                << file(QStringLiteral("teachers-workbook")) << ListKind::Teachers << 4 << workbook;
            QTest::newRow(qPrintable(file(QStringLiteral("teachers-split"))))
                << file(QStringLiteral("teachers-split")) << ListKind::Teachers << 1 << split;
            QTest::newRow(qPrintable(file(QStringLiteral("timetable"))))
                << file(QStringLiteral("timetable-two-time-columns")) << ListKind::Timetable << 2
                << timetable;
        }
    }
    // LibreOffice's CSV: dates with a two-digit year, times as text.
    QTest::newRow("libreoffice csv timetable")
        << "libreoffice-timetable-two-time-columns.csv" << ListKind::Timetable << 2 << timetable;
}

void tst_ImportLists::spreadsheetsAsSchoolsMakeThem() {
    QFETCH(QString, file);
    QFETCH(ListKind, kind);
    QFETCH(int, headerLine);
    QFETCH(QStringList, lines);
    School school;
    const SheetFile read = readSheetFile(QStringLiteral(HIRASA_LIST_FIXTURES "/") + file);
    const ImportPlan plan =
        planImport(school.db, kind, read.sheets.at(bestSheet(kind, read.sheets)));
    QVERIFY2(plan.canImport(), qPrintable(plan.missingColumns.join(u',')));
    QCOMPARE(plan.headerLine, headerLine);
    QCOMPARE(planLines(plan), lines);

    // What is stored is what the preview showed; the hidden and refused rows are not.
    const QString before = school.teachers();
    runImport(school.db, plan, PresentRows::Skip);
    if (file.contains(u"teachers-workbook")) {
        QCOMPARE(school.teachers(),
                 before + QStringLiteral(";بن علي محمد,رياضيات,الأحد;حداد فاطمة,التربية "
                                         "البدنية,الخميس"));
    }
}

void tst_ImportLists::sheetChosenByName() {
    const SheetFile read =
        readSheetFile(QStringLiteral(HIRASA_LIST_FIXTURES "/libreoffice-teachers-workbook.xlsx"));
    // bestSheet picks the teachers list from the second sheet and the levels list from the third.
    QCOMPARE(bestSheet(ListKind::Teachers, read.sheets), 1);
    QCOMPARE(bestSheet(ListKind::Levels, read.sheets), 2);
    // A sheet can be named by its title. As the next checks show, a number is taken as a 1-based
    // position, and "4" exceeds the three sheets, so it throws.
    QCOMPARE(sheetNamed(read.sheets, QStringLiteral("المستويات")), 2);
    QCOMPARE(sheetNamed(read.sheets, QStringLiteral("1")), 0);
    QVERIFY_THROWS_EXCEPTION(ExchangeError, sheetNamed(read.sheets, QStringLiteral("4")));
}

// The file becomes the whole list: the stored rows it lacks go, after a backup copy, in the
// import's transaction; a file with refused rows replaces nothing.
void tst_ImportLists::replaceRemovesWhatTheFileLacks() {
    School school;
    const Sheet withRefusal =
        sheetOf({titlesOf(ListKind::Teachers),
                 {QStringLiteral("أحمد بن علي"), mathematics, QStringLiteral("الغد")}});
    const ImportPlan refused = planImport(school.db, ListKind::Teachers, withRefusal);
    const QString before = school.teachers();
    QVERIFY_THROWS_EXCEPTION(ExchangeError, runImport(school.db, refused, PresentRows::Replace));
    QCOMPARE(school.teachers(), before);

    const ImportPlan plan =
        planImport(school.db, ListKind::Teachers,
                   sheetOf({titlesOf(ListKind::Teachers),
                            {QStringLiteral("احمد بن علي"), mathematics, QStringLiteral("الأحد")},
                            {QStringLiteral("سعاد"), mathematics, QStringLiteral("الاثنين")}}));
    // Teacher 2 is not in the file, so the plan lists her among the absent rows by her shown name.
    QCOMPARE(plan.absentRows.size(), 1);
    QCOMPARE(plan.absentRows[0].shown, QStringLiteral("ليلى حداد"));
    // Replace removes the absent teacher, updates teacher 1's day, adds the new name and leaves a
    // backup copy on disk.
    const ImportSummary summary = runImport(school.db, plan, PresentRows::Replace);
    QCOMPARE(summary.removed, 1);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(summary.added, 1);
    QVERIFY(QFileInfo::exists(summary.backupCopy));
    QCOMPARE(school.teachers(), QStringLiteral("أحمد بن علي,رياضيات,الأحد;سعاد,رياضيات,الاثنين"));

    // A level goes with its timetable.
    const ImportPlan levels =
        planImport(school.db, ListKind::Levels,
                   sheetOf({titlesOf(ListKind::Levels), {QStringLiteral("الأولى"), 3.0}}));
    // Removing level 2 also removes its timetable rows, so none with id_classe 2 remain.
    QCOMPARE(runImport(school.db, levels, PresentRows::Replace).removed, 1);
    QCOMPARE(school.levels(), QStringLiteral("الأولى,3"));
    QCOMPARE(school.rows(QStringLiteral("SELECT count(*) FROM Papers_Schedule_Template WHERE "
                                        "id_classe = 2")),
             QStringLiteral("0"));
}

// The first row equals teacher 1 as stored. Only teacher 2's day changes, so changedCount is 1.
void tst_ImportLists::updateCountsOnlyChangedRows() {
    School school;
    const ImportPlan plan =
        planImport(school.db, ListKind::Teachers,
                   sheetOf({titlesOf(ListKind::Teachers),
                            {QStringLiteral("أحمد بن علي"), mathematics, QStringLiteral("السبت")},
                            {QStringLiteral("ليلى حداد"), informatics, QStringLiteral("الخميس")}}));
    QCOMPARE(plan.changedCount(), 1);
    // Under Update, a Present row with no change is counted as skipped, not updated.
    const ImportSummary summary = runImport(school.db, plan, PresentRows::Update);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(summary.skipped, 1);
    QCOMPARE(school.teachers(),
             QStringLiteral("أحمد بن علي,رياضيات,السبت;ليلى حداد,إعلام آلي,الخميس"));
}

// Runs the tests with no GUI application, and the moc include supplies the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(tst_ImportLists)
#include "tst_importlists.moc"
