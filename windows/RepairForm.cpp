/*
 * A fixed-size dialog with one large button that adds the two printing-option columns to the
 * profile table, then starts the program anew and ends this copy. The constructor opens its own
 * connection from the settings. A click runs repair under an ActionGuard, so a failure is reported
 * through m_interaction instead of leaving the slot. repair reopens a closed connection, runs both
 * catalogue statements in one transaction, and only when the commit is reached restarts, accepts
 * and quits.
 */
#include "windows/RepairForm.h"

#include "data/SqlCatalogue.h"
#include "data/Transaction.h"
#include "windows/ActionGuard.h"
#include "windows/Fonts.h"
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

// m_restart and m_interaction start with the system's restart and with message boxes owned by the
// window.
TForm5::TForm5(const DatabaseSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_restart([this] { platform::restartProgram(this); })
    , m_messageBoxes(std::make_unique<MessageBoxInteraction>(this))
    , m_interaction(m_messageBoxes.get()) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(repairCaption);
    setWindowIcon(icon(QStringLiteral("app")));
    setFont(fonts::windowDefault());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(repairCaption);
    SpeedButton1->setIcon(icon(QStringLiteral("repair")));
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setFont(fonts::tahoma(27));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm5::SpeedButton1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SpeedButton1);
    setFixedSize(425, 81);

    // The connection is opened as soon as the window exists, so a click normally finds it open.
    ABSDatabase1.open(m_settings.resolvedPath(), m_settings.key);
}

TForm5::~TForm5() = default;

void TForm5::SpeedButton1Click() {
    // run catches what repair throws and shows it through m_interaction; nothing after the failing
    // step runs.
    ActionGuard(*m_interaction).run([this] { repair(); });
}

void TForm5::repair() {
    // Reopens with the same path and key when the connection was closed since construction.
    if (!ABSDatabase1.isOpen())
        ABSDatabase1.open(m_settings.resolvedPath(), m_settings.key);
    {
        // SQLite adds one column per statement; both go in together or not at all.
        Transaction transaction(ABSDatabase1);
        // The query is closed and cleared before each statement, so the second statement never
        // runs with the first one's text or open state.
        for (const char* statement : {sql::addShowRoomField, sql::addShowRoleField}) {
            QryUpdate.close();
            QryUpdate.clear();
            QryUpdate.setSql(QString::fromUtf8(statement));
            QryUpdate.execute();
        }
        QryUpdate.close();
        // Reached only when neither execute threw.
        transaction.commit();
    }
    // The new copy is started first; accept and quit then end this one's dialog and event loop.
    m_restart();
    accept();
    QCoreApplication::quit();
}

} // namespace hirasa
