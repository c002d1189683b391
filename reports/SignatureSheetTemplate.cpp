#include "reports/Templates.h"

#include "reports/TemplateParts.h"

namespace hirasa::reports {

using namespace parts;

Template signatureSheetTemplate() {
    Template t;
    t.name = QStringLiteral("frxReport1");
    t.pageSize = QSizeF(297.0, 210.0);
    t.orientation = QPageLayout::Landscape;
    t.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    const QList<double> widths{30.6, 38.5, 36.1, 41.7, 44.6, 20.8, 27.7, 31.9};

    Band dateHeader = band(QStringLiteral("GroupHeader1"), BandKind::GroupHeader, 28.2);
    dateHeader.condition = QStringLiteral(R"(frxDBDataset2."ExamDate")");
    dateHeader.startNewPage = true;
    dateHeader.keepTogether = true;
    dateHeader.texts = {
        institutionLine(),
        framedText(
            QStringLiteral("Memo1"), QRectF(t.centredLeft(239.0), 12.0, 239.0, 9.0),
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

    Band slotHeader = band(QStringLiteral("GroupHeader2"), BandKind::GroupHeader, 2.0);
    slotHeader.condition = QStringLiteral(R"(frxDBDataset2."TimeSlot")");
    slotHeader.lines = {dashDotDotRule(QPointF(3.0, 1.0), 271.0)};

    Band rows = band(QStringLiteral("MasterData1"), BandKind::MasterData, 9.0,
                     QStringLiteral("frxDBDataset2"));
    rows.tables = {dataRow(9.0, 12.0,
                           {cell(QStringLiteral("TableCell23"), widths[0],
                                 QStringLiteral(R"([frxDBDataset2."ExamDate"])")),
                            cell(QStringLiteral("TableCell22"), widths[1],
                                 QStringLiteral(R"([frxDBDataset2."TimeSlot"])")),
                            cell(QStringLiteral("TableCell21"), widths[2],
                                 QStringLiteral(R"([frxDBDataset2."ClassName"])")),
                            cell(QStringLiteral("TableCell20"), widths[3],
                                 QStringLiteral(R"([frxDBDataset2."Subject"])")),
                            cell(QStringLiteral("TableCell19"), widths[4],
                                 QStringLiteral(R"([frxDBDataset2."FullName"])")),
                            cell(QStringLiteral("TableCell18"), widths[5],
                                 QStringLiteral(R"([frxDBDataset2."sal_n"])")),
                            cell(QStringLiteral("TableCell17"), widths[6],
                                 QStringLiteral(R"([frxDBDataset2."Role"])")),
                            cell(QStringLiteral("TableCell16"), widths[7], QString())})};

    t.bands = {dateHeader, slotHeader, rows};
    return t;
}

} // namespace hirasa::reports
