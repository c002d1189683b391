// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Schema.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace hirasa::reports {

// The report-side view of a dataset: a user name by which templates refer to it, its fields
// (each exposed under its own name) and a cursor over its rows. A detail dataset answers for
// the rows linked to its master's current row.
class ReportDataset {
public:
    ReportDataset(const QString& userName, const QList<FieldDef>& fields)
        : m_userName(userName)
        , m_fields(fields) {}
    virtual ~ReportDataset() = default;
    ReportDataset(const ReportDataset&) = delete;
    ReportDataset& operator=(const ReportDataset&) = delete;

    const QString& userName() const { return m_userName; }
    const QList<FieldDef>& fields() const { return m_fields; }
    const FieldDef* field(const QString& name) const; // nullptr when not exposed

    virtual int rowCount() const = 0;
    virtual void moveTo(int row) = 0;
    // The current row's value of an exposed field; an invalid QVariant for null or no row.
    virtual QVariant value(const QString& field) const = 0;

private:
    QString m_userName;
    QList<FieldDef> m_fields;
};

} // namespace hirasa::reports
