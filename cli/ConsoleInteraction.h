// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"

#include <QTextStream>

namespace hirasa::cli {

// Messages of a command-line run go to one stream as they occur. Nobody answers questions
// there, so every question is declined.
class ConsoleInteraction : public Interaction {
public:
    explicit ConsoleInteraction(QTextStream& messages)
        : m_messages(messages) {}

    void inform(const QString& text) override { m_messages << text << Qt::endl; }
    bool confirm(const QString& title, const QString& text) override {
        m_messages << title << ": " << text << " -> no" << Qt::endl;
        return false;
    }

protected:
    QTextStream& messages() { return m_messages; }

private:
    QTextStream& m_messages;
};

} // namespace hirasa::cli
