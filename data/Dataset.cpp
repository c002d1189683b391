// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Dataset.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FieldEntry.h"
#include "data/Statement.h"
#include "data/StoredValues.h"
#include "data/Values.h"

#include <sqlite3.h>

namespace hirasa {

namespace {

// Wraps a name in double quotes so that table and field names are passed to SQL as identifiers and
// never read as keywords.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// What a stored value becomes in memory: dates as QDate, numbers as int, booleans as bool.
QVariant fromStorage(const FieldDef& f, const QVariant& v) {
    // A missing or SQL NULL value always comes back as an invalid QVariant, whatever the field's
    // type.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QVariant(values::toInt(v));
    case FieldType::Boolean:
        return QVariant(values::toBool(v));
    // Stored text that does not parse as a date is turned into an invalid QVariant, so a damaged
    // value reads as empty instead of as a bad QDate.
    case FieldType::Date: {
        const QDate d = values::dateFromStorage(v.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Text:
        return QVariant(v.toString());
    }
    return v;
}

// The values as the engine stores them: dates as yyyy-MM-dd text, booleans as 0/1.
QVariant toStorage(const FieldDef& f, const QVariant& v) {
    // Null stays null in both directions, so an empty field is stored as SQL NULL and not as 0 or
    // "".
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (f.type == FieldType::Date)
        return values::dateToStorage(v.toDate());
    if (f.type == FieldType::Boolean)
        return v.toBool() ? 1 : 0;
    return v;
}

} // namespace

// The name is also the object name, and it prefixes the messages of every error this dataset
// raises.
Dataset::Dataset(Connection& connection, const QString& name, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_name(name) {
    setObjectName(name);
}

// m_master is a QPointer, so if the master was destroyed first this is null and nothing is
// touched.
Dataset::~Dataset() {
    if (m_master)
        m_master->m_details.removeAll(this);
}

void Dataset::setTable(const QString& table, const QStringList& fields, const QString& orderBy) {
    // The table's own spelling from the schema is kept, not the caller's, so later SQL uses the
    // canonical name.
    const TableDef& def = schema::table(table);
    m_table = def.name;
    // Clearing m_sql together with setting m_table makes isReadOnly() false; setQuery does the
    // reverse.
    m_sql.clear();
    m_orderBy = orderBy;
    m_fields.clear();
    for (const QString& name : fields) {
        const FieldDef* f = def.field(name);
        if (!f)
            throw DatabaseError(
                QStringLiteral("Field '%1' not found in table %2").arg(name, table));
        m_fields << *f;
    }
}

// An empty m_table is what marks a dataset read-only; no rowid is read, and every write is refused
// by requireWritable.
void Dataset::setQuery(const QString& sql, const QList<FieldDef>& fields) {
    m_table.clear();
    m_sql = sql;
    m_fields = fields;
}

void Dataset::setMasterLink(Dataset* master, const QStringList& masterFields,
                            const QStringList& detailFields) {
    // masterFields[i] pairs with detailFields[i]; load and append walk both lists by the same
    // index.
    Q_ASSERT(masterFields.size() == detailFields.size());
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    master->m_details << this;
    // Both a cursor move and a full reload of the master reload this detail through masterMoved.
    connect(master, &Dataset::currentChanged, this, &Dataset::masterMoved);
    connect(master, &Dataset::reset, this, &Dataset::masterMoved);
}

int Dataset::rowCount() const {
    // In Insert state the pending row is index m_rows.size(), one past the stored rows.
    return int(m_rows.size()) + (m_state == State::Insert ? 1 : 0);
}

int Dataset::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        // The first field whose name matches, ignoring case, wins.
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldDef& Dataset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return m_fields[i];
}

void Dataset::requireOpen() const {
    if (m_state == State::Inactive)
        throw DatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

void Dataset::requireWritable() const {
    requireOpen();
    if (isReadOnly())
        throw DatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(m_name));
}

// Emits stateChanged only on a real change; paths that set m_state directly emit it themselves.
void Dataset::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::beginReset() {
    emit aboutToReset();
}

void Dataset::endReset() {
    emit reset();
}

QString Dataset::selectList() const {
    QStringList columns;
    for (const FieldDef& f : m_fields)
        columns << quoted(f.name);
    return columns.join(QStringLiteral(", "));
}

void Dataset::open() {
    if (isOpen())
        return;
    // A query is checked by preparing it and looking up each declared column; a table is checked
    // against the columns that exist in the database file.
    if (isReadOnly()) {
        Statement probe(m_connection, m_sql);
        for (const FieldDef& f : m_fields) {
            if (probe.columnIndex(f.name) < 0)
                throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, f.name));
        }
    } else {
        const QStringList existing = schema::existingColumns(m_connection, m_table);
        // An empty column list is read as the table not existing at all.
        if (existing.isEmpty())
            throw DatabaseError(QStringLiteral("%1: Table '%2' not found").arg(m_name, m_table));
        for (const FieldDef& f : m_fields) {
            if (!existing.contains(f.name, Qt::CaseInsensitive))
                throw DatabaseError(QStringLiteral("%1: Field '%2' not found in table %3")
                                        .arg(m_name, f.name, m_table));
        }
    }
    beginReset();
    load();
    // The state is set directly, not through setState, so that stateChanged is emitted only after
    // the reset and after the cursor is placed.
    m_state = State::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    endReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void Dataset::close() {
    // Closing discards any pending edit or insert without posting it.
    if (!isOpen())
        return;
    beginReset();
    m_rows.clear();
    m_current = -1;
    m_modified = false;
    m_state = State::Inactive;
    endReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void Dataset::load() {
    m_rows.clear();
    // Without a master row there is no key to bind, so the detail stays empty instead of listing
    // every row.
    if (!isReadOnly() && m_master && m_master->currentRow() < 0)
        return; // a detail without a master row shows nothing

    QString sql;
    if (isReadOnly()) {
        sql = m_sql;
    } else {
        sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(selectList(), quoted(m_table));
        if (m_master) {
            QStringList conditions;
            for (int i = 0; i < m_detailFields.size(); ++i)
                conditions << QStringLiteral("%1 = :m%2").arg(quoted(m_detailFields[i])).arg(i);
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        }
        sql += QStringLiteral(" ORDER BY ") +
               (m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy);
    }
    Statement st(m_connection, sql);
    if (!isReadOnly() && m_master) {
        for (int i = 0; i < m_masterFields.size(); ++i) {
            const FieldDef& mf = m_master->field(m_masterFields[i]);
            QVariant v = m_master->fieldValue(m_masterFields[i]);
            // Master dates are in memory as QDate, so they are turned back into yyyy-MM-dd text to
            // compare with what is stored.
            if (mf.type == FieldType::Date && v.isValid())
                v = values::dateToStorage(v.toDate());
            st.bindValue(QStringLiteral("m%1").arg(i), v);
        }
    }
    QVector<int> columns;
    for (const FieldDef& f : m_fields)
        columns << (isReadOnly() ? st.columnIndex(f.name) : int(columns.size()) + 1);
    while (st.next()) {
        Record r;
        // Query rows have no rowid, so 0 is kept and refresh cannot find the old row by it.
        r.rowid = isReadOnly() ? 0 : st.value(0).toLongLong();
        r.values.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            r.values << fromStorage(m_fields[i], st.value(columns[i]));
        m_rows << r;
    }
}

void Dataset::refresh() {
    requireOpen();
    if (m_state != State::Browse)
        cancel();
    // The rowid is taken before load replaces m_rows, so the cursor can return to the same stored
    // row.
    const qint64 rowid = (m_current >= 0 && !isReadOnly()) ? m_rows[m_current].rowid : 0;
    const int oldRow = m_current;
    beginReset();
    load();
    m_current = -1;
    if (rowid != 0) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].rowid == rowid) {
                m_current = i;
                break;
            }
        }
    }
    if (m_current < 0 && !m_rows.isEmpty())
        m_current = qBound(0, oldRow, int(m_rows.size()) - 1);
    endReset();
    emit currentChanged(m_current);
}

