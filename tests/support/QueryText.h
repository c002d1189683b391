// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Connection.h"
#include "data/Statement.h"

#include <QStringList>

namespace hirasa::test {

// The rows still to be read from a statement, each its columns joined by `separator`, null as "~".
inline QStringList statementRows(Statement& st, QChar separator = u',') {
    QStringList rows;
    while (st.next()) {
        QStringList columns;
        for (int i = 0; i < st.columnCount(); ++i)
            columns << (st.value(i).isValid() ? st.value(i).toString() : QStringLiteral("~"));
        rows << columns.join(separator);
    }
    return rows;
}

inline QStringList queryRows(Connection& db, const QString& sql, QChar separator = u',') {
    Statement st(db, sql);
    return statementRows(st, separator);
}

// The rows as one text: rows joined by ";", columns by ",", null as "~".
inline QString statementText(Statement& st) {
    return statementRows(st).join(u';');
}

inline QString queryText(Connection& db, const QString& sql) {
    return queryRows(db, sql).join(u';');
}

} // namespace hirasa::test
