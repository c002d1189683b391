// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ListFields.h"

#include "data/Bounds.h"
#include "data/FieldEntry.h"
#include "data/Schema.h"
#include "exchange/CellValues.h"
#include "exchange/TextMatching.h"

namespace hirasa::exchange {

namespace {

// The field must exist in that schema table, because the result of field() is dereferenced without
// a check.
int sizeOf(const QString& table, const QString& field) {
    return schema::table(table).field(field)->size;
}

// Shared by the level field of the levels list and of the timetable, so both read the same
// headers.
QStringList levelHeaders() {
    return {QStringLiteral("المستوى"),        QStringLiteral("المستويات"),
            QStringLiteral("الأقسام"),        QStringLiteral("الصف"),
            QStringLiteral("niveau"),         QStringLiteral("classe"),
            QStringLiteral("niveau scolaire")};
}

// maxLength is 0 because counts have no length. The field is required in the levels list and
// optional in the timetable.
ListField sectionsField(bool required) {
    return {QStringLiteral("NumberOfSections"),
            fieldTitle(QStringLiteral("Classes"), QStringLiteral("NumberOfSections")),
            {QStringLiteral("الأفواج الفرعية"), QStringLiteral("عدد الأفواج"),
             QStringLiteral("عدد الأفواج الفرعية"), QStringLiteral("الأفواج"),
             QStringLiteral("الأفواج التربوية"), QStringLiteral("sections"),
             QStringLiteral("nombre de sections"), QStringLiteral("groupes"),
             QStringLiteral("nombre de groupes"), QStringLiteral("divisions")},
            FieldRule::Count,
            0,
            bounds::sectionsPerLevel.min,
            bounds::sectionsPerLevel.max,
            required};
}

// FullName must stay first: matchedFieldCount reads match.value(0) as the full-name column.
// "الاسم" and "nom" also name split-name parts, which matchColumns sets aside first.
QList<ListField> teacherFields() {
    const QString table = QStringLiteral("Teachers");
    return {
        {QStringLiteral("FullName"),
         fieldTitle(table, QStringLiteral("FullName")),
         {QStringLiteral("الاسم و اللقب"), QStringLiteral("اللقب و الاسم"),
          QStringLiteral("الاسم الكامل"), QStringLiteral("الاسم"), QStringLiteral("اسم الأستاذ"),
          QStringLiteral("الأستاذ"), QStringLiteral("الأساتذة"), QStringLiteral("nom et prénom"),
          QStringLiteral("prénom et nom"), QStringLiteral("nom prénom"),
          QStringLiteral("prénom nom"), QStringLiteral("nom complet"), QStringLiteral("nom"),
          QStringLiteral("enseignant"), QStringLiteral("professeur")},
         FieldRule::Text,
         sizeOf(table, QStringLiteral("FullName"))},
        {QStringLiteral("Specialty"),
         fieldTitle(table, QStringLiteral("Specialty")),
         {QStringLiteral("الاختصاص"), QStringLiteral("المادة"), QStringLiteral("مادة التدريس"),
          QStringLiteral("spécialité"), QStringLiteral("matière"), QStringLiteral("discipline")},
         FieldRule::Specialty,
         sizeOf(table, QStringLiteral("Specialty"))},
        {QStringLiteral("DayOff"),
         fieldTitle(table, QStringLiteral("DayOff")),
         {QStringLiteral("الراحة"), QStringLiteral("يوم العطلة"), QStringLiteral("jour de repos"),
          QStringLiteral("repos"), QStringLiteral("jour libre")},
         FieldRule::Weekday,
         sizeOf(table, QStringLiteral("DayOff"))},
    };
}

QList<ListField> levelFields() {
    const QString table = QStringLiteral("Classes");
    return {{QStringLiteral("ClassName"), fieldTitle(table, QStringLiteral("ClassName")),
             levelHeaders(), FieldRule::Text, sizeOf(table, QStringLiteral("ClassName"))},
            sectionsField(true)};
}

// ClassName must stay first, because the import reads values.at(0) as a timetable row's level
// name. ExamDate keeps maxLength 0, so a date has no length limit.
QList<ListField> timetableFields() {
    const QString table = QStringLiteral("Papers_Schedule_Template");
    return {
        {QStringLiteral("ClassName"), fieldTitle(table, QStringLiteral("ClassName")),
         levelHeaders(), FieldRule::Level, sizeOf(table, QStringLiteral("ClassName"))},
        {QStringLiteral("SubjectName"),
         fieldTitle(table, QStringLiteral("SubjectName")),
         {QStringLiteral("المواد"), QStringLiteral("الاختبار"), QStringLiteral("matière"),
          QStringLiteral("épreuve")},
         FieldRule::Text,
         sizeOf(table, QStringLiteral("SubjectName"))},
        {QStringLiteral("ExamDate"),
         fieldTitle(table, QStringLiteral("ExamDate")),
         {QStringLiteral("تاريخ الاختبار"), QStringLiteral("date"),
          QStringLiteral("date de l'examen"), QStringLiteral("date d'examen")},
         FieldRule::Date},
        {QStringLiteral("TimeSlot"),
         fieldTitle(table, QStringLiteral("TimeSlot")),
         {QStringLiteral("الوقت"), QStringLiteral("التوقيت"), QStringLiteral("الساعة"),
          QStringLiteral("الفترة"), QStringLiteral("horaire"), QStringLiteral("heure"),
          QStringLiteral("créneau"), QStringLiteral("séance")},
         FieldRule::TimeSlot,
         sizeOf(table, QStringLiteral("TimeSlot"))},
        {QStringLiteral("RequiredProctors"),
         fieldTitle(table, QStringLiteral("RequiredProctors")),
         {QStringLiteral("الحراس"), QStringLiteral("عدد المراقبين"), QStringLiteral("المراقبون"),
          QStringLiteral("surveillants"), QStringLiteral("nombre de surveillants")},
         FieldRule::Count,
         0,
         bounds::invigilatorsPerExam.min,
         bounds::invigilatorsPerExam.max},
        sectionsField(false),
    };
}

} // namespace

QString listKindName(ListKind kind) {
    switch (kind) {
    case ListKind::Teachers:
        return QStringLiteral("teachers");
    case ListKind::Levels:
        return QStringLiteral("levels");
    case ListKind::Timetable:
        return QStringLiteral("timetable");
    }
    return QString();
}

// The comparison is exact and case-sensitive, so "Teachers" gives nullopt.
std::optional<ListKind> listKindFromName(const QString& name) {
    for (const ListKind kind : {ListKind::Teachers, ListKind::Levels, ListKind::Timetable}) {
        if (listKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// Each list is built once, on the first call, and the references returned stay valid for the rest
// of the program.
const QList<ListField>& listFields(ListKind kind) {
    static const QList<ListField> teachers = teacherFields();
    static const QList<ListField> levels = levelFields();
    static const QList<ListField> timetable = timetableFields();
    switch (kind) {
    case ListKind::Teachers:
        return teachers;
    case ListKind::Levels:
        return levels;
    case ListKind::Timetable:
        break;
    }
    return timetable;
}

namespace {

// An empty key never matches, so a blank header cell names nothing even if some name reduced to an
// empty key.
bool namesOneOf(const QVariant& header, const QStringList& names) {
    const QString key = headerKey(cellText(header));
    return !key.isEmpty() && std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return headerKey(name) == key;
    });
}

// The leftmost naming column wins; -1 when none does.
int columnNaming(const QList<QVariant>& headers, const QStringList& names) {
    for (int column = 0; column < headers.size(); ++column) {
        if (namesOneOf(headers.at(column), names))
            return column;
    }
    return -1;
}

} // namespace

// Both parts are needed. For example, headers "Nom" and "Prénom" give {0, 1}, but "Nom" alone
// gives {-1, -1}, and that lone column can then fill the full name.
NameColumns matchNameColumns(const QList<QVariant>& headers) {
    NameColumns columns{
        columnNaming(headers, {QStringLiteral("اللقب"), QStringLiteral("اللقب العائلي"),
                               QStringLiteral("nom"), QStringLiteral("nom de famille")}),
        columnNaming(headers, {QStringLiteral("الاسم"), QStringLiteral("الاسم الشخصي"),
                               QStringLiteral("prénom")})};
    return columns.found() ? columns : NameColumns{};
}

// As with names, a start column without an end column counts as no pair, and both come back as -1.
TimeColumns matchTimeColumns(const QList<QVariant>& row) {
    TimeColumns columns{
        columnNaming(row, {QStringLiteral("من"), QStringLiteral("من الساعة"),
                           QStringLiteral("البداية"), QStringLiteral("بداية"),
                           QStringLiteral("début"), QStringLiteral("heure de début")}),
        columnNaming(row,
                     {QStringLiteral("إلى"), QStringLiteral("الى"), QStringLiteral("إلى الساعة"),
                      QStringLiteral("النهاية"), QStringLiteral("نهاية"), QStringLiteral("fin"),
                      QStringLiteral("heure de fin")})};
    return columns.found() ? columns : TimeColumns{};
}

ColumnMatch matchColumns(ListKind kind, const QList<QVariant>& headers) {
    const QList<ListField>& fields = listFields(kind);
    ColumnMatch match(fields.size(), -1);
    // The two parts of a split name are never taken for the whole name.
    const NameColumns parts =
        kind == ListKind::Teachers ? matchNameColumns(headers) : NameColumns{};
    for (int column = 0; column < headers.size(); ++column) {
        const QString key = headerKey(cellText(headers.at(column)));
        // Split-name columns are skipped. For example, with "اللقب" and "الاسم" both present,
        // "الاسم" is not taken as the full name, which it would be if it stood alone.
        if (key.isEmpty() || column == parts.surname || column == parts.givenName)
            continue;
        for (int f = 0; f < fields.size(); ++f) {
            const ListField& field = fields.at(f);
            // A field already filled is passed over, so a second column with the same header fills
            // the next field that it names, or none. For example, two "date" columns leave the
            // second unused.
            if (match.at(f) >= 0)
                continue;
            bool named = headerKey(field.title) == key;
            for (const QString& other : field.otherHeaders)
                named = named || headerKey(other) == key;
            if (named) {
                match[f] = column;
                break;
            }
        }
    }
    return match;
}

} // namespace hirasa::exchange

namespace hirasa::exchange {

int matchedFieldCount(ListKind kind, const QList<QVariant>& headers) {
    const ColumnMatch match = matchColumns(kind, headers);
    int count = int(std::count_if(match.cbegin(), match.cend(), [](int c) { return c >= 0; }));
    // A split name stands in for the full name and counts as one field. For example, headers
    // "اللقب", "الاسم" and "الاختصاص" give 1 matched field, plus 1, for a count of 2.
    if (kind == ListKind::Teachers && match.value(0) < 0 && matchNameColumns(headers).found())
        ++count;
    return count;
}

} // namespace hirasa::exchange