bool Dataset::moveTo(int row) {
    requireOpen();
    // Staying on the current row posts nothing.
    if (row == m_current && row >= 0 && row < rowCount())
        return true;
    // The pending row is posted or dropped before the range check, so even a move that returns
    // false commits what was typed; dropping an untouched new row also shrinks rowCount() before
    // the check.
    checkBrowseMode();
    if (row < 0 || row >= rowCount())
        return false;
    // Details commit their own pending rows before this dataset's current row changes.
    masterScrolling();
    m_current = row;
    emit currentChanged(row);
    return true;
}

bool Dataset::next() {
    // The bounds test comes first so that moving past the end never reaches moveTo and never
    // posts.
    return m_current + 1 < rowCount() && moveTo(m_current + 1);
}

bool Dataset::prior() {
    return m_current > 0 && moveTo(m_current - 1);
}

QVariant Dataset::value(int row, int field) const {
    if (field < 0 || field >= m_fields.size() || row < 0 || row >= rowCount())
        return QVariant();
    // While editing or inserting, the current row reads from the buffer, which is also how the
    // insert row at index m_rows.size() is read without touching m_rows.
    if (row == m_current && m_state != State::Browse)
        return m_buffer.values.value(field);
    return m_rows[row].values.value(field);
}

QVariant Dataset::fieldValue(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return value(m_current, i);
}

