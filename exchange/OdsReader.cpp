// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/OdsReader.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/ZipArchive.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace hirasa::exchange {

namespace {

// Read bound for the mimetype part in isOdsArchive; the media type it must equal is far shorter.
constexpr qint64 maxMimetypeBytes = 256;
// Text spaces written as one <text:s text:c="N"/>: a hostile count is cut here.
constexpr qint64 maxSpaceRun = 1024;
// A cell's text, as long as a spreadsheet program lets one be: runs of spaces must not make a
// small file's text grow past it.
constexpr qsizetype maxCellText = 32767;

// A repeat count as written, at least 1 and at most `ceiling`, so that no later sum overflows.
qint64 repeatCount(const QXmlStreamAttributes& attributes, QLatin1String name, qint64 ceiling) {
    // toLongLong gives 0 for an absent or unreadable attribute, and qBound lifts it to 1: "3"
    // gives 3, "-5" gives 1, and "5000" with a ceiling of 1024 gives 1024.
    const qint64 count = attributes.value(name).toLongLong();
    return qBound<qint64>(1, count, ceiling);
}

// "PT08H30M00S" as a time of day, or as days when it passes a day.
QVariant durationValue(QStringView text) {
    // Static, so it is compiled once. Groups 1 to 4 are days, hours, minutes and seconds, the
    // seconds with an optional fraction; text that does not match is returned as a string.
    static const QRegularExpression pattern(
        QStringLiteral("^-?P(?:(\\d+)D)?T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d*)?)S)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return text.toString();
    // An absent group reads as 0. "PT08H30M00S" is 30600 seconds, a QTime of 08:30; "P1DT12H" is
    // 129600 seconds, returned as 1.5 days. Adding 0.5 below rounds to the nearest millisecond.
    const double seconds = match.capturedView(1).toDouble() * 86400 +
                           match.capturedView(2).toDouble() * 3600 +
                           match.capturedView(3).toDouble() * 60 + match.capturedView(4).toDouble();
    if (seconds < 86400)
        return QTime::fromMSecsSinceStartOfDay(int(seconds * 1000 + 0.5));
    return seconds / 86400;
}

// Midnight collapses to a plain QDate, as isoDateValue does for xlsx; text that neither parse
// accepts stays a string.
QVariant dateValue(const QString& text) {
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid())
        return moment.time() == QTime(0, 0) ? QVariant(moment.date()) : QVariant(moment);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? QVariant(date) : QVariant(text);
}

// Adds only what fits below maxCellText: with 32760 characters held, a 10-character piece adds 7.
void append(QString& text, QStringView more) {
    text += more.left(qMax<qsizetype>(0, maxCellText - text.size()));
}

// The text of a <text:p> or of a span inside it, added to `text`.
void readParagraph(QXmlStreamReader& xml, QString& text) {
    // Entered on a start element, it returns on the matching end element, so each recursive call
    // consumes exactly one element.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            append(text, xml.text());
        } else if (token == QXmlStreamReader::EndElement) {
            return;
        } else if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"s") {
                const qint64 spaces =
                    repeatCount(xml.attributes(), QLatin1String("text:c"), maxSpaceRun);
                // The room left is never negative, because every addition to `text` stops at
                // maxCellText.
                text += QString(qMin<qint64>(spaces, maxCellText - text.size()), u' ');
                xml.skipCurrentElement();
            } else if (xml.name() == u"tab") {
                append(text, u"\t");
                xml.skipCurrentElement();
            } else if (xml.name() == u"line-break") {
                append(text, u"\n");
                xml.skipCurrentElement();
            } else if (xml.name() == u"note" || xml.name() == u"annotation") {
                xml.skipCurrentElement();
            } else {
                readParagraph(xml, text); // spans, links, fields
            }
        }
    }
}

// Walks content.xml, a <table:table> at a time.
class ContentReader {
public:
    // Holds references, so `limits` and `budget` must outlive it; one budget is charged for every
    // table of the file.
    ContentReader(const ReadLimits& limits, CellBudget& budget)
        : m_limits(limits)
        , m_budget(budget) {}

    // Tables inside cells never reach this loop, because readCell skips everything but paragraphs.
    // An XML error means either a part over its byte bound or damage; a document with no table at
    // all is damaged.
    QList<Sheet> read(QIODevice& device) {
        QXmlStreamReader xml(&device);
        QList<Sheet> sheets;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"table")
                continue;
            if (sheets.size() >= m_limits.maxSheets)
                throw ExchangeError(texts::partTooLarge());
            sheets << readTable(xml);
        }
        if (xml.hasError())
            throw ExchangeError(ZipArchive::exceeded(device) ? texts::partTooLarge()
                                                             : texts::damagedWorkbook());
        if (sheets.isEmpty())
            throw ExchangeError(texts::damagedWorkbook());
        return sheets;
    }

