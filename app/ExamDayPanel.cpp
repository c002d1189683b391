// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExamDayPanel.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/Absences.h"
#include "scheduling/DutyLookup.h"
#include "scheduling/ScheduleGaps.h"
#include "widgets/ActionGuard.h"
#include "widgets/Fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// A gap item stores its exam row's section, date and slot, so goToGap can find the grid row
// without another lookup.
constexpr int examRole = Qt::UserRole;     // on a gap: the exam row's section
constexpr int dateRole = Qt::UserRole + 1; // its date
constexpr int slotRole = Qt::UserRole + 2; // its time slot
// Shares Qt::UserRole with examRole; the two never meet, because gap items and absence items live
// in different trees.
constexpr int absenceRole = Qt::UserRole;  // on an absence: its identity

// A flat list: no root decoration, uniform row heights, columns sized to their contents, and the
// last column taking the remaining width.
QTreeWidget* list(const char* name, const QStringList& columns, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderLabels(columns);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(true);
    tree->setFont(fonts::arial(13));
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

QLabel* title(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(fonts::tahoma(13, true));
    return label;
}

} // namespace

ExamDayPanel::ExamDayPanel(Interaction& interaction, QWidget* parent)
    : QWidget(parent)
    , m_interaction(interaction) {
    setObjectName(QStringLiteral("examDayPanel"));
    // Capped at 170 pixels so the panel stays a strip under the grid.
    setMaximumHeight(170);
    m_gapsTitle = title("gapsTitle", this);
    m_gaps = list("gapList",
                  {QStringLiteral("القسم"), QStringLiteral("التاريخ"), QStringLiteral("الوقت"),
                   QStringLiteral("النقص")},
                  this);
    // Clicking and activating both go to the gap, so the list also works from the keyboard.
    connect(m_gaps, &QTreeWidget::itemClicked, this, &ExamDayPanel::goToGap);
    connect(m_gaps, &QTreeWidget::itemActivated, this, &ExamDayPanel::goToGap);

    m_absencesTitle = title("absencesTitle", this);
    m_absences =
        list("absenceList",
             {QStringLiteral("الأستاذ"), QStringLiteral("الوقت"), QStringLiteral("التعويض")}, this);
    m_removeAbsence = new QPushButton(QStringLiteral("حذف الغياب"), this);
    m_removeAbsence->setObjectName(QStringLiteral("removeAbsenceButton"));
    m_removeAbsence->setToolTip(
        QStringLiteral("الأستاذ حاضر من جديد: يُحذف الغياب ولا تتغير أي حراسة."));
    // Removal runs through an ActionGuard on the interaction, as the main commands do.
    connect(m_removeAbsence, &QPushButton::clicked, this,
            [this] { ActionGuard(m_interaction).run([this] { removeAbsence(); }); });
    // The button is on only while an absence is selected; refreshAbsences switches it off again.
    connect(m_absences, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_removeAbsence->setEnabled(!m_absences->selectedItems().isEmpty()); });

    auto* gapsColumn = new QVBoxLayout;
    gapsColumn->addWidget(m_gapsTitle);
    gapsColumn->addWidget(m_gaps, 1);
    auto* absencesColumn = new QVBoxLayout;
    absencesColumn->addWidget(m_absencesTitle);
    absencesColumn->addWidget(m_absences, 1);
    absencesColumn->addWidget(m_removeAbsence, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // Stretch factors of 3 to 2: the gaps take three fifths of the width and the absences two.
    layout->addLayout(gapsColumn, 3);
    layout->addLayout(absencesColumn, 2);
    // At this point nothing is bound: the gap list is empty and the absences title asks for a row.
    refresh();
}

void ExamDayPanel::bind(SchoolData& school) {
    m_school = &school;
    // Every move of the grid's current row may change the day whose absences are listed.
    connect(school.assignments, &Dataset::currentChanged, this, &ExamDayPanel::followCurrentDay);
    // Cleared so that followCurrentDay sees a change and loads the absences, even if the grid
    // already stands on the day shown before.
    m_day = QDate();
    followCurrentDay(); // the grid may already stand on a row
    // Only the gaps still need loading, since followCurrentDay has just loaded the absences.
    refreshGaps();
}

void ExamDayPanel::followCurrentDay() {
    const Dataset& shown = *m_school->assignments;
    const QDate day = shown.isOpen() && shown.currentRow() >= 0
                          ? shown.dateValue(QStringLiteral("ExamDate"))
                          : QDate();
    // Moving between rows of the same day reads nothing; an invalid day always refreshes, which
    // empties the list and makes the title ask for a row.
    if (day != m_day || !day.isValid()) {
        m_day = day;
        refreshAbsences();
    }
}

void ExamDayPanel::refresh() {
    refreshGaps();
    refreshAbsences();
}

