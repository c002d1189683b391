// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ListExchange.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "exchange/ListExport.h"
#include "reports/PreviewIcons.h"
#include "windows/FormStyle.h"
#include "windows/ImportDialog.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

namespace hirasa {

using namespace exchange;

namespace {

// Timetable breaks out of the switch to the final return, which also serves any value the switch
// does not name.
QString listTitle(ListKind kind) {
    switch (kind) {
    case ListKind::Teachers:
        return QStringLiteral("الأساتذة");
    case ListKind::Levels:
        return QStringLiteral("المستويات");
    case ListKind::Timetable:
        break;
    }
    return QStringLiteral("جدول الاختبارات");
}

// Only the first character is uppercased, so the result can be placed after a lowercase prefix to
// form a camel-case object name.
QString objectNamePart(ListKind kind) {
    QString name = listKindName(kind);
    name[0] = name[0].toUpper();
    return name;
}

// The first five lines always appear, even with zero counts. The hidden, removed and new-level
// lines are added only when their count is nonzero.
QString summaryText(const ImportSummary& summary) {
    QStringList lines{QStringLiteral("تم الاستيراد"), QStringLiteral("أضيف: %1").arg(summary.added),
                      QStringLiteral("حدث: %1").arg(summary.updated),
                      QStringLiteral("ترك كما هو: %1").arg(summary.skipped),
                      QStringLiteral("رفض: %1").arg(summary.refused)};
    if (summary.hidden)
        lines << QStringLiteral("أسطر مخفية تركت: %1").arg(summary.hidden);
    if (summary.removed)
        lines << QStringLiteral("حذف (ليس في الملف): %1").arg(summary.removed);
    if (summary.levelsAdded)
        lines << QStringLiteral("أقسام جديدة: %1").arg(summary.levelsAdded);
    return lines.join(u'\n');
}

} // namespace

// Being parented to the window, this object is destroyed with it. The file choosers default to the
// standard dialogs until setFileDialogs replaces them. afterImport may be empty, and refresh
// checks for that.
ListExchange::ListExchange(SchoolData& school, Interaction& interaction, QList<ListKind> kinds,
                           QWidget* window, std::function<bool()> commitPending,
                           std::function<void()> afterImport)
    : QObject(window)
    , m_school(school)
    , m_interaction(interaction)
    , m_guard(interaction)
    , m_kinds(std::move(kinds))
    , m_window(window)
    , m_commitPending(std::move(commitPending))
    , m_afterImport(std::move(afterImport)) {
    setObjectName(QStringLiteral("listExchange"));
    const reports::PreviewDialogs dialogs = reports::standardPreviewDialogs();
    m_openFileName = dialogs.openFileName;
    m_saveFileName = dialogs.saveFileName;
    m_importButton = makeButton(QStringLiteral("import"), QStringLiteral("استيراد"),
                                QStringLiteral("open"), &ListExchange::importList);
    m_exportButton = makeButton(QStringLiteral("export"), QStringLiteral("تصدير"),
                                QStringLiteral("export-xlsx"), &ListExchange::exportList);
    style::giveShortcut(*m_importButton, QKeySequence(Qt::CTRL | Qt::Key_I));
    style::giveShortcut(*m_exportButton, QKeySequence(Qt::CTRL | Qt::Key_E));
}

// With one kind, a click runs the action for that kind directly. With several kinds, the button
// gets a menu with one entry per kind, and InstantPopup opens the menu on a click. Each entry's
// object name joins the prefix, the capitalised kind name and "Action", and each entry calls the
// same member action with its own kind.
QToolButton* ListExchange::makeButton(const QString& actionPrefix, const QString& caption,
                                      const QString& iconName,
                                      void (ListExchange::*action)(ListKind)) {
    // A button with a menu shows an arrow beside its caption and needs a little more room.
    const QSize size(m_kinds.size() == 1 ? 110 : 126, 46);
    QToolButton* button = style::speedButton(m_window, actionPrefix + QStringLiteral("Button"),
                                             caption, reports::previewIcon(iconName), size);
    if (m_kinds.size() == 1) {
        const ListKind kind = m_kinds.first();
        connect(button, &QToolButton::clicked, this,
                [this, action, kind] { (this->*action)(kind); });
        return button;
    }
    auto* menu = new QMenu(button);
    for (const ListKind kind : m_kinds) {
        QAction* item = menu->addAction(listTitle(kind));
        item->setObjectName(actionPrefix + objectNamePart(kind) + QStringLiteral("Action"));
        connect(item, &QAction::triggered, this, [this, action, kind] { (this->*action)(kind); });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

void ListExchange::setFileDialogs(reports::PreviewDialogs::FileChooser openFileName,
                                  reports::PreviewDialogs::FileChooser saveFileName) {
    m_openFileName = std::move(openFileName);
    m_saveFileName = std::move(saveFileName);
}

// Pending edits are committed first; an empty path means the chooser was cancelled. Constructing
// the dialog reads the file and can throw, so it is done inside the guard. Lists are refreshed and
// the summary is shown only when the dialog was accepted.
void ListExchange::importList(ListKind kind) {
    if (!m_commitPending())
        return;
    const QString path =
        m_openFileName(m_window, QStringLiteral("استيراد %1").arg(listTitle(kind)),
                       QStringLiteral("الجداول (*.xlsx *.ods *.csv);;كل الملفات (*)"));
    if (path.isEmpty())
        return;
    m_guard.run([&] {
        ImportDialog dialog(m_school, kind, path, m_interaction, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        refresh(kind);
        m_interaction.inform(summaryText(dialog.summary()));
    });
}

void ListExchange::exportList(ListKind kind) {
    if (!m_commitPending())
        return;
    QString path = m_saveFileName(m_window, QStringLiteral("تصدير %1").arg(listTitle(kind)),
                                  QStringLiteral("مصنف Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The suffix is compared without regard to case. "list" becomes "list.xlsx", "list.XLSX" is
    // kept, and "list.csv" becomes "list.csv.xlsx".
    if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    m_guard.run([&] {
        // The returned row count is what the message reports, together with the file's name
        // without its folder.
        const int rows = exchange::exportList(m_school.database(), kind, path);
        m_interaction.inform(
            QStringLiteral("تم حفظ %1 سطرا في الملف %2").arg(rows).arg(QFileInfo(path).fileName()));
    });
}

// Teachers refresh their own dataset, while Levels and Timetable both refresh the levels dataset,
// whose timetable follows as its detail. The optional afterImport callback then runs for any kind.
void ListExchange::refresh(ListKind kind) {
    if (kind == ListKind::Teachers) {
        m_school.teachers->refresh();
    } else {
        m_school.levels->refresh(); // its timetable, a detail, follows
    }
    if (m_afterImport)
        m_afterImport();
}

} // namespace hirasa
