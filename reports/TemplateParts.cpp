// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/TemplateParts.h"

namespace hirasa::reports::parts {

// Non-data bands leave `dataset` empty by default.
Band band(const QString& name, BandKind kind, double height, const QString& dataset) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    b.dataset = dataset;
    return b;
}

TextObject text(const QString& name, const QRectF& rect, const QString& text, double fontSize,
                Qt::Alignment alignment) {
    TextObject t;
    t.name = name;
    t.rect = rect;
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
}

TextObject framedText(const QString& name, const QRectF& rect, const QString& text, double fontSize,
                      Qt::Alignment alignment, quint8 sides, double frameWidth) {
    // Built on text(), so only the frame sides and width differ.
    TextObject t = parts::text(name, rect, text, fontSize, alignment);
    t.frameSides = sides;
    t.frameWidth = frameWidth;
    return t;
}

// Spans from x = 79.8 to 270.8 mm. Name and place are joined by a space, not by " - ".
TextObject institutionLine() {
    return text(QStringLiteral("institution"), QRectF(79.8, 2.0, 191.0, 6.0),
                QStringLiteral(R"([frxDBDataset1."nom_ecol"] [frxDBDataset1."wilaya"])"), 16.0,
                Qt::AlignRight | Qt::AlignTop);
}

TableCell cell(const QString& name, double width, const QString& text, bool rightToLeft) {
    // Aggregate initialisation in member order: name, width, text, rightToLeft.
    return TableCell{name, width, text, rightToLeft};
}

TableRow headingRow(double top, double height, double fontSize, const QStringList& headings,
                    const QList<double>& widths) {
    TableRow row;
    row.top = top;
    row.height = height;
    row.fontSize = fontSize;
    // Heading cells are unnamed, so no before-print hook can address them by name.
    row.fill = Fill::SilverGradient;
    // `widths` must hold at least as many entries as `headings`; cell i takes widths[i].
    for (int i = 0; i < headings.size(); ++i)
        row.cells.append(cell(QString(), widths[i], headings[i]));
    return row;
}

TableRow dataRow(double height, double fontSize, const QList<TableCell>& cells) {
    TableRow row;
    // top stays 0, so the data row sits at the top of its band.
    row.height = height;
    row.fontSize = fontSize;
    row.cells = cells;
    return row;
}

LineObject dashDotDotRule(const QPointF& from, double length) {
    // A horizontal rule of width 0.53. Example: from (4, 3.5) with length 184 ends at (188, 3.5).
    return LineObject{QStringLiteral("dashedRule"), from, from + QPointF(length, 0.0), 0.53,
                      LineStyle::DashDotDot};
}

} // namespace hirasa::reports::parts
