// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DatasetModel.h"

#include <QTableView>
#include <functional>

namespace hirasa {

class Dataset;
class GridCellDelegate;
class Interaction;

// The program's data grid over a dataset: right to left, editable in place, titles, widths and
// alignment per column, a row indicator, lines between cells, Tab from cell to cell, Ctrl+Delete
// deleting the current row after a question, a new row started by Insert, Down on the last row,
// Tab from the last cell or typing into an empty grid, Escape dropping the row's pending change,
// alternate row shading, scroll bars where the rows or columns do not fit.
//
// The grid's current row is the dataset's cursor. Moving to another row posts the row being
// edited; a started row in which nothing was typed is dropped when the focus leaves the grid.
// A cell the dataset refuses (a date that is not one, text in a number) is reported and keeps
// its editor, so nothing half-typed is stored.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Shows `dataset` with these columns; the grid asks and reports through `interaction`.
    void bind(Dataset& dataset, const QList<GridColumn>& columns, Interaction& interaction);
    DatasetModel* datasetModel() const { return m_model; }
    Dataset* dataset() const;

    void setRowHeight(int pixels);
    // A read-only grid shows and moves, but neither edits, adds nor deletes.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Writes what is typed in an open cell editor into the dataset and closes the editor.
    // False when the dataset refused it: the user was told and the editor stays open.
    bool commitEditor();
    // Stores what is pending: the open cell and the row being edited or inserted (a started row
    // in which nothing was typed is dropped). False when a value was refused and reported.
    bool storeEdits();
    // Drops what is pending: the open cell's text and the row's unstored changes.
    void discardEdits();

    // Starts a new row at the end, as the keys do; false when the open cell was refused, the
    // row start check said no, or the dataset could not start one (the user was told).
    bool startNewRow();
    // Asked before any new row starts, however it is started; false keeps the grid as it is
    // (the check tells the user why). A detail grid stores its master's pending row here.
    void setRowStartCheck(std::function<bool()> check);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class RowIndicator;

    bool runGuarded(const std::function<void()>& action);
    void report(const QString& text);
    bool moveDatasetTo(int row);
    void followDataset();
    void deleteCurrentRow();
    void focusMoved(QWidget* from, QWidget* to);
    bool owns(const QWidget* widget) const;

    DatasetModel* m_model = nullptr;
    GridCellDelegate* m_delegate = nullptr;
    std::function<bool()> m_rowStartCheck;
    Interaction* m_interaction = nullptr;
    bool m_readOnly = false;
    bool m_following = false; // the view is being set to the dataset's cursor
    bool m_reporting = false; // a message is on screen: editor focus changes are not edits
    bool m_refused = false;   // the last commit was refused: its editor stays open
};

} // namespace hirasa
