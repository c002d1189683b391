// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RoomsWindow.h"

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "widgets/ColumnWidths.h"
#include "widgets/DataGrid.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/PendingEdits.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

// The guard reports failures of storeRooms through the same interaction that the grid and closing
// question use.
RoomsWindow::RoomsWindow(SchoolData& school, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction)
    , m_guard(interaction) {
    setObjectName(QStringLiteral("roomsWindow"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("تخصيص الحجرات"), QSize(645, 602));
    style::keepOpenOnEscape(*this);

    // The rebuild rewrites the mapping behind the dataset's back.
    m_school.roomMapping->refresh();

    saveButton =
        style::speedButton(this, QStringLiteral("saveButton"), QStringLiteral("حفظ البيانات"),
                           QStringLiteral("send"), QSize(195, 59));
    saveButton->setFont(fonts::tahoma(19));

    roomsGrid = new DataGrid(this);
    roomsGrid->setObjectName(QStringLiteral("roomsGrid"));
    roomsGrid->setFixedHeight(537);
    // Each column gives field name, caption, width and an optional alignment; the room column
    // alone is centred.
    roomsGrid->bind(*m_school.roomMapping,
                    {{QStringLiteral("ClassName"), QStringLiteral("القسم"), 300},
                     {QStringLiteral("RoomID"), QStringLiteral("الحجرة"), 181, Qt::AlignCenter}},
                    interaction);
    // Section names differ only at their end: the column shows them whole.
    new ColumnWidths(*roomsGrid, {0}, QStringLiteral("roomsGrid"));

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(saveButton); // the far end of a right-to-left row: the top left corner
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(roomsGrid);

    // Ctrl+S triggers the same click as the button, so it saves and closes.
    style::giveShortcut(*saveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    style::setReadingOrder({saveButton, roomsGrid});
    connect(saveButton, &QToolButton::clicked, this, &RoomsWindow::save);
}

void RoomsWindow::showModal(SchoolData& school, Interaction& interaction, QWidget* owner) {
    // A stack window: exec blocks until it closes, and leaving the function destroys it.
    RoomsWindow form(school, interaction, owner);
    form.exec();
}

void RoomsWindow::save() {
    // A failed store leaves the window open with the typed rooms still in the grid.
    if (storeRooms())
        accept();
}

void RoomsWindow::reject() {
    // storeBeforeClosing gets a way to store and a way to discard; the window closes only when it
    // returns true, so a failed store keeps it open.
    if (storeBeforeClosing(
            m_interaction, windowTitle(), [this] { return storeRooms(); },
            [this] { roomsGrid->discardEdits(); }))
        QDialog::reject();
}

bool RoomsWindow::storeRooms() {
    // A cell value still in the editor is committed first; if the grid refuses it, nothing is
    // stored.
    if (!roomsGrid->commitEditor())
        return false;
    // All steps run under the guard: a throw anywhere stops the rest and makes the result false.
    return m_guard.run([this] {
        // Editing an empty mapping starts nothing, so no blank row is stored.
        m_school.roomMapping->edit();
        m_school.roomMapping->post();
        // The shared update query is closed and cleared first, so the copy statement never runs
        // with text left by other windows.
        UpdateQuery& query = m_school.updateQuery;
        query.close();
        query.clear();
        query.setSql(QString::fromUtf8(sql::copyRoomsIntoExams));
        query.execute();
        query.close();
        // The assignments are read again so that they show the rooms just copied into the exam
        // rows.
        m_school.assignments->refresh();
    });
}

} // namespace hirasa