void ExamDayPanel::refreshGaps() {
    m_gaps->clear();
    // When nothing is bound, an empty ScheduleGaps gives an empty list and the "no gaps" title.
    const ScheduleGaps gaps = m_school ? ScheduleGaps::of(*m_school) : ScheduleGaps();
    const auto add = [this](const ExamInfo& exam, const QString& section, const QString& missing) {
        auto* item = new QTreeWidgetItem(m_gaps, {section, values::formatShortDate(exam.date),
                                                  timeslots::leftToRight(exam.timeSlot), missing});
        item->setData(0, examRole, exam.className);
        item->setData(0, dateRole, exam.date);
        item->setData(0, slotRole, exam.timeSlot);
    };
    // An exam row with 2 of its 3 invigilators shows its section and "2 من 3 حراس".
    for (const ExamShortfall& gap : gaps.understaffedExams)
        add(gap.exam, gap.exam.className,
            QStringLiteral("%1 من %2 حراس").arg(gap.given).arg(gap.exam.requiredProctors));
    // A period short of reserves is listed under its first exam, so a click lands on that exam's
    // rows.
    for (const PeriodShortfall& gap : gaps.periodsShortOfReserves)
        add(gap.firstExam, QStringLiteral("احتياط الفترة"),
            QStringLiteral("%1 من %2 احتياط").arg(gap.given).arg(gap.asked));
    // The count covers both kinds of gap together.
    const int count = m_gaps->topLevelItemCount();
    m_gapsTitle->setText(count == 0 ? QStringLiteral("لا نقص في الحراسة")
                                    : QStringLiteral("النقص في الحراسة: %1").arg(count));
}

void ExamDayPanel::refreshAbsences() {
    m_absences->clear();
    if (m_school && m_day.isValid()) {
        Absences absences(m_school->database());
        DutyLookup lookup(m_school->database());
        for (const Absence& absence : absences.list(m_day)) {
            // An empty time slot means the absence covers the whole day.
            const QString when = absence.timeSlot.isEmpty()
                                     ? QStringLiteral("اليوم كله")
                                     : timeslots::leftToRight(absence.timeSlot);
            QStringList handed; // "section: who took it", or that nobody did
            // Each step of the cover becomes "section: teacher"; an exam that cannot be found
            // shows its number, and a step whose new teacher cannot be found shows the duty as
            // vacant.
            for (const DutyStep& step : absences.coverOf(absence)) {
                const std::optional<ExamInfo> exam = lookup.exam(step.examId);
                const std::optional<TeacherInfo> taker = lookup.teacher(step.teacherAfter);
                handed << QStringLiteral("%1: %2").arg(
                    exam ? exam->className : QString::number(step.examId),
                    taker ? taker->fullName : QStringLiteral("شاغرة"));
            }
            const QString covered = handed.isEmpty() ? QStringLiteral("لم تُنقل أي حراسة")
                                                     : handed.join(QStringLiteral("، "));
            auto* item = new QTreeWidgetItem(m_absences, {absence.teacherName, when, covered});
            // Only the absence's identity is kept on the item, and removeAbsence reads it back.
            item->setData(0, absenceRole, absence.absenceId);
        }
    }
    m_absencesTitle->setText(m_day.isValid() ? QStringLiteral("غيابات يوم %1: %2")
                                                   .arg(values::formatShortDate(m_day))
                                                   .arg(m_absences->topLevelItemCount())
                                             : QStringLiteral("الغيابات: اختر حراسة من الجدول"));
    // The list has just been rebuilt with nothing selected, so the button starts off.
    m_removeAbsence->setEnabled(false);
}

// The grid's row of the exam row that lacks invigilators; an exam row with none has no row
// of its own, so the grid goes to the first row of its period.
void ExamDayPanel::goToGap(QTreeWidgetItem* item) {
    if (!m_school || !item)
        return;
    Dataset& shown = *m_school->assignments;
    const QString section = item->data(0, examRole).toString();
    const QDate date = item->data(0, dateRole).toDate();
    const QString slot = item->data(0, slotRole).toString();
    const int dateField = shown.fieldIndex(QStringLiteral("ExamDate"));
    const int slotField = shown.fieldIndex(QStringLiteral("TimeSlot"));
    const int sectionField = shown.fieldIndex(QStringLiteral("ClassName"));
    int periodRow = -1;
    // One pass over all rows: an exact section match returns at once, and the first row with the
    // same date and slot is kept as the fallback.
    for (int row = 0; row < shown.recordCount(); ++row) {
        if (shown.value(row, dateField).toDate() != date ||
            shown.value(row, slotField).toString() != slot)
            continue;
        if (shown.value(row, sectionField).toString() == section) {
            shown.moveTo(row);
            return;
        }
        if (periodRow < 0)
            periodRow = row;
    }
    // When no row has the gap's date and slot, the grid stays where it was.
    if (periodRow >= 0)
        shown.moveTo(periodRow);
}

void ExamDayPanel::removeAbsence() {
    const QList<QTreeWidgetItem*> selected = m_absences->selectedItems();
    // Only the first selected absence is removed.
    if (!m_school || selected.isEmpty())
        return;
    // Only the absence record goes, and the gaps are not reread because no duty moves.
    Absences(m_school->database()).remove(selected.first()->data(0, absenceRole).toInt());
    refreshAbsences();
}

} // namespace hirasa
