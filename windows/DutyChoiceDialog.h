// SPDX-License-Identifier: GPL-3.0-or-later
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
// a table of choices, a note on the row picked and the confirm and cancel buttons. Each row
// carries the rules its choice would break: rows a rule refuses are shown greyed and may be
// picked to read why, but not chosen (the confirm button is then off); rows that need a
// confirmation are shown in orange (the question comes when the change is made). Nothing is
// picked for the user: only a row they pick (or the one the caller names) is chosen, and a row
// the filter hides is no longer picked.
class DutyChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // The row chosen, by the key it was added with; none after cancel.
    std::optional<int> chosenKey() const;
    // Marks the cells of a row that a rule refuses (true).
    static constexpr int refusedRole = Qt::UserRole + 1;

protected:
    DutyChoiceDialog(const QString& caption, const QString& description, const QStringList& columns,
                     const QString& confirmText, QWidget* owner);

    // Where a dialog puts its own controls, between the description and the filter.
    QVBoxLayout* controlsArea() const { return m_controls; }
    void clearRows();
    void addRow(int key, const QStringList& cells, const QList<DutyRule>& rules,
                const QString& toolTip = {});
    // Sizes the columns and selects the row of `preferredKey` when it can be chosen.
    void rowsAdded(std::optional<int> preferredKey = std::nullopt);

private:
    void applyFilter(const QString& text);
    bool matchesFilter(int row, const QStringList& needles) const;
    bool canChoose(int row) const;
    void selectChoice(int row);
    void selectionChanged();

    QLabel* m_description = nullptr;
    QLabel* m_note = nullptr;
    QVBoxLayout* m_controls = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableWidget* m_table = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace hirasa
