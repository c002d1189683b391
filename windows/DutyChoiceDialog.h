#pragma once

#include "scheduling/DutyRules.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace hirasa {

// The frame of the exam-day change dialogs: a line saying what is being chosen for, a filter,
// a table of choices and the confirm and cancel buttons. Each row carries the rules its choice
// would break: rows a rule refuses are shown greyed and cannot be chosen, rows that need a
// confirmation are shown in orange (the question comes when the change is made).
class DutyChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // The row chosen, by the key it was added with; none after cancel.
    std::optional<int> chosenKey() const;

protected:
    DutyChoiceDialog(const QString& caption, const QString& description, const QStringList& columns,
                     const QString& confirmText, QWidget* owner);

    // Where a dialog puts its own controls, between the description and the filter.
    QVBoxLayout* controlsArea() const { return m_controls; }
    void clearRows();
    void addRow(int key, const QStringList& cells, const QList<DutyRule>& rules,
                const QString& toolTip = {});
    // Sizes the columns and selects the row of `preferredKey` when it can be chosen, else the
    // first row that can.
    void rowsAdded(std::optional<int> preferredKey = std::nullopt);

private:
    void applyFilter(const QString& text);
    bool canChoose(int row) const;
    void selectChoice(int row);
    void selectionChanged();

    QLabel* m_description = nullptr;
    QVBoxLayout* m_controls = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableWidget* m_table = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace hirasa
