// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImportPlan.h"

#include "data/Connection.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/StoredValues.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "exchange/CellValues.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSql.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/TextMatching.h"

namespace hirasa::exchange {

namespace {

// Plans an import of one list from a sheet without writing to the database: every row of the file
// gets a verdict. planImport builds a Planner, whose StoredLists loads the stored names, levels,
// subjects and timetable keys. plan then finds the header row, matches the columns, and for the
// timetable finds split time columns and first gathers the levels the file brings in. After that
// each row's fields are checked one by one, and judge matches the row to a stored row or to an
// earlier row by a key. Stored rows that no accepted row matched come out as absent rows for a
// replace.
constexpr int headerSearchRows = 15;
// A row is taken as the header only when it names at least two fields, so a title line above the
// table that matches a single field is passed over.
constexpr int leastHeaderFields = 2;

// A stored row as the verdicts compare with it.
struct StoredRow {
    qint64 id = 0;
    // The matchKey of the name for teachers and levels, and the rowKey for timetable rows; this is
    // the same key judge records in m_seen, which is how absent rows are found.
    QString key;           // matched against the rows of the file
    QString shown;         // as a list of removed rows shows it
    // In the order updatedFieldIndexes gives, because differsFromStored pairs the two by position;
    // a stored NULL is kept as an empty string.
    QStringList updatable; // the fields an update writes, as text
};

// What the database holds that the verdicts compare with.
struct StoredLists {
    ListMatcher teacherNames;
    // Rows arrive in TeacherID order and insert replaces an existing entry, so a name stored twice
    // maps to its highest TeacherID.
    QHash<QString, qint64> teacherIds; // by stored name
    ListMatcher specialties;
    ListMatcher levelNames;
    // Rows arrive in ClassID order and only the first insert is kept, so a repeated name maps to
    // its lowest ClassID.
    QHash<QString, qint64> levelIds;        // by stored name, the first level of that name
    // Later rows replace earlier ones, so two stored rows with the same key leave the later
    // TemplateID.
    QHash<QString, qint64> timetableRowIds; // by rowKey
    QList<StoredRow> rows;                  // the stored rows of the list being imported
    // Lets differsFromStored find a stored row's updatable fields from the id a verdict matched.
    QHash<qint64, int> rowIndex;            // by id

