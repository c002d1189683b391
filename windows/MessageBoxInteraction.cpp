#include "windows/MessageBoxInteraction.h"

#include <QApplication>
#include <QMessageBox>

namespace hirasa {

MessageBoxInteraction::MessageBoxInteraction(QWidget* parent, BusyIndicator busyIndicator)
    : m_parent(parent)
    , m_busyIndicator(std::move(busyIndicator)) {}

MessageBoxInteraction::~MessageBoxInteraction() {
    setBusy(false); // never leave the wait cursor behind
}

void MessageBoxInteraction::inform(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, m_parent);
    box.exec();
}

bool MessageBoxInteraction::confirm(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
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
