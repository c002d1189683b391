// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

namespace hirasa {

class DataGrid;
class SchoolData;

// Marks the main grid's rows whose exam row has fewer invigilators than it requires, and the
// rows of a period's first exam row (against which its reserves are stored) when the period has
// fewer reserves than the profile asks for: the row is tinted, a bar stands at its start and a
// tool tip says what is missing. It paints over the grid's own cells, which it keeps.
class GapMarks : public QStyledItemDelegate {
    Q_OBJECT
public:
    GapMarks(DataGrid& grid, SchoolData& school);

    // Reads the gaps of the stored schedule again and repaints.
    void refresh();
    // What is missing on a row of the grid; empty when nothing is.
    QString markOf(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // What a row of the grid lacks, worked out once per reading of the rows.
    struct RowMark {
        QString text; // empty: nothing is missing
        bool understaffed = false;
    };

    void markRows();
    QString keyOf(int row) const;

    DataGrid& m_grid;
    SchoolData& m_school;
    QPointer<QAbstractItemDelegate> m_cells; // the grid's own painting
    QList<RowMark> m_rows;                   // by grid row; empty when no row lacks anything
};

} // namespace hirasa
