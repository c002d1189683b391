#include "exchange/CsvReader.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/SheetFile.h"
#include "exchange/XlsxReader.h"
#include "support/ListFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <zip.h>

using namespace hirasa;
using namespace hirasa::exchange;

namespace {

const QByteArray relationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const QByteArray officeRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A zip archive of the test's own making; an entry is given as bytes or as a file to copy.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    }
    void add(const QString& name, const QByteArray& bytes) {
        m_kept << bytes;
        zip_source_t* source = zip_source_buffer(m_zip, m_kept.last().constData(),
                                                 zip_uint64_t(m_kept.last().size()), 0);
        zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    void addFile(const QString& name, const QString& file) {
        zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(file).constData(), 0, -1);
        zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    bool close() { return zip_close(m_zip) == 0; }

private:
    zip_t* m_zip = nullptr;
    QList<QByteArray> m_kept; // the buffers stay until the archive is written
};

// The parts every workbook has, around the given first sheet.
void addWorkbookParts(ZipWriter& zip) {
    zip.add(QStringLiteral("_rels/.rels"),
            "<Relationships xmlns=\"" + relationshipsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                officeRelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.add(QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + officeRelNs +
                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships xmlns=\"" + relationshipsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                officeRelNs + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
}

QByteArray sheetXml(const QByteArray& sheetData) {
    return "<worksheet xmlns=\"" + mainNs + "\"><sheetData>" + sheetData +
           "</sheetData></worksheet>";
}

// Writes `times` copies of `unit` between `head` and `tail` into a file, a piece at a time.
void writeRepeated(const QString& path, const QByteArray& head, const QByteArray& unit,
                   qint64 times, const QByteArray& tail) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(head);
    const qint64 perPiece = qMax<qint64>(1, (1 << 20) / unit.size());
    const QByteArray piece = unit.repeated(perPiece);
    for (qint64 written = 0; written < times; written += perPiece)
        file.write(written + perPiece <= times ? piece : unit.repeated(times - written));
    file.write(tail);
}

// Makes the local and central headers of `entry` claim 1000 bytes uncompressed, as a hostile
// archive would to slip past a check of the declared size.
void understateSizes(const QString& path, const QByteArray& entry) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto patch = [&](const QByteArray& signature, int nameAt, int sizeAt) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0;
             at = bytes.indexOf(signature, at + 1)) {
            if (bytes.mid(at + nameAt, entry.size()) == entry)
                qToLittleEndian<quint32>(1000, bytes.data() + at + sizeAt);
        }
    };
    patch("PK\x03\x04", 30, 22);
    patch("PK\x01\x02", 46, 24);
    file.seek(0);
    file.write(bytes);
}

QString errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ExchangeError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

} // namespace

class tst_ImportFiles : public QObject {
    Q_OBJECT

private slots:
    void workbookCells_data();
    void workbookCells();
    void workbookDateAndTimeFormats();
    void csvFormats_data();
    void csvFormats();
    void csvFormatChosenByHand();
    void unreadableFiles_data();
    void unreadableFiles();
    void zipBombIsRefused_data();
    void zipBombIsRefused();
    void millionRowsAreRefused_data();
    void millionRowsAreRefused();
    void farColumnsAreLeftOut();

private:
    QTemporaryDir m_dir;
};

