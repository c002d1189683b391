#pragma once

#include <QDialog>
#include <QStringList>

namespace hirasa {

// Many messages of one run shown together: their count, then the messages in their order, one
// a line, with one OK button. Takes the place of one message box per message.
//
//     MessageListWindow list(title, shortages, owner);
//     list.exec();
class MessageListWindow : public QDialog {
    Q_OBJECT
public:
    MessageListWindow(const QString& title, const QStringList& messages, QWidget* owner = nullptr);
};

} // namespace hirasa
