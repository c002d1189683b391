// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Statement.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Values.h"

#include <sqlite3.h>

namespace hirasa {

Statement::Statement(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_sql(sql) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(connection.handle(), text.constData(), int(text.size()),
                                      &m_stmt, nullptr);
    // The message is read first; the handle is finalized and cleared so a failed prepare leaves
    // nothing behind.
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError(Connection::fileError(rc, message, connection.path()));
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

int Statement::parameterIndex(const QString& name) {
    // Both spellings name one parameter: "TID" becomes ":TID", while ":TID" is used as it is.
    const QString full = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    const int index = sqlite3_bind_parameter_index(m_stmt, full.toUtf8().constData());
    // SQLite returns 0 for an unknown name, so a misspelt name throws instead of binding nothing.
    if (index == 0)
        throw DatabaseError(QStringLiteral("Parameter %1 not found").arg(full));
    // A statement left mid-run by next() is reset first, since SQLite refuses binds on a stepped
    // statement.
    prepareForBind();
    return index;
}

void Statement::prepareForBind() {
    if (m_active)
        reset();
}

void Statement::bindInt(const QString& name, qint64 value) {
    m_connection.check(sqlite3_bind_int64(m_stmt, parameterIndex(name), value));
}

void Statement::bindText(const QString& name, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray is freed.
    m_connection.check(sqlite3_bind_text(m_stmt, parameterIndex(name), bytes.constData(),
                                         int(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::bindDate(const QString& name, const QDate& value) {
    // An invalid QDate is stored as the zero date's storage form, never as NULL.
    bindText(name, values::dateToStorage(value.isValid() ? value : values::zeroDate()));
}

void Statement::bindNull(const QString& name) {
    m_connection.check(sqlite3_bind_null(m_stmt, parameterIndex(name)));
}

void Statement::bindValue(const QString& name, const QVariant& value) {
    // Both an empty QVariant and a typed null become SQL NULL.
    if (!value.isValid() || value.isNull()) {
        bindNull(name);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        bindInt(name, value.toLongLong());
        break;
    case QMetaType::Bool:
        bindInt(name, value.toBool() ? 1 : 0);
        break;
    case QMetaType::QDate:
        bindDate(name, value.toDate());
        break;
    // Any other type, a double included, is bound as its string form.
    default:
        bindText(name, value.toString());
    }
}

bool Statement::next() {
    // Set before stepping, and left true on SQLITE_DONE, so the next bind or execute() resets the
    // run first.
    m_active = true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is taken before the reset, and the statement is marked idle so the next call
    // starts afresh.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection.handle()));
    sqlite3_reset(m_stmt);
    m_active = false;
    throw DatabaseError(Connection::fileError(rc, message, m_connection.path()));
}

void Statement::execute() {
    // Rows are stepped through and discarded; the closing reset leaves the statement idle with its
    // bindings kept.
    if (m_active)
        reset();
    while (next()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    m_active = false;
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString& name) const {
    const int n = columnCount();
    // Names compare without regard to case, and the first match wins: "classname" finds a column
    // named ClassName.
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Statement::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

QVariant Statement::value(int column) const {
    // NULL becomes an invalid QVariant, integers qint64 and reals double.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    // Text and blobs both come back as QString; the byte count is asked after sqlite3_column_text
    // so it measures the UTF-8 form.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}

QVariant Statement::value(const QString& name) const {
    return value(requireColumn(name));
}

bool Statement::isNull(const QString& name) const {
    return sqlite3_column_type(m_stmt, requireColumn(name)) == SQLITE_NULL;
}

// Each typed reader throws for an unknown field and leaves null handling to values::.
int Statement::intValue(const QString& name) const {
    return values::toInt(value(name));
}

QString Statement::textValue(const QString& name) const {
    return values::toText(value(name));
}

QDate Statement::dateValue(const QString& name) const {
    return values::toDate(value(name));
}

bool Statement::boolValue(const QString& name) const {
    return values::toBool(value(name));
}

} // namespace hirasa