void tst_ImportFiles::workbookCells_data() {
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

void tst_ImportFiles::workbookCells() {
    QFETCH(bool, inlineStrings);
    const QString path = m_dir.filePath(QStringLiteral("cells.xlsx"));
    test::writeXlsx(path,
                    {{QStringLiteral("اللقب و الاسم"), QStringLiteral("عدد")},
                     {},
                     {QStringLiteral("  أحمد بن علي "), 3, 2.5, true, QDate(2025, 6, 10),
                      QTime(8, 30), QVariant(), QStringLiteral("ﻻ")}},
                    inlineStrings);

    const Sheet sheet = readXlsx(path).first();
    QCOMPARE(sheet.rows.size(), 2); // the empty row is left out
    QCOMPARE(sheet.rows[0].line, 1);
    QCOMPARE(sheet.rows[0].cells,
             (QVariantList{QStringLiteral("اللقب و الاسم"), QStringLiteral("عدد")}));
    const SheetRow& row = sheet.rows[1];
    QCOMPARE(row.line, 3);
    QCOMPARE(row.cells.size(), 8);
    QCOMPARE(row.cells[0], QVariant(QStringLiteral("  أحمد بن علي ")));
    QCOMPARE(row.cells[1], QVariant(3.0));
    QCOMPARE(row.cells[2], QVariant(2.5));
    QCOMPARE(row.cells[3], QVariant(true));
    QCOMPARE(row.cells[4], QVariant(QDate(2025, 6, 10)));
    QCOMPARE(row.cells[5], QVariant(QTime(8, 30)));
    QVERIFY(!row.cells[6].isValid());
    QCOMPARE(row.cells[7], QVariant(QStringLiteral("ﻻ")));
}

void tst_ImportFiles::workbookDateAndTimeFormats() {
    // Built-in and own formats, as other programs write them: 14 (a short date), 20 (h:mm),
    // 22 (date and time), an own date format with quoted text and a locale tag, a number.
    const QString path = m_dir.filePath(QStringLiteral("formats.xlsx"));
    ZipWriter zip(path);
    addWorkbookParts(zip);
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships xmlns=\"" + relationshipsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                officeRelNs + "/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>" +
                "<Relationship Id=\"rId2\" Type=\"" + officeRelNs +
                "/styles\" Target=\"styles.xml\"/></Relationships>");
    zip.add(QStringLiteral("xl/styles.xml"),
            "<styleSheet xmlns=\"" + mainNs +
                "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                "formatCode=\"[$-1010000]yyyy/mm/dd;@\"/><numFmt numFmtId=\"165\" "
                "formatCode=\"0.00&quot; days&quot;\"/></numFmts>"
                "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                "<xf numFmtId=\"20\"/><xf numFmtId=\"22\"/><xf numFmtId=\"164\"/>"
                "<xf numFmtId=\"165\"/></cellXfs></styleSheet>");
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            sheetXml("<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45818</v></c>"
                     "<c r=\"B2\" s=\"2\"><v>0.375</v></c><c r=\"C2\" s=\"3\"><v>45818.5</v></c>"
                     "<c r=\"D2\" s=\"4\"><v>45818</v></c><c r=\"E2\" s=\"5\"><v>45818</v></c>"
                     "<c r=\"F2\" t=\"b\"><v>0</v></c><c r=\"G2\" t=\"str\"><f>A1</f>"
                     "<v>نص</v></c><c r=\"H2\" t=\"d\"><v>2025-06-11</v></c></row>"));
    QVERIFY(zip.close());

    const Sheet sheet = readXlsx(path).first();
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.rows[0].line, 2);
    QCOMPARE(sheet.rows[0].cells,
             (QVariantList{QDate(2025, 6, 10), QTime(9, 0),
                           QDateTime(QDate(2025, 6, 10), QTime(12, 0)), QDate(2025, 6, 10), 45818.0,
                           false, QStringLiteral("نص"), QDate(2025, 6, 11)}));
}

void tst_ImportFiles::csvFormats_data() {
    QTest::addColumn<bool>("windows1256");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("quoteAll");
    QTest::newRow("utf-8, comma") << false << false << QChar(u',') << false;
    QTest::newRow("utf-8 with mark, semicolon") << false << true << QChar(u';') << false;
    QTest::newRow("windows-1256, semicolon") << true << false << QChar(u';') << false;
    QTest::newRow("windows-1256, comma, all quoted") << true << false << QChar(u',') << true;
}

