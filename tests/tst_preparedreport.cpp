// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreparedReport.h"
#include "reports/ReportError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <zlib.h>

using namespace hirasa::reports;

class tst_PreparedReport : public QObject {
    Q_OBJECT

private slots:
    void savedReportReadsBackEqual();
    void reportOfTheFirstVersionOpens();
    void damagedFileIsRefused_data();
    void damagedFileIsRefused();
    void fileBeyondTheLimitsIsRefused_data();
    void fileBeyondTheLimitsIsRefused();

private:
    static PreparedReport sample();
    static QByteArray fileAround(const QByteArray& payload, quint16 version = 1);
    static QByteArray fileAroundPacked(const QByteArray& packed, quint16 version = 1);
    static QByteArray packedZeros(qint64 size, quint32 announced);
    static void expectRefusal(const QByteArray& bytes, const QString& expected);
};

PreparedReport tst_PreparedReport::sample() {
    PreparedReport report;
    report.name = QStringLiteral("GeneralSchedule");
    PreparedPage page;
    page.size = QSizeF(297.0, 210.0);
    page.orientation = QPageLayout::Landscape;
    page.margins = QMarginsF(10.0, 5.0, 10.0, 5.0);
    TextBox heading;
    heading.name = QStringLiteral("title");
    heading.rect = QRectF(43.0, 22.0, 211.0, 9.0);
    heading.text = QStringLiteral("الجدول - 2023/2024");
    heading.fontSize = 20.0;
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    heading.frameSides = BottomSide;
    TextBox cell;
    cell.name = QStringLiteral("dateCell");
    cell.rect = QRectF(249.8, 39.3, 34.6, 6.0);
    cell.text = QStringLiteral("02/06/2024");
    cell.value = QDate(2024, 6, 2);
    cell.rightToLeft = true;
    cell.frameSides = AllSides;
    cell.fill = Fill::SilverGradient;
    TextBox number = cell;
    number.value = 7;
    number.bold = false;
    TextBox real = cell;
    real.value = 2.5;
    page.texts = {heading, cell, number, real};
    page.lines = {Line{QStringLiteral("dashedRule"), QPointF(13.0, 41.0), QPointF(284.0, 41.0),
                       0.53, LineStyle::DashDotDot}};
    report.pages = {page, PreparedPage()};
    report.title = QStringLiteral("الجدول العام - ثانوية الأمل");
    report.bands = {
        {0, 10.0, 21.0, 1, 0, true, 2, QStringLiteral("02/06/2024")},
        {0, 31.0, 14.0, 3, 1, false, 0, QString()},
        {1, 10.0, 0.0, 0, 0, true, 0, QString()},
    };
    return report;
}

QByteArray tst_PreparedReport::fileAround(const QByteArray& payload, quint16 version) {
    return fileAroundPacked(qCompress(payload), version);
}

QByteArray tst_PreparedReport::fileAroundPacked(const QByteArray& packed, quint16 version) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(0x48525052) << version << packed
        << QCryptographicHash::hash(packed, QCryptographicHash::Sha256);
    return bytes;
}

void tst_PreparedReport::savedReportReadsBackEqual() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.hrp"));
    const PreparedReport report = sample();
    report.save(file);
    QCOMPARE(PreparedReport::load(file), report);
    // Saving again replaces the file.
    PreparedReport shorter = report;
    shorter.pages.removeLast();
    shorter.bands.removeLast();
    shorter.save(file);
    QCOMPARE(PreparedReport::load(file), shorter);
}

// A file of the first version: pages only, whatever names it carries.
void tst_PreparedReport::reportOfTheFirstVersionOpens() {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QStringLiteral("GeneralSchedule") << quint32(1) << 297.0 << 210.0 << quint8(1)
            << 10.0 << 10.0 << 10.0 << 10.0;
        out << quint32(1) << QStringLiteral("heading") << 43.0 << 22.0 << 211.0 << 9.0
            << QStringLiteral("الجدول") << quint8(0) << 20.0 << quint8(1)
            << quint32(Qt::AlignHCenter | Qt::AlignTop) << quint8(0) << quint8(BottomSide) << 0.26
            << quint8(0);
        out << quint32(0);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hpr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileAround(payload, 1));
    file.close();

    const PreparedReport report = PreparedReport::load(path);
    QCOMPARE(report.name, QStringLiteral("GeneralSchedule"));
    QCOMPARE(report.documentTitle(), QStringLiteral("GeneralSchedule")); // no title then
    QCOMPARE(report.pages.size(), 1);
    QCOMPARE(report.pages[0].texts.size(), 1);
    QCOMPARE(report.pages[0].texts[0].name, QStringLiteral("heading"));
    QCOMPARE(report.pages[0].texts[0].text, QStringLiteral("الجدول"));
    QVERIFY(report.bands.isEmpty());
    QVERIFY(report.outline().isEmpty());
}

