// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/Template.h"

namespace hirasa::reports::parts {

// Small builders shared by the four templates.

// A band with its object name, kind and height; a data band names the dataset it walks.
Band band(const QString& name, BandKind kind, double height, const QString& dataset = {});

TextObject text(const QString& name, const QRectF& rect, const QString& text, double fontSize,
                Qt::Alignment alignment);
// A text framed on the given sides.
TextObject framedText(const QString& name, const QRectF& rect, const QString& text, double fontSize,
                      Qt::Alignment alignment, quint8 sides, double frameWidth);
// The institution line shared by the landscape reports: name and place, right, at the top.
TextObject institutionLine();

TableCell cell(const QString& name, double width, const QString& text, bool rightToLeft = false);
// A heading row with the silver gradient; `headings` and `widths` in reading order.
TableRow headingRow(double top, double height, double fontSize, const QStringList& headings,
                    const QList<double>& widths);
// A data row whose cells are given in reading order.
TableRow dataRow(double height, double fontSize, const QList<TableCell>& cells);

LineObject dashDotDotRule(const QPointF& from, double length);

} // namespace hirasa::reports::parts
