// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MessageBoxInteraction.h"

#include "windows/MessageListWindow.h"
#include "windows/ProgramName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace hirasa {

namespace {

constexpr int minimumWidth = 300; // pixels

// Shows a box read right to left whatever its parent, with its buttons' captions whole: the
// style's pictures on the buttons push an Arabic caption against the edge, and the shortcut
// mark of the translated captions ("&نعم") breaks the joined letters apart. A short message
// still gets a box wide enough for the window manager to show its title whole.
int showRightToLeft(QMessageBox& box) {
    box.setLayoutDirection(Qt::RightToLeft);
    // A spacer under the contents: a minimum width on the text itself would clip a long text,
    // since the box sizes the text before it lays itself out.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
        button->setText(button->text().remove(QLatin1Char('&')));
    }
    return box.exec();
}

} // namespace

MessageBoxInteraction::MessageBoxInteraction(QWidget* parent, BusyIndicator busyIndicator)
    : m_parent(parent)
    , m_busyIndicator(std::move(busyIndicator)) {}

MessageBoxInteraction::~MessageBoxInteraction() {
    setBusy(false); // never leave the wait cursor behind
}

void MessageBoxInteraction::inform(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, programName(), text, QMessageBox::Ok, m_parent);
    showRightToLeft(box);
}

void MessageBoxInteraction::informList(const QString& title, const QList<PlacedMessage>& messages) {
    MessageListWindow list(title, messages, m_parent);
    list.exec();
}

bool MessageBoxInteraction::confirm(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    // The program's questions ask before removing or replacing something: Return and Esc keep
    // it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return showRightToLeft(box) == QMessageBox::Yes;
}

void MessageBoxInteraction::processEvents() {
    QApplication::processEvents();
}

void MessageBoxInteraction::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_busyIndicator) {
        m_busyIndicator(busy);
    } else if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace hirasa
