// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace hirasa {

// The program's side of Interaction: message boxes over a parent window, read right to left and
// titled with the program's name (a question with its own title and لا as its default button,
// so that Return never takes the choice that changes data; several messages at once in one
// MessageListWindow), and while long work runs either a busy indicator of the caller's (for
// instance the main window's wait picture) or the wait cursor.
class MessageBoxInteraction : public Interaction {
public:
    using BusyIndicator = std::function<void(bool busy)>;

    explicit MessageBoxInteraction(QWidget* parent = nullptr, BusyIndicator busyIndicator = {});
    ~MessageBoxInteraction() override;

    void inform(const QString& text) override;
    void informList(const QString& title, const QList<PlacedMessage>& messages) override;
    bool confirm(const QString& title, const QString& text) override;
    void processEvents() override;
    void setBusy(bool busy) override;

private:
    QPointer<QWidget> m_parent;
    BusyIndicator m_busyIndicator;
    bool m_busy = false;
};

} // namespace hirasa
