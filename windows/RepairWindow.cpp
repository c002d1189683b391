// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RepairWindow.h"

#include "data/Schema.h"
#include "data/SqlCatalogue.h"
#include "data/Transaction.h"
#include "widgets/ActionGuard.h"
#include "widgets/Fonts.h"
#include "windows/Icons.h"
#include "windows/MessageBoxInteraction.h"
#include "windows/Platform.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {
const QString repairCaption = QStringLiteral("اصلاح قاعدة البيانات");
}

// m_restart defaults to the platform restart of this window and m_interaction to the window's own
// message boxes; setRestart and setInteraction replace them.
RepairWindow::RepairWindow(const DatabaseSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_restart([this] { platform::restartProgram(this); })
    , m_messageBoxes(std::make_unique<MessageBoxInteraction>(this))
    , m_interaction(m_messageBoxes.get()) {
    setObjectName(QStringLiteral("repairWindow"));
    setWindowTitle(repairCaption);
    setWindowIcon(icon(QStringLiteral("app")));
    setFont(fonts::windowDefault());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    repairButton = new QToolButton(this);
    repairButton->setObjectName(QStringLiteral("repairButton"));
    repairButton->setText(repairCaption);
    repairButton->setIcon(icon(QStringLiteral("repair")));
    repairButton->setIconSize(QSize(32, 32));
    repairButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    repairButton->setFont(fonts::tahoma(27));
    repairButton->setCursor(Qt::PointingHandCursor);
    repairButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(repairButton, &QToolButton::clicked, this, &RepairWindow::repairAndRestart);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(repairButton);
    setFixedSize(425, 81);

    // Opened at construction, so a file that cannot be opened fails the creation itself rather
    // than the first click.
    m_database.open(m_settings.resolvedPath(), m_settings.key);
}

RepairWindow::~RepairWindow() = default;

void RepairWindow::repairAndRestart() {
    // A thrown failure in repair becomes a message through m_interaction, and the window stays
    // open.
    ActionGuard(*m_interaction).run([this] { repair(); });
}

bool RepairWindow::hasBothOptionFields() {
    // Compares names case-insensitively, so "SHOW_SAL" counts as present. Only both columns
    // together mean "repaired": with just one of them the result is false and repair runs both
    // statements.
    const QStringList present = schema::existingColumns(m_database, QStringLiteral("profil"));
    return present.contains(QStringLiteral("show_sal"), Qt::CaseInsensitive) &&
           present.contains(QStringLiteral("show_jop"), Qt::CaseInsensitive);
}

void RepairWindow::repair() {
    if (!m_database.isOpen())
        m_database.open(m_settings.resolvedPath(), m_settings.key);
    // An already repaired file gets only the message: no statement runs, no restart, and the
    // window stays open.
    if (hasBothOptionFields()) {
        m_interaction->inform(
            QStringLiteral("قاعدة البيانات مصلحة من قبل: حقلا خيارات الطباعة موجودان فيها، "
                           "فلا حاجة إلى إصلاحها."));
        return;
    }
    {
        // SQLite adds one column per statement; both go in together or not at all.
        Transaction transaction(m_database);
        for (const char* statement : {sql::addShowRoomField, sql::addShowRoleField}) {
            // Close and clear before each statement, so each execute runs exactly its own SQL.
            m_update.close();
            m_update.clear();
            m_update.setSql(QString::fromUtf8(statement));
            m_update.execute();
        }
        m_update.close();
        // Commit is reached only when both statements executed without throwing.
        transaction.commit();
    }
    // Starts the new copy before this one's dialog is accepted and its event loop told to quit.
    m_restart();
    accept();
    QCoreApplication::quit();
}

} // namespace hirasa
