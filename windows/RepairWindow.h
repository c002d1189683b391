// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/UpdateQuery.h"

#include <QDialog>
#include <functional>
#include <memory>

class QToolButton;

namespace hirasa {

class Interaction;

// The repair window: gives a database whose profile lacks the two printing options those
// fields, then starts the program anew and ends this copy; a database that has both is left
// alone with a message saying that it is repaired already. It works through a connection and
// a statement object of its own, since the data module cannot open such a file. Creating it
// opens the connection; a file that cannot be opened makes creation fail with the engine's text.
class RepairWindow : public QDialog {
    Q_OBJECT
public:
    using Restart = std::function<void()>;

    explicit RepairWindow(const DatabaseSettings& settings, QWidget* parent = nullptr);
    ~RepairWindow() override;

    // How the program is started anew after a repair (the system's way by default).
    void setRestart(Restart restart) { m_restart = std::move(restart); }
    // Who shows the failure of a repair (message boxes by default).
    void setInteraction(Interaction& interaction) { m_interaction = &interaction; }

    void repairAndRestart();

private:
    void repair();
    bool hasBothOptionFields();

    DatabaseSettings m_settings;
    Connection m_database;
    UpdateQuery m_update{m_database};
    QToolButton* repairButton = nullptr;
    Restart m_restart;
    std::unique_ptr<Interaction> m_messageBoxes;
    Interaction* m_interaction = nullptr;
};

} // namespace hirasa
