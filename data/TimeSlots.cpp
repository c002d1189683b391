// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimeSlots.h"

#include "data/Values.h"

#include <QRegularExpression>

namespace hirasa {

namespace {

// Zero-padded hours and minutes: 485 minutes gives "08:05".
QString clock(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// One time of day: hours, then minutes after ':', '.', 'h' or "سا" (as Algerian timetables
// write 08سا00), then seconds; a bare hour ("8h", "8") is on the hour.
const QString timePattern =
    QStringLiteral("(\\d{1,2})(?:\\s*(?:[:.hH]|سا)\\s*(\\d{2})?(?:\\s*[:.]\\s*(\\d{2}))?)?");

// Minutes after midnight, or -1 for an hour past 23:59.
int minutesOf(const QRegularExpressionMatch& m, int first) {
    // `first` is 1 for the start and 4 for the end, and each time pattern takes three groups; "8h"
    // gives 480, and seconds are range-checked, then dropped.
    const int hours = m.captured(first).toInt();
    const int minutes = m.captured(first + 1).isEmpty() ? 0 : m.captured(first + 1).toInt();
    const int seconds = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return -1;
    return hours * 60 + minutes;
}

} // namespace

QString TimeSlot::text() const {
    // Start 480 with end 600 gives "08:00-10:00".
    return end ? clock(start) + QLatin1Char('-') + clock(*end) : clock(start);
}

bool TimeSlot::overlaps(const TimeSlot& other) const {
    // Ranges are half-open and a start alone is a point: 10:00 alone against 08:00-10:00 gives 600
    // < 600, which is false.
    if (!end && !other.end)
        return start == other.start;
    if (!end)
        return start >= other.start && start < *other.end;
    if (!other.end)
        return other.start >= start && other.start < *end;
    return start < *other.end && other.start < *end;
}

namespace timeslots {

Reading read(const QString& text) {
    static const QRegularExpression slot(
        QStringLiteral("^(?:من\\s*)?") + timePattern +
        QStringLiteral("(?:\\s*(?:[-\u2010\u2011\u2012\u2013\u2014\u2212]|إلى|الى|إلي|الي)\\s*") +
        timePattern + QStringLiteral(")?$"));
    // Digits are made plain and spaces collapsed before the anchored match, so the whole text must
    // be one slot.
    const QString plain = values::plainDigits(text).simplified();
    const QRegularExpressionMatch m = slot.match(plain);
    if (!m.hasMatch())
        return {std::nullopt, Problem::Unreadable};
    const int start = minutesOf(m, 1);
    // Group 4 is the end's hour; when it is empty, the text held a start alone.
    const bool hasEnd = !m.captured(4).isEmpty();
    const int end = hasEnd ? minutesOf(m, 4) : 0;
    if (start < 0 || end < 0)
        return {std::nullopt, Problem::HourOutOfRange};
    // An end equal to its start is refused too: "10:00-10:00" gives EndNotAfterStart.
    if (hasEnd && end <= start)
        return {std::nullopt, Problem::EndNotAfterStart};
    TimeSlot result{start, std::nullopt};
    if (hasEnd)
        result.end = end;
    return {result, Problem::None};
}

std::optional<QString> normalised(const QString& text) {
    const Reading reading = read(text);
    if (!reading.slot)
        return std::nullopt;
    return reading.slot->text();
}

bool slotsOverlap(const QString& first, const QString& second) {
    // Equal texts overlap even when neither can be read.
    if (first == second)
        return true;
    const Reading a = read(first);
    const Reading b = read(second);
    return a.slot && b.slot && a.slot->overlaps(*b.slot);
}

bool isSlotField(const QString& fieldName) {
    // An exact, case-sensitive name match.
    return fieldName == QLatin1String("TimeSlot");
}

QString example() {
    return QStringLiteral("08:00-10:00");
}

QString problemText(Problem problem) {
    QString why;
    switch (problem) {
    case Problem::None:
        // None gives an empty text, with no example.
        return QString();
    case Problem::Unreadable:
        why = QStringLiteral("توقيت غير مفهوم");
        break;
    case Problem::HourOutOfRange:
        why = QStringLiteral("ساعة بعد 23:59");
        break;
    case Problem::EndNotAfterStart:
        why = QStringLiteral("نهاية الامتحان قبل بدايته");
        break;
    }
    // The example goes through leftToRight, which leaves it as it is since it already has the
    // stored form.
    return why + QStringLiteral("، مثال: ") + leftToRight(example());
}

QString leftToRight(const QString& text) {
    // "8:00 - 10:00" becomes "08:00-10:00"; unreadable text is returned unchanged.
    return normalised(text).value_or(text);
}

} // namespace timeslots
} // namespace hirasa
