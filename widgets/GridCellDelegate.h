// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace hirasa {

// How a DataGrid's cells look and are edited. Editors: a line edit capped at the field's size,
// or for a column with a pick list a PickListEditor. Rows are shaded alternately, and a cell's
// text is drawn on one line, vertically centred and shortened with an ellipsis when the column
// is too narrow, whatever mix of digits and Arabic it holds.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* openEditor() const { return m_editor; }

    // The font a cell's text is drawn and edited in, for a grid whose font is `gridFont`: where
    // Arial is missing, its Arabic comes from a fallback that fits a row's height.
    static QFont textFont(const QFont& gridFont);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A text shortened to fit its column shows whole in a tool tip, unless the cell has one.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Where a cell's text is drawn.
    static QRect textArea(const QStyleOptionViewItem& cell);
    // textFont() of the grid's font, worked out once rather than for every cell painted.
    const QFont& cellTextFont(const QFont& gridFont) const;

    mutable QPointer<QWidget> m_editor;
    mutable QFont m_textFontFor; // the grid font m_textFont was worked out for
    mutable QFont m_textFont;
};

} // namespace hirasa