    StoredLists(Connection& database, ListKind kind);
};

// Two spellings of a slot that timeslots::normalised reads alike give one key; a slot it cannot
// read still keys by its trimmed text.
QString storedSlotKey(const QString& slot) {
    return timeslots::normalised(slot).value_or(slot.trimmed());
}

// The level and subject go through matchKey, the date through its storage form and the slot
// through storedSlotKey. Joining with the control character U+001F keeps the parts from running
// into one another.
QString rowKey(const QString& level, const QString& subject, const QDate& date,
               const QString& slot) {
    return QStringList{matchKey(level), matchKey(subject), values::dateToStorage(date),
                       storedSlotKey(slot)}
        .join(QChar(0x1F));
}

// NULL becomes a null QString, which compares equal to the empty text a blank cell yields in
// differsFromStored.
QString storedText(const Statement& statement, const QString& field) {
    return statement.isNull(field) ? QString() : statement.textValue(field);
}

StoredLists::StoredLists(Connection& database, ListKind kind) {
    // The lookups of every list are always loaded because verdicts use them across lists, but
    // stored rows are kept only for the kind being imported. The index is recorded before the
    // append, so it points at the new row.
    const auto keep = [this](ListKind listed, ListKind imported, StoredRow row) {
        if (listed != imported)
            return;
        rowIndex.insert(row.id, int(rows.size()));
        rows << std::move(row);
    };
    Statement teachers(database, QString::fromUtf8(sql::selectTeacherNames));
    while (teachers.next()) {
        const QString name = teachers.textValue(QStringLiteral("FullName"));
        const qint64 id = teachers.intValue(QStringLiteral("TeacherID"));
        teacherNames.add(name);
        teacherIds.insert(name, id);
        keep(ListKind::Teachers, kind,
             {id,
              matchKey(name),
              name,
              {storedText(teachers, QStringLiteral("Specialty")),
               storedText(teachers, QStringLiteral("DayOff"))}});
    }
    // The subjects come from the program's own catalogue statement; a specialty in the file is
    // matched against them.
    Statement subjects(database, QString::fromUtf8(hirasa::sql::selectSpecialtyChoices));
    while (subjects.next())
        specialties.add(subjects.textValue(QStringLiteral("Subject")));
    Statement levels(database, QString::fromUtf8(sql::selectLevels));
    while (levels.next()) {
        const QString name = levels.textValue(QStringLiteral("ClassName"));
        const qint64 id = levels.intValue(QStringLiteral("ClassID"));
        levelNames.add(name);
        // Keeps the first id for a name, so with rows in ClassID order a repeated level name
        // resolves to its lowest ClassID.
        if (!levelIds.contains(name))
            levelIds.insert(name, id);
        keep(ListKind::Levels, kind,
             {id, matchKey(name), name, {storedText(levels, QStringLiteral("NumberOfSections"))}});
    }
    Statement timetable(database, QString::fromUtf8(sql::selectTimetableKeys));
    while (timetable.next()) {
        const QString level = timetable.textValue(QStringLiteral("ClassName"));
        const QString subject = timetable.textValue(QStringLiteral("SubjectName"));
        const QDate date = timetable.dateValue(QStringLiteral("ExamDate"));
        const QString slot = timetable.textValue(QStringLiteral("TimeSlot"));
        // Built exactly as judgeTimetableRow builds the key of a file row, so equal keys mean the
        // same timetable row.
        const QString key = rowKey(level, subject, date, slot);
        const qint64 id = timetable.intValue(QStringLiteral("TemplateID"));
        timetableRowIds.insert(key, id);
        keep(ListKind::Timetable, kind,
             {id,
              key,
              QStringList{level, subject, values::dateToStorage(date), slot}.join(
                  QStringLiteral(" | ")),
              {storedText(timetable, QStringLiteral("RequiredProctors"))}});
    }
}

// The fields an update writes: all but those a row is matched by.
QList<int> updatedFieldIndexes(ListKind kind) {
    // Field 0 matches teachers and levels, fields 0 to 3 match a timetable row, and field 4 is its
    // RequiredProctors. The positions line up with StoredRow::updatable.
    switch (kind) {
    case ListKind::Teachers:
        return {1, 2};
    case ListKind::Levels:
        return {1};
    case ListKind::Timetable:
        break;
    }
    // The timetable case breaks out of the switch and is answered here.
    return {4};
}

// value is invalid when the field is blank or refused. A refusal blocks the row, while a note only
// accompanies an accepted value.
struct FieldCheck {
    QVariant value;
    QString refusal;
    QString note;
};

// Only a missing cell, or text that cleans to nothing, counts as blank; a number such as 0 does
// not.
bool isBlank(const QVariant& cell) {
    return !cell.isValid() ||
           (cell.typeId() == QMetaType::QString && cleanedText(cell.toString()).isEmpty());
}

class Planner {
public:
    Planner(Connection& database, ListKind kind)
        : m_stored(database, kind)
        , m_kind(kind)
        , m_fields(listFields(kind)) {}

