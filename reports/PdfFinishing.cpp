// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PdfFinishing.h"

#include "reports/ReportError.h"

#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <map>

namespace hirasa::reports {

namespace {

// The Unicode Arabic Presentation Forms-A and Presentation Forms-B blocks, the shaped glyph forms
// a font's ToUnicode map may give instead of base letters.
bool isPresentationForm(char16_t c) {
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The letters a glyph's mapped text stands for. Text extractors read a right-to-left run glyph
// by glyph and turn the letters of each glyph round with the run, so the letters of a ligature
// (lam-alef) are given as they lie on the page, from the left, to come out as written.
QString lettersOf(const QString& mapped) {
    QString letters;
    for (const QChar c : mapped) {
        if (!isPresentationForm(c.unicode())) {
            letters += c;
            continue;
        }
        // NFKC turns a presentation form into its base letters. Only a form made wholly of letters
        // is reversed; one that also holds marks or other characters keeps its order.
        QString form = QString(c).normalized(QString::NormalizationForm_KC);
        if (std::all_of(form.cbegin(), form.cend(), [](QChar l) { return l.isLetter(); }))
            std::reverse(form.begin(), form.end());
        letters += form;
    }
    return letters;
}

// UTF-16BE in hexadecimal, as CMaps write their destinations.
QString fromHex(QStringView hex) {
    // Reads four hex digits per UTF-16 unit; trailing digits short of four are dropped, and a
    // group that does not parse gives 0.
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

QByteArray toHex(const QString& text) {
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The glyph-to-text entries of a ToUnicode CMap, read from its bfchar and bfrange blocks.
class ToUnicodeMap {
public:
    explicit ToUnicodeMap(const QString& cmap) {
        // The back-reference makes each block end with the kind it began with. The span kept runs
        // from the start of the first block to the end of the last, so whatever lies between
        // blocks is inside it and is replaced when the map is written again.
        static const QRegularExpression blocks(
            QStringLiteral(R"(\d+\s+begin(bfchar|bfrange)(.*?)end\1)"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto block = blocks.globalMatch(cmap); block.hasNext();) {
            const QRegularExpressionMatch m = block.next();
            if (m_start < 0)
                m_start = m.capturedStart();
            m_end = m.capturedEnd();
            if (m.captured(1) == QLatin1String("bfchar"))
                readChars(m.capturedView(2));
            else
                readRanges(m.capturedView(2));
        }
    }

    // True when the CMap has no bfchar or bfrange block.
    bool isEmpty() const { return m_start < 0; }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    // The digit count of the last code read, used to pad every code when the map is written again.
    int codeDigits() const { return m_codeDigits; }
    std::map<uint, QString>& entries() { return m_entries; }

private:
    void readChars(QStringView block) {
        static const QRegularExpression entry(QStringLiteral(R"(<(\w+)>\s*<(\w*)>)"));
        for (auto it = entry.globalMatch(block); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A later entry for the same code replaces an earlier one.
            m_entries[code(m.capturedView(1))] = fromHex(m.capturedView(2));
        }
    }

    // "<lo> <hi> <first>" maps lo..hi to first, first + 1, ...; "<lo> <hi> [<a> <b> ...]"
    // lists them.
    void readRanges(QStringView block) {
        static const QRegularExpression entry(
            QStringLiteral(R"(<(\w+)>\s*<(\w+)>\s*(?:<(\w*)>|\[([^\]]*)\]))"));
        static const QRegularExpression item(QStringLiteral(R"(<(\w*)>)"));
        for (auto it = entry.globalMatch(block); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const uint low = code(m.capturedView(1)), high = code(m.capturedView(2));
            if (m.capturedStart(4) >= 0) {
                uint c = low;
                for (auto list = item.globalMatch(m.capturedView(4)); list.hasNext() && c <= high;)
                    m_entries[c++] = fromHex(list.next().capturedView(1));
                continue;
            }
            QString first = fromHex(m.capturedView(3));
            // Each next code raises the last UTF-16 unit by one: "<0003> <0005> <0041>" maps 3, 4
            // and 5 to "A", "B" and "C". An empty destination maps nothing.
            for (uint c = low; c <= high && !first.isEmpty(); ++c) {
                m_entries[c] = first;
                first.back() = QChar(char16_t(first.back().unicode() + 1));
            }
        }
    }

    uint code(QStringView hex) {
        // Records the width as a side effect of reading a code.
        m_codeDigits = int(hex.size());
        return hex.toUInt(nullptr, 16);
    }

    std::map<uint, QString> m_entries;
    qsizetype m_start = -1;
    qsizetype m_end = -1;
    int m_codeDigits = 4;
};

[[noreturn]] void failPdf(const char* reason) {
    throw ReportError(QStringLiteral("تعذر إنشاء ملف PDF: %1").arg(QString::fromUtf8(reason)));
}

QByteArray bytesOf(const std::shared_ptr<Buffer>& buffer) {
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      qsizetype(buffer->getSize()));
}

void rewriteTextLayers(QPDF& pdf) {
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font"))
            continue;
        QPDFObjectHandle map = object.getKey("/ToUnicode");
        if (!map.isStream())
            continue;
        // qpdf_dl_generalized removes the stream's general filters, such as Flate. The rewritten
        // data is stored with null Filter and DecodeParms, that is, unfiltered.
        const QByteArray cmap = bytesOf(map.getStreamData(qpdf_dl_generalized));
        const QByteArray rewritten = toUnicodeWithLetters(cmap);
        if (rewritten != cmap)
            map.replaceStreamData(rewritten.toStdString(), QPDFObjectHandle::newNull(),
                                  QPDFObjectHandle::newNull());
    }
}

// One bookmark per outline entry, opening its page at the entry's height.
void addBookmarks(QPDF& pdf, const QList<OutlineEntry>& entries) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle outlines =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    QPDFObjectHandle first, last;
    int count = 0;
    for (const OutlineEntry& entry : entries) {
        if (entry.page < 0 || entry.page >= int(pages.size()))
            continue;
        QPDFPageObjectHelper& page = pages[entry.page];
        // PDF y grows upward from the page's bottom, and entry.top is in mm from the top. Example:
        // an A4 top of about 841.89 pt and an entry at 30 mm (85.04 pt) give 756.85. The null left
        // and zoom of /XYZ keep the viewer's current ones.
        const double pageTop = page.getMediaBox().getArrayAsRectangle().ury;
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.text.toStdString()));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest",
                        QPDFObjectHandle::newArray(
                            {page.getObjectHandle(), QPDFObjectHandle::newName("/XYZ"),
                             QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newReal(pageTop - entry.top * 72.0 / 25.4, 2),
                             QPDFObjectHandle::newNull()}));
        if (last.isInitialized()) {
            last.replaceKey("/Next", item);
            item.replaceKey("/Prev", last);
        } else {
            first = item;
        }
        last = item;
        ++count;
    }
    // Without a valid entry the document gets no outline at all.
    if (count == 0)
        return;
    outlines.replaceKey("/First", first);
    outlines.replaceKey("/Last", last);
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    // Opens the document with the bookmark panel shown.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void setSubject(QPDF& pdf) {
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary())
        info.replaceKey("/Subject",
                        QPDFObjectHandle::newUnicodeString(documentSubject().toStdString()));
}

} // namespace

