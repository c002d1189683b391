// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreparedReport.h"

#include "data/FileProblem.h"
#include "data/SaveFile.h"
#include "data/StoredValues.h"
#include "reports/ReportError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <zlib.h>

namespace hirasa::reports {

namespace {

// Read first: a file whose first four bytes differ is refused as foreign before its version is
// looked at.
constexpr quint32 fileMagic = 0x48525052; // "HRPR"
// 1: the pages. 2: then the title and the bands as placed (with the outline).
constexpr quint16 fileVersion = 2;
// Both the outer frame and the payload use this stream version, on write and on read, so doubles
// and strings keep one encoding in every file.
constexpr auto streamVersion = QDataStream::Qt_6_4;
// Every size, position, margin, font size and line width that is read must lie within plus or
// minus this bound, which also keeps them finite.
constexpr double largestLength = 100000.0; // mm; anything beyond is not a page of ours
using Limits = PreparedReportLimits;
// Packed contents are smaller than unpacked ones, but for a few bytes of framing.
constexpr qint64 largestFile = Limits::contentBytes + (qint64(1) << 20);

// Tag byte written before a text box's typed value; the reader accepts tags up to Date and then
// reads the payload that matches the tag.
enum class ValueKind : quint8 { None, Integer, Real, Date };

// The only alignment bits a stored box may carry; a file with any other bit set is taken as
// damaged.
constexpr Qt::Alignment knownAlignments = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;

// Encodes one report into the payload stream.
class Writer {
public:
    explicit Writer(QDataStream& out)
        : m_out(out) {}

    // Writes the fields in exactly the order Reader reads them: name, page count and pages, then
    // the version 2 part (title, band count and bands). Each count comes before its items so the
    // reader can check it against the bytes left.
    void report(const PreparedReport& r) {
        m_out << r.name << quint32(r.pages.size());
        for (const PreparedPage& p : r.pages)
            page(p);
        m_out << r.title << quint32(r.bands.size());
        for (const PlacedBand& b : r.bands)
            band(b);
    }

private:
    // A page takes at least 57 bytes: width, height and four margins as doubles (48), the
    // orientation byte (1) and the two quint32 counts (8), which is the figure Reader::report()
    // passes to count().
    void page(const PreparedPage& p) {
        m_out << p.size.width() << p.size.height() << quint8(p.orientation) << p.margins.left()
              << p.margins.top() << p.margins.right() << p.margins.bottom();
        m_out << quint32(p.texts.size());
        for (const TextBox& t : p.texts)
            text(t);
        m_out << quint32(p.lines.size());
        for (const Line& l : p.lines)
            line(l);
    }

    // At least 65 bytes: the two string length prefixes (8), the rect (32), the value tag (1), the
    // font size (8), bold (1), alignment (4), direction (1), frame sides (1), frame width (8) and
    // fill (1).
    void text(const TextBox& t) {
        m_out << t.name << t.rect.x() << t.rect.y() << t.rect.width() << t.rect.height() << t.text;
        value(t.value);
        m_out << t.fontSize << quint8(t.bold) << quint32(t.alignment.toInt())
              << quint8(t.rightToLeft) << t.frameSides << t.frameWidth << quint8(t.fill);
    }

    // Int and LongLong both go out as a qint64 and are read back as one. Any other type, or an
    // invalid value, is written as None and reads back as an invalid QVariant.
    void value(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            m_out << quint8(ValueKind::Integer) << v.toLongLong();
            break;
        case QMetaType::Double:
            m_out << quint8(ValueKind::Real) << v.toDouble();
            break;
        case QMetaType::QDate:
            // A date travels as its Julian day number; the reader refuses a number that gives no
            // valid date.
            m_out << quint8(ValueKind::Date) << v.toDate().toJulianDay();
            break;
        default:
            m_out << quint8(ValueKind::None);
        }
    }