    ImportPlan plan(const Sheet& sheet, const ColumnMatch& columns, const TableOptions& options) {
        ImportPlan plan;
        plan.kind = m_kind;
        // A header row chosen by the caller wins; otherwise the first fifteen rows are searched
        // for it.
        const int header =
            options.headerRow >= 0 ? options.headerRow : findHeaderRow(m_kind, sheet);
        // QList::value gives an empty row when the sheet has none, so an empty sheet yields no
        // headers and every required field comes out missing.
        const QList<QVariant> headers = sheet.rows.value(header).cells;
        plan.headerRow = header;
        plan.headerLine = sheet.rows.value(header).line;
        // Columns the caller matched by hand replace the automatic matching as a whole.
        plan.columns = columns.isEmpty() ? matchColumns(m_kind, headers) : columns;
        int firstRow = header + 1;
        // A surname and given-name pair is sought only when no column matched the full name.
        if (m_kind == ListKind::Teachers && plan.columns.value(0, -1) < 0)
            plan.nameParts = matchNameColumns(headers);
        if (m_kind == ListKind::Timetable)
            firstRow = findTimeColumns(plan, sheet, header);
        m_names = plan.nameParts;
        m_timeSlotEnd = plan.timeSlotEnd;
        for (int f = 0; f < m_fields.size(); ++f) {
            // The name field also counts as filled when the two name parts were found.
            const bool filled = plan.columns.value(f, -1) >= 0 || (f == 0 && m_names.found());
            if (m_fields.at(f).required && !filled)
                plan.missingColumns << m_fields.at(f).title;
        }
        // When canImport declines, the plan is returned with its columns and missing titles but
        // with no rows.
        if (!plan.canImport())
            return plan;
        const QList<SheetRow> rows = sheet.rows.mid(firstRow);
        m_hiddenLeftOut = !options.keepHidden;
        m_columns = plan.columns;
        // Gathered from all rows before any row is judged, so a row may name a level that only a
        // later row gives its number of sections.
        if (m_kind == ListKind::Timetable)
            collectNewLevels(rows);
        for (const SheetRow& row : rows)
            plan.rows << planRow(row);
        plan.newLevels = m_newLevels;
        // Only accepted rows enter m_seen, so a stored row matched by a refused or hidden row is
        // listed as absent as well.
        for (const StoredRow& stored : m_stored.rows) {
            if (!m_seen.contains(stored.key))
                plan.absentRows << AbsentRow{stored.id, stored.shown};
        }
        return plan;
    }

private:
    // A "من"/"إلى" pair: in the header row, in a row of its own under a merged header, or a
    // blank header beside the slot's column whose cells hold times. Returns the first row of
    // data.
    static int findTimeColumns(ImportPlan& plan, const Sheet& sheet, int header) {
        const int slotField = 3;
        // A reference into plan.columns, so setting it moves the slot field's column in the plan
        // itself.
        int& slot = plan.columns[slotField];
        const QList<QVariant> headers = sheet.rows.value(header).cells;
        if (const TimeColumns pair = matchTimeColumns(headers); pair.found()) {
            // A pair found in the header row is used only when the slot has no column yet or
            // already sits on the "from" column; a slot matched elsewhere keeps its column and
            // gets no end.
            if (slot < 0 || slot == pair.from) {
                slot = pair.from;
                plan.timeSlotEnd = pair.to;
            }
            return header + 1;
        }
        // The two other layouts both need a slot column with a blank header immediately to its
        // right.
        if (slot < 0 || !isBlank(headers.value(slot + 1)))
            return header + 1;
        const QList<QVariant> below = sheet.rows.value(header + 1).cells;
        // A row under a merged header whose "from" and "to" sit exactly on the slot column and the
        // next one is a sub-header, so data starts one row further down.
        if (const TimeColumns pair = matchTimeColumns(below);
            pair.from == slot && pair.to == slot + 1) {
            plan.timeSlotEnd = pair.to;
            return header + 2;
        }
        // Only the first row under the header is tested: headers Level, Subject, Date, Slot in
        // column 3 and a blank column 4 whose first cell reads as a time make column 4 the slot's
        // end.
        if (timeslots::read(timeCellText(below.value(slot + 1))).slot)
            plan.timeSlotEnd = slot + 1;
        return header + 1;
    }

    QVariant cellOf(const SheetRow& row, int field) const {
        const int column = m_columns.value(field, -1);
        // An unmatched field reads as an invalid QVariant, which isBlank treats as blank.
        return column >= 0 ? row.cells.value(column) : QVariant();
    }

    FieldCheck checkText(const ListField& field, const QString& text) const {
        // The length is checked before control characters, so a text that is both too long and
        // holds one is refused for its length.
        if (text.size() > field.maxLength)
            return {QVariant(), texts::tooLong(field.title, field.maxLength), {}};
        if (stored::hasControlCharacter(text))
            return {QVariant(), texts::controlCharacter(field.title), {}};
        return {text, {}, {}};
    }

    static FieldCheck withNote(FieldCheck checked, const QString& note) {
        // A refused check keeps its refusal and gets no note, so the note never sits beside a
        // refusal.
        if (checked.refusal.isEmpty())
            checked.note = note;
        return checked;
    }

