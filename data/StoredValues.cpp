// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/StoredValues.h"

#include "data/Values.h"

#include <algorithm>

namespace hirasa::stored {

// Only Int and LongLong count, and Statement::value gives integers as LongLong; a double or text
// gives nothing, while NULL reads as 0.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    return std::nullopt;
}

std::optional<QDate> date(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return values::zeroDate();
    // Only text can hold a date; a number stored in the field gives nothing.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty())
        return values::zeroDate();
    const QDate d = values::dateFromStorage(text);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

// Other_Control covers NUL, tab, line breaks and the C1 controls; line and paragraph separators
// are added to them.
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

} // namespace

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString withoutInvisibleFormatting(const QString& text) {
    QString kept = text;
    kept.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return kept;
}

QString plainLine(const QString& text) {
    QString line = withoutInvisibleFormatting(text);
    std::replace_if(line.begin(), line.end(), isControl, QChar(u' '));
    return line.simplified();
}

} // namespace hirasa::stored
