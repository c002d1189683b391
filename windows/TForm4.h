#pragma once

#include "windows/ActionGuard.h"
#include "windows/PeriodClearing.h"

#include <QDialog>
#include <QList>

namespace hirasa {

class DBCheckBox;
class DBEdit;
class Interaction;
class Tconn;

// The settings window: the school profile (the one row of the profile table) with Save, the
// two maintenance actions that empty tables for a new examination period, and the button to
// the regional settings guide. Closing it by its frame drops the profile edits not saved.
//
//     TForm4 form(conn, interaction, mainWindow);
//     form.exec();
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(Tconn& conn, Interaction& interaction, QWidget* owner = nullptr);

    void reject() override;

private:
    void SpeedButton5Click(); // save the profile and close
    void SpeedButton3Click(); // the regional settings guide
    void saveProfile();
    DBEdit* newEdit(const QString& objectName, const QString& field, int width);
    DBCheckBox* newCheckBox(const QString& objectName, const QString& field,
                            const QString& caption);

    Tconn& m_conn;
    Interaction& m_interaction;
    ActionGuard m_guard;
    PeriodClearing m_clearing;
    QList<DBEdit*> m_edits;
};

} // namespace hirasa
