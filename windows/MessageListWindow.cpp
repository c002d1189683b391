// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MessageListWindow.h"

#include "windows/FormStyle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// Column order matches the header labels set below; ColumnCount sizes the table and bounds the
// loop that hides the place columns.
enum Column { MessageColumn, SectionColumn, DateColumn, TimeColumn, ColumnCount };

// The flags leave out ItemIsEditable, so a cell can be selected but never edited, even apart from
// the table's NoEditTriggers.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

MessageListWindow::MessageListWindow(const QString& title, const QList<PlacedMessage>& messages,
                                     QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("messageListWindow"));
    // As wide as a shortage message of a long subject name with its place, on a 1024-pixel
    // screen.
    style::setUpDialog(*this, title, QSize(1000, 460));

    auto* count = new QLabel(QStringLiteral("عدد الرسائل: %1").arg(messages.size()), this);
    count->setObjectName(QStringLiteral("messageCount"));
    // The table gets one row per message up front, so each setItem in the loop below fills a row
    // that already exists; an empty list gives a table with no rows under a count of zero.
    auto* list = new QTableWidget(int(messages.size()), ColumnCount, this);
    list->setObjectName(QStringLiteral("messageList"));
    list->setLayoutDirection(Qt::RightToLeft);
    list->setAlternatingRowColors(true);
    list->setWordWrap(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    list->setHorizontalHeaderLabels({QStringLiteral("الرسالة"), QStringLiteral("القسم"),
                                     QStringLiteral("التاريخ"), QStringLiteral("التوقيت")});
    // Turns true as soon as one message has a place, and stays true; the place columns are then
    // shown for every row, or hidden for all.
    bool placed = false;
    for (int row = 0; row < messages.size(); ++row) {
        const PlacedMessage& message = messages.at(row);
        list->setItem(row, MessageColumn, cell(message.text));
        list->setItem(row, SectionColumn, cell(message.section));
        list->setItem(row, DateColumn, cell(message.dateText()));
        list->setItem(row, TimeColumn, cell(message.timeText()));
        placed = placed || message.hasPlace();
    }
    // Section, date and time are hidden or shown together: three messages without a place leave
    // only the message column visible.
    for (int column = SectionColumn; column < ColumnCount; ++column) {
        list->setColumnHidden(column, !placed);
        list->resizeColumnToContents(column);
    }
    // The message column takes whatever width the place columns leave after fitting their
    // contents, and word wrap breaks a long message within it.
    list->horizontalHeader()->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);
    // Runs after the column widths are set, so each row's height fits its wrapped text.
    list->resizeRowsToContents();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("موافق"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(count);
    // Stretch factor 1 gives the table all the height left over by the count and the button.
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
}

} // namespace hirasa
