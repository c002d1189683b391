// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvReader.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"

#include <QStringDecoder>

namespace hirasa::exchange {

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");
const QByteArray utf16LittleMark("\xFF\xFE");
const QByteArray utf16BigMark("\xFE\xFF");

int lineAt(const QByteArray& bytes, qsizetype offset) {
    return int(bytes.left(offset).count('\n')) + 1;
}

// Where the bytes stop being UTF-8, and how many characters of more than one byte came before.
struct Utf8Check {
    qsizetype firstBad = -1;
    qsizetype multiByte = 0;
};

Utf8Check checkUtf8(const QByteArray& bytes) {
    Utf8Check check;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        const int length = lead < 0x80                             ? 1
                           : (lead & 0xE0) == 0xC0 && lead >= 0xC2 ? 2
                           : (lead & 0xF0) == 0xE0                 ? 3
                           : (lead & 0xF8) == 0xF0 && lead <= 0xF4 ? 4
                                                                   : 0;
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k)
            whole = (data[i + k] & 0xC0) == 0x80;
        if (!whole) {
            check.firstBad = i;
            return check;
        }
        check.multiByte += length > 1;
        i += length;
    }
    return check;
}

// The first byte that no text file holds: a NUL or a control other than tab and line breaks.
qsizetype firstBinaryByte(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return i;
    }
    return -1;
}

QString decode(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: {
        const QByteArray body = bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes;
        const Utf8Check check = checkUtf8(body);
        if (check.firstBad >= 0)
            throw ExchangeError(
                texts::badEncoding(encodingName(encoding), lineAt(body, check.firstBad)));
        return QString::fromUtf8(body);
    }
    case TextEncoding::Utf16: {
        QStringDecoder decoder(bytes.startsWith(utf16BigMark) ? QStringDecoder::Utf16BE
                                                              : QStringDecoder::Utf16LE,
                               QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            throw ExchangeError(texts::badEncoding(encodingName(encoding), 1));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    case TextEncoding::Windows1256:
        break;
    }
    // Qt reads code pages through ICU; a build without it has no Windows-1256.
    QStringDecoder decoder("windows-1256");
    if (!decoder.isValid())
        throw ExchangeError(texts::encodingUnavailable(encodingName(encoding)));
    return decoder.decode(bytes);
}

TextEncoding detectEncoding(const QByteArray& bytes) {
    if (bytes.startsWith(utf16LittleMark) || bytes.startsWith(utf16BigMark))
        return TextEncoding::Utf16;
    if (bytes.startsWith(utf8Mark))
        return TextEncoding::Utf8;
    // NULs are no text in either encoding: UTF-16 without its mark, or no text file at all.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw ExchangeError(texts::notText(lineAt(bytes, nul)));
    const Utf8Check utf8 = checkUtf8(bytes);
    if (utf8.firstBad < 0)
        return TextEncoding::Utf8;
    // Arabic written in UTF-8 with one broken sequence is a damaged UTF-8 file, not Windows-1256.
    if (utf8.multiByte > 0)
        throw ExchangeError(
            texts::badEncoding(encodingName(TextEncoding::Utf8), lineAt(bytes, utf8.firstBad)));
    if (const qsizetype binary = firstBinaryByte(bytes); binary >= 0)
        throw ExchangeError(texts::notText(lineAt(bytes, binary)));
    return TextEncoding::Windows1256;
}

// Semicolon when the first record has more of them than commas, outside quotes.
QChar separatorOf(QStringView text) {
    bool quoted = false;
    int commas = 0;
    int semicolons = 0;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n' || c == u'\r')
            break;
        else if (c == u',')
            ++commas;
        else if (c == u';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

// Splits decoded text into records, counting physical lines so that each record carries the
// line it starts on.
class CsvParser {
public:
    CsvParser(const QString& text, QChar separator, const ReadLimits& limits, CellBudget& budget)
        : m_text(text)
        , m_separator(separator)
        , m_limits(limits)
        , m_budget(budget) {}

    Sheet parse() {
        Sheet sheet;
        while (m_pos < m_text.size())
            keepRow(sheet, readRecord(), m_limits, m_budget);
        return sheet;
    }

private:
    SheetRow readRecord() {
        SheetRow row;
        row.line = m_line;
        int column = 0;
        for (;;) {
            const QString field = readField();
            if (!field.trimmed().isEmpty() && column < m_limits.maxColumns) {
                if (row.cells.size() <= column)
                    row.cells.resize(column + 1);
                row.cells[column] = field;
                m_budget.charge(row.cells[column]);
            }
            if (column < m_limits.maxColumns)
                ++column;
            if (m_pos >= m_text.size())
                return row;
            const QChar end = m_text.at(m_pos++);
            if (end != m_separator) {
                skipLineBreak(end);
                return row;
            }
        }
    }

    // One field, leaving the position on the separator or line break after it.
    QString readField() {
        QString field;
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
            ++m_pos;
            while (m_pos < m_text.size()) {
                const QChar c = m_text.at(m_pos++);
                if (c == u'"') {
                    if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                        field += u'"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (c == u'\n' || (c == u'\r' && !nextIs(u'\n')))
                    ++m_line;
                field += c;
            }
        }
        // Text after a closing quote, or an unquoted field, runs to the next separator.
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == m_separator || c == u'\n' || c == u'\r')
                break;
            field += c;
            ++m_pos;
        }
        return field;
    }

    void skipLineBreak(QChar end) {
        if (end == u'\r' && nextIs(u'\n'))
            ++m_pos;
        ++m_line;
    }

    bool nextIs(QChar c) const { return m_pos < m_text.size() && m_text.at(m_pos) == c; }

    const QString& m_text;
    QChar m_separator;
    const ReadLimits& m_limits;
    CellBudget& m_budget;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case TextEncoding::Windows1256:
        break;
    }
    return QStringLiteral("Windows-1256");
}

CsvFormat detectCsvFormat(const QByteArray& bytes) {
    CsvFormat format;
    format.encoding = detectEncoding(bytes);
    // The first record is enough for the separator, and its marks are plain ASCII.
    const QByteArray start = bytes.left(64 * 1024);
    format.separator =
        separatorOf(format.encoding == TextEncoding::Utf16 ? decode(start, TextEncoding::Utf16)
                                                           : QString::fromLatin1(start));
    return format;
}

Sheet readCsv(const QByteArray& bytes, const CsvFormat& format, const ReadLimits& limits) {
    if (bytes.size() > limits.maxPartBytes)
        throw ExchangeError(texts::partTooLarge());
    const QString text = decode(bytes, format.encoding);
    CellBudget budget(limits.cellBytesFor(bytes.size()));
    return CsvParser(text, format.separator, limits, budget).parse();
}

} // namespace hirasa::exchange
