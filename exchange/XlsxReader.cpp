// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/XlsxReader.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/Sheet.h"
#include "exchange/XlsxNumberFormats.h"
#include "exchange/ZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

namespace hirasa::exchange {

namespace {

// Bound for the parts read whole into memory: relationship parts and the workbook part.
constexpr qint64 maxSmallPartBytes = 4 * 1024 * 1024; // relationships and the workbook

struct Relationship {
    QString type;
    QString target; // a path inside the archive
};

struct SheetPart {
    QString name;
    QString part;
};

// The parts of a workbook its sheets need.
struct WorkbookParts {
    // sharedStrings and styles stay empty when the workbook names no such part, and their readers
    // then return empty lists.
    QList<SheetPart> sheets;
    QString sharedStrings;
    QString styles;
    bool date1904 = false;
};

// A part that hit its byte bound also stops the XML reader, so exceeded() tells that case apart
// from malformed XML.
[[noreturn]] void failReading(const QIODevice& device) {
    throw ExchangeError(ZipArchive::exceeded(device) ? texts::partTooLarge()
                                                     : texts::damagedWorkbook());
}

void checkXml(const QXmlStreamReader& xml, const QIODevice& device) {
    if (xml.hasError())
        failReading(device);
}

// "xl/workbook.xml" gives "xl"; a part at the archive root gives an empty folder.
QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// A leading slash means a path from the archive root; otherwise the target is relative to the
// source's folder. cleanPath removes "..", so "../media/a.png" from "xl/worksheets" becomes
// "xl/media/a.png".
QString resolveTarget(const QString& sourceFolder, const QString& target) {
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourceFolder.isEmpty() ? target : sourceFolder + u'/' + target);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty part, the package itself, gives
// "_rels/.rels".
QString relationshipsPartOf(const QString& part) {
    const QString folder = folderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

// The relationships of `part` by id; none when the archive has no relationships part for it.
QHash<QString, Relationship> readRelationships(const ZipArchive& zip, const QString& part) {
    QHash<QString, Relationship> relationships;
    const QString relsPart = relationshipsPartOf(part);
    if (!zip.contains(relsPart))
        return relationships;
    QXmlStreamReader xml(zip.read(relsPart, maxSmallPartBytes));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            // A repeated Id replaces the earlier entry. Targets are resolved against the folder of
            // `part`, not the folder of the relationships part.
            relationships.insert(
                a.value(QLatin1String("Id")).toString(),
                {a.value(QLatin1String("Type")).toString(),
                 resolveTarget(folderOf(part), a.value(QLatin1String("Target")).toString())});
        }
    }
    if (xml.hasError())
        throw ExchangeError(texts::damagedWorkbook());
    return relationships;
}

std::optional<Relationship> firstOfType(const QHash<QString, Relationship>& relationships,
                                        QStringView typeEnd) {
    // Types are compared by their end, so whatever namespace URI precedes the last segment
    // matches. With several relationships of one type, the one returned follows the hash's order,
    // which is not fixed.
    for (const Relationship& r : relationships) {
        if (r.type.endsWith(typeEnd))
            return r;
    }
    return std::nullopt;
}

// The id attribute of a <sheet>, whatever prefix its relationships namespace has.
QString relationshipId(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == u"id")
            return a.value().toString();
    }
    return QString();
}

// The package relationships name the workbook part, with xl/workbook.xml as the fallback. That
// part's relationships map each sheet's id to its worksheet part and also name the shared strings
// and styles parts. Sheets are listed in workbook order.
WorkbookParts findParts(const ZipArchive& zip, const ReadLimits& limits) {
    const std::optional<Relationship> document =
        firstOfType(readRelationships(zip, QString()), u"/officeDocument");
    const QString workbook = document ? document->target : QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbook))
        throw ExchangeError(texts::notAWorkbook());
    const QHash<QString, Relationship> relationships = readRelationships(zip, workbook);

    WorkbookParts parts;
    QXmlStreamReader xml(zip.read(workbook, maxSmallPartBytes));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"workbookPr") {
            const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
            parts.date1904 = flag == u"1" || flag == u"true";
        } else if (xml.name() == u"sheet") {
            // An absent or unknown id gives a default Relationship with an empty target.
            const QString part = relationships.value(relationshipId(xml.attributes())).target;
            // A chart sheet or a missing part holds no rows.
            if (part.isEmpty() || !zip.contains(part))
                continue;
            // Only sheets that have a part count toward maxSheets.
            if (parts.sheets.size() >= limits.maxSheets)
                throw ExchangeError(texts::partTooLarge());
            parts.sheets << SheetPart{xml.attributes().value(QLatin1String("name")).toString(),
                                      part};
        }
    }
    // A workbook without a single readable sheet counts as damaged.
    if (xml.hasError() || parts.sheets.isEmpty())
        throw ExchangeError(texts::damagedWorkbook());
    if (const auto strings = firstOfType(relationships, u"/sharedStrings"))
        parts.sharedStrings = strings->target;
    if (const auto styles = firstOfType(relationships, u"/styles"))
        parts.styles = styles->target;
    return parts;
}

