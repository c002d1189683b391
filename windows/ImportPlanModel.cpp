// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ImportPlanModel.h"

#include <QColor>

namespace hirasa {

using namespace exchange;

namespace {

// The model's columns run in this order: the row's line in the file, its verdict, one column per
// field of the plan's kind, then one closing column for reasons. A kind with three fields
// therefore has 2 + 3 + 1 = 6 columns.
constexpr int lineColumn = 0;
constexpr int verdictColumn = 1;
constexpr int firstFieldColumn = 2;

// Refused breaks out of the switch and gets the red tint from the final return. That return also
// covers any value the switch does not name.
QColor verdictShade(Verdict verdict) {
    switch (verdict) {
    case Verdict::New:
        return QColor(226, 245, 226);
    case Verdict::Present:
        return QColor(255, 245, 214);
    case Verdict::Hidden:
        return QColor(225, 225, 225);
    case Verdict::Refused:
        break;
    }
    return QColor(250, 220, 220);
}

} // namespace

// The reset brackets the swap of the whole plan, so views drop every index they hold on the old
// rows.
void ImportPlanModel::setPlan(const ImportPlan& plan) {
    beginResetModel();
    m_plan = plan;
    endResetModel();
}

int ImportPlanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_plan.rows.size());
}

int ImportPlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : firstFieldColumn + int(listFields(m_plan.kind).size()) + 1;
}

QVariant ImportPlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_plan.rows.size())
        return QVariant();
    const PlannedRow& row = m_plan.rows.at(index.row());
    // This is negative for the line and verdict columns, but those columns return before it is
    // used.
    const int field = index.column() - firstFieldColumn;
    if (role == Qt::BackgroundRole)
        return verdictShade(row.verdict);
    if (role == Qt::TextAlignmentRole && index.column() == lineColumn)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (index.column() == lineColumn)
        return row.line;
    if (index.column() == verdictColumn)
        return verdictText(row.verdict);
    // Any column past the row's shown values, including the last one, gets the refusals followed
    // by the notes, joined with an Arabic semicolon.
    if (field < row.shown.size())
        return row.shown.at(field);
    return (row.refusals + row.notes).join(QStringLiteral("؛ "));
}

QVariant ImportPlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const QList<ListField>& fields = listFields(m_plan.kind);
    if (section == lineColumn)
        return QStringLiteral("السطر");
    if (section == verdictColumn)
        return QStringLiteral("الحكم");
    // A section past the last field is the closing column, which carries the reasons title.
    if (section - firstFieldColumn < fields.size())
        return fields.at(section - firstFieldColumn).title;
    return QStringLiteral("سبب الرفض أو ملاحظة");
}

} // namespace hirasa
