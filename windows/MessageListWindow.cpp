#include "windows/MessageListWindow.h"

#include "windows/FormStyle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace hirasa {

MessageListWindow::MessageListWindow(const QString& title, const QStringList& messages,
                                     QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("messageListWindow"));
    // As wide as a shortage message of a long subject name, on a 1024-pixel screen.
    style::setUpDialog(*this, title, QSize(940, 460));

    auto* count = new QLabel(QStringLiteral("عدد الرسائل: %1").arg(messages.size()), this);
    count->setObjectName(QStringLiteral("messageCount"));
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("messageList"));
    list->setLayoutDirection(Qt::RightToLeft);
    list->setAlternatingRowColors(true);
    list->setWordWrap(true);
    list->addItems(messages);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("موافق"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(count);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
}

} // namespace hirasa
