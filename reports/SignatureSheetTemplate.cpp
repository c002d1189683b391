// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Templates.h"

#include "reports/TemplateParts.h"

namespace hirasa::reports {

using namespace parts;

// A 297 by 210 landscape page with 10 on every side leaves 277 across for the bands.
Template signatureSheetTemplate() {
    Template t;
    t.name = QStringLiteral("SignatureSheet");
    t.documentTitle = {QStringLiteral("جدول الإمضاءات"),
                       QStringLiteral(R"([frxDBDataset1."nom_ecol"])")};
    t.pageSize = QSizeF(297.0, 210.0);
    t.orientation = QPageLayout::Landscape;
    t.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    // The heading row and the data row both use these widths, so their columns line up; together
    // they come to 271.9, inside the 277 between the margins.
    const QList<double> widths{30.6, 38.5, 36.1, 41.7, 44.6, 20.8, 27.7, 31.9};

    // Grouped on ExamDate: each exam day starts on a new page, its heading and table head stay
    // together, and every day gets an outline entry for the preview's outline panel.
    Band dateHeader = band(QStringLiteral("dateHeading"), BandKind::GroupHeader, 28.2);
    dateHeader.condition = QStringLiteral(R"(frxDBDataset2."ExamDate")");
    dateHeader.startNewPage = true;
    dateHeader.keepTogether = true;
    dateHeader.outline = QStringLiteral(R"([frxDBDataset2."ExamDate"])");
    dateHeader.texts = {
        institutionLine(),
        framedText(
            QStringLiteral("title"), QRectF(t.centredLeft(239.0), 12.0, 239.0, 9.0),
            QStringLiteral(
                R"txt(جدول الإمضاءات اليومي لامتحانات  - [frxDBDataset1."fasl"] - [frxDBDataset1."mawsim"])txt"),
            20.0, Qt::AlignHCenter | Qt::AlignTop, BottomSide, 0.26),
    };
    dateHeader.tables = {
        headingRow(22.2, 6.0, 12.0,
                   {QStringLiteral("اليوم"), QStringLiteral("التوقيت"), QStringLiteral("القسم"),
                    QStringLiteral("المادة"), QStringLiteral("الحارس"), QStringLiteral("الحجرة"),
                    QStringLiteral("ملاحظة"), QStringLiteral("التوقيع")},
                   widths)};

    // A second group header on TimeSlot, only 2 high, draws just a dash-dot-dot rule from x 3 to x
    // 274 between the time slots of a day.
    Band slotHeader = band(QStringLiteral("timeSlotRule"), BandKind::GroupHeader, 2.0);
    slotHeader.condition = QStringLiteral(R"(frxDBDataset2."TimeSlot")");
    slotHeader.lines = {dashDotDotRule(QPointF(3.0, 1.0), 271.0)};

    // One 9-high row for each row of frxDBDataset2.
    Band rows =
        band(QStringLiteral("dutyRow"), BandKind::MasterData, 9.0, QStringLiteral("frxDBDataset2"));
    // The cells take widths by index in the same order as the heading labels. The signature cell
    // has no text, which leaves the column blank for signing.
    rows.tables = {dataRow(
        9.0, 12.0,
        {cell(QStringLiteral("dateCell"), widths[0],
              QStringLiteral(R"([frxDBDataset2."ExamDate"])")),
         cell(QStringLiteral("timeSlotCell"), widths[1],
              QStringLiteral(R"([frxDBDataset2."TimeSlot"])")),
         cell(QStringLiteral("sectionCell"), widths[2],
              QStringLiteral(R"([frxDBDataset2."ClassName"])")),
         cell(QStringLiteral("subjectCell"), widths[3],
              QStringLiteral(R"([frxDBDataset2."Subject"])")),
         cell(QStringLiteral("invigilatorCell"), widths[4],
              QStringLiteral(R"([frxDBDataset2."FullName"])")),
         cell(QStringLiteral("roomCell"), widths[5], QStringLiteral(R"([frxDBDataset2."sal_n"])")),
         cell(QStringLiteral("roleCell"), widths[6], QStringLiteral(R"([frxDBDataset2."Role"])")),
         cell(QStringLiteral("signatureCell"), widths[7], QString())})};

    // The date header comes first, then the time-slot rule, then the data rows.
    t.bands = {dateHeader, slotHeader, rows};
    return t;
}

} // namespace hirasa::reports
