// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace hirasa {

class Connection;

enum class FieldType { AutoInc, Integer, Text, Date, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for text fields
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    const FieldDef* field(const QString& name) const; // nullptr when absent
};

namespace schema {

// The seven tables of a Hirasa database, as the program expects them.
const QList<TableDef>& tables();
const TableDef& table(const QString& name); // throws DatabaseError for an unknown table

// Creates the tables, their indexes and the one empty profile row in a new database.
void create(Connection& connection);

// Adds the table of hand changes to the schedule (DutyChanges) to a file that lacks it. The seven
// tables above are left as they are.
void ensureDutyChanges(Connection& connection);
// Adds the table of recorded absences (Absences) to a file that lacks it.
void ensureAbsences(Connection& connection);
// Both of the above: the tables the program keeps beside the seven.
void ensureExtraTables(Connection& connection);
// Their names, for copies and fingerprints of a file's content.
QStringList extraTableNames();

// The names of the columns a table has in the open file (empty when the table is missing).
QStringList existingColumns(Connection& connection, const QString& table);

// What the open file lacks of the seven tables and their fields, as a message naming the first
// missing table or field; empty when nothing is missing.
QString missingPart(Connection& connection);

// The number of rows of one of the seven tables.
int rowCount(Connection& connection, const QString& table);

} // namespace schema
} // namespace hirasa
