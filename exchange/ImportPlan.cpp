#include "exchange/ImportPlan.h"

#include "data/Connection.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/StoredValues.h"
#include "data/Values.h"
#include "exchange/CellValues.h"
#include "exchange/ExchangeSql.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/TextMatching.h"
#include "scheduling/Weekdays.h"

namespace hirasa::exchange {

namespace {

// What the database holds that the verdicts compare with.
struct StoredLists {
    ListMatcher teacherNames;
    QHash<QString, qint64> teacherIds; // by stored name
    ListMatcher specialties;
    ListMatcher levelNames;
    QHash<QString, qint64> levelIds;        // by stored name, the first level of that name
    QHash<QString, qint64> timetableRowIds; // by rowKey

    explicit StoredLists(Connection& database);
};

QString rowKey(const QString& level, const QString& subject, const QDate& date,
               const QString& slot) {
    return QStringList{matchKey(level), matchKey(subject), values::dateToStorage(date),
                       slot.trimmed()}
        .join(QChar(0x1F));
}

StoredLists::StoredLists(Connection& database) {
    Statement teachers(database, QString::fromUtf8(sql::selectTeacherNames));
    while (teachers.next()) {
        const QString name = teachers.textValue(QStringLiteral("FullName"));
        teacherNames.add(name);
        teacherIds.insert(name, teachers.intValue(QStringLiteral("TeacherID")));
    }
    Statement subjects(database, QString::fromUtf8(hirasa::sql::selectDistinctSubjects));
    while (subjects.next())
        specialties.add(subjects.textValue(QStringLiteral("Subject")));
    Statement used(database, QString::fromUtf8(sql::selectTeacherSpecialties));
    while (used.next())
        specialties.add(used.textValue(QStringLiteral("Specialty")));
    Statement levels(database, QString::fromUtf8(sql::selectLevels));
    while (levels.next()) {
        const QString name = levels.textValue(QStringLiteral("ClassName"));
        levelNames.add(name);
        if (!levelIds.contains(name))
            levelIds.insert(name, levels.intValue(QStringLiteral("ClassID")));
    }
    Statement timetable(database, QString::fromUtf8(sql::selectTimetableKeys));
    while (timetable.next()) {
        timetableRowIds.insert(rowKey(timetable.textValue(QStringLiteral("ClassName")),
                                      timetable.textValue(QStringLiteral("SubjectName")),
                                      timetable.dateValue(QStringLiteral("ExamDate")),
                                      timetable.textValue(QStringLiteral("TimeSlot"))),
                               timetable.intValue(QStringLiteral("TemplateID")));
    }
}

struct FieldCheck {
    QVariant value;
    QString refusal;
};

bool isBlank(const QVariant& cell) {
    return !cell.isValid() ||
           (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty());
}

class Planner {
public:
    Planner(Connection& database, ListKind kind)
        : m_stored(database)
        , m_kind(kind)
        , m_fields(listFields(kind))
        , m_weekdays(weekdayNames()) {}

    ImportPlan plan(const Sheet& sheet, const ColumnMatch& columns) {
        ImportPlan plan;
        plan.kind = m_kind;
        plan.columns = columns;
        for (int f = 0; f < m_fields.size(); ++f) {
            if (m_fields.at(f).required && columns.value(f, -1) < 0)
                plan.missingColumns << m_fields.at(f).title;
        }
        if (!plan.canImport())
            return plan;
        const QList<SheetRow> rows = sheet.rows.mid(1);
        if (m_kind == ListKind::Timetable)
            collectNewLevels(rows, columns);
        for (const SheetRow& row : rows)
            plan.rows << planRow(row, columns);
        plan.newLevels = m_newLevels;
        return plan;
    }

private:
    static QVariant cellOf(const SheetRow& row, const ColumnMatch& columns, int field) {
        const int column = columns.value(field, -1);
        return column >= 0 ? row.cells.value(column) : QVariant();
    }

    FieldCheck check(const ListField& field, const QVariant& cell) const {
        if (isBlank(cell))
            return {QVariant(), field.required ? texts::empty(field.title) : QString()};
        const QString text = cellText(cell).trimmed();
        switch (field.rule) {
        case FieldRule::Text:
        case FieldRule::Level:
            if (text.size() > field.maxLength)
                return {QVariant(), texts::tooLong(field.title, field.maxLength)};
            if (stored::hasControlCharacter(text))
                return {QVariant(), texts::controlCharacter(field.title)};
            return {text, QString()};
        case FieldRule::Specialty:
            return matched(m_stored.specialties, text,
                           m_stored.specialties.isEmpty() ? texts::noSubjectsYet(text)
                                                          : texts::unknownSpecialty(text));
        case FieldRule::Weekday:
            return matched(m_weekdays, text, texts::notWeekday(text));
        case FieldRule::Date:
            if (const std::optional<QDate> date = cellDate(cell))
                return {*date, QString()};
            return {QVariant(), texts::notDate(field.title, text)};
        case FieldRule::Count:
            break;
        }
        const std::optional<int> number = cellInteger(cell);
        if (!number)
            return {QVariant(), texts::notNumber(field.title, text)};
        if (*number < field.minimum || *number > field.maximum)
            return {QVariant(),
                    texts::outOfBounds(field.title, *number, field.minimum, field.maximum)};
        return {*number, QString()};
    }

