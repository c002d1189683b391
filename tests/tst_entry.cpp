// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseError.h"
#include "data/FieldEntry.h"
#include "data/Values.h"

#include <QLocale>
#include <QtTest>

using namespace hirasa;

namespace {

// Used twice: to build the ar_DZ display string expected below, and as typed input that the parser
// must accept with the marks left in.
const QChar rlm(0x200F); // the right-to-left mark in Arabic date formats

// Sets the program's locale for one case and puts the test's own back afterwards.
struct LocaleForCase {
    // Only the default locale changes between rows, so the per-locale results show that
    // values::formatShortDate and parseShortDate read QLocale's default rather than taking a
    // locale argument.
    explicit LocaleForCase(const QString& name) { QLocale::setDefault(QLocale(name)); }
    // Restoring in the destructor also covers a failing QCOMPARE, which returns from the test
    // function early; without it, one row's locale would leak into the next row or test.
    ~LocaleForCase() { QLocale::setDefault(QLocale(QStringLiteral("en_GB"))); }
};

// Returns the DatabaseError message, or an empty string when the entry is accepted. The accepted
// value is dropped, so callers that need it call valueFromEntry again. Any other exception type
// propagates. Every refusal is raised under the title "العنوان", which is why the checks look for
// that prefix.
QString refusalOf(const FieldDef& field, const QString& typed,
                  std::optional<bounds::Range> range = std::nullopt) {
    try {
        valueFromEntry(field, QStringLiteral("العنوان"), typed, range);
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Each slot named X has an X_data partner. It declares columns with QTest::addColumn and adds rows
// with newRow. The slot reads each column with QFETCH by the same name and type, so renaming a
// column means changing both sides.
class tst_Entry : public QObject {
    Q_OBJECT

private slots:
    void datesShownInTheLocaleFormat_data();
    void datesShownInTheLocaleFormat();
    void datesTypedAsPeopleTypeThem_data();
    void datesTypedAsPeopleTypeThem();
    void refusedDateNamesTheFieldWithAnExample_data();
    void refusedDateNamesTheFieldWithAnExample();
    void slotsTypedInOneForm_data();
    void slotsTypedInOneForm();
    void numbersKeepTheirRange_data();
    void numbersKeepTheirRange();
    void fieldTitles();
    void typedTextLosesInvisibleFormatting_data();
    void typedTextLosesInvisibleFormatting();
};

void tst_Entry::datesShownInTheLocaleFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no regional settings (C)") << "C"
                                              << "01/06/2025";
    QTest::newRow("en_GB") << "en_GB"
                           << "01/06/2025";
    // QString::arg replaces the lowest-numbered marker, which here is %12 in both places. The mark
    // therefore follows the day and the month: "1", mark, "/6", mark, "/2025".
    QTest::newRow("ar_DZ, with its direction marks")
        << "ar_DZ" << QStringLiteral("1%12/6%12/2025").arg(rlm);
    QTest::newRow("en_US, four-digit year") << "en_US"
                                            << "6/1/2025";
    QTest::newRow("de_DE, four-digit year") << "de_DE"
                                            << "01.06.2025";
}

// The second check is a round trip: whatever the first check expects on screen, including ar_DZ's
// marks and en_US's month-first order, must parse back to the same date.
void tst_Entry::datesShownInTheLocaleFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    LocaleForCase pinned(locale);
    const QDate date(2025, 6, 1);
    QCOMPARE(values::formatShortDate(date), shown);
    QCOMPARE(values::parseShortDate(shown), date); // what is shown can be typed back
}

void tst_Entry::datesTypedAsPeopleTypeThem_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused

    const QDate june2(2025, 6, 2);
    // A plain array keeps each case on one line; the loop below turns the rows into QTest rows.
    // Every two-digit year is refused, even de_DE's "02.06.25", which matches its own short
    // format. A full year is required in every locale listed.
    const struct {
        const char* name;
        const char* locale;
        QString typed;
        QDate date;
    } cases[] = {
        {"C: d/M/yyyy", "C", QStringLiteral("2/6/2025"), june2},
        {"C: dd/MM/yyyy", "C", QStringLiteral("02/06/2025"), june2},
        {"C: the locale's own d MMM yyyy", "C", QStringLiteral("2 Jun 2025"), june2},
        {"C: yyyy-MM-dd", "C", QStringLiteral("2025-06-02"), june2},
        {"C: yyyy/M/d", "C", QStringLiteral("2025/6/2"), june2},
        {"C: dots", "C", QStringLiteral("2.6.2025"), june2},
        {"C: dashes", "C", QStringLiteral("02-06-2025"), june2},
        {"C: blanks around", "C", QStringLiteral(" 2 / 6 / 2025 "), june2},
        {"C: two-digit year", "C", QStringLiteral("02/06/25"), QDate()},
        {"C: two-digit year first", "C", QStringLiteral("25/06/02"), QDate()},
        {"C: no such day", "C", QStringLiteral("31/06/2025"), QDate()},
        {"C: mixed separators", "C", QStringLiteral("2/6-2025"), QDate()},
        {"C: words", "C", QStringLiteral("غدا"), QDate()},
        {"ar_DZ: d/M/yyyy", "ar_DZ", QStringLiteral("2/6/2025"), june2},
        {"ar_DZ: dd/MM/yyyy", "ar_DZ", QStringLiteral("02/06/2025"), june2},
        {"ar_DZ: with marks", "ar_DZ", QStringLiteral("2%1/6%1/2025").arg(rlm), june2},
        {"ar_DZ: Arabic-Indic digits", "ar_DZ", QStringLiteral("٢/٦/٢٠٢٥"), june2},
        {"ar_DZ: yyyy-MM-dd", "ar_DZ", QStringLiteral("2025-06-02"), june2},
        {"ar_DZ: two-digit year", "ar_DZ", QStringLiteral("2/6/25"), QDate()},
        {"en_GB: d/M/yyyy", "en_GB", QStringLiteral("2/6/2025"), june2},
        {"en_US: month first, as its format", "en_US", QStringLiteral("6/2/2025"), june2},
        {"en_US: year first", "en_US", QStringLiteral("2025/6/2"), june2},
        {"de_DE: dots", "de_DE", QStringLiteral("02.06.2025"), june2},
        {"de_DE: two-digit year of its format", "de_DE", QStringLiteral("02.06.25"), QDate()},
    };
    // newRow takes the name as const char*, while the locale column is a QString, hence
    // fromLatin1.
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.locale) << c.typed << c.date;
}

void tst_Entry::datesTypedAsPeopleTypeThem() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    LocaleForCase pinned(locale);
    // On refusal parseShortDate returns an invalid QDate. Two invalid dates compare equal, so
    // refused rows simply expect QDate().
    QCOMPARE(values::parseShortDate(typed), date);
}

void tst_Entry::refusedDateNamesTheFieldWithAnExample_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("ar_DZ") << "ar_DZ";
}

// Every locale must give the same message shape: the title, the text as typed, and an example. The
// example is today's date in the locale's short format, not a format pattern.
void tst_Entry::refusedDateNamesTheFieldWithAnExample() {
    QFETCH(QString, locale);
    LocaleForCase pinned(locale);
    const FieldDef examDate{QStringLiteral("ExamDate"), FieldType::Date};
    const QString message = refusalOf(examDate, QStringLiteral("01/06/25"));
    QVERIFY2(message.startsWith(QStringLiteral("العنوان: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("01/06/25")), qPrintable(message));
    // The example is today, as the grid shows dates; no format letters, no field name.
    QVERIFY2(message.endsWith(values::formatShortDate(QDate::currentDate())), qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("ExamDate")));
    QVERIFY(!message.contains(QStringLiteral("yyyy")));
    // Only blanks is not a refusal: the field is left empty as a null QVariant.
    QCOMPARE(valueFromEntry(examDate, QStringLiteral("العنوان"), QStringLiteral("  ")), QVariant());
}

// Only the TimeSlot field is normalised: hours get two digits, "h" becomes ":", and blanks around
// "-" are removed. Other text fields are stored as typed. An empty slot is kept as an empty string
// rather than a null QVariant, so the valid-stored branch below handles it.
void tst_Entry::slotsTypedInOneForm_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid when refused
    QTest::addColumn<QString>("why");

    const QString slot = QStringLiteral("TimeSlot");
    QTest::newRow("a range with blanks") << slot << "8:00 - 10:00" << QVariant("08:00-10:00") << "";
    QTest::newRow("a start alone") << slot << "08h00" << QVariant("08:00") << "";
    QTest::newRow("blank stays blank") << slot << "" << QVariant("") << "";
    QTest::newRow("past 23:59") << slot << "23:00-24:00" << QVariant() << "ساعة بعد 23:59";
    QTest::newRow("end before start")
        << slot << "10-8" << QVariant() << "نهاية الامتحان قبل بدايته";
    QTest::newRow("no time at all") << slot << "الصباح" << QVariant() << "توقيت غير مفهوم";
    QTest::newRow("another text field is taken as typed")
        << "SubjectName"
        << "8:00 - 10:00" << QVariant("8:00 - 10:00") << "";
}

void tst_Entry::slotsTypedInOneForm() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, why);
    const FieldDef def{field, FieldType::Text, 20};
    // A valid stored value means the entry is accepted. An invalid one means refused, and the
    // reason text comes from the why column.
    if (stored.isValid()) {
        QCOMPARE(valueFromEntry(def, QStringLiteral("التوقيت"), typed).toString(),
                 stored.toString());
        return;
    }
    const QString message = refusalOf(def, typed);
    // As a date is refused: the title, what was typed, why, and an example in the one form.
    QVERIFY2(message.startsWith(QStringLiteral("العنوان: ")) && message.contains(typed) &&
                 message.contains(why) && message.endsWith(QStringLiteral("مثال: 08:00-10:00")),
             qPrintable(message));
}