    // At least 45 bytes: the name's length prefix (4), four coordinates (32), the width (8) and
    // the style byte (1).
    void line(const Line& l) {
        m_out << l.name << l.from.x() << l.from.y() << l.to.x() << l.to.y() << l.width
              << quint8(l.style);
    }

    // At least 37 bytes: page, texts, lines and keepTogether as quint32 (16), top and height (16),
    // the flag (1) and the outline's length prefix (4).
    void band(const PlacedBand& b) {
        m_out << quint32(b.page) << b.top << b.height << quint32(b.texts) << quint32(b.lines)
              << quint8(b.startNewPage) << quint32(b.keepTogether) << b.outline;
    }

    QDataStream& m_out;
};

// Internal signals of Reader; fromBytes() turns each into the matching ReportError, so neither
// leaves this file.
struct Damaged {};
struct TooLarge {};

// Decodes the payload, checking every read, count and value; throws Damaged at the first fault.
class Reader {
public:
    // `version` is the file's format version: below 2, only the name and pages are read, and the
    // report has no title and no bands.
    Reader(QDataStream& in, quint16 version)
        : m_in(in)
        , m_version(version) {}

    PreparedReport report() {
        PreparedReport r;
        r.name = string();
        const quint32 pages = count(57, Limits::pages);
        r.pages.reserve(pages);
        for (quint32 i = 0; i < pages; ++i)
            r.pages.append(page());
        if (m_version >= 2) {
            r.title = string();
            const quint32 bands = count(37, Limits::bands);
            r.bands.reserve(bands);
            for (quint32 i = 0; i < bands; ++i)
                r.bands.append(band());
            // Runs only once every band is read, because it compares the bands' summed counts with
            // the pages.
            checkBands(r);
        }
        // Bytes left over after the last field mean the payload does not have the structure the
        // header claims.
        if (!m_in.atEnd())
            throw Damaged{};
        return r;
    }

private:
    PreparedPage page() {
        PreparedPage p;
        const double w = length(), h = length();
        p.size = QSizeF(w, h);
        // Only Portrait (0) and Landscape (1) pass the bound.
        p.orientation = QPageLayout::Orientation(byte(1));
        const double l = length(), t = length(), r = length(), b = length();
        p.margins = QMarginsF(l, t, r, b);
        const quint32 texts = items(65);
        p.texts.reserve(texts);
        for (quint32 i = 0; i < texts; ++i)
            p.texts.append(text());
        const quint32 lines = items(45);
        p.lines.reserve(lines);
        for (quint32 i = 0; i < lines; ++i)
            p.lines.append(line());
        return p;
    }

    TextBox text() {
        TextBox t;
        t.name = name();
        const double x = length(), y = length(), w = length(), h = length();
        t.rect = QRectF(x, y, w, h);
        t.text = string();
        t.value = value();
        t.fontSize = length();
        // A zero or negative size is refused; length() already bounds the upper end.
        if (t.fontSize <= 0)
            throw Damaged{};
        t.bold = byte(1) != 0;
        quint32 alignment = 0;
        m_in >> alignment;
        check();
        if (alignment & ~quint32(knownAlignments.toInt()))
            throw Damaged{};
        t.alignment = Qt::Alignment::fromInt(int(alignment));
        t.rightToLeft = byte(1) != 0;
        // Any combination of the four FrameSide bits, 0 to 15, is accepted.
        t.frameSides = byte(AllSides);
        t.frameWidth = length();
        // The highest enumerator is the bound, so a byte outside the enum is refused; line styles
        // are read the same way.
        t.fill = Fill(byte(quint8(Fill::SilverGradient)));
        return t;
    }

    QVariant value() {
        // The tag is bounded by Date, so the switch handles every value that gets past byte().
        switch (ValueKind(byte(quint8(ValueKind::Date)))) {
        case ValueKind::None:
            return {};
        case ValueKind::Integer:
            return integer();
        case ValueKind::Real:
            // A real value must only be finite; its magnitude is not bounded the way lengths are.
            return number(std::numeric_limits<double>::max());
        case ValueKind::Date: {
            const QDate d = QDate::fromJulianDay(integer());
            if (!d.isValid())
                throw Damaged{};
            return d;
        }
        }
        throw Damaged{};
    }

