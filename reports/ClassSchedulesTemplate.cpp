// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Templates.h"

#include "reports/TemplateParts.h"

namespace hirasa::reports {

using namespace parts;

// Each school section prints as a master band over `frxDBDataset3`, with its exams as detail rows
// over `frxDBDataset4`. The layout engine leaves out a master row with no detail rows, so a
// section without exams prints nothing.
Template classSchedulesTemplate() {
    Template t;
    t.name = QStringLiteral("ClassSchedules");
    t.documentTitle = {QStringLiteral("جداول الأقسام"),
                       QStringLiteral(R"([frxDBDataset1."nom_ecol"])")};
    t.pageSize = QSizeF(210.0, 297.0);
    t.orientation = QPageLayout::Portrait;
    t.margins = QMarginsF(10.0, 5.0, 10.0, 5.0);
    // Shared by the heading row and the data row so that their columns line up. Change both
    // together.
    const QList<double> widths{20.0, 53.6, 46.2, 55.7};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    Band section = band(QStringLiteral("sectionHeading"), BandKind::MasterData, 38.6,
                        QStringLiteral("frxDBDataset3"));
    // Gives one outline entry per section, named by its class name.
    section.outline = QStringLiteral(R"([frxDBDataset3."ClassName"])");
    // The first three texts repeat the institution lines on every section. A section therefore
    // stands alone when it starts on a new page.
    section.texts = {
        text(QStringLiteral("institution"), QRectF(83.8, 3.1, 99.0, 6.0),
             QStringLiteral(R"([frxDBDataset1."nom_ecol"])"), 14.0, right),
        text(QStringLiteral("place"), QRectF(122.8, 9.8, 60.0, 6.0),
             QStringLiteral(R"([frxDBDataset1."wilaya"])"), 14.0, right),
        text(QStringLiteral("schoolYear"), QRectF(84.8, 16.7, 98.0, 6.0),
             QStringLiteral(R"([frxDBDataset1."mawsim"])"), 14.0, right),
        text(QStringLiteral("sectionName"), QRectF(7.2, 3.6, 74.0, 8.0),
             QStringLiteral(R"([frxDBDataset3."ClassName"])"), 14.0, Qt::AlignCenter),
        text(QStringLiteral("room"), QRectF(7.2, 13.8, 74.0, 8.0),
             QStringLiteral(R"txt(رقم الحجرة : [frxDBDataset3."RoomID"])txt"), 14.0,
             Qt::AlignCenter),
        framedText(QStringLiteral("title"), QRectF(t.centredLeft(119.0), 24.2, 119.0, 7.0),
                   QStringLiteral(R"txt(جدول إختبارات [frxDBDataset1."fasl"])txt"), 16.0,
                   Qt::AlignCenter, BottomSide, 0.26),
    };
    // The heading row is placed at 32.6 with a height of 6.0, so it ends at 38.6, the band's
    // height. The title above it ends at 24.2 + 7 = 31.2.
    section.tables = {headingRow(32.6, 6.0, 14.0,
                                 {QStringLiteral("الرقم"), QStringLiteral("المادة"),
                                  QStringLiteral("التاريخ"), QStringLiteral("الفترة")},
                                 widths)};

    // A 6.0-high detail band holding one 6.0-high row.
    Band exams =
        band(QStringLiteral("examRow"), BandKind::DetailData, 6.0, QStringLiteral("frxDBDataset4"));
    exams.tables = {
        dataRow(6.0, 12.0,
                {cell(QStringLiteral("numberCell"), widths[0], QStringLiteral("[Line]")),
                 cell(QStringLiteral("subjectCell"), widths[1],
                      QStringLiteral(R"([frxDBDataset4."Subject"])")),
                 cell(QStringLiteral("dateCell"), widths[2],
                      QStringLiteral(R"([frxDBDataset4."ExamDate"])")),
                 cell(QStringLiteral("timeSlotCell"), widths[3],
                      QStringLiteral(R"([frxDBDataset4."TimeSlot"])"), true)})};

    t.bands = {section, exams};
    return t;
}

} // namespace hirasa::reports
