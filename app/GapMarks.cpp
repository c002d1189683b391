// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GapMarks.h"

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/Values.h"
#include "scheduling/ScheduleGaps.h"
#include "widgets/DataGrid.h"

#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace hirasa {

namespace {

// Red for exam rows short of invigilators, orange for periods short of reserves; when a row has
// both, red wins.
const QColor understaffedColour(200, 30, 30);
const QColor shortOfReservesColour(230, 140, 0);

// The date is in storage form, so a date from the gaps and one read from the grid give the same
// text; the four parts are joined as "date|slot|section|subject".
QString examKey(const QDate& date, const QString& slot, const QString& section,
                const QString& subject) {
    return QStringList{values::dateToStorage(date), slot, section, subject}.join(QLatin1Char('|'));
}

QString examKey(const ExamInfo& exam) {
    return examKey(exam.date, exam.timeSlot, exam.className, exam.subject);
}

} // namespace

GapMarks::GapMarks(DataGrid& grid, SchoolData& school)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
    , m_school(school)
    , m_cells(grid.itemDelegate()) {
    grid.setItemDelegate(this);
    // Each rereading of the assignments works the marks out again.
    connect(school.assignments, &Dataset::reset, this, &GapMarks::refresh);
    refresh();
}

void GapMarks::refresh() {
    // Cleared first, so a closed or unreadable dataset leaves no stale marks on rows that have
    // moved.
    m_rows.clear();
    // Closed, the rows are about to be read again, and this runs once more then.
    if (m_school.assignments->isOpen()) {
        try {
            markRows();
        } catch (const std::exception&) {
            // The marks are a help to the eye: a schedule that cannot be read shows none.
            m_rows.clear();
        }
    }
    // Repaints the visible cells even when nothing was marked, which erases earlier tints.
    m_grid.viewport()->update();
}

void GapMarks::markRows() {
    const ScheduleGaps gaps = ScheduleGaps::of(m_school);
    QHash<QString, QString> understaffed; // by exam row key
    for (const ExamShortfall& gap : gaps.understaffedExams)
        understaffed.insert(examKey(gap.exam), QStringLiteral("حراس هذا الامتحان %1 من %2 مطلوبين.")
                                                   .arg(gap.given)
                                                   .arg(gap.exam.requiredProctors));
    QHash<QString, QString> shortOfReserves;
    for (const PeriodShortfall& gap : gaps.periodsShortOfReserves)
        shortOfReserves.insert(
            examKey(gap.firstExam),
            QStringLiteral("احتياط هذه الفترة %1 من %2 مطلوب.").arg(gap.given).arg(gap.asked));
    // With no gaps m_rows stays empty, and every lookup returns a blank mark.
    if (understaffed.isEmpty() && shortOfReserves.isEmpty())
        return;
    const int rows = m_school.assignments->recordCount();
    // One entry per grid row; all rows that share an exam's key, such as one row per invigilator,
    // carry the same mark.
    m_rows.resize(rows);
    for (int row = 0; row < rows; ++row) {
        const QString key = keyOf(row);
        QStringList marks;
        // A row that is both understaffed and the first of a short period gets both texts, on two
        // lines.
        for (const QHash<QString, QString>* found : {&understaffed, &shortOfReserves}) {
            if (found->contains(key))
                marks << found->value(key);
        }
        m_rows[row] = {marks.join(QLatin1Char('\n')), understaffed.contains(key)};
    }
}

QString GapMarks::keyOf(int row) const {
    const Dataset& shown = *m_school.assignments;
    // A closed dataset or an out-of-range row gives an empty key, which no gap's key equals, since
    // those always hold three '|'.
    if (!shown.isOpen() || row < 0 || row >= shown.recordCount())
        return {};
    const auto field = [&](const char* name) {
        return shown.value(row, shown.fieldIndex(QLatin1String(name)));
    };
    return examKey(values::toDate(field("ExamDate")), values::toText(field("TimeSlot")),
                   values::toText(field("ClassName")), values::toText(field("Subject")));
}

QString GapMarks::markOf(int row) const {
    // value() gives a default RowMark for a row past the list, so its text is empty.
    return m_rows.value(row).text;
}

void GapMarks::paint(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const {
    // The grid's own painting goes first, and the tint is laid over it.
    if (m_cells)
        m_cells->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    const RowMark mark = m_rows.value(index.row());
    if (mark.text.isEmpty())
        return;
    const QColor colour = mark.understaffed ? understaffedColour : shortOfReservesColour;
    painter->save();
    QColor tint = colour;
    // An alpha of 45 out of 255 keeps the cell's text readable through the tint.
    tint.setAlpha(45);
    painter->fillRect(option.rect, tint);
    if (index.column() == 0) {
        // A bar at the row's start: its right end in a right-to-left grid.
        QRect bar = option.rect;
        // Both branches make a 5-pixel bar: in right-to-left, left = right − 4 spans five pixels
        // up to the right edge.
        if (option.direction == Qt::RightToLeft)
            bar.setLeft(bar.right() - 4);
        else
            bar.setWidth(5);
        painter->fillRect(bar, colour);
    }
    painter->restore();
}

QSize GapMarks::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return m_cells ? m_cells->sizeHint(option, index)
                   : QStyledItemDelegate::sizeHint(option, index);
}

bool GapMarks::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                         const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString mark = index.isValid() ? markOf(index.row()) : QString();
    // Only tool-tip events on a marked row are answered here.
    if (event->type() == QEvent::ToolTip && !mark.isEmpty()) {
        QToolTip::showText(event->globalPos(), mark, view);
        return true;
    }
    // Otherwise the grid's own cells answer (a shortened text shows whole).
    return m_cells ? m_cells->helpEvent(event, view, option, index)
                   : QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace hirasa