    FieldCheck check(const ListField& field, const QVariant& cell) const {
        if (isBlank(cell))
            return {QVariant(), field.required ? texts::empty(field.title) : QString(), {}};
        const QString text = cleanedText(cellText(cell));
        // The text is cleaned first so the refusal can quote the error the cell shows.
        if (isErrorValue(cell))
            return {QVariant(), texts::errorValue(field.title, text), {}};
        switch (field.rule) {
        case FieldRule::Text:
        case FieldRule::Level:
            return checkText(field, text);
        case FieldRule::Specialty:
            // A specialty matching a catalogue subject takes the stored spelling. Any other text
            // is still accepted with a note, unless checkText refuses it.
            if (const std::optional<QString> choice = m_stored.specialties.match(text))
                return {*choice, {}, {}};
            return withNote(checkText(field, text), texts::noExamForSpecialty());
        case FieldRule::Weekday:
            if (const std::optional<QString> day = cellWeekday(cell))
                return {*day, {}, {}};
            return {QVariant(), texts::notWeekday(text), {}};
        case FieldRule::Date:
            if (const std::optional<QDate> date = cellDate(cell))
                return {*date, {}, {}};
            return {QVariant(), texts::notDate(field.title, text), {}};
        case FieldRule::TimeSlot: {
            const timeslots::Reading reading = timeslots::read(timeCellText(cell));
            // A readable slot is stored in the form timeslots gives it and then checked like any
            // text; an unreadable one is refused with the reason timeslots reports.
            if (reading.slot)
                return checkText(field, reading.slot->text());
            return {
                QVariant(),
                texts::timeSlotProblem(field.title, text, timeslots::problemText(reading.problem)),
                {}};
        }
        case FieldRule::Count:
            // Count falls through to the integer check after the switch.
            break;
        }
        const std::optional<int> number = cellInteger(cell);
        if (!number)
            return {QVariant(), texts::notNumber(field.title, text), {}};
        // Both bounds are inclusive: with bounds 1 to 10, 10 passes and 11 is refused.
        if (*number < field.minimum || *number > field.maximum)
            return {QVariant(),
                    texts::outOfBounds(field.title, *number, field.minimum, field.maximum),
                    {}};
        return {*number, {}, {}};
    }

    // The cell a field reads, joining a name's two parts or a slot's two ends.
    QVariant fieldCell(const SheetRow& row, int field, QString& refusal) const {
        if (field == 0 && m_kind == ListKind::Teachers && m_names.found()) {
            const QVariant surname = row.cells.value(m_names.surname);
            const QVariant givenName = row.cells.value(m_names.givenName);
            // An error in either part is returned as it stands, so check refuses it as an error
            // value.
            for (const QVariant& part : {surname, givenName}) {
                if (isErrorValue(part))
                    return part;
            }
            // Both parts blank makes the name blank, so the required-field check refuses it with
            // the usual message.
            if (isBlank(surname) && isBlank(givenName))
                return QVariant();
            if (isBlank(surname) || isBlank(givenName)) {
                refusal = texts::partOfNameOnly(m_fields.at(0).title);
                return QVariant();
            }
            // The surname and the given name are joined by one space; check cleans the joined text
            // afterwards.
            return QString(cellText(surname) + u' ' + cellText(givenName));
        }
        const QVariant cell = cellOf(row, field);
        if (field == 3 && m_timeSlotEnd >= 0) {
            const QVariant end = row.cells.value(m_timeSlotEnd);
            // The start and end are joined as "start - end" only when both are filled and the
            // start is no error value. An error in the end is returned so that check refuses it,
            // and a blank end leaves the start cell alone.
            if (!isBlank(end) && !isBlank(cell) && !isErrorValue(cell))
                return isErrorValue(end) ? end
                                         : QVariant(timeCellText(cell) + QStringLiteral(" - ") +
                                                    timeCellText(end));
        }
        return cell;
    }