void tst_ImportFiles::csvFormats() {
    QFETCH(bool, windows1256);
    QFETCH(bool, byteOrderMark);
    QFETCH(QChar, separator);
    QFETCH(bool, quoteAll);
    const QList<QStringList> rows{
        {QStringLiteral("اللقب و الاسم"), QStringLiteral("التخصص"), QStringLiteral("يوم الراحة")},
        {QStringLiteral("بن علي، أحمد"), QStringLiteral("رياضيات; فيزياء"),
         QStringLiteral("السبت")},
        {QStringLiteral("\"الشيخ\" محمد"), QStringLiteral("سطر\nثان"), QStringLiteral("الأحد")},
        {QStringLiteral("عمر"), QString(), QStringLiteral("الاثنين")},
    };
    const QByteArray bytes = test::csvBytes(rows, separator, windows1256, byteOrderMark, quoteAll);

    const CsvFormat format = detectCsvFormat(bytes);
    QCOMPARE(format.encoding, windows1256 ? TextEncoding::Windows1256 : TextEncoding::Utf8);
    QCOMPARE(format.separator, separator);
    const Sheet sheet = readCsv(bytes, format);
    QCOMPARE(sheet.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (const QVariant& cell : sheet.rows[r].cells)
            cells << cell.toString();
        while (cells.size() < rows[r].size())
            cells << QString();
        QCOMPARE(cells, rows[r]);
    }
    // The quoted line break makes the last record start one line further down.
    QCOMPARE(sheet.rows.last().line, 5);
}

void tst_ImportFiles::csvFormatChosenByHand() {
    const QString path = m_dir.filePath(QStringLiteral("chosen.csv"));
    test::writeFile(
        path, test::csvBytes({{QStringLiteral("القسم"), QStringLiteral("1;2;3")}}, u',', true));
    const SheetFile detected = readSheetFile(path);
    QCOMPARE(detected.csv, (CsvFormat{TextEncoding::Windows1256, u';'}));
    QCOMPARE(detected.sheets[0].rows[0].cells[0], QVariant(QStringLiteral("القسم,1")));
    QCOMPARE(detected.sheets[0].rows[0].cells.size(), 3);

    const SheetFile chosen = readSheetFile(path, CsvFormat{TextEncoding::Windows1256, u','});
    QCOMPARE(chosen.sheets[0].rows[0].cells,
             (QVariantList{QStringLiteral("القسم"), QStringLiteral("1;2;3")}));
}

void tst_ImportFiles::unreadableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is made by the test below
    QTest::addColumn<QString>("message");
    QTest::newRow("text named .xlsx")
        << "list.xlsx" << QByteArray("name,day\n") << texts::notAWorkbook();
    QTest::newRow("broken zip") << "broken.xlsx" << QByteArray("PK\x03\x04garbage", 11)
                                << texts::notAWorkbook();
    QTest::newRow("old excel") << "old.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                               << texts::oldExcelFormat();
    QTest::newRow("empty csv") << "empty.csv" << QByteArray("\xEF\xBB\xBF\r\n ,, \r\n")
                               << texts::emptyFile();
    QTest::newRow("zip without a workbook")
        << "other.xlsx" << QByteArray() << texts::notAWorkbook();
    QTest::newRow("empty sheet") << "empty.xlsx" << QByteArray() << texts::emptyFile();
    QTest::newRow("damaged sheet") << "damaged.xlsx" << QByteArray() << texts::damagedWorkbook();
    QTest::newRow("shared string out of range")
        << "strings.xlsx" << QByteArray() << texts::damagedWorkbook();
}

void tst_ImportFiles::unreadableFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    if (!bytes.isEmpty()) {
        test::writeFile(path, bytes);
    } else if (name == u"empty.xlsx") {
        test::writeXlsx(path, {});
    } else {
        ZipWriter zip(path);
        if (name == u"other.xlsx") {
            zip.add(QStringLiteral("readme.txt"), "not a workbook");
        } else {
            addWorkbookParts(zip);
            zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
                    name == u"damaged.xlsx" ? sheetXml("<row><c><v>1</v></c></row>").left(60)
                                            : sheetXml("<row><c t=\"s\"><v>7</v></c></row>"));
        }
        QVERIFY(zip.close());
    }
    QCOMPARE(errorOf([&] { readSheetFile(path); }), message);
}