    Line line() {
        Line l;
        l.name = name();
        const double x1 = length(), y1 = length(), x2 = length(), y2 = length();
        l.from = QPointF(x1, y1);
        l.to = QPointF(x2, y2);
        l.width = length();
        l.style = LineStyle(byte(quint8(LineStyle::DashDotDot)));
        return l;
    }

    // A text, its length checked against the limits before it is read.
    PlacedBand band() {
        PlacedBand b;
        // The int() cast cannot overflow, because integer32() refuses anything above the largest
        // int.
        b.page = int(integer32());
        b.top = length();
        b.height = length();
        b.texts = int(integer32());
        b.lines = int(integer32());
        b.startNewPage = byte(1) != 0;
        b.keepTogether = int(integer32());
        b.outline = string();
        // Only the height must be non-negative; top may lie anywhere within plus or minus
        // largestLength.
        if (b.height < 0)
            throw Damaged{};
        return b;
    }

    // The bands follow the pages in order and take every box and line of them exactly once,
    // and a group kept together ends within the report.
    static void checkBands(const PreparedReport& r) {
        // Version 1 files and reports without bands skip the check, so their pages' items need no
        // band to claim them.
        if (r.bands.isEmpty())
            return;
        // The sums are qint64: up to 510,000 bands, each claiming up to the largest int, could
        // overflow an int.
        std::vector<qint64> texts(r.pages.size()), lines(r.pages.size());
        int page = 0;
        for (qsizetype i = 0; i < r.bands.size(); ++i) {
            const PlacedBand& b = r.bands[i];
            // Pages may not go backwards; because `page` starts at 0, this also catches a negative
            // page. A group may not run past the last band: with 3 bands, the band at index 2 may
            // keep at most 1 together.
            if (b.page < page || b.page >= r.pages.size() || b.keepTogether > r.bands.size() - i)
                throw Damaged{};
            page = b.page;
            texts[page] += b.texts;
            lines[page] += b.lines;
        }
        for (qsizetype p = 0; p < r.pages.size(); ++p) {
            // Each page's items must be claimed exactly: a page with 5 boxes whose bands claim 2
            // and 2 is refused.
            if (texts[p] != r.pages[p].texts.size() || lines[p] != r.pages[p].lines.size())
                throw Damaged{};
        }
    }

    // A count or index stored in 32 bits, within what an int holds.
    quint32 integer32() {
        quint32 n = 0;
        m_in >> n;
        check();
        if (n > quint32(std::numeric_limits<int>::max()))
            throw Damaged{};
        return n;
    }

    QString string() {
        // The length prefix is peeked, not read, so an oversized string is refused before
        // QDataStream allocates it; only then is the whole string read.
        const QByteArray size = m_in.device()->peek(sizeof(quint32));
        if (size.size() != sizeof(quint32))
            throw Damaged{};
        const quint32 bytes = qFromBigEndian<quint32>(size.constData());
        // 0xFFFFFFFF is QDataStream's marker for a null QString and carries no characters.
        if (bytes != 0xFFFFFFFF) {
            // The prefix counts UTF-16 bytes, so a prefix of 8000 means 4000 characters, which is
            // still within textLength. The running total spans all strings of the report.
            m_characters += bytes / 2;
            if (bytes / 2 > quint32(Limits::textLength) || m_characters > Limits::characters)
                throw TooLarge{};
        }
        QString s;
        m_in >> s;
        check();
        return s;
    }

    // Object names repeat on every page: each is kept once.
    QString name() {
        const QString read = string();
        // Returning the stored copy lets equal names on different pages share one implicitly
        // shared QString buffer.
        const auto known = m_names.constFind(read);
        if (known != m_names.cend())
            return *known;
        m_names.insert(read);
        return read;
    }

    qint64 integer() {
        qint64 i = 0;
        m_in >> i;
        check();
        return i;
    }

