// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace hirasa::reports {

class ReportData;
class ReportDataset;

// A text with bracketed expressions, parsed once and evaluated for every printing: literal
// parts, fields ([frxDBDataset1."nom_ecol"]) and the row number ([Line]). Field values follow
// the null rules (null text prints empty, a null number 0, a null flag false) and dates print
// in the system's short date format.
class TextExpression {
public:
    // Checks every dataset and field against `data`; an unknown one throws ReportError.
    TextExpression(const QString& text, const ReportData& data);

    QString evaluate(int line) const;
    // The value typed for spreadsheets when the text is one number or date expression alone
    // (the row number, an integer or a date field); otherwise invalid.
    QVariant typedValue(int line) const;

private:
    struct Part {
        enum class Kind { Literal, Field, Line };
        Kind kind = Kind::Literal;
        QString literal;
        const ReportDataset* dataset = nullptr;
        QString field;
        int fieldType = 0;

        static Part literalText(const QString& text) {
            Part p;
            p.literal = text;
            return p;
        }
    };

    QString partText(const Part& part, int line) const;

    QList<Part> m_parts;
};

} // namespace hirasa::reports
