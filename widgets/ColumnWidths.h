// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace hirasa {

class DataGrid;

// The column widths of a grid that shows many rows: the chosen text columns as wide as their
// widest text (never narrower than the width the column was given, nor wider than a third of
// a screen) each time the rows are read again, and a width the user sets by hand kept for
// that column, now and in later runs. The widths set by hand are remembered in the user's
// settings under `settingsKey`, one entry per field.
class ColumnWidths : public QObject {
    Q_OBJECT
public:
    ColumnWidths(DataGrid& grid, QList<int> fittedColumns, QString settingsKey);
    ~ColumnWidths() override;

    static constexpr int widest = 420;

    // Keeps the columns together within `pixels` where they can: the fitted columns give back
    // what they grew beyond their given width, each in proportion, before a column is hidden.
    void fitWithin(int pixels);

private:
    void fit();
    void shrinkToRoom();
    void resized(int column, int newWidth);
    int textWidth(int column) const;
    QString fieldOf(int column) const;

    DataGrid& m_grid;
    QList<int> m_fitted;
    QString m_settingsKey;
    QList<int> m_givenWidths;
    int m_room = 0;                  // pixels the columns should keep within; 0: no limit
    QHash<QString, int> m_setByHand; // field -> width
    bool m_sizing = false;           // the widths are being set here, not by the user
};

} // namespace hirasa