    // Levels that the timetable names without their being stored, from the first row that
    // gives each one a valid number of sections.
    void collectNewLevels(const QList<SheetRow>& rows) {
        // The number of sections is the last field of the list.
        const int sectionsField = int(m_fields.size()) - 1;
        for (const SheetRow& row : rows) {
            // Hidden rows that are left out do not bring in levels.
            if (row.hidden && m_hiddenLeftOut)
                continue;
            const FieldCheck level = check(m_fields.at(0), cellOf(row, 0));
            const FieldCheck sections =
                check(m_fields.at(sectionsField), cellOf(row, sectionsField));
            // A row brings in a level only when both its level and its sections pass their checks
            // and the level is not stored already.
            if (!level.value.isValid() || !sections.value.isValid() ||
                m_stored.levelNames.match(level.value.toString()))
                continue;
            const QString key = matchKey(level.value.toString());
            // The first row for a level fixes its sections; judgeTimetableRow refuses later rows
            // that give another count.
            if (!m_newLevelIndex.contains(key)) {
                m_newLevelIndex.insert(key, int(m_newLevels.size()));
                m_newLevels << NewLevel{level.value.toString(), sections.value.toInt(), row.line};
            }
        }
    }

    PlannedRow planRow(const SheetRow& row) {
        PlannedRow planned;
        planned.line = row.line;
        // Every field is checked even after one fails, so the preview shows each value and every
        // refusal of the row.
        for (int f = 0; f < m_fields.size(); ++f) {
            QString partRefusal;
            const QVariant cell = fieldCell(row, f, partRefusal);
            const FieldCheck checked = partRefusal.isEmpty() ? check(m_fields.at(f), cell)
                                                             : FieldCheck{{}, partRefusal, {}};
            planned.values << checked.value;
            // Shows the accepted value, or the cleaned raw cell when refused, shortened by quoted.
            planned.shown << texts::quoted(checked.value.isValid() ? cellText(checked.value)
                                                                   : cleanedText(cellText(cell)));
            if (!checked.refusal.isEmpty())
                planned.refusals << checked.refusal;
            if (!checked.note.isEmpty())
                planned.notes << checked.note;
        }
        // A hidden row is marked after its fields are checked so the preview still shows its
        // values; its field refusals are replaced by the hidden-row message.
        if (row.hidden && m_hiddenLeftOut) {
            planned.verdict = Verdict::Hidden;
            planned.refusals = QStringList{texts::hiddenRow()};
            return planned;
        }
        // Only a row whose fields all passed is matched; judge may still add a refusal for a
        // repeat or an unknown level.
        if (planned.refusals.isEmpty())
            judge(planned);
        planned.verdict = planned.refusals.isEmpty()
                              ? (planned.storedId ? Verdict::Present : Verdict::New)
                              : Verdict::Refused;
        // Changes are looked at only for rows matched to a stored row.
        if (planned.verdict == Verdict::Present)
            planned.changes = differsFromStored(planned);
        return planned;
    }

    bool differsFromStored(const PlannedRow& row) const {
        const int index = m_stored.rowIndex.value(row.storedId, -1);
        // An id with no stored row of this list counts as changed.
        if (index < 0)
            return true;
        const QStringList& stored = m_stored.rows.at(index).updatable;
        const QList<int> fields = updatedFieldIndexes(m_kind);
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = row.values.at(fields.at(i));
            // Each updated field is compared as text with its stored value; a blank value becomes
            // an empty string and so equals a stored NULL.
            if ((value.isValid() ? cellText(value) : QString()) != stored.value(i))
                return true;
        }
        return false;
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
        // An empty key means judgeTimetableRow already refused the row, so no repeat bookkeeping
        // is done.
        if (key.isEmpty())
            return;
        // A later row with the same key is refused, naming the line of the first, and its stored
        // match is dropped so its verdict becomes Refused.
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
        // ListMatcher finds the stored spelling, and its matchKey becomes the row key, so the key
        // equals the stored row's key in StoredRow. A name with no match keys by its own matchKey
        // and stays new.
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
            // Takes the id of the first stored level of that name.
            row.levelId = m_stored.levelIds.value(level);
        } else if (m_newLevelIndex.contains(matchKey(level))) {
            const NewLevel& brought = m_newLevels.at(m_newLevelIndex.value(matchKey(level)));
            level = brought.name;
            // A blank sections cell is allowed; a number differing from the first row that brought
            // the level is refused, naming that row's line.
            const QVariant sections = row.values.last();
            if (sections.isValid() && sections.toInt() != brought.sections) {
                row.refusals << texts::sectionsDiffer(brought.line);
                return QString();
            }
        } else {
            row.refusals << texts::unknownLevel(level);
            return QString();
        }
        // The stored or first-given spelling replaces the file's text, both in the values written
        // and in what the preview shows.
        row.values[0] = level;
        row.shown[0] = level;
        const QString key = rowKey(level, row.values.at(1).toString(), row.values.at(2).toDate(),
                                   row.values.at(3).toString());
        // Yields 0 when no stored row has the key, which gives the New verdict.
        row.storedId = m_stored.timetableRowIds.value(key);
        return key;
    }

