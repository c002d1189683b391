// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ImportRun.h"
#include "exchange/SheetFile.h"
#include "widgets/ActionGuard.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace hirasa {

class ImportPlanModel;
class Interaction;
class SchoolData;

// The preview of an import: the sheet taken (another can be chosen) and the row of its
// header, which column fills which field (changeable by hand), for a CSV file its encoding and
// separator (changeable), every row with its verdict, whether hidden rows are kept, and the
// choice between leaving rows already present as they are, updating them, or making the file
// the whole list. "استيراد" stores the
// accepted rows in one transaction; nothing is stored before.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Reads `path`; throws ExchangeError when it cannot be read as a list.
    ImportDialog(SchoolData& school, exchange::ListKind kind, const QString& path,
                 Interaction& interaction, QWidget* owner = nullptr);

    // What the import did, once the dialog was accepted.
    const exchange::ImportSummary& summary() const { return m_summary; }

private:
    QWidget* buildFormatRow();
    QWidget* buildTableRow();
    QWidget* buildMatchingRow();
    QLayout* buildChoiceRow();
    void fillColumnChoices();
    void rereadFile();
    void replan();
    void importRows();

    SchoolData& m_school;
    exchange::ListKind m_kind;
    QString m_path;
    ActionGuard m_guard;
    exchange::SheetFile m_file;
    int m_sheet = 0;
    exchange::ImportPlan m_plan;
    exchange::ImportSummary m_summary;

    QLabel* fileLabel;
    QWidget* formatRow;
    QComboBox* encodingBox;
    QComboBox* separatorBox;
    QComboBox* sheetBox;
    QLabel* tableLabel;
    QCheckBox* keepHiddenBox;
    QList<QComboBox*> columnBoxes; // one per field, in field order
    QLabel* problemLabel;
    ImportPlanModel* planModel;
    QTableView* previewTable;
    QLabel* countsLabel;
    QRadioButton* skipPresentButton;
    QRadioButton* updatePresentButton;
    QRadioButton* replaceListButton;
    QPushButton* importButton;
    QPushButton* cancelButton;
};

} // namespace hirasa