// The range comes from bounds::reservesPerPeriod, 0 to 50 inclusive; both ends are accepted and
// values just outside are refused. Empty input is neither a refusal nor a number: the message is
// empty and the value is a null QVariant. Arabic-Indic digits are read as numbers.
void tst_Entry::numbersKeepTheirRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");  // invalid: refused
    QTest::addColumn<QString>("refusal"); // part of the message
    QTest::newRow("inside") << "7" << QVariant(7) << "";
    QTest::newRow("lowest") << "0" << QVariant(0) << "";
    QTest::newRow("highest") << "50" << QVariant(50) << "";
    QTest::newRow("blanks around") << " 12 " << QVariant(12) << "";
    QTest::newRow("Arabic-Indic digits") << "٣" << QVariant(3) << "";
    QTest::newRow("empty") << "" << QVariant() << "";
    QTest::newRow("negative") << "-3" << QVariant() << "خارج المجال المسموح";
    QTest::newRow("too many") << "51" << QVariant() << "خارج المجال المسموح";
    QTest::newRow("text") << "abc" << QVariant() << "ليس عدداً صحيحاً";
    QTest::newRow("fraction") << "2.5" << QVariant() << "ليس عدداً صحيحاً";
}

void tst_Entry::numbersKeepTheirRange() {
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    const FieldDef reserves{QStringLiteral("resrv"), FieldType::Integer};
    const QString message = refusalOf(reserves, typed, bounds::reservesPerPeriod);
    // The first comparison shows no exception was raised; the second call then checks the
    // converted value, since refusalOf dropped it.
    if (refusal.isEmpty()) {
        QCOMPARE(message, QString());
        QCOMPARE(
            valueFromEntry(reserves, QStringLiteral("العنوان"), typed, bounds::reservesPerPeriod),
            value);
        return;
    }
    // The field by its title and the range allowed, never the field's own name.
    QVERIFY2(message.startsWith(QStringLiteral("العنوان: ")) && message.contains(refusal) &&
                 message.contains(QStringLiteral("من 0 إلى 50")) &&
                 !message.contains(QStringLiteral("resrv")),
             qPrintable(message));
}

// fieldTitle maps a table and field name to the title the windows show. A field with no title
// falls back to its own name, as UsageCount does.
void tst_Entry::fieldTitles() {
    QCOMPARE(fieldTitle(QStringLiteral("profil"), QStringLiteral("resrv")),
             QStringLiteral("عدد الاحتياط في كل فترة"));
    QCOMPARE(fieldTitle(QStringLiteral("Papers_Schedule_Template"), QStringLiteral("ExamDate")),
             QStringLiteral("التاريخ"));
    QCOMPARE(fieldTitle(QStringLiteral("Teachers"), QStringLiteral("UsageCount")),
             QStringLiteral("UsageCount")); // no window shows it
}

// Each row hides the same name among characters that take no visible space: zero-width space and
// joiners, bidirectional overrides and isolates, the right-to-left and Arabic letter marks, the
// byte order mark and the soft hyphen. All of them must be removed before storing.
void tst_Entry::typedTextLosesInvisibleFormatting_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString name = QStringLiteral("أحمد");
    QTest::newRow("plain") << name << name;
    QTest::newRow("zero-width space") << QStringLiteral("أح\u200Bمد") << name;
    QTest::newRow("zero-width joiners") << QStringLiteral("\u200Dأحمد\u200C") << name;
    QTest::newRow("direction override") << QStringLiteral("\u202Eأحمد\u202C") << name;
    QTest::newRow("direction isolate and marks")
        << QStringLiteral("\u2067أحمد\u2069\u200F\u061C") << name;
    QTest::newRow("byte order mark and soft hyphen") << QStringLiteral("\uFEFFأح\u00ADمد") << name;
}

void tst_Entry::typedTextLosesInvisibleFormatting() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const FieldDef fullName{QStringLiteral("FullName"), FieldType::Text, 100};
    QCOMPARE(valueFromEntry(fullName, QStringLiteral("الاسم"), typed).toString(), stored);
}

// QTEST_GUILESS_MAIN starts only a core application. That is enough here, because these tests call
// the value functions directly and build no widgets.
QTEST_GUILESS_MAIN(tst_Entry)
#include "tst_entry.moc"