    StoredLists m_stored;
    ListKind m_kind;
    // Bound to what listFields returns; indexes used here are positions in this list.
    const QList<ListField>& m_fields;
    ColumnMatch m_columns;
    NameColumns m_names;
    // -1 while no column holds the end of the time slot.
    int m_timeSlotEnd = -1;
    bool m_hiddenLeftOut = false;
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
    case Verdict::Hidden:
        return QStringLiteral("مخفي");
    case Verdict::Refused:
        break;
    }
    // Refused breaks out of the switch and is answered here.
    return QStringLiteral("مرفوض");
}

int ImportPlan::count(Verdict verdict) const {
    return int(std::count_if(rows.begin(), rows.end(),
                             [verdict](const PlannedRow& r) { return r.verdict == verdict; }));
}

int ImportPlan::changedCount() const {
    // Counts only rows matched to a stored row whose updatable fields differ from it.
    return int(std::count_if(rows.begin(), rows.end(), [](const PlannedRow& r) {
        return r.verdict == Verdict::Present && r.changes;
    }));
}

int findHeaderRow(ListKind kind, const Sheet& sheet) {
    // Looks at no more than the first fifteen rows, and fewer when the sheet is shorter.
    const int searched = qMin(int(sheet.rows.size()), headerSearchRows);
    for (int r = 0; r < searched; ++r) {
        if (matchedFieldCount(kind, sheet.rows.at(r).cells) >= leastHeaderFields)
            return r;
    }
    // When no row qualifies, row 0 is used: a title in row 0 and headers in row 2 give 2, while a
    // sheet with no recognised titles gives 0.
    return 0;
}

int bestSheet(ListKind kind, const QList<Sheet>& sheets) {
    int best = 0;
    int bestCount = -1;
    for (int s = 0; s < sheets.size(); ++s) {
        const Sheet& sheet = sheets.at(s);
        const int header = findHeaderRow(kind, sheet);
        // An empty sheet scores -1, so it is taken only when every sheet is empty, and then the
        // first one is.
        const int count =
            sheet.rows.isEmpty() ? -1 : matchedFieldCount(kind, sheet.rows.at(header).cells);
        // Only a strictly higher score moves the choice, so a tie keeps the earlier sheet.
        if (count > bestCount) {
            best = s;
            bestCount = count;
        }
    }
    return best;
}

int sheetNamed(const QList<Sheet>& sheets, const QString& choice) {
    QStringList names;
    for (int s = 0; s < sheets.size(); ++s) {
        // A name match is tried against every sheet before the choice is read as a number, so a
        // sheet named "2" wins over the second sheet.
        if (matchKey(sheets.at(s).name) == matchKey(choice))
            return s;
        names << sheets.at(s).name;
    }
    bool isNumber = false;
    const int number = values::plainDigits(choice.trimmed()).toInt(&isNumber);
    // Numbers count from 1: "2" picks index 1, and 0 or a number past the last sheet throws,
    // listing the names.
    if (isNumber && number >= 1 && number <= sheets.size())
        return number - 1;
    throw ExchangeError(texts::unknownSheet(choice, names));
}

ImportPlan planImport(Connection& database, ListKind kind, const Sheet& sheet, ColumnMatch columns,
                      const TableOptions& options) {
    // A fresh Planner each call, so no state from an earlier plan carries over.
    return Planner(database, kind).plan(sheet, columns, options);
}

} // namespace hirasa::exchange