// The <t> texts among the children of the current element; everything else is skipped.
QString readTextChildren(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return text;
}

// The text of a string item (<si> or <is>): plain, or in runs (<r>); phonetic runs left out.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.name() == u"r")
            text += readTextChildren(xml);
        else
            xml.skipCurrentElement();
    }
    return text;
}

// The list's order is the index that cells of type s refer to. Each string is charged to the
// budget once here, and the cells that use it are charged again when read.
QStringList readSharedStrings(const ZipArchive& zip, const QString& part, const ReadLimits& limits,
                              CellBudget& budget) {
    QStringList strings;
    if (part.isEmpty())
        return strings;
    const std::unique_ptr<QIODevice> device = zip.open(part, limits.maxPartBytes);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            if (strings.size() >= limits.maxSharedStrings)
                throw ExchangeError(texts::partTooLarge());
            strings << readStringItem(xml);
            budget.charge(strings.last());
        }
    }
    checkXml(xml, *device);
    return strings;
}

// The number kind of every cell format (<xf> of <cellXfs>), by its index.
QList<NumberKind> readCellFormats(const ZipArchive& zip, const QString& part,
                                  const ReadLimits& limits) {
    // The code relies on numFmt entries appearing before cellXfs in the styles part, so each
    // workbook format is known when an xf names it, and it overrides a built-in id. xf elements
    // outside cellXfs are ignored, reading stops at the end of cellXfs, and their count is bounded
    // by maxSharedStrings.
    QList<NumberKind> formats;
    if (part.isEmpty())
        return formats;
    QHash<int, NumberKind> ownFormats;
    bool inCellFormats = false;
    const std::unique_ptr<QIODevice> device = zip.open(part, limits.maxPartBytes);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"numFmt") {
            ownFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              formatCodeKind(a.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == u"xf") {
            if (formats.size() >= limits.maxSharedStrings)
                throw ExchangeError(texts::partTooLarge());
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            formats << ownFormats.value(id, builtInNumberKind(id));
        }
    }
    checkXml(xml, *device);
    return formats;
}

