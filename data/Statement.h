// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace hirasa {

class Connection;

// A prepared statement. It is prepared once and can be run again and again with new values;
// parameters are bound by name (":TID" or "TID") as integer, text or date, never pasted into
// the SQL text. Results are read by field name with the null rules of values::.
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindInt(const QString& name, qint64 value);
    void bindText(const QString& name, const QString& value);
    void bindDate(const QString& name, const QDate& value);
    void bindNull(const QString& name);
    void bindValue(const QString& name, const QVariant& value); // by the value's own type

    // Steps to the next result row; false at the end. The first call after a bind or a
    // finished run starts the statement afresh.
    bool next();
    // Runs a statement that returns no rows (or ignores them).
    void execute();
    // Ends the current run; bound values stay.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const; // -1 when absent

    QVariant value(int column) const; // null as an invalid QVariant
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    int intValue(const QString& name) const;
    QString textValue(const QString& name) const;
    QDate dateValue(const QString& name) const;
    bool boolValue(const QString& name) const;

    const QString& sql() const { return m_sql; }

private:
    int parameterIndex(const QString& name);
    void prepareForBind();
    int requireColumn(const QString& name) const;

    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_active = false;
};

} // namespace hirasa
