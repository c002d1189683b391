// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ActionGuard.h"
#include "windows/PeriodClearing.h"

#include <QDialog>
#include <QList>

class QHBoxLayout;

namespace hirasa {

class BoundCheckBox;
class BoundEdit;
class Interaction;
class SchoolData;

// The settings window: the school profile (the one row of the profile table) with Save, the
// two maintenance actions that empty tables for a new examination period, the restoring of a
// kept copy, the button to the regional settings guide and, at the bottom, the full path of the
// database file. Closing it by its frame or Esc stores the profile edits too; a refused value
// keeps it open, unless the user drops the edits.
//
//     SettingsWindow form(school, interaction, mainWindow);
//     form.exec();
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(SchoolData& school, Interaction& interaction, QWidget* owner = nullptr);

    void reject() override;

private:
    void saveAndClose();    // save the profile and close
    void openRestoreCopy(); // the list of kept copies, to restore one
    void openRegionGuide(); // the regional settings guide
    QHBoxLayout* databasePathLine();
    void saveProfile();
    bool storeProfile(); // what is typed and pending, if anything; false when refused
    void discardProfileEdits();
    BoundEdit* newEdit(const QString& objectName, const QString& field, int width);
    BoundCheckBox* newCheckBox(const QString& objectName, const QString& field,
                               const QString& caption);

    SchoolData& m_school;
    Interaction& m_interaction;
    ActionGuard m_guard;
    PeriodClearing m_clearing;
    QList<BoundEdit*> m_edits;
    QList<BoundCheckBox*> m_checkBoxes;
};

} // namespace hirasa
