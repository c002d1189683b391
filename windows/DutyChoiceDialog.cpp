// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/DutyChoiceDialog.h"

#include "data/Values.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// The key is stored under this role on every cell of a row, but chosenKey reads it only from
// column 0.
constexpr int keyRole = Qt::UserRole;
// This is the foreground for rows with a non-empty rule list that isRefused does not refuse.
const QColor needsConfirmation(170, 85, 0);

// What a row is searched for: the typed text and, when it reads as a date, that date as the
// dialogs show it (25/05/2025 and 25/05), so that 2025/5/25 finds it too.
QStringList filterNeedles(const QString& text) {
    // The raw text stays first so plain searches still match. The date forms are added only when
    // parseShortDate accepts the trimmed text.
    QStringList needles{text};
    const QDate date = values::parseShortDate(text.trimmed());
    if (date.isValid())
        needles << values::formatShortDate(date) << date.toString(QStringLiteral("dd/MM"))
                << values::dateToStorage(date);
    return needles;
}

} // namespace

// The widgets are built in layout order: description, the subclass's controls area, filter, table
// (which takes the spare height), note and buttons. The final selectionChanged call starts the
// confirm button off and hides the note on the still-empty table.
DutyChoiceDialog::DutyChoiceDialog(const QString& caption, const QString& description,
                                   const QStringList& columns, const QString& confirmText,
                                   QWidget* owner)
    : QDialog(owner) {
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, caption, QSize(1000, 640));

    m_description = new QLabel(description, this);
    m_description->setObjectName(QStringLiteral("descriptionLabel"));
    m_description->setWordWrap(true);
    m_description->setFont(fonts::tahoma(18, true));

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filterEdit"));
    m_filter->setPlaceholderText(QStringLiteral("بحث في القائمة"));
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, &DutyChoiceDialog::applyFilter);

    // At least one header is needed, because the stretched column is taken as columns.size() - 1.
    m_table = new QTableWidget(0, int(columns.size()), this);
    m_table->setObjectName(QStringLiteral("choiceTable"));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setFont(fonts::arial(16));
    m_table->horizontalHeader()->setFont(fonts::tahoma(15, true));
    m_table->horizontalHeader()->setMinimumSectionSize(40); // not the font's widest glyph
    m_table->horizontalHeader()->setSectionResizeMode(int(columns.size()) - 1,
                                                      QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(26);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    // A cut text keeps its end: a section's number stays whole.
    m_table->setTextElideMode(Qt::ElideMiddle);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &DutyChoiceDialog::selectionChanged);
    // A double-click accepts only when chosenKey has a value, so double-clicking a refused row
    // just selects it and shows its note.
    connect(m_table, &QTableWidget::itemDoubleClicked, this, [this] {
        if (chosenKey())
            accept();
    });

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("choiceNoteLabel"));
    m_note->setWordWrap(true);
    m_note->setFont(fonts::tahoma(15, true));

    m_buttons = new QDialogButtonBox(this);
    m_confirm = m_buttons->addButton(confirmText, QDialogButtonBox::AcceptRole);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_buttons->addButton(QStringLiteral("إلغاء"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_controls = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_description);
    layout->addLayout(m_controls);
    layout->addWidget(m_filter);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);
    selectionChanged();
}

// Single-row selection means the first selected item gives the row. The result is none for an
// empty selection or for a hidden or refused row; otherwise the key comes from column 0.
std::optional<int> DutyChoiceDialog::chosenKey() const {
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty() || !canChoose(selected.first()->row()))
        return std::nullopt;
    return m_table->item(selected.first()->row(), 0)->data(keyRole).toInt();
}

void DutyChoiceDialog::clearRows() {
    m_table->setRowCount(0);
}

// Every cell gets the key, the refused flag and a tool tip: the given one, or the cell's own text
// when none is given, so an elided cell can still be read whole. Refused rows use the palette's
// disabled text colour, rows with rules use the orange, and rows with no rules keep the default
// colour.
void DutyChoiceDialog::addRow(int key, const QStringList& cells, const QList<DutyRule>& rules,
                              const QString& toolTip) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const bool refused = isRefused(rules);
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        item->setData(keyRole, key);
        item->setToolTip(toolTip.isEmpty() ? cells.at(column) : toolTip);
        item->setData(refusedRole, refused);
        if (refused)
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        else if (!rules.isEmpty())
            item->setForeground(needsConfirmation);
        m_table->setItem(row, column, item);
    }
}

// Call this after the last addRow, because it sizes the columns from the rows already in the table
// and filters them.
void DutyChoiceDialog::rowsAdded(std::optional<int> preferredKey) {
    // Each column as wide as its texts, up to a limit; the last one takes the room left, and a
    // text cut short shows whole in its tool tip.
    m_table->resizeColumnsToContents();
    // Every column except the last is first fitted to its contents and then capped at 240 pixels.
    // For example, a 300-pixel name column is cut to 240 and elided in the middle.
    for (int column = 0; column < m_table->columnCount() - 1; ++column)
        m_table->setColumnWidth(column, qMin(m_table->columnWidth(column), 240));
    // The text already typed in the filter is reapplied, so newly added rows obey a search that is
    // in progress.
    applyFilter(m_filter->text());
    m_table->clearSelection();
    // The loop runs only when a preferred key is given. A matching row that is hidden or refused
    // is skipped, which leaves nothing selected.
    for (int row = 0; preferredKey && row < m_table->rowCount(); ++row) {
        if (canChoose(row) && m_table->item(row, 0)->data(keyRole).toInt() == *preferredKey)
            selectChoice(row);
    }
}

// QTableView::selectRow() finds no column while the table has not been laid out yet.
void DutyChoiceDialog::selectChoice(int row) {
    // The current cell is set with ClearAndSelect|Rows, which selects the whole row even before
    // layout, and the table then scrolls to it.
    m_table->setCurrentCell(row, 0,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollToItem(m_table->item(row, 0));
}

// A row can be chosen only when it is visible and not refused. Column 0's flag suffices because
// addRow sets it on every cell.
bool DutyChoiceDialog::canChoose(int row) const {
    return !m_table->isRowHidden(row) && !m_table->item(row, 0)->data(refusedRole).toBool();
}

// A row matches when any needle is a case-insensitive substring of any of its cells. For example,
// the needle "25/05" matches a cell reading "25/05 S".
bool DutyChoiceDialog::matchesFilter(int row, const QStringList& needles) const {
    for (int column = 0; column < m_table->columnCount(); ++column) {
        const QString text = m_table->item(row, column)->text();
        for (const QString& needle : needles) {
            if (text.contains(needle, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// Empty text shows every row. If the selected row becomes hidden, it is unselected, and
// selectionChanged then updates the button and the note.
void DutyChoiceDialog::applyFilter(const QString& text) {
    const QStringList needles = filterNeedles(text);
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setRowHidden(row, !text.isEmpty() && !matchesFilter(row, needles));
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    if (!selected.isEmpty() && m_table->isRowHidden(selected.first()->row()))
        m_table->clearSelection();
    selectionChanged();
}

// The confirm button is on exactly when chosenKey has a value. The note appears only for a picked
// refused row, and it quotes that row's tool tip, which carries the rules text when one was given.
void DutyChoiceDialog::selectionChanged() {
    m_confirm->setEnabled(chosenKey().has_value());
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    const bool refused = !selected.isEmpty() && selected.first()->data(refusedRole).toBool();
    m_note->setText(
        refused ? QStringLiteral("لا يمكن اختيار هذا السطر: %1").arg(selected.first()->toolTip())
                : QString());
    m_note->setVisible(refused);
}

} // namespace hirasa