void tst_ImportFiles::zipBombIsRefused_data() {
    QTest::addColumn<bool>("sizeUnderstated");
    // Refused on the size the archive declares.
    QTest::newRow("size declared") << false;
    // Refused while inflating, once more than the ceiling has come out.
    QTest::newRow("size understated") << true;
}

void tst_ImportFiles::zipBombIsRefused() {
    QFETCH(bool, sizeUnderstated);
    // 80 MiB of blanks inside the sheet, a few dozen kilobytes once compressed.
    const QString inflated = m_dir.filePath(QStringLiteral("blanks.xml"));
    const QByteArray sheet = sheetXml("<row><c t=\"inlineStr\"><is><t></t></is></c></row>");
    const qsizetype split = sheet.indexOf("</t>");
    writeRepeated(inflated, sheet.left(split), " ", 80LL << 20, sheet.mid(split));
    const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    ZipWriter zip(path);
    addWorkbookParts(zip);
    zip.addFile(QStringLiteral("xl/worksheets/sheet1.xml"), inflated);
    QVERIFY(zip.close());
    QFile::remove(inflated);
    QVERIFY(QFileInfo(path).size() < 1 << 20);
    if (sizeUnderstated)
        understateSizes(path, "xl/worksheets/sheet1.xml");

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(errorOf([&] { readSheetFile(path); }), texts::partTooLarge());
    qInfo("zip bomb refused in %lld ms", timer.elapsed());
}

void tst_ImportFiles::millionRowsAreRefused_data() {
    QTest::addColumn<bool>("workbook");
    QTest::newRow("workbook") << true;
    QTest::newRow("csv") << false;
}

void tst_ImportFiles::millionRowsAreRefused() {
    QFETCH(bool, workbook);
    const QString rows = m_dir.filePath(QStringLiteral("rows"));
    const QString path =
        m_dir.filePath(workbook ? QStringLiteral("rows.xlsx") : QStringLiteral("rows.csv"));
    if (workbook) {
        const QByteArray sheet = sheetXml(QByteArray());
        const qsizetype split = sheet.indexOf("</sheetData>");
        writeRepeated(rows, sheet.left(split), "<row><c><v>1</v></c></row>", 1000000,
                      sheet.mid(split));
        ZipWriter zip(path);
        addWorkbookParts(zip);
        zip.addFile(QStringLiteral("xl/worksheets/sheet1.xml"), rows);
        QVERIFY(zip.close());
        QFile::remove(rows);
    } else {
        writeRepeated(path, "name\r\n", "x\r\n", 1000000, QByteArray());
    }

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(errorOf([&] { readSheetFile(path); }), texts::tooManyRows(ReadLimits().maxRows));
    qInfo("a million rows refused in %lld ms", timer.elapsed());
}

void tst_ImportFiles::farColumnsAreLeftOut() {
    ReadLimits limits;
    const QByteArray wide = "a" + QByteArray(",b").repeated(limits.maxColumns + 50);
    const Sheet csv = readCsv(wide, CsvFormat{}, limits);
    QCOMPARE(csv.rows[0].cells.size(), limits.maxColumns);

    const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
    ZipWriter zip(path);
    addWorkbookParts(zip);
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            sheetXml("<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c>"
                     "<c r=\"XFD1048576\"><v>2</v></c></row>"));
    QVERIFY(zip.close());
    const Sheet sheet = readXlsx(path, limits).first();
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.rows[0].line, 1048576);
    QCOMPARE(sheet.rows[0].cells, QVariantList{1.0});
}

QTEST_GUILESS_MAIN(tst_ImportFiles)
#include "tst_importfiles.moc"
