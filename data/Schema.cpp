// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Schema.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "data/Transaction.h"

namespace hirasa {

// Case-insensitive and first match wins. The pointer refers into `fields` and is null when no
// field has that name.
const FieldDef* TableDef::field(const QString& name) const {
    for (const FieldDef& f : fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

namespace schema {

namespace {

using T = FieldType;

// Index names are global in SQLite, so the three tables' "IndexName" carry their table's name.
constexpr const char* createStatements[] = {
    R"(CREATE TABLE Classes (
        ClassID INTEGER PRIMARY KEY AUTOINCREMENT,
        ClassName VARCHAR(50),
        NumberOfSections INTEGER))",
    R"(CREATE UNIQUE INDEX "C_PK$ClassID" ON Classes (ClassID, ClassName))",

    R"(CREATE TABLE Papers_Schedule_Template (
        TemplateID INTEGER PRIMARY KEY AUTOINCREMENT,
        id_classe INTEGER,
        ClassName VARCHAR(50),
        SubjectName VARCHAR(50),
        ExamDate TEXT,
        TimeSlot VARCHAR(20),
        RequiredProctors INTEGER))",
    R"(CREATE UNIQUE INDEX "C_PK$TemplateID" ON Papers_Schedule_Template (TemplateID))",
    R"(CREATE INDEX "Papers_Schedule_Template$IndexName"
        ON Papers_Schedule_Template (id_classe, ClassName))",

    R"(CREATE TABLE Teachers (
        TeacherID INTEGER PRIMARY KEY AUTOINCREMENT,
        FullName VARCHAR(100),
        Specialty VARCHAR(50),
        UsageCount INTEGER DEFAULT 0,
        ReserveCount INTEGER DEFAULT 0,
        DayOff VARCHAR(10)))",
    R"(CREATE UNIQUE INDEX "C_PK$TeacherID" ON Teachers (TeacherID))",
    R"(CREATE UNIQUE INDEX "Teachers$IndexName" ON Teachers (FullName))",

    R"(CREATE TABLE Papers (
        ExamID INTEGER PRIMARY KEY AUTOINCREMENT,
        ClassName VARCHAR(50),
        Subject VARCHAR(50),
        ExamDate TEXT,
        TimeSlot VARCHAR(20),
        RequiredProctors INTEGER,
        sal_n VARCHAR(50)))",
    R"(CREATE INDEX "Papers$IndexName" ON Papers (ClassName, ExamDate, TimeSlot))",
    R"(CREATE INDEX "Papers$Period" ON Papers (ExamDate, TimeSlot))",

    R"(CREATE TABLE Schedule (
        ExamID INTEGER,
        TeacherID INTEGER,
        RoomID VARCHAR(50),
        Role VARCHAR(20)))",
    R"(CREATE INDEX "Schedule$Teacher" ON Schedule (TeacherID, ExamID))",

    R"(CREATE TABLE Fixed_Room_Mapping (
        ClassName VARCHAR(100),
        RoomID VARCHAR(100)))",
    R"(CREATE INDEX "index" ON Fixed_Room_Mapping (ClassName))",

    R"(CREATE TABLE profil (
        nom_ecol VARCHAR(150),
        wilaya VARCHAR(20),
        mawsim VARCHAR(20),
        fasl VARCHAR(20),
        resrv INTEGER,
        show_sal BOOLEAN DEFAULT 1,
        show_jop BOOLEAN DEFAULT 1))",
    R"(INSERT INTO profil (nom_ecol, wilaya, mawsim, fasl, resrv, show_sal, show_jop)
        VALUES ('', '', '', '', 0, 1, 1))",
};

} // namespace

// One TableDef per table in createStatements, in the same order, with each field's type. The
// length matches the VARCHAR size in the CREATE text. ExamDate is declared TEXT in SQL but is Date
// here, which decides how valueFromEntry reads it. DutyChanges and Absences are not listed, so
// missingPart does not check them.
const QList<TableDef>& tables() {
    // Built once, on first call, with thread-safe static initialisation. References returned by
    // table() stay valid for the program's life.
    static const QList<TableDef> all = {
        {QStringLiteral("Classes"),
         {{QStringLiteral("ClassID"), T::AutoInc},
          {QStringLiteral("ClassName"), T::Text, 50},
          {QStringLiteral("NumberOfSections"), T::Integer}}},
        {QStringLiteral("Papers_Schedule_Template"),
         {{QStringLiteral("TemplateID"), T::AutoInc},
          {QStringLiteral("id_classe"), T::Integer},
          {QStringLiteral("ClassName"), T::Text, 50},
          {QStringLiteral("SubjectName"), T::Text, 50},
          {QStringLiteral("ExamDate"), T::Date},
          {QStringLiteral("TimeSlot"), T::Text, 20},
          {QStringLiteral("RequiredProctors"), T::Integer}}},
        {QStringLiteral("Teachers"),
         {{QStringLiteral("TeacherID"), T::AutoInc},
          {QStringLiteral("FullName"), T::Text, 100},
          {QStringLiteral("Specialty"), T::Text, 50},
          {QStringLiteral("UsageCount"), T::Integer},
          {QStringLiteral("ReserveCount"), T::Integer},
          {QStringLiteral("DayOff"), T::Text, 10}}},
        {QStringLiteral("Papers"),
         {{QStringLiteral("ExamID"), T::AutoInc},
          {QStringLiteral("ClassName"), T::Text, 50},
          {QStringLiteral("Subject"), T::Text, 50},
          {QStringLiteral("ExamDate"), T::Date},
          {QStringLiteral("TimeSlot"), T::Text, 20},
          {QStringLiteral("RequiredProctors"), T::Integer},
          {QStringLiteral("sal_n"), T::Text, 50}}},
        {QStringLiteral("Schedule"),
         {{QStringLiteral("ExamID"), T::Integer},
          {QStringLiteral("TeacherID"), T::Integer},
          {QStringLiteral("RoomID"), T::Text, 50},
          {QStringLiteral("Role"), T::Text, 20}}},
        {QStringLiteral("Fixed_Room_Mapping"),
         {{QStringLiteral("ClassName"), T::Text, 100}, {QStringLiteral("RoomID"), T::Text, 100}}},
        {QStringLiteral("profil"),
         {{QStringLiteral("nom_ecol"), T::Text, 150},
          {QStringLiteral("wilaya"), T::Text, 20},
          {QStringLiteral("mawsim"), T::Text, 20},
          {QStringLiteral("fasl"), T::Text, 20},
          {QStringLiteral("resrv"), T::Integer},
          {QStringLiteral("show_sal"), T::Boolean},
          {QStringLiteral("show_jop"), T::Boolean}}},
    };
    return all;
}