int Dataset::intValue(const QString& name) const {
    return values::toInt(fieldValue(name));
}

QString Dataset::textValue(const QString& name) const {
    return values::toText(fieldValue(name));
}

QDate Dataset::dateValue(const QString& name) const {
    return values::toDate(fieldValue(name));
}

bool Dataset::boolValue(const QString& name) const {
    return values::toBool(fieldValue(name));
}

QString Dataset::titleOf(const FieldDef& f) const {
    return fieldTitle(m_table, f.name);
}

QVariant Dataset::checkedValue(const FieldDef& f, const QVariant& v) const {
    if (f.type == FieldType::AutoInc)
        throw DatabaseError(QStringLiteral("الحقل %1 يرقّم آلياً ولا يُعدّل").arg(titleOf(f)));
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Text as typed goes through the shared entry parser; already-typed values are converted below
    // by field type.
    if (v.typeId() == QMetaType::QString)
        return valueFromEntry(f, titleOf(f), v.toString());
    switch (f.type) {
    case FieldType::Integer: {
        bool ok = false;
        const int i = v.toInt(&ok);
        if (!ok)
            throw DatabaseError(
                QStringLiteral("%1: «%2» ليس عدداً صحيحاً").arg(titleOf(f), v.toString()));
        return i;
    }
    case FieldType::Date:
        if (!v.toDate().isValid())
            throw DatabaseError(QStringLiteral("%1: ليس تاريخاً صالحاً").arg(titleOf(f)));
        return v.toDate();
    case FieldType::Boolean:
        return values::toBool(v);
    case FieldType::Text:
        return v.toString();
    case FieldType::AutoInc:
        break;
    }
    return v;
}

void Dataset::setFieldValue(const QString& name, const QVariant& value) {
    requireWritable();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    // The value is checked before any state change, so a refused value leaves the dataset as it
    // was.
    const QVariant checked = checkedValue(m_fields[i], value);
    if (m_state == State::Browse) {
        // Writing while browsing with no current row starts a new row; otherwise it starts editing
        // the current one.
        if (m_current < 0)
            append();
        else
            edit();
    }
    m_buffer.values[i] = checked;
    // Only touched fields are written by updatePending, and a new row with none touched is dropped
    // on post.
    m_touched[i] = true;
    m_modified = true;
    emit rowChanged(m_current);
}

void Dataset::setValue(int row, int field, const QVariant& value) {
    if (field < 0 || field >= m_fields.size())
        throw DatabaseError(QStringLiteral("%1: no field %2").arg(m_name).arg(field));
    // moveTo may post a pending row elsewhere first; a failing post throws from here before the
    // write.
    if (!moveTo(row))
        throw DatabaseError(QStringLiteral("%1: no row %2").arg(m_name).arg(row));
    setFieldValue(m_fields[field].name, value);
}

void Dataset::masterScrolling() {
    // Each open detail posts or drops its pending row, so its buffer is never left tied to a
    // master row that is about to change.
    for (Dataset* detail : std::as_const(m_details)) {
        if (detail->isOpen())
            detail->checkBrowseMode();
    }
}

