// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class QAbstractButton;
class QDialog;
class QKeySequence;
class QIcon;
class QToolButton;
class QWidget;

namespace hirasa::style {

// The background of the program's dialogs.
QColor skyBlue();

// A fixed, non-resizable dialog frame with this caption and client size, the sky-blue
// background and the Tahoma 19-pixel font, centred on the screen.
void setUpDialog(QDialog& dialog, const QString& caption, QSize clientSize);

// Esc gives up the cell being edited in a grid window, and no more: without this a second Esc
// would close the whole window, which the user did not ask for.
void keepOpenOnEscape(QDialog& dialog);

// A button that a click does not give the keyboard focus (so a grid's open cell editor stays
// open) but Tab reaches, with a picture and a hand cursor: one of the program's icons by name,
// or any other.
QToolButton* speedButton(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& iconName, QSize size);
QToolButton* speedButton(QWidget* parent, const QString& objectName, const QString& caption,
                         const QIcon& picture, QSize size);

// Gives `button` a keyboard shortcut and shows it in its tool tip after `what` (by default the
// button's caption): "حفظ البيانات (Ctrl+S)".
void giveShortcut(QAbstractButton& button, const QKeySequence& key, const QString& what = {});

// Tab and Shift+Tab visit `widgets` in this order (reading order: right to left, top to bottom).
void setReadingOrder(const QList<QWidget*>& widgets);

} // namespace hirasa::style
