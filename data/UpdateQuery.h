// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace hirasa {

class Connection;

// The data module's general statement object: one statement at a time, used as
// close, clear, set the text, bind by name, execute, close. It never returns rows.
class UpdateQuery {
public:
    explicit UpdateQuery(Connection& connection)
        : m_connection(connection) {}

    void close() { m_open = false; }
    void clear();
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }

    void setInteger(const QString& name, qint64 value);
    void setText(const QString& name, const QString& value);
    void setDate(const QString& name, const QDate& value);

    void execute();
    bool isOpen() const { return m_open; }

private:
    Connection& m_connection;
    QString m_sql;
    QVariantMap m_params;
    bool m_open = false;
};

} // namespace hirasa
