// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RestoreCopyWindow.h"

#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/Values.h"
#include "widgets/ActionGuard.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/SettingsPictures.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hirasa {

namespace {

// Left to right as a whole (the mark keeps a leading day number with the rest).
QString shownMoment(const QDateTime& made) {
    // U+200E marks the text left to right. The result is the short date, two spaces, then the time
    // in 24-hour HH:mm:ss, used both in the list and in the questions about a copy.
    return QChar(0x200E) + values::formatShortDate(made.date()) + QStringLiteral("  ") +
           made.time().toString(QStringLiteral("HH:mm:ss"));
}

// The alignment given is combined with vertical centring; by default the text is centred both
// ways. setItem gives the table ownership of the item.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

// fillList runs before the buttons are made, so the restore button's enabled state reflects the
// copies actually found.
RestoreCopyWindow::RestoreCopyWindow(SchoolData& school, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction) {
    setObjectName(QStringLiteral("restoreCopyWindow"));
    style::setUpDialog(*this, QStringLiteral("استرجاع نسخة احتياطية"), QSize(860, 420));

    auto* heading = new QLabel(
        QStringLiteral("اختر النسخة التي تريد استرجاعها. تُحفظ نسخة من البيانات الحالية قبل "
                       "الاسترجاع."),
        this);
    heading->setWordWrap(true);

    copiesList = new QTableWidget(this);
    copiesList->setObjectName(QStringLiteral("copiesList"));
    // Six columns: the moment, the four counts of the copy's contents, and the note that holds the
    // copy's problem text.
    copiesList->setColumnCount(6);
    copiesList->setHorizontalHeaderLabels(
        {QStringLiteral("تاريخ النسخة ووقتها"), QStringLiteral("الأقسام"),
         QStringLiteral("سجلات الامتحانات"), QStringLiteral("الأساتذة"), QStringLiteral("الحراسات"),
         QStringLiteral("ملاحظة")});
    // One whole row at a time and no editing: the list only picks a copy.
    copiesList->setSelectionBehavior(QAbstractItemView::SelectRows);
    copiesList->setSelectionMode(QAbstractItemView::SingleSelection);
    copiesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    copiesList->verticalHeader()->hide();
    copiesList->setFont(fonts::tahoma(15));
    copiesList->horizontalHeader()->setFont(fonts::tahoma(15, true));
    copiesList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The note column takes the width left over, and with no horizontal scroll bar long notes are
    // cut at the window edge.
    copiesList->horizontalHeader()->setStretchLastSection(true);
    copiesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillList();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore =
        buttons->addButton(QStringLiteral("استرجاع النسخة المحددة"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restoreButton"));
    restore->setIcon(settingsIcon(QStringLiteral("restore")));
    // With no copies at all, restoring is disabled and only closing remains.
    restore->setEnabled(!m_copies.isEmpty());
    QPushButton* close = buttons->addButton(QStringLiteral("إغلاق"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // currentRow is -1 when nothing is selected; restoreRow handles that case with a message.
    connect(restore, &QPushButton::clicked, this, [this] { restoreRow(copiesList->currentRow()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(copiesList, 1);
    layout->addWidget(buttons);
}

void RestoreCopyWindow::fillList() {
    // m_copies is replaced as a whole, and row n of the table is always m_copies[n], which
    // restoreRow relies on.
    m_copies = backup::listCopies(m_school.database());
    copiesList->setRowCount(int(m_copies.size()));
    for (int row = 0; row < m_copies.size(); ++row) {
        const backup::Copy& copy = m_copies[row];
        const bool readable = copy.problem.isEmpty();
        // An unreadable copy has no trustworthy counts: for it the four count cells stay blank and
        // only the note column shows its problem.
        auto count = [readable](int n) { return readable ? QString::number(n) : QString(); };
        copiesList->setItem(row, 0, cell(shownMoment(copy.made)));
        copiesList->setItem(row, 1, cell(count(copy.contents.levels)));
        copiesList->setItem(row, 2, cell(count(copy.contents.examRows)));
        copiesList->setItem(row, 3, cell(count(copy.contents.teachers)));
        copiesList->setItem(row, 4, cell(count(copy.contents.duties)));
        // AlignAbsolute makes AlignRight mean the physical right edge whatever the layout
        // direction.
        copiesList->setItem(row, 5, cell(copy.problem, Qt::AlignRight | Qt::AlignAbsolute));
    }
    // Selecting the first row lets the restore button work without a click in the list.
    if (!m_copies.isEmpty())
        copiesList->setCurrentCell(0, 0);
}

void RestoreCopyWindow::restoreRow(int row) {
    // Covers -1 (no selection) and any row beyond the list; both give the same hint.
    if (row < 0 || row >= m_copies.size()) {
        m_interaction.inform(QStringLiteral("اختر نسخة من القائمة أولا."));
        return;
    }
    const backup::Copy& copy = m_copies[row];
    // An unreadable copy is refused with its own problem text, before any question.
    if (!copy.problem.isEmpty()) {
        m_interaction.inform(copy.problem);
        return;
    }
    const QString moment = shownMoment(copy.made);
    if (!m_interaction.confirm(QStringLiteral("استرجاع نسخة"),
                               QStringLiteral("سيتم استبدال البيانات الحالية بالنسخة المحفوظة "
                                              "في %1.\nهل تريد المتابعة؟")
                                   .arg(moment)))
        return;
    // run returns true only when the restore, the reload and the message all completed; any throw
    // is reported by the guard, leaving the window open. backup::restore returns where the copy of
    // the data before the restore was written.
    const bool restored = ActionGuard(m_interaction).run([&] {
        const QString before = backup::restore(m_school.database(), copy.path);
        m_school.reload();
        m_interaction.inform(QStringLiteral("تم استرجاع النسخة المحفوظة في %1.\nحُفظت نسخة من "
                                            "البيانات السابقة في:\n%2")
                                 .arg(moment, QDir::toNativeSeparators(before)));
    });
    // The window closes only after a completed restore.
    if (restored)
        accept();
}

// Works from the file path and key alone, without an open SchoolData. find_if takes the first
// readable copy in the order listCopies returns, skipping unreadable ones; with none readable it
// returns false and asks nothing.
bool offerNewestCopy(const QString& databasePath, const QString& key, Interaction& interaction) {
    const QList<backup::Copy> copies = backup::listCopies(databasePath, key);
    const auto readable =
        std::find_if(copies.cbegin(), copies.cend(),
                     [](const backup::Copy& copy) { return copy.problem.isEmpty(); });
    if (readable == copies.cend())
        return false;
    const QString moment = shownMoment(readable->made);
    const backup::Contents& held = readable->contents;
    // The first arg fills %1 and %2 with the path and moment; each following arg fills the lowest
    // remaining marker, so the four counts land in %3 to %6 in that order.
    if (!interaction.confirm(
            QStringLiteral("استرجاع نسخة احتياطية"),
            QStringLiteral("تعذرت قراءة ملف قاعدة البيانات:\n%1\n\nتوجد منه نسخة احتياطية "
                           "سليمة محفوظة في %2 (الأقسام: %3، سجلات الامتحانات: %4، الأساتذة: "
                           "%5، الحراسات: %6).\nهل تريد استرجاعها؟ يُنقل الملف الحالي إلى مجلد "
                           "النسخ الاحتياطية ولا يُحذف.")
                .arg(QDir::toNativeSeparators(databasePath), moment)
                .arg(held.levels)
                .arg(held.examRows)
                .arg(held.teachers)
                .arg(held.duties)))
        return false;
    // An empty result means no file was moved aside, and the message then leaves out the second
    // line.
    const QString movedTo = backup::replaceUnreadable(databasePath, key, readable->path);
    interaction.inform(
        movedTo.isEmpty()
            ? QStringLiteral("تم استرجاع النسخة المحفوظة في %1.").arg(moment)
            : QStringLiteral("تم استرجاع النسخة المحفوظة في %1.\nالملف الذي تعذرت قراءته محفوظ "
                             "في:\n%2")
                  .arg(moment, QDir::toNativeSeparators(movedTo)));
    return true;
}

} // namespace hirasa
