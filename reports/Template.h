// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace hirasa::reports {

class ReportData;

// A report template, described as data. Lengths are millimetres measured from the top-left
// corner of the band, as laid out on the page from left to right; font sizes are points. A
// text may hold bracketed expressions: a field as [dataset."Field"] (the dataset's user name)
// or the row number [Line].

struct TextObject {
    QString name;
    QRectF rect;
    QString text;
    double fontSize = 10.0;
    Qt::Alignment alignment = Qt::AlignCenter; // absolute
    bool rightToLeft = false;
    quint8 frameSides = NoSides;
    double frameWidth = 0.26;
    Fill fill = Fill::None;
};

struct TableCell {
    QString name;
    double width = 0.0;
    QString text;
    bool rightToLeft = false;
};

// One row of a table object, centred in its band: cells in reading order (the rightmost
// first), each framed on all four sides with its text centred.
struct TableRow {
    double top = 0.0;
    double height = 0.0;
    double fontSize = 10.0;
    Fill fill = Fill::None;
    double frameWidth = 0.26;
    QList<TableCell> cells;

    double width() const;
    // Each cell's rectangle in the band, in the order of `cells`.
    QList<QRectF> cellRects(double bandWidth) const;
};

struct LineObject {
    QString name;
    QPointF from;
    QPointF to;
    double width = 0.26;
    LineStyle style = LineStyle::Solid;
};

// What a before-print hook sees: the report data at the band's row, and the texts it can set
// for objects of the band by name (a set text is printed as it stands).
class BeforePrint {
public:
    explicit BeforePrint(const ReportData& data)
        : m_data(data) {}
    QVariant value(const QString& dataset, const QString& field) const; // invalid for null
    void setText(const QString& object, const QString& text) { m_texts.insert(object, text); }
    const QHash<QString, QString>& texts() const { return m_texts; }

private:
    const ReportData& m_data;
    QHash<QString, QString> m_texts;
};

enum class BandKind { GroupHeader, MasterData, DetailData, GroupFooter };

// A band spans the page between the margins and keeps its height whatever its content.
// Group headers listed before the master band nest outer to inner; group footers after it
// close them inner to outer; a detail band follows its master.
struct Band {
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0.0;
    QString dataset;   // data bands: the user name of the dataset walked
    QString condition; // group headers: a field, as frxDBDataset2."ExamDate"
    bool startNewPage = false;
    bool keepTogether = false;
    QString outline; // a band that opens a block: the block's entry in the outline, as a text
    QList<TextObject> texts;
    QList<TableRow> tables;
    QList<LineObject> lines;
    std::function<void(BeforePrint&)> beforePrint;
};

struct Template {
    QString name; // "GeneralSchedule"
    // What the document is, as texts joined by " - " where not empty: the report's Arabic name
    // and the school's ("الجدول العام", "[frxDBDataset1."nom_ecol"]").
    QStringList documentTitle;
    QSizeF pageSize{210.0, 297.0};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    QList<Band> bands; // in print order

    double bandWidth() const { return pageSize.width() - margins.left() - margins.right(); }
    // The left edge of an object of `width` centred in the band.
    double centredLeft(double width) const { return (bandWidth() - width) / 2.0; }
};

} // namespace hirasa::reports
