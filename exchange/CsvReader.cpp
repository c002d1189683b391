#include "exchange/CsvReader.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"

#include <QStringDecoder>

namespace hirasa::exchange {

namespace {

QString decode(const QByteArray& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // Qt reads code pages through ICU; a build without it has no Windows-1256.
    QStringDecoder decoder("windows-1256");
    if (!decoder.isValid())
        throw ExchangeError(texts::encodingUnavailable(encodingName(encoding)));
    return decoder.decode(bytes);
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// Semicolon when the first record has more of them than commas, outside quotes.
QChar separatorOf(const QByteArray& bytes) {
    bool quoted = false;
    int commas = 0;
    int semicolons = 0;
    for (const char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n' || c == '\r')
            break;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

// Splits decoded text into records, counting physical lines so that each record carries the
// line it starts on.
class CsvParser {
public:
    CsvParser(const QString& text, QChar separator, const ReadLimits& limits)
        : m_text(text)
        , m_separator(separator)
        , m_limits(limits) {}

    Sheet parse() {
        Sheet sheet;
        while (m_pos < m_text.size()) {
            SheetRow row = readRecord();
            if (row.cells.isEmpty())
                continue;
            if (sheet.rows.size() >= m_limits.maxRows)
                throw ExchangeError(texts::tooManyRows(m_limits.maxRows));
            sheet.rows << std::move(row);
        }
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
            }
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
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

QString encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                          : QStringLiteral("Windows-1256");
}

CsvFormat detectCsvFormat(const QByteArray& bytes) {
    CsvFormat format;
    format.encoding = bytes.startsWith("\xEF\xBB\xBF") || isValidUtf8(bytes)
                          ? TextEncoding::Utf8
                          : TextEncoding::Windows1256;
    format.separator = separatorOf(bytes);
    return format;
}

Sheet readCsv(const QByteArray& bytes, const CsvFormat& format, const ReadLimits& limits) {
    if (bytes.size() > limits.maxPartBytes)
        throw ExchangeError(texts::partTooLarge());
    const QString text = decode(bytes, format.encoding);
    return CsvParser(text, format.separator, limits).parse();
}

} // namespace hirasa::exchange
