// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Schema.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace hirasa {

class Connection;

// A cursor over the rows of a table or of a read-only query, with the behaviour the windows
// and reports rely on: open/close/refresh, a current row, a field list, browse/edit/insert
// states, posting with field checks, and a master-detail link. Rows are read into memory when
// the dataset opens or refreshes; changes are written at once when a row is posted.
//
// The row being inserted counts as a row (the last one) while the dataset is in Insert state,
// so a grid shows it; recordCount() counts only stored rows.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    Dataset(Connection& connection, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // A dataset over `table` exposing `fields` (in this order), sorted by `orderBy` (SQL of
    // our own, for instance "TemplateID"; empty: the table's insertion order).
    void setTable(const QString& table, const QStringList& fields, const QString& orderBy = {});
    // A read-only dataset over a query; `fields` name and type the columns to expose.
    void setQuery(const QString& sql, const QList<FieldDef>& fields);
    // Shows only the rows whose `detailFields` equal the master's current `masterFields`, fills
    // those fields into an appended row, and commits its pending row before the master moves.
    void setMasterLink(Dataset* master, const QStringList& masterFields,
                       const QStringList& detailFields);

    const QString& name() const { return m_name; }
    const QString& tableName() const { return m_table; }
    const QString& sql() const { return m_sql; }
    bool isReadOnly() const { return m_table.isEmpty(); }

    // Opening checks that every declared field exists; a missing one fails with its name.
    void open();
    void close();
    void refresh();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int recordCount() const { return int(m_rows.size()); }
    int rowCount() const; // recordCount() plus the row being inserted
    bool isEmpty() const { return rowCount() == 0; }
    int currentRow() const { return m_current; } // -1 when there is no row
    // Moves the cursor; a pending edit of the row left is posted first (an untouched new row
    // is dropped). Returns false when `row` is out of range.
    bool moveTo(int row);
    void first() { moveTo(0); }
    void last() { moveTo(rowCount() - 1); }
    bool next();
    bool prior();

    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent
    const FieldDef& field(const QString& name) const;

    // Values; the current row includes what is being typed.
    QVariant value(int row, int field) const;
    QVariant fieldValue(const QString& name) const;
    int intValue(const QString& name) const;
    QString textValue(const QString& name) const;
    QDate dateValue(const QString& name) const;
    bool boolValue(const QString& name) const;

    // Writes a field of the current row, starting an edit when browsing. A value that the
    // field cannot hold (text in a number, a date that is not one) is refused with a message
    // that names the field.
    void setFieldValue(const QString& name, const QVariant& value);
    // Moves to `row` and writes one of its fields (what a grid cell does).
    void setValue(int row, int field, const QVariant& value);

    void append();
    // Starts editing the current row. On an empty dataset there is nothing to edit and the
    // dataset stays browsing, so "edit then post" never stores a blank row.
    void edit();
    // Stores the pending row; too-long text is refused with a message naming the field and
    // its limit, and a duplicate of a unique field with a clear message. On failure the
    // pending row stays as typed. An appended row in which nothing was typed is dropped.
    void post();
    void cancel();
    // Posts when something was typed, drops an untouched new row, else does nothing.
    void checkBrowseMode();
    // Deletes the current row; fails clearly when there is none.
    void deleteCurrent();
    bool isModified() const { return m_modified; }

signals:
    void aboutToReset();
    void reset();                 // rows were read again, added or removed
    void rowChanged(int row);     // values of one row changed
    void currentChanged(int row); // the cursor moved
    void stateChanged(hirasa::Dataset::State state);

private:
    struct Record {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };

    void load();
    void requireOpen() const;
    void requireWritable() const;
    void setState(State s);
    void beginReset();
    void endReset();
    void masterScrolling();
    void masterMoved();
    QString titleOf(const FieldDef& f) const; // the field's Arabic title, for messages
    QVariant checkedValue(const FieldDef& f, const QVariant& v) const;
    void validateForPost() const;
    void insertPending();
    void updatePending();
    Record readRecord(qint64 rowid) const;
    QString selectList() const;
    [[noreturn]] void rethrowPostError(const std::exception& e, int rc) const;

    Connection& m_connection;
    QString m_name;
    QString m_table;
    QString m_sql;
    QString m_orderBy;
    QList<FieldDef> m_fields;

    QPointer<Dataset> m_master;
    QStringList m_masterFields;
    QStringList m_detailFields;
    QList<Dataset*> m_details;

    QVector<Record> m_rows;
    Record m_buffer;         // the row being edited or inserted
    QVector<bool> m_touched; // fields the user wrote in the buffer
    int m_current = -1;
    bool m_modified = false;
    State m_state = State::Inactive;
};

} // namespace hirasa
