// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FieldEntry.h"

#include "data/DatabaseError.h"
#include "data/StoredValues.h"
#include "data/TimeSlots.h"
#include "data/Values.h"

#include <QHash>

namespace hirasa {

namespace {

// Builds the hint added to both integer refusals, giving the range's min and then its max, so the
// user sees which numbers the field takes.
QString rangeText(const bounds::Range& range) {
    return QStringLiteral("اكتب عدداً من %1 إلى %2").arg(range.min).arg(range.max);
}

// The text is parsed only after values::plainDigits and trimming, so surrounding spaces are
// accepted. A given range both bounds the number and is quoted in either refusal. Example: with a
// range of 1 to 5, « 7 » parses to 7 and is refused as out of range, while «x» is refused as not
// an integer, with the same hint added.
QVariant integerFromEntry(const QString& title, const QString& typed,
                          std::optional<bounds::Range> range) {
    bool ok = false;
    // QString::toInt clears `ok` for text that is not a whole number and for one too large for an
    // int. Such a number therefore takes the not-an-integer refusal, not the range one.
    const int number = values::plainDigits(typed).trimmed().toInt(&ok);
    if (!ok) {
        QString message = QStringLiteral("%1: «%2» ليس عدداً صحيحاً").arg(title, typed);
        if (range)
            message += QStringLiteral("، ") + rangeText(*range);
        throw DatabaseError(message);
    }
    // The range is checked only once parsing has succeeded, so an out-of-range refusal always has
    // a real number to quote.
    if (range && !range->contains(number))
        throw DatabaseError(QStringLiteral("%1: العدد %2 خارج المجال المسموح، %3")
                                .arg(title)
                                .arg(number)
                                .arg(rangeText(*range)));
    return number;
}

// Takes whatever values::parseShortDate accepts. On refusal, today's date, formatted by
// values::formatShortDate, is shown as a model of the expected spelling, next to the trimmed text
// that was typed.
QVariant dateFromEntry(const QString& title, const QString& typed) {
    const QDate date = values::parseShortDate(typed);
    if (!date.isValid())
        throw DatabaseError(
            QStringLiteral("%1: «%2» ليس تاريخاً صالحاً، اكتب التاريخ هكذا: %3")
                .arg(title, typed.trimmed(), values::formatShortDate(QDate::currentDate())));
    return date;
}

// A typed time slot in the one stored form; blank stays blank.
QVariant timeSlotFromEntry(const QString& title, const QString& typed) {
    // The blank text is returned as it came, not as null, so clearing a slot field stores an empty
    // text.
    if (typed.trimmed().isEmpty())
        return typed;
    // A reading carries either a slot or a problem. The refusal quotes the typed text turned to
    // read left to right, followed by timeslots::problemText for that problem.
    const timeslots::Reading reading = timeslots::read(typed);
    if (!reading.slot)
        throw DatabaseError(QStringLiteral("%1: «%2» %3")
                                .arg(title, timeslots::leftToRight(typed.trimmed()),
                                     timeslots::problemText(reading.problem)));
    // Storing reading.slot->text() in place of the typed text keeps one stored spelling for each
    // slot.
    return reading.slot->text();
}

} // namespace

// The table is built once, on first call, and is only read afterwards.
QString fieldTitle(const QString& table, const QString& field) {
    static const QHash<QString, QString> titles = {
        {QStringLiteral("Classes.ClassName"), QStringLiteral("القسم")},
        {QStringLiteral("Classes.NumberOfSections"), QStringLiteral("افواج فرعية")},
        {QStringLiteral("Papers_Schedule_Template.ClassName"), QStringLiteral("القسم")},
        {QStringLiteral("Papers_Schedule_Template.SubjectName"), QStringLiteral("المادة")},
        {QStringLiteral("Papers_Schedule_Template.ExamDate"), QStringLiteral("التاريخ")},
        {QStringLiteral("Papers_Schedule_Template.TimeSlot"), QStringLiteral("التوقيت")},
        {QStringLiteral("Papers_Schedule_Template.RequiredProctors"), QStringLiteral("عدد الحراس")},
        {QStringLiteral("Teachers.FullName"), QStringLiteral("اللقب و الاسم")},
        {QStringLiteral("Teachers.Specialty"), QStringLiteral("التخصص")},
        {QStringLiteral("Teachers.DayOff"), QStringLiteral("يوم الراحة")},
        {QStringLiteral("Fixed_Room_Mapping.ClassName"), QStringLiteral("القسم")},
        {QStringLiteral("Fixed_Room_Mapping.RoomID"), QStringLiteral("الحجرة")},
        {QStringLiteral("profil.nom_ecol"), QStringLiteral("اسم المؤسسة")},
        {QStringLiteral("profil.wilaya"), QStringLiteral("البلدية")},
        {QStringLiteral("profil.mawsim"), QStringLiteral("الموسم")},
        {QStringLiteral("profil.fasl"), QStringLiteral("الفصل")},
        {QStringLiteral("profil.resrv"), QStringLiteral("عدد الاحتياط في كل فترة")},
        {QStringLiteral("profil.show_sal"), QStringLiteral("طباعة رقم القاعة في الجدول الفردي")},
        {QStringLiteral("profil.show_jop"),
         QStringLiteral("طباعة رقم وضعية الحراسة في الجدول الفردي")},
    };
    // The lookup is exact and case-sensitive on "Table.Field". fieldTitle("Teachers", "FullName")
    // finds its title, while "teachers" or an unlisted field such as "UsageCount" gives back the
    // field name as passed.
    return titles.value(table + QLatin1Char('.') + field, field);
}

QVariant valueFromEntry(const FieldDef& field, const QString& title, const QString& typed,
                        std::optional<bounds::Range> range) {
    // Text is handled before the blank test, so a cleared text field stays an empty string and
    // never becomes null.
    if (field.type == FieldType::Text) {
        const QString text = stored::withoutInvisibleFormatting(typed);
        // Slot fields are picked by name, not by type, because they are declared as plain Text in
        // the schema.
        return timeslots::isSlotField(field.name) ? timeSlotFromEntry(title, text) : text;
    }
    // Blank is judged after digit mapping and trimming. Spaces alone therefore give a null
    // QVariant for Integer, AutoInc, Date and Boolean fields alike.
    if (values::plainDigits(typed).trimmed().isEmpty())
        return QVariant();
    switch (field.type) {
    case FieldType::Integer:
    // AutoInc keys are parsed and range-checked exactly like integers.
    case FieldType::AutoInc:
        return integerFromEntry(title, typed, range);
    case FieldType::Date:
        return dateFromEntry(title, typed);
    case FieldType::Boolean:
        // Boolean text goes to values::toBool, and this function raises no refusal for it.
        return values::toBool(typed);
    case FieldType::Text:
        break;
    }
    return typed;
}

} // namespace hirasa