    quint8 byte(quint8 largest) {
        quint8 b = 0;
        m_in >> b;
        check();
        if (b > largest)
            throw Damaged{};
        return b;
    }

    double number(double largest) {
        double d = 0;
        m_in >> d;
        check();
        // Refuses NaN and infinities as well as anything larger in magnitude than `largest`.
        if (!std::isfinite(d) || std::abs(d) > largest)
            throw Damaged{};
        return d;
    }

    double length() { return number(largestLength); }

    // A count of at most `largest` things of at least `itemBytes` each, which must fit in
    // what is left.
    quint32 count(qint64 itemBytes, qint64 largest) {
        quint32 n = 0;
        m_in >> n;
        check();
        // Checked before the caller reserves memory. The qint64 product of a 32-bit count and an
        // item size of at most 65 cannot overflow.
        if (qint64(n) * itemBytes > m_in.device()->bytesAvailable())
            throw Damaged{};
        // Checked second, so a count that the remaining bytes could not back is reported as damage
        // rather than as size.
        if (n > largest)
            throw TooLarge{};
        return n;
    }

    // A count of boxes or lines, which add up over all pages.
    quint32 items(qint64 itemBytes) {
        // The budget shrinks as pages are read: after 499,990 items, the next count may be at most
        // 10.
        const quint32 n = count(itemBytes, Limits::items - m_items);
        m_items += n;
        return n;
    }

    // Any failed read leaves the stream's status other than Ok, and every read helper calls this
    // right after reading.
    void check() const {
        if (m_in.status() != QDataStream::Ok)
            throw Damaged{};
    }

    QDataStream& m_in;
    const quint16 m_version;
    // Items and characters read so far in the whole report, for the limits that span all pages.
    qint64 m_items = 0;
    qint64 m_characters = 0;
    QSet<QString> m_names;
};

// SHA-256 over the compressed contents; fromBytes() compares it before unpacking anything.
QByteArray digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

[[noreturn]] void refuseForeign() {
    throw ReportError(QStringLiteral("هذا الملف ليس تقريرا محفوظا من هذا البرنامج."));
}

[[noreturn]] void refuseDamaged() {
    throw ReportError(QStringLiteral("هذا الملف تالف ولا يمكن فتحه."));
}

[[noreturn]] void refuseTooLarge() {
    throw ReportError(QStringLiteral("هذا الملف أكبر من أي تقرير يصنعه البرنامج، فلا يُفتح."));
}

// Unpacks what qCompress() packed (the unpacked size, big-endian, then a zlib stream), refusing
// contents beyond the limit before allocating them and a stream that does not give exactly the
// size announced.
QByteArray unpack(const QByteArray& packed) {
    // Four bytes are needed for the size prefix.
    if (packed.size() < 4)
        refuseDamaged();
    const quint32 size = qFromBigEndian<quint32>(packed.constData());
    // The announced size alone decides, so a file that claims more than the limit is refused
    // before any memory is allocated.
    if (size > Limits::contentBytes)
        refuseTooLarge();
    // A payload always holds at least the name's length prefix and the page count, so a size of
    // zero means damage.
    if (size == 0)
        refuseDamaged();
    QByteArray unpacked(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        refuseDamaged();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + 4));
    stream.avail_in = uInt(packed.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    stream.avail_out = uInt(size);
    // Z_FINISH into a buffer of exactly the announced size: a stream that would inflate to more
    // fills the buffer without reaching Z_STREAM_END.
    const int result = inflate(&stream, Z_FINISH);
    // All three must hold: the stream ended, it filled the buffer exactly, and it left no trailing
    // input.
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    // Called before the check, so the zlib state is freed on both paths.
    inflateEnd(&stream);
    if (!whole)
        refuseDamaged();
    return unpacked;
}

} // namespace

// Bands with an empty outline open no block and are left out.
QList<OutlineEntry> PreparedReport::outline() const {
    QList<OutlineEntry> entries;
    for (const PlacedBand& b : bands) {
        if (!b.outline.isEmpty())
            entries.append({b.outline, b.page, b.top});
    }
    return entries;
}

