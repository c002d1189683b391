// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PlacedMessage.h"

#include <QDialog>
#include <QList>

namespace hirasa {

// Many messages of one run shown together: their count, then the messages in their order, one
// a row, each followed by its place (section, date, time) in columns of their own when any
// message has one, with one OK button. Takes the place of one message box per message.
//
//     MessageListWindow list(title, shortages, owner);
//     list.exec();
class MessageListWindow : public QDialog {
    Q_OBJECT
public:
    MessageListWindow(const QString& title, const QList<PlacedMessage>& messages,
                      QWidget* owner = nullptr);
};

} // namespace hirasa
