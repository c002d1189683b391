// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/TextExpression.h"

#include "data/TimeSlots.h"
#include "data/Values.h"
#include "reports/ReportData.h"
#include "reports/ReportError.h"

#include <QRegularExpression>

namespace hirasa::reports {

namespace {

const QRegularExpression& bracketed() {
    // Matches one bracketed expression with no nested brackets and captures what lies inside.
    static const QRegularExpression re(QStringLiteral(R"(\[([^\[\]]*)\])"));
    return re;
}

const QRegularExpression& fieldReference() {
    // A word-character dataset name, a dot, and a quoted field name, with surrounding whitespace
    // allowed.
    static const QRegularExpression re(QStringLiteral(R"re(^\s*(\w+)\."([^"]+)"\s*$)re"));
    return re;
}

} // namespace

// Walks the matches left to right; `at` marks the end of the last match, and the text between
// matches becomes literal parts. Example: [a."x"] - [b."y"] parses to Field, Literal " - ", Field.
TextExpression::TextExpression(const QString& text, const ReportData& data) {
    qsizetype at = 0;
    auto matches = bracketed().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        if (m.capturedStart() > at)
            m_parts.append(Part::literalText(text.mid(at, m.capturedStart() - at)));
        at = m.capturedEnd();

        const QString inner = m.captured(1).trimmed();
        // Compared after trimming, so [ Line ] is also the row number.
        if (inner == QLatin1String("Line")) {
            Part line;
            line.kind = Part::Kind::Line;
            m_parts.append(line);
            continue;
        }
        const QRegularExpressionMatch f = fieldReference().match(inner);
        // Any other bracketed text throws here instead of printing as it stands.
        if (!f.hasMatch())
            throw ReportError(
                QStringLiteral("عبارة غير مفهومة في نص التقرير: %1").arg(m.captured()));
        const ReportDataset& dataset = data.dataset(f.captured(1));
        const FieldDef* def = dataset.field(f.captured(2));
        if (!def)
            throw ReportError(
                QStringLiteral("الحقل %1 غير موجود في %2").arg(f.captured(2), dataset.userName()));
        Part part;
        part.kind = Part::Kind::Field;
        // Keeps only the dataset's address, so the field is read at its current row at each
        // evaluation. The dataset must outlive this expression.
        part.dataset = &dataset;
        part.field = def->name;
        part.fieldType = int(def->type);
        m_parts.append(part);
    }
    // Trailing literal text. An empty input leaves no parts, so evaluate returns an empty string
    // and typedValue an invalid value.
    if (at < text.size())
        m_parts.append(Part::literalText(text.mid(at)));
}

QString TextExpression::partText(const Part& part, int line) const {
    switch (part.kind) {
    case Part::Kind::Literal:
        return part.literal;
    case Part::Kind::Line:
        return QString::number(line);
    case Part::Kind::Field:
        break;
    }
    // Read now, not at parse time, so each printing sees the current row.
    const QVariant v = part.dataset->value(part.field);
    switch (FieldType(part.fieldType)) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QString::number(values::toInt(v));
    case FieldType::Date:
        return values::formatShortDate(values::toDate(v));
    case FieldType::Boolean:
        return values::toBool(v) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Text:
        break;
    }
    // Cells are laid out right to left: a range must still read from its start.
    if (timeslots::isSlotField(part.field))
        return timeslots::leftToRight(values::toText(v));
    return values::toText(v);
}

QString TextExpression::evaluate(int line) const {
    // A single part is returned directly, without building a concatenation.
    if (m_parts.size() == 1)
        return partText(m_parts.front(), line);
    QString s;
    for (const Part& p : m_parts)
        s += partText(p, line);
    return s;
}

QVariant TextExpression::typedValue(int line) const {
    // Mixed or multi-part text yields an invalid value, so it can only be written as text.
    if (m_parts.size() != 1)
        return {};
    const Part& p = m_parts.front();
    if (p.kind == Part::Kind::Line)
        return line;
    if (p.kind != Part::Kind::Field)
        return {};
    const QVariant v = p.dataset->value(p.field);
    switch (FieldType(p.fieldType)) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return values::toInt(v);
    case FieldType::Date:
        return values::toDate(v);
    // Text and Boolean fields give no typed value.
    default:
        return {};
    }
}

} // namespace hirasa::reports
