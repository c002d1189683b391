// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/UpdateQuery.h"

#include "data/Statement.h"

namespace hirasa {

void UpdateQuery::clear() {
    m_sql.clear();
    m_params.clear();
}

void UpdateQuery::setSql(const QString& sql) {
    m_sql = sql;
    // Setting new text drops every parameter bound for the previous statement, so values must be
    // set after setSql.
    m_params.clear();
}

void UpdateQuery::setInteger(const QString& name, qint64 value) {
    // insert replaces any value bound earlier under the same name, so the last set wins.
    m_params.insert(name, value);
}

void UpdateQuery::setText(const QString& name, const QString& value) {
    m_params.insert(name, value);
}

void UpdateQuery::setDate(const QString& name, const QDate& value) {
    m_params.insert(name, value);
}

void UpdateQuery::execute() {
    // A fresh Statement is prepared from the current text on each call, and every stored parameter
    // is bound to it by name.
    Statement statement(m_connection, m_sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        statement.bindValue(it.key(), it.value());
    // isOpen() reports true from here until close(), whether or not the execute below succeeds.
    m_open = true;
    statement.execute();
}

} // namespace hirasa
