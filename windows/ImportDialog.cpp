// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ImportDialog.h"

#include "data/SchoolData.h"
#include "exchange/CellValues.h"
#include "exchange/ExchangeTexts.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/ImportPlanModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace hirasa {

using namespace exchange;

namespace {

// Timetable, and any kind not listed, shares the timetable-import caption.
QString captionOf(ListKind kind) {
    switch (kind) {
    case ListKind::Teachers:
        return QStringLiteral("استيراد الأساتذة");
    case ListKind::Levels:
        return QStringLiteral("استيراد المستويات");
    case ListKind::Timetable:
        break;
    }
    return QStringLiteral("استيراد جدول الاختبارات");
}

QComboBox* choiceBox(QWidget* parent, const QString& objectName) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setFont(fonts::tahoma(15));
    return box;
}

// The labels of this dialog use the smaller 15-pixel Tahoma instead of the dialog's default font.
QLabel* smallLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(fonts::tahoma(15));
    return label;
}

// The widest row of the file, so that a column beyond the header can be chosen too.
int columnCountOf(const Sheet& sheet) {
    // Rows can differ in length. For example, a 3-cell header with a 5-cell data row still gives 5
    // column choices.
    int columns = 0;
    for (const SheetRow& row : sheet.rows)
        columns = qMax(columns, int(row.cells.size()));
    return columns;
}

} // namespace