private:
    // depth counts the elements entered but not consumed, such as row groups, so the loop ends on
    // the table's own end tag; readRow and skipCurrentElement consume whole elements. m_nextLine
    // restarts so that each sheet numbers its rows from 1.
    Sheet readTable(QXmlStreamReader& xml) {
        Sheet sheet;
        sheet.name = xml.attributes().value(QLatin1String("table:name")).toString();
        m_nextLine = 1;
        int depth = 1;
        while (!xml.atEnd() && depth > 0) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"table-row")
                    readRow(xml, sheet);
                else if (xml.name() == u"table-column" || xml.name() == u"shapes" ||
                         xml.name() == u"named-expressions")
                    xml.skipCurrentElement();
                else
                    ++depth; // row groups and header rows hold rows
            }
        }
        return sheet;
    }

    // Covered cells of a merged area take a column like any other cell, so the cells after them
    // keep their positions.
    void readRow(QXmlStreamReader& xml, Sheet& sheet) {
        const QXmlStreamAttributes attributes = xml.attributes();
        const qint64 repeated = repeatCount(attributes, QLatin1String("table:number-rows-repeated"),
                                            m_limits.maxRowNumber);
        const QStringView visibility = attributes.value(QLatin1String("table:visibility"));
        SheetRow row;
        row.hidden = visibility == u"collapse" || visibility == u"filter";
        qint64 column = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") {
                xml.skipCurrentElement();
                continue;
            }
            const qint64 columns =
                repeatCount(xml.attributes(), QLatin1String("table:number-columns-repeated"),
                            m_limits.maxColumns);
            const QVariant value = readCell(xml);
            // Empty cells only move the column on. A value is written and charged once per column
            // it covers below maxColumns: at column 254, repeated 5 times, with 256 columns, cells
            // 254 and 255 are set.
            for (qint64 c = column;
                 value.isValid() && c < column + columns && c < m_limits.maxColumns; ++c) {
                if (row.cells.size() <= c)
                    row.cells.resize(c + 1);
                row.cells[c] = value;
                m_budget.charge(value);
            }
            // The clamp keeps long runs of repeats from growing the sum.
            column = qMin<qint64>(column + columns, m_limits.maxColumns);
        }
        // Empty rows, however many repeated, only move the line on.
        const qint64 copies = row.cells.isEmpty() ? 1 : repeated;
        // keepRow throws once the sheet holds maxRows rows, so a filled row repeated a million
        // times is refused rather than copied on. Each copy is passed as a new SheetRow because
        // keepRow takes it by rvalue.
        for (qint64 copy = 0; copy < copies; ++copy) {
            if (m_nextLine > m_limits.maxRowNumber && !row.cells.isEmpty())
                throw ExchangeError(texts::damagedWorkbook());
            row.line = int(qMin<qint64>(m_nextLine + copy, m_limits.maxRowNumber));
            keepRow(sheet, SheetRow(row), m_limits, m_budget);
        }
        m_nextLine = qMin<qint64>(m_nextLine + repeated, qint64(m_limits.maxRowNumber) + 1);
    }

    // Paragraphs are joined by newlines, and the typed value in the attributes wins over that
    // shown text. A number whose office:value does not parse falls back to the text, and empty
    // text gives an invalid QVariant.
    static QVariant readCell(QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView type = a.value(QLatin1String("office:value-type"));
        // Tested before the value type, so an error cell gives its shown text whatever type it
        // also carries.
        const bool error = a.value(QLatin1String("calcext:value-type")) == u"error";
        QString text;
        bool first = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"p") {
                xml.skipCurrentElement(); // notes, frames, nested tables
                continue;
            }
            if (!first)
                append(text, u"\n");
            first = false;
            readParagraph(xml, text);
        }
        if (error)
            return text.isEmpty() ? QVariant() : QVariant(text);
        if (type == u"float" || type == u"percentage" || type == u"currency") {
            bool ok = false;
            const double number = a.value(QLatin1String("office:value")).toDouble(&ok);
            if (ok)
                return number;
        } else if (type == u"date") {
            return dateValue(a.value(QLatin1String("office:date-value")).toString());
        } else if (type == u"time") {
            return durationValue(a.value(QLatin1String("office:time-value")));
        } else if (type == u"boolean") {
            const QStringView flag = a.value(QLatin1String("office:boolean-value"));
            // Any other flag, a missing one included, reads as false, so a boolean cell is never
            // empty.
            return flag == u"true" || flag == u"1";
        }
        return text.isEmpty() ? QVariant() : QVariant(text);
    }

    const ReadLimits& m_limits;
    CellBudget& m_budget;
    // The line the next table row gets, counting repeated and empty rows.
    qint64 m_nextLine = 1;
};

} // namespace

// trimmed() lets whitespace around the media type pass.
bool isOdsArchive(const QString& path) {
    const ZipArchive zip(path);
    if (!zip.contains(QStringLiteral("mimetype")) || !zip.contains(QStringLiteral("content.xml")))
        return false;
    return zip.read(QStringLiteral("mimetype"), maxMimetypeBytes).trimmed() ==
           "application/vnd.oasis.opendocument.spreadsheet";
}

// Passing the part bound surfaces as an XML error, which read() reports as a part too large.
QList<Sheet> readOds(const QString& path, const ReadLimits& limits) {
    const ZipArchive zip(path);
    CellBudget budget(limits.maxCellBytes);
    const std::unique_ptr<QIODevice> device =
        zip.open(QStringLiteral("content.xml"), limits.maxPartBytes);
    return ContentReader(limits, budget).read(*device);
}

} // namespace hirasa::exchange
