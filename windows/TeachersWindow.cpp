// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TeachersWindow.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/Values.h"
#include "scheduling/Weekdays.h"
#include "widgets/BoundLookupComboBox.h"
#include "widgets/DataGrid.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/ListExchange.h"
#include "windows/PendingEdits.h"
#include "windows/RowDeletion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// Builds a strip label in Arial 21 under the given object name.
QLabel* entryLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(fonts::arial(21));
    return label;
}

// A label over the control it names, as one column of the entry strip.
QVBoxLayout* entryColumn(QWidget* label, QWidget* control, int controlHeight = 36) {
    // The strip is 80 pixels high: the window's font would make its controls taller.
    label->setFixedHeight(28);
    // Controls default to 36 px high; the column of add and delete buttons passes 40.
    control->setFixedHeight(controlHeight);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(control);
    return column;
}

} // namespace

TeachersWindow::TeachersWindow(SchoolData& school, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction)
    , m_guard(interaction) {
    setObjectName(QStringLiteral("teachersWindow"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("الأساتذة"), QSize(807, 674));
    style::keepOpenOnEscape(*this);

    // The subject query is run afresh for every opening: the timetable may have new subjects.
    m_school.subjects->close();
    // Closing and reopening reruns the query, so the subject combo and the grid's subject list see
    // the timetable's current subjects.
    m_school.subjects->open();

    // Both the strip and the grid read the subject query, so they are built only after it has been
    // reopened.
    QLayout* strip = buildEntryStrip();
    buildGrid();
    // The hint label also hosts the import and export buttons through a layout set on the label
    // itself.
    specialtyHint = new QLabel(
        QStringLiteral("اذا لم يظهر تخصص الاستاذ اختر اي تخصص ثم عدله يدويا في الجدول"), this);
    specialtyHint->setObjectName(QStringLiteral("specialtyHint"));
    specialtyHint->setFixedHeight(41);
    specialtyHint->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // From the right edge, so that the import and export buttons have the left end.
    specialtyHint->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    specialtyHint->setIndent(10);
    specialtyHint->setFont(fonts::tahoma(19, true));
    specialtyHint->setStyleSheet(QStringLiteral("color: red;"));

    // The first callback reports whether the grid's open editor was committed and the teachers
    // dataset was brought to browse mode under the guard. The second refreshes the count shown in
    // the strip.
    const auto* lists = new ListExchange(
        m_school, m_interaction, {exchange::ListKind::Teachers}, this,
        [this] {
            return teachersGrid->commitEditor() &&
                   m_guard.run([this] { m_school.teachers->checkBrowseMode(); });
        },
        [this] { showTeacherCount(); });
    auto* hintBar = new QHBoxLayout(specialtyHint);
    hintBar->setContentsMargins(3, 2, 3, 2);
    hintBar->setSpacing(3);
    // The stretch comes first, so the buttons sit at the end away from the right-aligned hint
    // text.
    hintBar->addStretch();
    for (QToolButton* button : {lists->importButton(), lists->exportButton()}) {
        // Without captions, as the add and delete buttons: the hint takes the bar's width.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(40, 35);
        button->setIconSize(QSize(26, 26));
        hintBar->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(teachersGrid);
    layout->addWidget(specialtyHint);

    style::giveShortcut(*addButton, QKeySequence(Qt::CTRL | Qt::Key_N),
                        QStringLiteral("إضافة الأستاذ"));
    style::giveShortcut(*deleteButton, QKeySequence(Qt::CTRL | Qt::Key_D),
                        QStringLiteral("حذف الأستاذ المحدد"));
    // Sets the keyboard order: entry controls, then the buttons, the grid and the exchange
    // buttons.
    style::setReadingOrder({nameEdit, specialtyBox, dayOffBox, addButton, deleteButton,
                            teachersGrid, lists->importButton(), lists->exportButton()});

    // Fills the count from the teachers dataset as soon as the window is built.
    showTeacherCount();
    connect(addButton, &QToolButton::clicked, this, &TeachersWindow::addTeacher);
    connect(deleteButton, &QToolButton::clicked, this, &TeachersWindow::deleteTeacher);
}

void TeachersWindow::showModal(SchoolData& school, Interaction& interaction, QWidget* owner) {
    {
        // The inner scope destroys the window, and with it the widgets bound to the subject query,
        // before that query is closed.
        TeachersWindow form(school, interaction, owner);
        form.exec();
    }
    school.subjects->close();
}

void TeachersWindow::reject() {
    // The window closes only when the callback reports the pending edit stored or dropped;
    // otherwise it stays open.
    if (storeBeforeClosing(
            m_interaction, windowTitle(), [this] { return teachersGrid->storeEdits(); },
            [this] { teachersGrid->discardEdits(); }))
        QDialog::reject();
}

void TeachersWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    // Enter in any of the three entry controls adds the teacher. Elsewhere, in the grid for
    // instance, the key goes to QDialog's own handling.
    if (enter && (focus == nameEdit || focus == specialtyBox || focus == dayOffBox)) {
        addTeacher();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLayout* TeachersWindow::buildEntryStrip() {
    nameLabel = entryLabel(this, QStringLiteral("nameLabel"), QStringLiteral("اسم الاستاذ"));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setFixedWidth(234);
    // The edit cannot take a name longer than the FullName field holds.
    nameEdit->setMaxLength(m_school.teachers->field(QStringLiteral("FullName")).size);

    specialtyLabel = entryLabel(this, QStringLiteral("specialtyLabel"), QStringLiteral("التخصص"));
    specialtyBox = new BoundLookupComboBox(this);
    specialtyBox->setObjectName(QStringLiteral("specialtyBox"));
    specialtyBox->setFixedWidth(231);
    // The combo takes its choices from the Subject field of the subject query that was just
    // reopened.
    specialtyBox->bind(*m_school.subjects, QStringLiteral("Subject"));

    dayOffLabel = entryLabel(this, QStringLiteral("dayOffLabel"), QStringLiteral("يوم الراحة"));
    dayOffBox = new QComboBox(this);
    dayOffBox->setObjectName(QStringLiteral("dayOffBox"));
    dayOffBox->setFixedWidth(143);
    dayOffBox->setMaxVisibleItems(10);
    dayOffBox->addItems(weekdayNames());
    // No day is preselected, so addTeacher refuses to add until the user picks one.
    dayOffBox->setCurrentIndex(-1);

    const QSize buttonSize(44, 40);
    addButton = style::speedButton(this, QStringLiteral("addButton"), QString(),
                                   QStringLiteral("add"), buttonSize);
    deleteButton = style::speedButton(this, QStringLiteral("deleteButton"), QString(),
                                      QStringLiteral("remove"), buttonSize);
    teacherCount = new QLabel(QStringLiteral("0"), this);
    teacherCount->setObjectName(QStringLiteral("teacherCount"));
    teacherCount->setFixedWidth(91);
    teacherCount->setAlignment(Qt::AlignCenter);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(3);
    buttonRow->addWidget(addButton);
    buttonRow->addWidget(deleteButton);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(8, 4, 8, 6); // 80 pixels with the labels and buttons
    strip->setSpacing(12);
    strip->addLayout(entryColumn(nameLabel, nameEdit));
    strip->addLayout(entryColumn(specialtyLabel, specialtyBox));
    strip->addLayout(entryColumn(dayOffLabel, dayOffBox));
    // The teacher count sits above the add and delete buttons as one more strip column, 40 px high
    // to fit the buttons.
    strip->addLayout(entryColumn(teacherCount, buttons, 40));
    strip->addStretch();
    return strip;
}

void TeachersWindow::buildGrid() {
    QStringList subjects;
    Dataset& subjectQuery = *m_school.subjects;
    const int subject = subjectQuery.fieldIndex(QStringLiteral("Subject"));
    // The subject names are copied once, here, as the grid's pick list for Specialty. Later
    // changes to the query do not reach the list.
    for (int row = 0; row < subjectQuery.recordCount(); ++row)
        subjects << values::toText(subjectQuery.value(row, subject));

    teachersGrid = new DataGrid(this);
    teachersGrid->setObjectName(QStringLiteral("teachersGrid"));
    teachersGrid->setFixedHeight(553);
    teachersGrid->setRowHeight(26);
    // Each column gives the field, its caption, its width and, for Specialty and DayOff, an
    // alignment and a list of values to pick from.
    teachersGrid->bind(
        *m_school.teachers,
        {{QStringLiteral("FullName"), QStringLiteral("اللقب و الاسم"), 319},
         {QStringLiteral("Specialty"), QStringLiteral("التخصص"), 238, Qt::AlignLeft, subjects},
         {QStringLiteral("DayOff"), QStringLiteral("يوم الراحة"), 149, Qt::AlignLeft,
          weekdayNames()}},
        m_interaction);
}

void TeachersWindow::showTeacherCount() {
    teacherCount->setText(QString::number(m_school.teachers->recordCount()));
}

void TeachersWindow::addTeacher() {
    const QString specialty = specialtyBox->text();
    const QString name = nameEdit->text();
    const QString dayOff = dayOffBox->currentText();
    // The checks run as specialty, then name, then day off. The first empty one shows its message
    // and returns before any row is appended.
    if (specialty.isEmpty()) {
        m_interaction.inform(QStringLiteral("حدد المادة اولا"));
        return;
    }
    if (name.isEmpty()) {
        m_interaction.inform(QStringLiteral("اكتب اسم الاستاذ"));
        return;
    }
    if (dayOff.isEmpty()) {
        m_interaction.inform(QStringLiteral("حدد يوما لا يحرس فيه الاستاذ"));
        return;
    }
    // A cell edit still open in the grid is committed first. If it is refused, nothing is added.
    if (!teachersGrid->commitEditor())
        return;
    // An error thrown inside, including the one rethrown after cancel, leaves the lambda before
    // the name edit is cleared or the count refreshed.
    m_guard.run([&] {
        Dataset& teachers = *m_school.teachers;
        teachers.append();
        try {
            teachers.setFieldValue(QStringLiteral("FullName"), name);
            teachers.setFieldValue(QStringLiteral("Specialty"), specialty);
            teachers.setFieldValue(QStringLiteral("DayOff"), dayOff);
            teachers.post();
        } catch (...) {
            // A refused teacher (a name already listed) does not stay behind as a pending row
            // that would block every later add; the name stays in the edit to be corrected.
            teachers.cancel();
            throw;
        }
        // Only the name is cleared. The specialty and day off stay selected for the next teacher
        // of the same kind.
        nameEdit->clear();
        showTeacherCount();
    });
}

void TeachersWindow::deleteTeacher() {
    if (!teachersGrid->commitEditor())
        return; // the refusal is on screen; no question over it
    // The question names the current teacher's FullName.
    const QString question = questionAbout(
        *m_school.teachers,
        QStringLiteral("حذف الأستاذ «%1»؟").arg(currentText(*m_school.teachers, "FullName")));
    // The callback deletes the current teacher row and then updates the count shown in the strip.
    deleteAfterQuestion(m_interaction, question, [this] {
        m_school.teachers->deleteCurrent();
        showTeacherCount();
    });
}

} // namespace hirasa
