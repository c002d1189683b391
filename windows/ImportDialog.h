#pragma once

#include "exchange/ImportRun.h"
#include "exchange/SheetFile.h"
#include "widgets/ActionGuard.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace hirasa {

class ImportPlanModel;
class Interaction;
class SchoolData;

// The preview of an import: which column fills which field (changeable by hand), for a CSV
// file its encoding and separator (changeable), every row with its verdict, and the choice
// between leaving rows already present as they are or updating them. "استيراد" stores the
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
    exchange::ImportPlan m_plan;
    exchange::ImportSummary m_summary;

    QLabel* fileLabel;
    QWidget* formatRow;
    QComboBox* encodingBox;
    QComboBox* separatorBox;
    QList<QComboBox*> columnBoxes; // one per field, in field order
    QLabel* problemLabel;
    ImportPlanModel* planModel;
    QTableView* previewTable;
    QLabel* countsLabel;
    QRadioButton* skipPresentButton;
    QRadioButton* updatePresentButton;
    QPushButton* importButton;
    QPushButton* cancelButton;
};

} // namespace hirasa
