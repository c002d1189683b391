// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DatabaseBackup.h"

#include <QDialog>

class QTableWidget;

namespace hirasa {

class Interaction;
class SchoolData;

// Lists the kept copies of the database (date and time, and what each holds: levels, exam
// rows, teachers, duties), newest first, and restores the chosen one after a question: a copy
// of the current content is kept first, then every dataset is read again, so the program goes
// on with the restored data. Closes after a restore.
//
//     RestoreCopyWindow window(school, interaction, settingsWindow);
//     window.exec();
class RestoreCopyWindow : public QDialog {
    Q_OBJECT
public:
    RestoreCopyWindow(SchoolData& school, Interaction& interaction, QWidget* owner = nullptr);

    // Restores the copy of the list's row `row` after the question.
    void restoreRow(int row);

private:
    void fillList();

    SchoolData& m_school;
    Interaction& m_interaction;
    QList<backup::Copy> m_copies;
    QTableWidget* copiesList = nullptr;
};

// For a database file that cannot be read at all (damaged, or no database of this program) or
// that is missing, at start-up: when a readable copy of it is kept, asks whether to put the
// newest such copy in its place and does so; the unreadable file is kept in the backup folder.
// True when the copy was put back.
bool offerNewestCopy(const QString& databasePath, const QString& key, Interaction& interaction);

} // namespace hirasa