    static FieldCheck matched(const ListMatcher& list, const QString& text,
                              const QString& refusal) {
        if (const std::optional<QString> choice = list.match(text))
            return {*choice, QString()};
        return {QVariant(), refusal};
    }

    // Levels that the timetable names without their being stored, from the first row that
    // gives each one a valid number of sections.
    void collectNewLevels(const QList<SheetRow>& rows, const ColumnMatch& columns) {
        const int sectionsField = int(m_fields.size()) - 1;
        for (const SheetRow& row : rows) {
            const FieldCheck level = check(m_fields.at(0), cellOf(row, columns, 0));
            const FieldCheck sections =
                check(m_fields.at(sectionsField), cellOf(row, columns, sectionsField));
            if (!level.value.isValid() || !sections.value.isValid() ||
                m_stored.levelNames.match(level.value.toString()))
                continue;
            const QString key = matchKey(level.value.toString());
            if (!m_newLevelIndex.contains(key)) {
                m_newLevelIndex.insert(key, int(m_newLevels.size()));
                m_newLevels << NewLevel{level.value.toString(), sections.value.toInt(), row.line};
            }
        }
    }

    PlannedRow planRow(const SheetRow& row, const ColumnMatch& columns) {
        PlannedRow planned;
        planned.line = row.line;
        for (int f = 0; f < m_fields.size(); ++f) {
            const QVariant cell = cellOf(row, columns, f);
            const FieldCheck checked = check(m_fields.at(f), cell);
            planned.values << checked.value;
            planned.shown << (checked.value.isValid() ? cellText(checked.value)
                                                      : cellText(cell).trimmed());
            if (!checked.refusal.isEmpty())
                planned.refusals << checked.refusal;
        }
        if (planned.refusals.isEmpty())
            judge(planned);
        planned.verdict = planned.refusals.isEmpty()
                              ? (planned.storedId ? Verdict::Present : Verdict::New)
                              : Verdict::Refused;
        return planned;
    }

    // Matches a row whose fields all passed with what is stored and what came before it.
    void judge(PlannedRow& row) {
        QString key;
        switch (m_kind) {
        case ListKind::Teachers:
            key = findStored(row, m_stored.teacherNames, m_stored.teacherIds);
            break;
        case ListKind::Levels:
            key = findStored(row, m_stored.levelNames, m_stored.levelIds);
            break;
        case ListKind::Timetable:
            key = judgeTimetableRow(row);
            break;
        }
        if (key.isEmpty())
            return;
        if (m_seen.contains(key)) {
            row.refusals << texts::repeated(m_seen.value(key));
            row.storedId = 0;
            return;
        }
        m_seen.insert(key, row.line);
    }

    // The row's key in the file; the stored row of the same name, if any, becomes its match.
    static QString findStored(PlannedRow& row, const ListMatcher& names,
                              const QHash<QString, qint64>& ids) {
        if (const std::optional<QString> stored = names.match(row.values.at(0).toString())) {
            row.storedId = ids.value(*stored);
            return matchKey(*stored);
        }
        return matchKey(row.values.at(0).toString());
    }

    QString judgeTimetableRow(PlannedRow& row) {
        QString level = row.values.at(0).toString();
        if (const std::optional<QString> stored = m_stored.levelNames.match(level)) {
            level = *stored;
            row.levelId = m_stored.levelIds.value(level);
        } else if (m_newLevelIndex.contains(matchKey(level))) {
            const NewLevel& brought = m_newLevels.at(m_newLevelIndex.value(matchKey(level)));
            level = brought.name;
            const QVariant sections = row.values.last();
            if (sections.isValid() && sections.toInt() != brought.sections) {
                row.refusals << texts::sectionsDiffer(brought.line);
                return QString();
            }
        } else {
            row.refusals << texts::unknownLevel(level);
            return QString();
        }
        row.values[0] = level;
        row.shown[0] = level;
        const QString key = rowKey(level, row.values.at(1).toString(), row.values.at(2).toDate(),
                                   row.values.at(3).toString());
        row.storedId = m_stored.timetableRowIds.value(key);
        return key;
    }

    StoredLists m_stored;
    ListKind m_kind;
    const QList<ListField>& m_fields;
    ListMatcher m_weekdays;
    QList<NewLevel> m_newLevels;
    QHash<QString, int> m_newLevelIndex; // by matchKey of the name
    QHash<QString, int> m_seen;          // line of the first accepted row, by row key
};

} // namespace

QString verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::New:
        return QStringLiteral("جديد");
    case Verdict::Present:
        return QStringLiteral("موجود");
    case Verdict::Refused:
        break;
    }
    return QStringLiteral("مرفوض");
}

int ImportPlan::count(Verdict verdict) const {
    return int(std::count_if(rows.begin(), rows.end(),
                             [verdict](const PlannedRow& r) { return r.verdict == verdict; }));
}

ImportPlan planImport(Connection& database, ListKind kind, const Sheet& sheet,
                      ColumnMatch columns) {
    if (columns.isEmpty())
        columns = matchColumns(kind, sheet.rows.value(0).cells);
    return Planner(database, kind).plan(sheet, columns);
}

} // namespace hirasa::exchange
