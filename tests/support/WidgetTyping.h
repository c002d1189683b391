// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace hirasa::test {

// Types text the way a keyboard does: every character goes to the widget that has the focus
// at that moment (so the first key typed on a grid cell opens its editor and lands in it).
inline void typeText(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            QFAIL("no widget has the keyboard focus: is the window shown and active?");
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// A key (Tab, Return, Down, ...) pressed wherever the focus is.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        QFAIL("no widget has the keyboard focus: is the window shown and active?");
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents(); // Return commits a cell through a queued call
}

// Shows a window and makes it the active one, so that it takes the keyboard focus.
inline bool showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

inline void clickCell(DataGrid& grid, int row, int column) {
    const QModelIndex index = grid.model()->index(row, column);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

// Clicks a cell and types over what it holds, leaving the editor open.
inline void typeIntoCell(DataGrid& grid, int row, int column, const QString& text) {
    // A click on the current cell would open its editor only after the double-click time.
    if (grid.currentIndex() != grid.model()->index(row, column))
        clickCell(grid, row, column);
    QTest::keyClick(&grid, Qt::Key_F2); // opens the editor with its text selected
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        line->selectAll();
    typeText(text);
}

// The text of the grid's open cell editor, or a null string when none is open.
inline QString openEditorText(const DataGrid& grid) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !grid.viewport()->isAncestorOf(focus))
        return QString();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->currentText();
    auto* line = qobject_cast<QLineEdit*>(focus);
    return line ? line->text() : QString();
}

inline QString cellText(const DataGrid& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

} // namespace hirasa::test