void tst_PreparedReport::damagedFileIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // part of the message

    const QString foreign = QStringLiteral("ليس تقريرا");
    const QString damaged = QStringLiteral("تالف");
    const QByteArray good = sample().toBytes();

    QTest::newRow("empty file") << QByteArray() << foreign;
    QTest::newRow("another kind of file") << QByteArray("%PDF-1.6\n%...") << foreign;
    QTest::newRow("cut short") << good.left(good.size() / 2) << damaged;
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    QTest::newRow("one byte changed") << flipped << damaged;
    QTest::newRow("bytes after the end") << good + QByteArray("xyz") << damaged;
    QByteArray newer = good;
    newer[5] = char(3); // the version follows the four bytes of the magic number
    QTest::newRow("newer format") << newer << QStringLiteral("أحدث");

    // Sound checksums around contents that lie: the reader must check every count and value.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QStringLiteral("GeneralSchedule") << quint32(0xFFFFFFF0);
    }
    QTest::newRow("page count beyond the contents") << fileAround(payload) << damaged;
    payload.clear();
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QStringLiteral("GeneralSchedule") << quint32(1)
            << std::numeric_limits<double>::quiet_NaN() << 210.0 << quint8(0) << 10.0 << 10.0
            << 10.0 << 10.0 << quint32(0) << quint32(0);
    }
    QTest::newRow("page width not a number") << fileAround(payload) << damaged;
    payload.clear();
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QStringLiteral("GeneralSchedule") << quint32(1) << 297.0 << 210.0 << quint8(9);
    }
    QTest::newRow("unknown orientation") << fileAround(payload) << damaged;

    // Bands that do not account for the pages' boxes exactly.
    const auto withBands = [](const QList<PlacedBand>& bands) {
        PreparedReport report = sample();
        report.bands = bands;
        return report.toBytes();
    };
    QTest::newRow("bands that leave a box out")
        << withBands({{0, 10.0, 21.0, 1, 0, true, 0, {}}, {0, 31.0, 14.0, 2, 1, false, 0, {}}})
        << damaged;
    QTest::newRow("a band on a page that is not there")
        << withBands({{0, 10.0, 21.0, 4, 1, true, 0, {}}, {2, 10.0, 1.0, 0, 0, true, 0, {}}})
        << damaged;
    QTest::newRow("bands out of page order")
        << withBands({{1, 10.0, 1.0, 0, 0, true, 0, {}}, {0, 10.0, 21.0, 4, 1, true, 0, {}}})
        << damaged;
    QTest::newRow("a group kept together beyond the last band")
        << withBands({{0, 10.0, 21.0, 4, 1, true, 3, {}}, {1, 10.0, 1.0, 0, 0, true, 0, {}}})
        << damaged;
}

void tst_PreparedReport::damagedFileIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    expectRefusal(bytes, expected);
}

// `size` zero bytes packed as qCompress() packs them, with `announced` as the unpacked size,
// made in pieces so that the test itself never holds them all.
QByteArray tst_PreparedReport::packedZeros(qint64 size, quint32 announced) {
    QByteArray packed(4, Qt::Uninitialized);
    qToBigEndian(announced, packed.data());
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray zeros(1 << 20, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    for (qint64 left = size;;) {
        const qint64 piece = std::min<qint64>(left, zeros.size());
        left -= piece;
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = uInt(piece);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, flush);
            packed.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (result == Z_STREAM_END)
            break;
    }
    deflateEnd(&stream);
    return packed;
}

void tst_PreparedReport::fileBeyondTheLimitsIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // part of the message

    using Limits = PreparedReportLimits;
    const QString tooLarge = QStringLiteral("أكبر من أي تقرير");
    const qint64 beyond = Limits::contentBytes + 1;
    QTest::newRow("contents announced beyond the limit")
        << fileAroundPacked(packedZeros(beyond, quint32(beyond))) << tooLarge;
    QTest::newRow("contents longer than announced")
        << fileAroundPacked(packedZeros(beyond, 1000)) << QStringLiteral("تالف");

    const auto payload = [](const std::function<void(QDataStream&)>& write) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        write(out);
        return bytes;
    };
    // Enough bytes after each count for what it announces, so only the limit refuses it.
    QTest::newRow("too many pages") << fileAround(payload([](QDataStream& out) {
        out << QStringLiteral("GeneralSchedule") << quint32(Limits::pages + 1);
        out.writeRawData(QByteArray(57 * (Limits::pages + 1), '\0').constData(),
                         57 * (Limits::pages + 1));
    })) << tooLarge;
    const auto pageHead = [](QDataStream& out) {
        out << QStringLiteral("GeneralSchedule") << quint32(1) << 297.0 << 210.0 << quint8(1)
            << 10.0 << 10.0 << 10.0 << 10.0;
    };
    QTest::newRow("too many boxes") << fileAround(payload([&](QDataStream& out) {
        pageHead(out);
        out << quint32(Limits::items + 1);
        const QByteArray filler(65 * (Limits::items + 1), '\0');
        out.writeRawData(filler.constData(), int(filler.size()));
    })) << tooLarge;
    QTest::newRow("a text longer than any") << fileAround(payload([&](QDataStream& out) {
        pageHead(out);
        out << quint32(1) << QString(Limits::textLength + 1, QLatin1Char('x'));
        out.writeRawData(QByteArray(100, '\0').constData(), 100);
    })) << tooLarge;
}

void tst_PreparedReport::fileBeyondTheLimitsIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    expectRefusal(bytes, expected);
}

void tst_PreparedReport::expectRefusal(const QByteArray& bytes, const QString& expected) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.hrp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    try {
        PreparedReport::load(path);
        QFAIL("a damaged file was read");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(tst_PreparedReport)
#include "tst_preparedreport.moc"
