// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PickListEditor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace hirasa {

namespace {

// Entries of the open list as tall as the text really stands: Arabic comes from a fallback font
// taller than the list's own, and rows sized by the latter overlap and cut off the last entry.
class ListEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data().toString();
        const int textHeight = option.fontMetrics.boundingRect(text).height();
        size.setHeight(qMax(size.height(), qMax(textHeight, option.fontMetrics.height()) + 8));
        return size;
    }
};

bool movesThroughTheList(const QKeyEvent* event) {
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

PickListEditor::PickListEditor(const QStringList& entries, QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setFrame(false); // a cell is not much taller than its text
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new ListEntryDelegate(this));
    addItems(entries);
}

void PickListEditor::setValue(const QString& text) {
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
}

void PickListEditor::keyPressEvent(QKeyEvent* event) {
    if (movesThroughTheList(event) && !view()->isVisible()) {
        event->ignore(); // the grid moves to another row instead
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PickListEditor::wheelEvent(QWheelEvent* event) {
    event->ignore(); // the grid scrolls; the value stays
}

} // namespace hirasa
