// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Templates.h"

#include "reports/TemplateParts.h"

namespace hirasa::reports {

using namespace parts;

// One page per exam date, in landscape. Every invigilation duty is one row under a date heading.
Template generalScheduleTemplate() {
    Template t;
    t.name = QStringLiteral("GeneralSchedule");
    t.documentTitle = {QStringLiteral("الجدول العام"),
                       QStringLiteral(R"([frxDBDataset1."nom_ecol"])")};
    t.pageSize = QSizeF(297.0, 210.0);
    t.orientation = QPageLayout::Landscape;
    t.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    // The seven widths sum to 271.7, inside the 277 between the side margins. They are shared by
    // the heading row and the data row so the columns align.
    const QList<double> widths{34.6, 38.5, 36.1, 41.7, 46.7, 36.9, 37.2};

    Band header = band(QStringLiteral("dateHeading"), BandKind::GroupHeader, 29.3);
    // Written without brackets, because `LayoutEngine` wraps each group condition in `[` and `]`
    // before compiling it.
    header.condition = QStringLiteral(R"(frxDBDataset2."ExamDate")");
    // Each new exam date starts on a fresh page and gets its own outline entry.
    header.startNewPage = true;
    header.outline = QStringLiteral(R"([frxDBDataset2."ExamDate"])");
    header.texts = {
        institutionLine(),
        framedText(
            QStringLiteral("title"), QRectF(t.centredLeft(211.0), 12.0, 211.0, 9.0),
            QStringLiteral(
                R"txt(الجدول الإجمالي للحراسة - [frxDBDataset1."fasl"] - [frxDBDataset1."mawsim"])txt"),
            20.0, Qt::AlignHCenter | Qt::AlignTop, BottomSide, 0.26),
    };
    // The heading row is placed at 23.3 with a height of 6.0, so it ends at 29.3, exactly the
    // header band's height. Headings print only when the date changes and are not repeated on a
    // continuation page.
    header.tables = {
        headingRow(23.3, 6.0, 11.0,
                   {QStringLiteral("اليوم"), QStringLiteral("التوقيت"), QStringLiteral("القسم"),
                    QStringLiteral("المادة"), QStringLiteral("الحارس"), QStringLiteral("الحجرة"),
                    QStringLiteral("ملاحظة")},
                   widths)};

    // There is no detail band, so every row of `frxDBDataset2` prints; rows are left out only when
    // a detail band exists.
    Band rows =
        band(QStringLiteral("dutyRow"), BandKind::MasterData, 6.0, QStringLiteral("frxDBDataset2"));
    rows.tables = {dataRow(
        6.0, 11.0,
        {cell(QStringLiteral("dateCell"), widths[0],
              QStringLiteral(R"([frxDBDataset2."ExamDate"])")),
         cell(QStringLiteral("timeSlotCell"), widths[1],
              QStringLiteral(R"([frxDBDataset2."TimeSlot"])"), true),
         cell(QStringLiteral("sectionCell"), widths[2],
              QStringLiteral(R"([frxDBDataset2."ClassName"])")),
         cell(QStringLiteral("subjectCell"), widths[3],
              QStringLiteral(R"([frxDBDataset2."Subject"])")),
         cell(QStringLiteral("invigilatorCell"), widths[4],
              QStringLiteral(R"([frxDBDataset2."FullName"])")),
         cell(QStringLiteral("roomCell"), widths[5], QStringLiteral(R"([frxDBDataset2."sal_n"])")),
         cell(QStringLiteral("roleCell"), widths[6],
              QStringLiteral(R"([frxDBDataset2."Role"])"))})};

    t.bands = {header, rows};
    return t;
}

} // namespace hirasa::reports
