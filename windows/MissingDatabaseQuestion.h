// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

namespace hirasa {

// What the user wants when the database file is missing at start-up.
struct MissingDatabaseAnswer {
    enum class Choice { CreateNew, OpenExisting, Quit };
    Choice choice = Choice::Quit;
    QString file; // the existing file chosen, for OpenExisting
};

// The question asked at start-up when the database file does not exist: create a new empty
// database at that path, choose an existing file, or quit. Names the missing file in full.
class MissingDatabaseQuestion : public QMessageBox {
    Q_OBJECT
public:
    explicit MissingDatabaseQuestion(const QString& path, QWidget* parent = nullptr);

    // Shows the question (and, for an existing file, the file chooser, asking again when it is
    // cancelled) and gives the answer.
    static MissingDatabaseAnswer ask(const QString& path);

    QAbstractButton* createButton() const { return m_create; }
    QAbstractButton* chooseButton() const { return m_choose; }
    QAbstractButton* quitButton() const { return m_quit; }

private:
    QAbstractButton* m_create = nullptr;
    QAbstractButton* m_choose = nullptr;
    QAbstractButton* m_quit = nullptr;
};

} // namespace hirasa