QString documentSubject() {
    return QStringLiteral("توزيع حراسة الامتحانات");
}

PreparedReport PreparedReport::pageRange(int first, int last) const {
    PreparedReport range;
    range.name = name;
    range.title = title;
    // mid() takes last - first + 1 pages: first 2 and last 4 give pages 2, 3 and 4.
    range.pages = pages.mid(first, last - first + 1);
    for (const PlacedBand& b : bands) {
        if (b.page >= first && b.page <= last) {
            range.bands.append(b);
            // Band page numbers become relative to the range, so page 2 of the report is page 0 of
            // the range.
            range.bands.last().page -= first;
        }
    }
    // Keeps checkBands() satisfied when the range is saved: with 4 bands in the range, the band at
    // index 2 keeping 5 together is cut to 2.
    for (qsizetype i = 0; i < range.bands.size(); ++i) // groups end with the range
        range.bands[i].keepTogether =
            int(std::min<qsizetype>(range.bands[i].keepTogether, range.bands.size() - i));
    return range;
}

QByteArray PreparedReport::toBytes() const {
    QByteArray payload;
    {
        // The inner stream is scoped so that it is finished with before the payload is compressed.
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(streamVersion);
        Writer(out).report(*this);
    }
    // qCompress() puts the unpacked size before the zlib stream, big-endian, and unpack() reads it
    // back.
    const QByteArray packed = qCompress(payload);

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    // Header order: magic, version, the packed bytes with their QByteArray length prefix, then the
    // SHA-256 of those packed bytes.
    out << fileMagic << fileVersion << packed << digest(packed);
    return bytes;
}

PreparedReport PreparedReport::fromBytes(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // A file too short for the header, or one with the wrong magic, is reported as foreign rather
    // than as damaged.
    if (in.status() != QDataStream::Ok || magic != fileMagic)
        refuseForeign();
    // Older versions are read; only newer ones are refused, with their own message.
    if (version > fileVersion)
        throw ReportError(
            QStringLiteral("هذا الملف محفوظ بإصدار أحدث من البرنامج ولا يمكن فتحه بهذا الإصدار."));

    QByteArray packed, storedDigest;
    in >> packed >> storedDigest;
    // Trailing bytes or a checksum mismatch are refused before any unpacking.
    if (in.status() != QDataStream::Ok || !in.atEnd() || storedDigest != digest(packed))
        refuseDamaged();
    QByteArray payload = unpack(packed);

    // The payload is read through a QBuffer device, which string() peeks and count() measures.
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream payloadIn(&buffer);
    payloadIn.setVersion(streamVersion);
    // Reader's internal exceptions become ReportError here; the refuse functions never return, so
    // control cannot fall off the end.
    try {
        return Reader(payloadIn, version).report();
    } catch (const Damaged&) {
        refuseDamaged();
    } catch (const TooLarge&) {
        refuseTooLarge();
    }
}

QString PreparedReport::documentTitle() const {
    return stored::plainLine(title.isEmpty() ? name : title);
}

void PreparedReport::save(const QString& fileName) const {
    writeFileSafely(fileName, toBytes());
}

PreparedReport PreparedReport::load(const QString& fileName) {
    QFile file(fileName);
    const QString shown = QDir::toNativeSeparators(fileName);
    // Not opened at all unless a plain file: opening a pipe would wait for a writer.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("تعذر فتح الملف %1: %2")
                .arg(shown, fileProblem(fileName, FileUse::Read, file.errorString())));
    try {
        // The file's size is checked before readAll(), so an oversized file is never read into
        // memory.
        if (file.size() > largestFile)
            refuseTooLarge();
        return fromBytes(file.readAll());
    } catch (const ReportError& e) {
        // Every message from reading is prefixed with the file's native path on a line of its own.
        throw ReportError(shown + QStringLiteral("\n") + e.message());
    }
}

} // namespace hirasa::reports
