// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ListFields.h"
#include "reports/PreviewDialogs.h"
#include "widgets/ActionGuard.h"

#include <QObject>
#include <functional>

class QToolButton;

namespace hirasa {

class Interaction;
class SchoolData;

// The import and export buttons of a list window and what they do. Import: choose an .xlsx or
// CSV file, preview it (ImportDialog), store, read the window's datasets again and tell what
// was done. Export: choose an .xlsx file and write the list to it. With several lists a button
// offers them in a menu.
class ListExchange : public QObject {
    Q_OBJECT
public:
    // `commitPending` stores what the window's grids still hold (false stops the action);
    // `afterImport` lets the window show what changed beyond its datasets.
    ListExchange(SchoolData& school, Interaction& interaction, QList<exchange::ListKind> kinds,
                 QWidget* window, std::function<bool()> commitPending,
                 std::function<void()> afterImport = {});

    QToolButton* importButton() const { return m_importButton; }
    QToolButton* exportButton() const { return m_exportButton; }

    // The file dialogs; tests answer them in the user's place.
    void setFileDialogs(reports::PreviewDialogs::FileChooser openFileName,
                        reports::PreviewDialogs::FileChooser saveFileName);

    void importList(exchange::ListKind kind);
    void exportList(exchange::ListKind kind);

private:
    // A button named actionPrefix + "Button"; its menu items actionPrefix + list + "Action".
    QToolButton* makeButton(const QString& actionPrefix, const QString& caption,
                            const QString& iconName,
                            void (ListExchange::*action)(exchange::ListKind));
    void refresh(exchange::ListKind kind);

    SchoolData& m_school;
    Interaction& m_interaction;
    ActionGuard m_guard;
    QList<exchange::ListKind> m_kinds;
    QWidget* m_window;
    std::function<bool()> m_commitPending;
    std::function<void()> m_afterImport;
    reports::PreviewDialogs::FileChooser m_openFileName;
    reports::PreviewDialogs::FileChooser m_saveFileName;
    QToolButton* m_importButton;
    QToolButton* m_exportButton;
};

} // namespace hirasa
