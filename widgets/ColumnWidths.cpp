// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ColumnWidths.h"

#include "widgets/DataGrid.h"
#include "widgets/GridCellDelegate.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSet>
#include <QSettings>

namespace hirasa {

namespace {

// The user's own settings of the program's windows, apart from the database settings.
QSettings windowSettings() {
    // A per-user INI file kept apart from the database settings.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("hirasa"),
                     QStringLiteral("windows"));
}

constexpr int cellPadding = 14; // the text margins and the grid line

} // namespace

ColumnWidths::ColumnWidths(DataGrid& grid, QList<int> fittedColumns, QString settingsKey)
    : QObject(&grid)
    , m_grid(grid)
    , m_fitted(std::move(fittedColumns))
    , m_settingsKey(std::move(settingsKey)) {
    // The widths the grid has when this object is made: the floor when fitting and the target when
    // shrinking.
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        m_givenWidths << grid.columnWidth(c);

    QSettings settings = windowSettings();
    settings.beginGroup(m_settingsKey);
    for (int c = 0; c < columns; ++c) {
        // A missing entry reads as 0, so only positive stored widths count as set by hand.
        const int width = settings.value(fieldOf(c)).toInt();
        if (width > 0)
            m_setByHand.insert(fieldOf(c), width);
    }

    // Every resize comes here; fit and shrinkToRoom set m_sizing so their own changes are not
    // taken for the user's.
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { resized(column, newWidth); });
    if (grid.model())
        connect(grid.model(), &QAbstractItemModel::modelReset, this, &ColumnWidths::fit);
    fit();
}

// Hand widths are written only here, entry by entry, so fields saved in earlier runs stay in the
// settings.
ColumnWidths::~ColumnWidths() {
    QSettings settings = windowSettings();
    settings.beginGroup(m_settingsKey);
    for (auto it = m_setByHand.cbegin(); it != m_setByHand.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QString ColumnWidths::fieldOf(int column) const {
    return m_grid.datasetModel() ? m_grid.datasetModel()->column(column).field : QString();
}

int ColumnWidths::textWidth(int column) const {
    const QAbstractItemModel* model = m_grid.model();
    QSet<QString> texts;
    // A set, so a text repeated on many rows is measured once.
    for (int row = 0; row < model->rowCount(); ++row)
        texts.insert(model->index(row, column).data().toString());
    const QFontMetrics cells(GridCellDelegate::textFont(m_grid.font()));
    // Starts from the title, in the header's font, so a fitted column is at least as wide as its
    // title plus padding.
    int width = QFontMetrics(m_grid.horizontalHeader()->font())
                    .horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
    for (const QString& text : std::as_const(texts))
        width = qMax(width, cells.horizontalAdvance(text));
    return width + cellPadding;
}

void ColumnWidths::fit() {
    QScopedValueRollback<bool> sizing(m_sizing, true);
    for (int c = 0; c < m_givenWidths.size(); ++c) {
        const QString field = fieldOf(c);
        if (m_setByHand.contains(field))
            m_grid.setColumnWidth(c, m_setByHand.value(field));
        else if (m_fitted.contains(c))
            m_grid.setColumnWidth(c, qBound(m_givenWidths[c], textWidth(c), widest));
    }
    if (m_room > 0)
        shrinkToRoom();
}

void ColumnWidths::fitWithin(int pixels) {
    m_room = pixels;
    fit();
}

void ColumnWidths::shrinkToRoom() {
    int total = 0;
    QList<int> slack(m_givenWidths.size(), 0);
    int totalSlack = 0;
    for (int c = 0; c < m_givenWidths.size(); ++c) {
        const int width = m_grid.columnWidth(c);
        total += width;
        // Only fitted columns not set by hand have slack, their growth beyond the given width; the
        // others keep their widths.
        if (m_fitted.contains(c) && !m_setByHand.contains(fieldOf(c))) {
            slack[c] = qMax(0, width - m_givenWidths[c]);
            totalSlack += slack[c];
        }
    }
    const int excess = total - m_room;
    // Nothing to do when the columns already fit or nothing can give back.
    if (excess <= 0 || totalSlack == 0)
        return;
    for (int c = 0; c < slack.size(); ++c) {
        if (slack[c] > 0) {
            // Each column's share of the excess, rounded up: excess 30, slacks 40 and 20, give
            // back 20 and 10; a share above the column's slack is capped, and an excess over all
            // slack leaves the columns still too wide.
            const int giveBack =
                int((qint64(qMin(excess, totalSlack)) * slack[c] + totalSlack - 1) / totalSlack);
            m_grid.setColumnWidth(c, m_grid.columnWidth(c) - qMin(giveBack, slack[c]));
        }
    }
}

void ColumnWidths::resized(int column, int newWidth) {
    // Columns past those counted at construction are ignored.
    if (m_sizing || column >= m_givenWidths.size())
        return;
    // Kept by field name, so the width follows the field, not its position.
    m_setByHand.insert(fieldOf(column), newWidth);
}

} // namespace hirasa