QByteArray toUnicodeWithLetters(const QByteArray& cmap) {
    // Latin-1 turns each byte into one character, so offsets in text are byte offsets in cmap for
    // the splice below.
    const QString text = QString::fromLatin1(cmap);
    ToUnicodeMap map(text);
    bool changed = false;
    for (auto& [glyph, mapped] : map.entries()) {
        const QString letters = lettersOf(mapped);
        changed = changed || letters != mapped;
        mapped = letters;
    }
    // An unchanged map returns its original bytes, so rewriteTextLayers() leaves the stream alone.
    if (!changed)
        return cmap;

    // Every entry, ranges included, is written back as a single bfchar line, in code order.
    QByteArray entries;
    int inBlock = 0;
    QByteArray block;
    const auto endBlock = [&] {
        entries += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (const auto& [glyph, letters] : map.entries()) {
        block += '<' +
                 QByteArray::number(glyph, 16).rightJustified(map.codeDigits(), '0').toUpper() +
                 "> <" + toHex(letters) + ">\n";
        // When 100 entries fill a block it is closed and the next entry starts a new one.
        if (++inBlock == 100) // the most entries a block may hold
            endBlock();
    }
    if (inBlock > 0)
        endBlock();
    // Only the span from the first block to the last is replaced; header and trailer of the CMap
    // stay as they were.
    return cmap.left(map.start()) + entries + cmap.mid(map.end());
}

QByteArray finishPdf(const QByteArray& bytes, const PreparedReport& report) {
    // The drawn PDF is parsed in memory, its ToUnicode maps rewritten, bookmarks and subject
    // added, and the whole written again to memory. Any std::exception from qpdf becomes a
    // ReportError carrying its message.
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("report.pdf", bytes.constData(), size_t(bytes.size()));
        rewriteTextLayers(pdf);
        addBookmarks(pdf, report.outline());
        setSubject(pdf);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        return bytesOf(writer.getBufferSharedPointer());
    } catch (const std::exception& e) {
        failPdf(e.what());
    }
}

} // namespace hirasa::reports
