// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Templates.h"

#include "data/Values.h"
#include "reports/TemplateParts.h"

namespace hirasa::reports {

using namespace parts;

namespace {

// Before each duty row: the room and the role, or "X" where the profile hides them.
void showRoomAndRole(BeforePrint& row) {
    // Reads the named flag from frxDBDataset1 at the band's current row; a false flag turns the
    // matching cell into the hidden marker.
    const auto profileFlag = [&](const QString& field) {
        return values::toBool(row.value(QStringLiteral("frxDBDataset1"), field));
    };
    const QString hidden = QStringLiteral("X");
    // The room text is always set first and then replaced when show_sal is false; setText keeps
    // one text per object name in a hash, so the later "X" wins.
    row.setText(
        QStringLiteral("roomCell"),
        values::toText(row.value(QStringLiteral("frxDBDataset5"), QStringLiteral("sal_n"))));
    if (!profileFlag(QStringLiteral("show_sal")))
        row.setText(QStringLiteral("roomCell"), hidden);
    row.setText(QStringLiteral("roleCell"),
                values::toText(row.value(QStringLiteral("frxDBDataset5"), QStringLiteral("Role"))));
    if (!profileFlag(QStringLiteral("show_jop")))
        row.setText(QStringLiteral("roleCell"), hidden);
}

} // namespace

Template teachersScheduleTemplate() {
    Template t;
    t.name = QStringLiteral("TeachersSchedules");
    t.documentTitle = {QStringLiteral("جدول الأساتذة"),
                       QStringLiteral(R"([frxDBDataset1."nom_ecol"])")};
    // An A4 page in millimetres. With 5 mm side margins the band is 210 - 5 - 5 = 200 mm wide.
    t.pageSize = QSizeF(210.0, 297.0);
    t.orientation = QPageLayout::Portrait;
    t.margins = QMarginsF(5.0, 10.0, 5.0, 10.0);
    // Column widths in reading order, so the first one is the rightmost column. They sum to 198.2
    // mm, so cellRects centres the table in the 200 mm band with 0.9 mm spare on each side.
    const QList<double> widths{11.3, 40.4, 48.3, 34.6, 33.8, 29.8};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    // The 36.2 mm height ends exactly where the heading row ends: it starts at 29.8 and is 6.4
    // tall.
    Band header = band(QStringLiteral("teacherHeading"), BandKind::GroupHeader, 36.2);
    // Groups on TeacherID, so each teacher's block opens with this heading. The block's outline
    // entry is the teacher's FullName.
    header.condition = QStringLiteral(R"(frxDBDataset5."TeacherID")");
    header.keepTogether = true;
    header.outline = QStringLiteral(R"([frxDBDataset5."FullName"])");
    header.texts = {
        text(QStringLiteral("institution"), QRectF(59.0, 2.0, 126.0, 7.0),
             QStringLiteral(R"txt([frxDBDataset1."nom_ecol"] - [frxDBDataset1."wilaya"])txt"), 14.0,
             right),
        text(QStringLiteral("schoolYear"), QRectF(3.0, 2.5, 53.0, 7.0),
             QStringLiteral(R"([frxDBDataset1."mawsim"])"), 14.0, Qt::AlignCenter),
        framedText(QStringLiteral("teacherName"), QRectF(80.0, 10.5, 105.0, 7.0),
                   QStringLiteral(R"txt(الأستاذ : [frxDBDataset5."FullName"])txt"), 14.0, right,
                   AllSides, 0.4),
        framedText(QStringLiteral("title"), QRectF(t.centredLeft(125.0), 20.1, 125.0, 8.0),
                   QStringLiteral(R"txt(جدول الحرسة - [frxDBDataset1."fasl"])txt"), 18.0,
                   Qt::AlignCenter, BottomSide, 0.4),
    };
    // The headings share `widths` with the data cells below, so each heading sits over its column.
    header.tables = {
        headingRow(29.8, 6.4, 12.0,
                   {QStringLiteral("الرقم"), QStringLiteral("اليوم"), QStringLiteral("الفترة"),
                    QStringLiteral("الحجرة"), QStringLiteral("المادة"), QStringLiteral("ملاحظة")},
                   widths)};

    // One 6.4 mm band is printed for each row of frxDBDataset5; its height matches the data row's
    // height.
    Band rows =
        band(QStringLiteral("dutyRow"), BandKind::MasterData, 6.4, QStringLiteral("frxDBDataset5"));
    // Runs before each duty row prints, so the room and role can be masked per row.
    rows.beforePrint = showRoomAndRole;
    rows.tables = {dataRow(
        6.4, 12.0,
        {cell(QStringLiteral("numberCell"), widths[0], QStringLiteral("[Line]")),
         cell(QStringLiteral("dateCell"), widths[1],
              QStringLiteral(R"([frxDBDataset5."ExamDate"])")),
         cell(QStringLiteral("timeSlotCell"), widths[2],
              QStringLiteral(R"([frxDBDataset5."TimeSlot"])")),
         cell(QStringLiteral("roomCell"), widths[3], QStringLiteral(R"([frxDBDataset5."sal_n"])")),
         cell(QStringLiteral("subjectCell"), widths[4],
              QStringLiteral(R"([frxDBDataset5."Subject"])")),
         cell(QStringLiteral("roleCell"), widths[5],
              QStringLiteral(R"([frxDBDataset5."Role"])"))})};

    // The rule is drawn at 3.5 mm down the footer, from x = 4 to 4 + 184 = 188 mm, inside the 200
    // mm band.
    Band footer = band(QStringLiteral("teacherFooter"), BandKind::GroupFooter, 6.0);
    footer.lines = {dashDotDotRule(QPointF(4.0, 3.5), 184.0)};

    t.bands = {header, rows, footer};
    return t;
}

} // namespace hirasa::reports