// m_file is read from the path inside the initializer list, and m_sheet is picked from its sheets,
// so m_file must be declared before m_sheet. A read failure here leaves the constructor by
// exception, because the guard is not used yet.
ImportDialog::ImportDialog(SchoolData& school, ListKind kind, const QString& path,
                           Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_kind(kind)
    , m_path(path)
    , m_guard(interaction)
    , m_file(readSheetFile(path))
    , m_sheet(bestSheet(kind, m_file.sheets)) {
    setObjectName(QStringLiteral("importDialog"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, captionOf(kind), QSize(1000, 640));

    fileLabel = smallLabel(this, QStringLiteral("الملف: %1").arg(QFileInfo(path).fileName()));
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    problemLabel = smallLabel(this, QString());
    problemLabel->setObjectName(QStringLiteral("problemLabel"));
    problemLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    problemLabel->setWordWrap(true);

    planModel = new ImportPlanModel(this);
    previewTable = new QTableView(this);
    previewTable->setObjectName(QStringLiteral("previewTable"));
    previewTable->setModel(planModel);
    previewTable->setFont(fonts::tahoma(14));
    previewTable->horizontalHeader()->setFont(fonts::tahoma(14, true));
    previewTable->verticalHeader()->hide();
    previewTable->verticalHeader()->setMinimumSectionSize(20);
    previewTable->verticalHeader()->setDefaultSectionSize(26);
    previewTable->horizontalHeader()->setStretchLastSection(true);
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable->setSelectionBehavior(QAbstractItemView::SelectRows);

    countsLabel = smallLabel(this, QString());
    countsLabel->setObjectName(QStringLiteral("countsLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(fileLabel);
    layout->addWidget(buildFormatRow());
    layout->addWidget(buildTableRow());
    layout->addWidget(buildMatchingRow());
    layout->addWidget(problemLabel);
    layout->addWidget(previewTable, 1);
    layout->addWidget(countsLabel);
    layout->addLayout(buildChoiceRow());

    // fillColumnChoices must run before replan, since replan builds its column match from the
    // boxes' current data.
    fillColumnChoices();
    replan();
}

// The row is visible only for CSV files, and its boxes start on the encoding and separator the
// reader reported. Choosing either one rereads the whole file with the new format.
QWidget* ImportDialog::buildFormatRow() {
    formatRow = new QWidget(this);
    encodingBox = choiceBox(formatRow, QStringLiteral("encodingBox"));
    encodingBox->addItem(encodingName(TextEncoding::Utf8), int(TextEncoding::Utf8));
    encodingBox->addItem(encodingName(TextEncoding::Windows1256), int(TextEncoding::Windows1256));
    encodingBox->addItem(encodingName(TextEncoding::Utf16), int(TextEncoding::Utf16));
    separatorBox = choiceBox(formatRow, QStringLiteral("separatorBox"));
    separatorBox->addItem(QStringLiteral("فاصلة ( , )"), QChar(u','));
    separatorBox->addItem(QStringLiteral("فاصلة منقوطة ( ; )"), QChar(u';'));

    auto* row = new QHBoxLayout(formatRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(smallLabel(formatRow, QStringLiteral("ترميز الملف:")));
    row->addWidget(encodingBox);
    row->addSpacing(20);
    row->addWidget(smallLabel(formatRow, QStringLiteral("الفاصل بين الأعمدة:")));
    row->addWidget(separatorBox);
    row->addStretch();

    formatRow->setVisible(m_file.csv.has_value());
    if (m_file.csv) {
        encodingBox->setCurrentIndex(encodingBox->findData(int(m_file.csv->encoding)));
        separatorBox->setCurrentIndex(separatorBox->findData(m_file.csv->separator));
    }
    // activated fires only when the user makes a choice, not on the setCurrentIndex calls above,
    // so setting up the boxes does not reread the file.
    connect(encodingBox, &QComboBox::activated, this, &ImportDialog::rereadFile);
    connect(separatorBox, &QComboBox::activated, this, &ImportDialog::rereadFile);
    return formatRow;
}

// The sheet box and its label are shown only when the file has more than one sheet. Picking a
// sheet refills the column boxes from that sheet's header before replanning; the hidden-rows box
// only replans.
QWidget* ImportDialog::buildTableRow() {
    auto* tableRow = new QWidget(this);
    sheetBox = choiceBox(tableRow, QStringLiteral("sheetBox"));
    for (const Sheet& sheet : m_file.sheets)
        sheetBox->addItem(sheet.name);
    sheetBox->setCurrentIndex(m_sheet);
    tableLabel = smallLabel(tableRow, QString());
    tableLabel->setObjectName(QStringLiteral("tableLabel"));
    keepHiddenBox = new QCheckBox(QStringLiteral("استيراد الأسطر المخفية أيضا"), tableRow);
    keepHiddenBox->setObjectName(QStringLiteral("keepHiddenBox"));
    keepHiddenBox->setFont(fonts::tahoma(15));

    auto* row = new QHBoxLayout(tableRow);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* sheetLabel = smallLabel(tableRow, QStringLiteral("الورقة:"));
    row->addWidget(sheetLabel);
    row->addWidget(sheetBox);
    row->addSpacing(20);
    row->addWidget(tableLabel);
    row->addStretch();
    row->addWidget(keepHiddenBox);
    const bool severalSheets = m_file.sheets.size() > 1;
    sheetLabel->setVisible(severalSheets);
    sheetBox->setVisible(severalSheets);
    connect(sheetBox, &QComboBox::activated, this, [this](int sheet) {
        m_sheet = sheet;
        fillColumnChoices();
        replan();
    });
    connect(keepHiddenBox, &QCheckBox::toggled, this, &ImportDialog::replan);
    return tableRow;
}

// There is one label and one combo box per field of the list kind, in field order. Index f of
// columnBoxes therefore matches field f and entry f of the ColumnMatch. Optional fields carry a
// marker, and the grid column after the last field takes the spare width.
QWidget* ImportDialog::buildMatchingRow() {
    auto* matching = new QWidget(this);
    auto* grid = new QGridLayout(matching);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const QList<ListField>& fields = listFields(m_kind);
    for (int f = 0; f < fields.size(); ++f) {
        const ListField& field = fields.at(f);
        QLabel* label =
            smallLabel(matching, field.required ? field.title
                                                : QStringLiteral("%1 (اختياري)").arg(field.title));
        QComboBox* box = choiceBox(matching, QStringLiteral("columnBox_%1").arg(field.name));
        box->setMinimumWidth(140);
        grid->addWidget(label, 0, f);
        grid->addWidget(box, 1, f);
        columnBoxes << box;
        connect(box, &QComboBox::activated, this, &ImportDialog::replan);
    }
    grid->setColumnStretch(int(fields.size()), 1);
    return matching;
}

// Skip is checked from the start; importRows reads these three buttons to choose how rows already
// present are treated.
QLayout* ImportDialog::buildChoiceRow() {
    skipPresentButton = new QRadioButton(QStringLiteral("تترك الأسطر الموجودة كما هي"), this);
    skipPresentButton->setObjectName(QStringLiteral("skipPresentButton"));
    skipPresentButton->setChecked(true);
    updatePresentButton =
        new QRadioButton(QStringLiteral("تحدث الأسطر الموجودة بما في الملف"), this);
    updatePresentButton->setObjectName(QStringLiteral("updatePresentButton"));
    replaceListButton = new QRadioButton(QStringLiteral("يستبدل الملف القائمة"), this);
    replaceListButton->setObjectName(QStringLiteral("replaceListButton"));
    replaceListButton->setToolTip(QStringLiteral(
        "تحدث الأسطر الموجودة، وتحذف الأسطر المحفوظة التي ليست في الملف بعد نسخة احتياطية"));
    importButton = new QPushButton(QStringLiteral("استيراد"), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    cancelButton = new QPushButton(QStringLiteral("إلغاء"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             skipPresentButton, updatePresentButton, replaceListButton, importButton, cancelButton})
        w->setFont(fonts::tahoma(15));

    auto* row = new QHBoxLayout;
    row->addWidget(skipPresentButton);
    row->addWidget(updatePresentButton);
    row->addWidget(replaceListButton);
    row->addStretch();
    row->addWidget(importButton);
    row->addWidget(cancelButton);
    connect(importButton, &QPushButton::clicked, this, &ImportDialog::importRows);
    connect(cancelButton, &QPushButton::clicked, this, &ImportDialog::reject);
    return row;
}

// Each box offers "—" (data -1), then every column up to the widest row, named by its header text
// or "العمود n" counted from 1. The box preselects the matched column; a match findData cannot
// locate leaves the box with no current item.
void ImportDialog::fillColumnChoices() {
    const Sheet& sheet = m_file.sheets.at(m_sheet);
    // QList::value gives an empty row when the header index is out of range, so headers may be
    // empty and every column is then named by its number.
    const QList<QVariant> headers = sheet.rows.value(findHeaderRow(m_kind, sheet)).cells;
    const int columns = columnCountOf(sheet);
    const ColumnMatch matched = matchColumns(m_kind, headers);
    for (int f = 0; f < columnBoxes.size(); ++f) {
        QComboBox* box = columnBoxes.at(f);
        box->clear();
        box->addItem(QStringLiteral("—"), -1);
        for (int c = 0; c < columns; ++c) {
            const QString header = cellText(headers.value(c)).trimmed();
            box->addItem(header.isEmpty() ? QStringLiteral("العمود %1").arg(c + 1) : header, c);
        }
        box->setCurrentIndex(box->findData(matched.at(f)));
    }
}

// The guard reports a read failure and keeps the dialog open. m_file changes only after
// readSheetFile has returned, so on failure the old content and plan stay. The sheet index goes
// back to 0 because the new read may hold different sheets.
void ImportDialog::rereadFile() {
    m_guard.run([this] {
        const CsvFormat format{TextEncoding(encodingBox->currentData().toInt()),
                               separatorBox->currentData().toChar()};
        m_file = readSheetFile(m_path, format);
        m_sheet = 0;
        fillColumnChoices();
        replan();
    });
}

// The plan is rebuilt from scratch on every call. It takes the boxes' column indices (-1 for none)
// and the hidden-rows setting, and the preview model is then given the new plan.
void ImportDialog::replan() {
    ColumnMatch columns;
    for (QComboBox* box : columnBoxes)
        columns << box->currentData().toInt();
    TableOptions table;
    table.keepHidden = keepHiddenBox->isChecked();
    m_plan = planImport(m_school.database(), m_kind, m_file.sheets.at(m_sheet), columns, table);
    planModel->setPlan(m_plan);
    previewTable->resizeColumnsToContents();

    // The information line joins with wide spaces the header row taken, the two header cells of a
    // joined name when a name split was found, and how many saved rows a replace would remove.
    QStringList said{texts::headerRowTaken(m_plan.headerLine)};
    if (m_plan.nameParts.found()) {
        const QList<QVariant> headers =
            m_file.sheets.at(m_sheet).rows.value(m_plan.headerRow).cells;
        said << texts::nameJoined(cellText(headers.value(m_plan.nameParts.surname)),
                                  cellText(headers.value(m_plan.nameParts.givenName)));
    }
    if (!m_plan.absentRows.isEmpty())
        said << texts::replaceRemoves(int(m_plan.absentRows.size()));
    tableLabel->setText(said.join(QStringLiteral("      ")));

    // The problem label is shown only while the plan cannot import, and it then names the missing
    // columns.
    problemLabel->setVisible(!m_plan.canImport());
    if (!m_plan.canImport())
        problemLabel->setText(texts::missingColumns(m_plan.missingColumns));
    QString counts = QStringLiteral("جديد: %1      موجود: %2      مرفوض: %3")
                         .arg(m_plan.count(Verdict::New))
                         .arg(m_plan.count(Verdict::Present))
                         .arg(m_plan.count(Verdict::Refused));
    // The hidden count is appended only when it is not zero.
    if (const int hidden = m_plan.count(Verdict::Hidden))
        counts += QStringLiteral("      مخفي: %1").arg(hidden);
    countsLabel->setText(counts);
    // Import stays off unless the plan can import and at least one row is not refused. For
    // example, with 10 rows that are all refused, the button is off.
    importButton->setEnabled(m_plan.canImport() &&
                             m_plan.count(Verdict::Refused) < int(m_plan.rows.size()));
}

// Replace takes precedence over Update, and Skip is the fallback. The guard reports any failure
// and keeps the dialog open; only a successful run accepts it, with m_summary filled in.
void ImportDialog::importRows() {
    const PresentRows presentRows = replaceListButton->isChecked()     ? PresentRows::Replace
                                    : updatePresentButton->isChecked() ? PresentRows::Update
                                                                       : PresentRows::Skip;
    if (m_guard.run([&] { m_summary = runImport(m_school.database(), m_plan, presentRows); }))
        accept();
}

} // namespace hirasa
