// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;

namespace hirasa {

class Interaction;
class SchoolData;

// Changes the password of the open database: the new password typed twice (hidden), then
// databasekey::change keeps a copy, re-encrypts the file and its copies in place and keeps the
// password in the user's own settings. Closes after a change.
//
//     PasswordDialog dialog(school, interaction, settingsWindow);
//     dialog.exec();
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(SchoolData& school, Interaction& interaction, QWidget* owner = nullptr);

    // Changes the password to the one typed, when both entries agree; closes on success.
    void changePassword();

private:
    QLineEdit* newPasswordEdit(const QString& objectName);

    SchoolData& m_school;
    Interaction& m_interaction;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
};

} // namespace hirasa