void Dataset::masterMoved() {
    if (!isOpen() || !m_master)
        return;
    // Any pending change still here is discarded, since the rows are about to be reloaded for a
    // new master key.
    if (m_state != State::Browse)
        cancel();
    beginReset();
    load();
    m_current = m_rows.isEmpty() ? -1 : 0;
    endReset();
    emit currentChanged(m_current);
}

void Dataset::append() {
    requireWritable();
    // A pending row is committed first; if that post throws, no new row is started.
    checkBrowseMode();
    masterScrolling();
    m_buffer = Record{0, QVector<QVariant>(m_fields.size())};
    m_touched = QVector<bool>(m_fields.size(), false);
    if (m_master) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const int di = fieldIndex(m_detailFields[i]);
            // Link fields are prefilled from the master but not marked touched, so a row holding
            // only them is still dropped as untouched.
            if (di >= 0)
                m_buffer.values[di] = m_master->fieldValue(m_masterFields[i]);
        }
    }
    m_modified = false;
    beginReset();
    m_state = State::Insert;
    // The new row sits one past the stored rows; the reset tells views that rowCount() grew.
    m_current = int(m_rows.size());
    endReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void Dataset::edit() {
    requireWritable();
    if (m_state != State::Browse || m_current < 0)
        return;
    masterScrolling();
    // The buffer starts as a full copy of the stored row, rowid included, which updatePending uses
    // to find it.
    m_buffer = m_rows[m_current];
    m_touched = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::validateForPost() const {
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields[i];
        // Only text fields are checked; a size of 0 or less means no length limit.
        if (f.type != FieldType::Text)
            continue;
        const QString text = m_buffer.values[i].toString();
        if (f.size > 0 && text.size() > f.size)
            throw DatabaseError(QStringLiteral("%1: النص أطول من المسموح، %2 حرفاً على الأكثر")
                                    .arg(titleOf(f))
                                    .arg(f.size));
        if (stored::hasControlCharacter(text))
            throw DatabaseError(QStringLiteral("%1: النص يحوي حرف تحكم غير مسموح (مثل سطر جديد "
                                               "أو الحرف الصفري)، احذفه ثم احفظ.")
                                    .arg(titleOf(f)));
    }
}

Dataset::Record Dataset::readRecord(qint64 rowid) const {
    Statement st(m_connection, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :rowid")
                                   .arg(selectList(), quoted(m_table)));
    st.bindInt(QStringLiteral("rowid"), rowid);
    Record r;
    r.rowid = rowid;
    // When no row matches, the record keeps the rowid but has no values, and value() then yields
    // invalid values for it.
    if (st.next()) {
        for (int i = 0; i < m_fields.size(); ++i)
            r.values << fromStorage(m_fields[i], st.value(i));
    }
    return r;
}

void Dataset::insertPending() {
    QStringList columns, params;
    QList<int> used;
    for (int i = 0; i < m_fields.size(); ++i) {
        // Null fields and auto-numbered ones are left out so the column defaults and the engine's
        // numbering apply.
        if (m_fields[i].type == FieldType::AutoInc || !m_buffer.values[i].isValid())
            continue;
        columns << quoted(m_fields[i].name);
        // Parameters are named by field index, so they can have gaps, e.g. :p0 and :p2 when field
        // 1 is null.
        params << QStringLiteral(":p%1").arg(i);
        used << i;
    }
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoted(m_table), columns.join(QStringLiteral(", ")),
                                       params.join(QStringLiteral(", ")));
    Statement st(m_connection, sql);
    for (int i : used)
        st.bindValue(QStringLiteral("p%1").arg(i), toStorage(m_fields[i], m_buffer.values[i]));
    st.execute();
    // The row is read back to pick up defaults and the new number; since m_current already equals
    // the old m_rows.size(), it now points at this stored row.
    m_rows << readRecord(m_connection.lastInsertRowId());
}