// "BC12" -> column 55 (from 0); -1 when the reference has no letters. Four letters at most, so
// the number stays far from overflowing.
int columnOfReference(QStringView reference) {
    // Letters stop at the first non-letter: "A1" gives 1 - 1 = 0, and "ZZ" gives 26*26 + 26 - 1 =
    // 701. Lower case is accepted; a fifth letter and any after it are ignored.
    int column = 0;
    qsizetype letters = 0;
    for (; letters < reference.size() && letters < 4; ++letters) {
        const QChar c = reference.at(letters).toUpper();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return letters == 0 ? -1 : column - 1;
}

// Walks <sheetData>, keeping rows that hold something.
class SheetDataReader {
public:
    // One reader serves one sheet, so m_lastLine starts at 0 for each sheet; the referenced lists,
    // limits and budget must outlive it.
    SheetDataReader(const QStringList& strings, const QList<NumberKind>& formats, bool date1904,
                    const ReadLimits& limits, CellBudget& budget)
        : m_strings(strings)
        , m_formats(formats)
        , m_date1904(date1904)
        , m_limits(limits)
        , m_budget(budget) {}

    // Reading stops at the end of sheetData, so the rest of the worksheet is not parsed.
    Sheet read(QIODevice& device) {
        QXmlStreamReader xml(&device);
        Sheet sheet;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
                break;
            if (token == QXmlStreamReader::StartElement && xml.name() == u"row")
                keepRow(sheet, readRow(xml), m_limits, m_budget);
        }
        checkXml(xml, device);
        return sheet;
    }

private:
    // The row's number as written, or the one after the last; a number past the last row a
    // spreadsheet has is a damaged file, checked before any arithmetic on it.
    int rowNumber(const QXmlStreamAttributes& attributes) const {
        const QStringView written = attributes.value(QLatin1String("r"));
        bool readable = true;
        // After row 7, a row without r, or with r="0", is row 8; r="-3" or an unreadable r is
        // damage.
        const qint64 given = written.isEmpty() ? 0 : written.toLongLong(&readable);
        const qint64 number = given > 0 ? given : qint64(m_lastLine) + 1;
        if (!readable || given < 0 || number > m_limits.maxRowNumber)
            throw ExchangeError(texts::damagedWorkbook());
        return int(number);
    }

    // column starts at -1 so that a first cell without a reference lands at 0, and each such cell
    // follows the one before it: after "C5" comes column 3. m_lastLine is set before the cells, so
    // the next row without r follows this one.
    SheetRow readRow(QXmlStreamReader& xml) {
        SheetRow row;
        const QXmlStreamAttributes attributes = xml.attributes();
        row.line = rowNumber(attributes);
        const QStringView hidden = attributes.value(QLatin1String("hidden"));
        row.hidden = hidden == u"1" || hidden == u"true";
        m_lastLine = row.line;
        int column = -1;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"c") {
                xml.skipCurrentElement();
                continue;
            }
            const int given = columnOfReference(xml.attributes().value(QLatin1String("r")));
            column = given >= 0 ? given : column + 1;
            const QVariant value = readCell(xml);
            // Cells past maxColumns and empty cells are still read, to consume their elements, but
            // they are not kept.
            if (column >= m_limits.maxColumns || !value.isValid())
                continue;
            if (row.cells.size() <= column)
                row.cells.resize(column + 1);
            row.cells[column] = value;
            m_budget.charge(value);
        }
        return row;
    }

    // A missing s attribute reads as style 0. Inline strings are decided first because their text
    // is in is, not v; any other cell without v is empty. A boolean is true only for "1", formula
    // strings and error texts stay text, and a number takes the kind of its cell format, or Number
    // when the style index is out of range.
    QVariant readCell(QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString raw;
        bool hasValue = false;
        QVariant inlineText;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                raw = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = readStringItem(xml);
            } else {
                xml.skipCurrentElement(); // formulas and extensions
            }
        }
        if (type == u"inlineStr")
            return emptyAsInvalid(inlineText.toString());
        if (!hasValue)
            return QVariant();
        if (type == u"s")
            return emptyAsInvalid(sharedString(raw));
        if (type == u"b")
            return raw.trimmed() == u"1";
        if (type == u"str" || type == u"e")
            return emptyAsInvalid(raw);
        if (type == u"d")
            return isoDateValue(raw);
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (!ok)
            return emptyAsInvalid(raw);
        const NumberKind kind =
            style >= 0 && style < m_formats.size() ? m_formats.at(style) : NumberKind::Number;
        return numberCellValue(number, kind, m_date1904);
    }

    // An index outside the table is treated as damage, not as an empty cell.
    QString sharedString(const QString& raw) const {
        bool ok = false;
        const int index = raw.toInt(&ok);
        if (!ok || index < 0 || index >= m_strings.size())
            throw ExchangeError(texts::damagedWorkbook());
        return m_strings.at(index);
    }

    // Midnight becomes a plain QDate, as in the ODS reader's date values.
    static QVariant isoDateValue(const QString& raw) {
        const QDateTime moment = QDateTime::fromString(raw, Qt::ISODate);
        if (!moment.isValid())
            return emptyAsInvalid(raw);
        return moment.time() == QTime(0, 0) ? QVariant(moment.date()) : QVariant(moment);
    }

    static QVariant emptyAsInvalid(const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(text);
    }

    const QStringList& m_strings;
    const QList<NumberKind>& m_formats;
    bool m_date1904;
    const ReadLimits& m_limits;
    CellBudget& m_budget;
    int m_lastLine = 0;
};

} // namespace

// Order matters: the parts are found first, the shared strings and cell formats are read once, and
// then each sheet reads through them. One budget covers the shared strings and every sheet.
QList<Sheet> readXlsx(const QString& path, const ReadLimits& limits) {
    const ZipArchive zip(path);
    const WorkbookParts parts = findParts(zip, limits);
    // Every part is bounded, so the cells are too: the budget is the whole one.
    CellBudget budget(limits.maxCellBytes);
    const QStringList strings = readSharedStrings(zip, parts.sharedStrings, limits, budget);
    const QList<NumberKind> formats = readCellFormats(zip, parts.styles, limits);
    QList<Sheet> sheets;
    for (const SheetPart& part : parts.sheets) {
        // Each sheet part has its own byte bound, and its device is released at the end of the
        // iteration.
        const std::unique_ptr<QIODevice> device = zip.open(part.part, limits.maxPartBytes);
        Sheet sheet =
            SheetDataReader(strings, formats, parts.date1904, limits, budget).read(*device);
        sheet.name = part.name;
        sheets << std::move(sheet);
    }
    return sheets;
}

} // namespace hirasa::exchange
