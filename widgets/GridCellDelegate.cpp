// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GridCellDelegate.h"

#include "widgets/DatasetModel.h"
#include "widgets/PickListEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

namespace hirasa {

// Where Arial is missing, Arabic comes from a fallback that stands much taller than Liberation
// Sans: a cell's edge would cut the dots below a final yeh (so that "علي" read "على") and an editor
// would place the text too low. DejaVu Sans carries Arabic within ordinary line metrics.
QFont GridCellDelegate::textFont(const QFont& gridFont) {
    QFont font = gridFont;
    if (!QFontInfo(font).family().startsWith(QLatin1String("Arial")))
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    return font;
}

const QFont& GridCellDelegate::cellTextFont(const QFont& gridFont) const {
    if (gridFont != m_textFontFor || m_textFont.families().isEmpty()) {
        m_textFontFor = gridFont;
        m_textFont = textFont(gridFont);
    }
    return m_textFont;
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    const auto* model = static_cast<const DatasetModel*>(index.model());
    const GridColumn& column = model->column(index.column());
    const FieldDef& field = model->fieldOf(index.column());
    QLineEdit* line = nullptr;
    QWidget* editor = nullptr;
    if (column.pickList.isEmpty()) {
        line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    } else {
        auto* pickList = new PickListEditor(column.pickList, parent);
        line = pickList->lineEdit();
        editor = pickList;
    }
    if (field.type == FieldType::Text && field.size > 0)
        line->setMaxLength(field.size);
    line->setAlignment(column.alignment);
    editor->setFont(textFont(editor->font()));
    m_editor = editor;
    return editor;
}

void GridCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* pickList = qobject_cast<PickListEditor*>(editor))
        pickList->setValue(text);
    else
        static_cast<QLineEdit*>(editor)->setText(text);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    model->setData(index, combo ? combo->currentText() : static_cast<QLineEdit*>(editor)->text());
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The first, third, ... rows in the light 3-D colour, the others in the window colour.
    option->backgroundBrush =
        index.row() % 2 == 0 ? option->palette.midlight() : option->palette.base();
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear(); // the style draws the background, selection and focus; the text is ours
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty())
        return;

    // The style's own drawing lays out a shortened mixed-script text by the line height of its
    // tallest fallback font and so draws it too high; one line, centred as a whole, stays put.
    const QRect area = textArea(cell);
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    QTextOption layout((cell.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    layout.setTextDirection(cell.direction);
    layout.setWrapMode(QTextOption::NoWrap);
    const QFont& font = cellTextFont(cell.font);
    painter->save();
    painter->setFont(font);
    painter->setPen(cell.palette.color(
        group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->drawText(area, QFontMetrics(font).elidedText(text, cell.textElideMode, area.width()),
                      layout);
    painter->restore();
}

bool GridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event && event->type() == QEvent::ToolTip && !index.data(Qt::ToolTipRole).isValid()) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (QFontMetrics(cellTextFont(cell.font)).horizontalAdvance(cell.text) >
            textArea(cell).width()) {
            QToolTip::showText(event->globalPos(), cell.text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QRect GridCellDelegate::textArea(const QStyleOptionViewItem& cell) {
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
        .adjusted(margin, 0, -margin, 0);
}

} // namespace hirasa