void Dataset::updatePending() {
    QStringList sets;
    QList<int> used;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_touched[i])
            continue;
        sets << QStringLiteral("%1 = :p%2").arg(quoted(m_fields[i].name)).arg(i);
        used << i;
    }
    // When no field was touched there is nothing to write and no statement runs.
    if (used.isEmpty())
        return;
    Statement st(m_connection, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :rowid")
                                   .arg(quoted(m_table), sets.join(QStringLiteral(", "))));
    for (int i : used)
        st.bindValue(QStringLiteral("p%1").arg(i), toStorage(m_fields[i], m_buffer.values[i]));
    st.bindInt(QStringLiteral("rowid"), m_buffer.rowid);
    st.execute();
    // The stored row is read back so m_rows holds what the engine actually kept after any
    // conversion.
    m_rows[m_current] = readRecord(m_buffer.rowid);
}

void Dataset::rethrowPostError(const std::exception& e, int rc) const {
    const QString engineText = QString::fromUtf8(e.what());
    // Only the extended code tells a UNIQUE failure apart from other constraint failures.
    if (rc == SQLITE_CONSTRAINT_UNIQUE) {
        // "UNIQUE constraint failed: Teachers.FullName" names the field that repeats.
        const QString column = engineText.section(QLatin1Char('.'), -1).trimmed();
        const int i = fieldIndex(column);
        // A column outside this dataset's fields falls through to the engine's own text.
        if (i >= 0)
            throw DatabaseError(QStringLiteral("لا يمكن الحفظ: «%1» مسجل من قبل في «%2».")
                                    .arg(values::toText(m_buffer.values[i]), titleOf(m_fields[i])));
    }
    throw DatabaseError(engineText);
}

void Dataset::post() {
    requireOpen();
    // Details post first, so their rows are stored while this row is still the one they follow.
    masterScrolling();
    if (m_state == State::Browse)
        return;
    if (m_state == State::Insert && !m_touched.contains(true)) {
        cancel(); // nothing was typed: the started row is dropped
        return;
    }
    if (m_state == State::Edit && !m_modified) {
        setState(State::Browse);
        return;
    }
    // Validation throws before anything is written and before the state changes, so the row stays
    // as typed.
    validateForPost();
    const bool inserting = m_state == State::Insert;
    try {
        if (inserting)
            insertPending();
        else
            updatePending();
    } catch (const DatabaseError& e) {
        // The extended code is read right after the failure, before any other statement can
        // replace it.
        rethrowPostError(e, sqlite3_extended_errcode(m_connection.handle()));
    }
    m_modified = false;
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged(m_state);
    // After an insert the current row may carry a new key, and this signal makes the details
    // reload for it.
    emit currentChanged(m_current); // the key may be new: details follow it
}

void Dataset::cancel() {
    if (m_state == State::Insert) {
        beginReset();
        m_state = State::Browse;
        m_modified = false;
        // Dropping the insert row clamps the cursor back to a stored row, e.g. with 4 rows and the
        // cursor at 4 it returns to 3.
        m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
        endReset();
        emit stateChanged(m_state);
        emit currentChanged(m_current);
    } else if (m_state == State::Edit) {
        m_modified = false;
        setState(State::Browse);
        // The buffer is discarded; rowChanged makes views redraw the row from the stored values.
        emit rowChanged(m_current);
    }
}

void Dataset::checkBrowseMode() {
    if (m_state == State::Insert && !m_touched.contains(true))
        cancel();
    else if (m_state == State::Insert || (m_state == State::Edit && m_modified))
        post();
    else if (m_state == State::Edit)
        setState(State::Browse);
}

void Dataset::deleteCurrent() {
    requireWritable();
    // A row not yet stored is only dropped; nothing is deleted from the table.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Edits are discarded first, so the stored row is deleted, not the typed values.
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("%1: لا يوجد سجل للحذف").arg(m_name));
    masterScrolling();
    Statement st(m_connection,
                 QStringLiteral("DELETE FROM %1 WHERE rowid = :rowid").arg(quoted(m_table)));
    st.bindInt(QStringLiteral("rowid"), m_rows[m_current].rowid);
    st.execute();
    beginReset();
    m_rows.removeAt(m_current);
    // The cursor stays at the same index, or moves to the new last row, e.g. deleting row 2 of 3
    // leaves the cursor on row 1.
    m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
    endReset();
    emit currentChanged(m_current);
}

} // namespace hirasa