// Matches case-insensitively, so table("classes") returns the Classes definition. An unknown name
// throws rather than returning something empty.
const TableDef& table(const QString& name) {
    for (const TableDef& t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw DatabaseError(QStringLiteral("Table '%1' not found").arg(name));
}

void create(Connection& connection) {
    // commit is reached only when every statement has run; an exception from exec leaves before
    // it. The statements use plain CREATE, unlike the extra tables, so this is meant for a
    // database that has none of these tables yet. The last statement inserts the single profil
    // row.
    Transaction tx(connection);
    for (const char* statement : createStatements)
        connection.exec(QString::fromUtf8(statement));
    tx.commit();
}

// One row per schedule row that a hand change touched: the change it belongs to (ChangeNo, kind
// and time), its place in the change (Step), the exam row and role, and the teacher before and
// after (null: the row did not exist before, or no longer exists after). Undoing a change plays
// its steps backwards.
void ensureDutyChanges(Connection& connection) {
    // IF NOT EXISTS lets this run on every open. An existing table with other columns is left as
    // it is.
    connection.exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS DutyChanges (
        ChangeNo INTEGER NOT NULL,
        Kind VARCHAR(10) NOT NULL,
        MadeAt TEXT NOT NULL,
        Step INTEGER NOT NULL,
        ExamID INTEGER NOT NULL,
        Role VARCHAR(20) NOT NULL,
        TeacherBefore INTEGER,
        TeacherAfter INTEGER))"));
}

// One row per recorded absence: the teacher, the date and the time slot (null: the whole day),
// and the hand change that covered the teacher's duties then (null: none, or the history that
// held it was emptied). Cover, changes, filling and the distribution never give that teacher a
// duty in that time.
void ensureAbsences(Connection& connection) {
    // TimeSlot and ChangeNo are nullable on purpose: null means the whole day, or no covering
    // change.
    connection.exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS Absences (
        AbsenceID INTEGER PRIMARY KEY AUTOINCREMENT,
        TeacherID INTEGER NOT NULL,
        AbsenceDate TEXT NOT NULL,
        TimeSlot VARCHAR(20),
        ChangeNo INTEGER))"));
}

// Must name the same tables that ensureExtraTables creates.
QStringList extraTableNames() {
    return {QStringLiteral("DutyChanges"), QStringLiteral("Absences")};
}

void ensureExtraTables(Connection& connection) {
    ensureDutyChanges(connection);
    ensureAbsences(connection);
}

QStringList existingColumns(Connection& connection, const QString& tableName) {
    // The table name is one of ours, never user text; PRAGMA takes no parameters.
    Statement info(connection, QStringLiteral("PRAGMA table_info(\"%1\")").arg(tableName));
    QStringList columns;
    while (info.next())
        columns << info.textValue(QStringLiteral("name"));
    return columns;
}

// Reports only the first gap found, in table order and then field order, and returns an empty
// string when every table and field exists. Column names are compared case-insensitively, as
// SQLite treats identifiers.
QString missingPart(Connection& connection) {
    for (const TableDef& t : tables()) {
        const QStringList columns = existingColumns(connection, t.name);
        // An empty column list can only mean the table is absent, since every table defined here
        // has columns.
        if (columns.isEmpty())
            return QStringLiteral("الجدول %1 غير موجود").arg(t.name);
        for (const FieldDef& f : t.fields) {
            if (!columns.contains(f.name, Qt::CaseInsensitive))
                return QStringLiteral("الحقل %1 غير موجود في الجدول %2").arg(f.name, t.name);
        }
    }
    return {};
}

int rowCount(Connection& connection, const QString& tableName) {
    // The name is taken from table(), so an unknown name throws before any SQL is prepared, and
    // the quoted name is this file's own spelling.
    Statement count(connection,
                    QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table(tableName).name));
    count.next();
    // count(*) always yields one row, so the single next() is enough even for an empty table,
    // giving 0.
    return count.value(0).toInt();
}

} // namespace schema
} // namespace hirasa
