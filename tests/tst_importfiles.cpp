// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace hirasa;
using namespace hirasa::exchange;

namespace {

// These namespace URIs are spliced into the hand-written XML parts of the workbooks built below.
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
        // The bytes are kept in m_kept before being handed to libzip with freep 0, because libzip
        // reads them only when the archive is written. A QByteArray's data does not move when the
        // list grows, so earlier pointers stay valid.
        m_kept << bytes;
        zip_source_t* source = zip_source_buffer(m_zip, m_kept.last().constData(),
                                                 zip_uint64_t(m_kept.last().size()), 0);
        zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    void addFile(const QString& name, const QString& file) {
        // libzip reads the file only when the archive is written, with -1 taking it to its end, so
        // the file must still exist until close(). The callers remove it only after that.
        zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(file).constData(), 0, -1);
        zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // Writes the archive; every caller checks that this returns true.
    bool close() { return zip_close(m_zip) == 0; }

private:
    zip_t* m_zip = nullptr;
    QList<QByteArray> m_kept; // the buffers stay until the archive is written
};

// The parts every workbook has, around the given first sheet.
void addWorkbookParts(ZipWriter& zip) {
    // There are three parts: the root relationships pointing to the workbook, the workbook with
    // one sheet named S, and its relationships pointing to worksheets/sheet1.xml. The caller adds
    // the sheet part itself.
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

// Wraps the given row XML in sheetData and a worksheet in the main namespace.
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
    // A piece holds about 1 MiB of units, or at least one unit if the unit itself is larger, which
    // keeps the loop from stalling at zero. For example, 1,000,000 units of "x\r\n" give 349,525
    // per piece: two full pieces, then the remaining 300,950 units.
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
    // Scans each occurrence of the signature, starting the next search one byte further on. A
    // header is rewritten only when the entry name sits at nameAt, so the other entries keep their
    // sizes.
    const auto patch = [&](const QByteArray& signature, int nameAt, int sizeAt) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0;
             at = bytes.indexOf(signature, at + 1)) {
            if (bytes.mid(at + nameAt, entry.size()) == entry)
                qToLittleEndian<quint32>(1000, bytes.data() + at + sizeAt);
        }
    };
    patch("PK\x03\x04", 30, 22);
    patch("PK\x01\x02", 46, 24);
    // The patched buffer has the same length as the file, so writing it back from offset 0
    // replaces the file exactly.
    file.seek(0);
    file.write(bytes);
}

// Returns the ExchangeError message, or "no error" so that a comparison against the expected
// message fails visibly when nothing is thrown. Exceptions of any other type propagate.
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
    void hostileNumbersAreBounded_data();
    void hostileNumbersAreBounded();
    void wideFileStaysWithinItsMemory();
    void encodings_data();
    void encodings();
    void fileErrorsSayWhy_data();
    void fileErrorsSayWhy();
    void odsCells();
    void odsSpacesAreBounded();
    void workbookSheetsAndHiddenRows();
    void quotedValuesAreCut();

private:
    // All test functions share this directory. Data rows that reuse a file name write over the
    // previous file.
    QTemporaryDir m_dir;
};

void tst_ImportFiles::workbookCells_data() {
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

// The same cells are written once with shared strings and once with inline strings, and both must
// read back identically.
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
    // This replaces the relationships part added above with an absolute sheet target and a styles
    // part. Each cell's s attribute indexes cellXfs: s=1 gives format 14, so 45818 reads as
    // 2025-06-10, and s=2 gives format 20, so 0.375 of a day reads as 9:00.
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
    // Format 22 turns 45818.5 into the date at noon. Format 165 has quoted text, so its value
    // stays the number 45818.0. The formula cell gives its cached string, and t="d" gives an ISO
    // date.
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
    // The values contain both separators, quotes, a line break and an empty cell, so each encoding
    // and separator must round-trip all of them.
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
        // Padding with empty strings lets a row that was read with fewer cells still match when
        // the missing cells are empty.
        while (cells.size() < rows[r].size())
            cells << QString();
        QCOMPARE(cells, rows[r]);
    }
    // The quoted line break makes the last record start one line further down.
    QCOMPARE(sheet.rows.last().line, 5);
}

// The single row is written with ',' but its second value contains two semicolons, so detection
// picks ';' and yields three cells, the first of which is the heading joined to "1". Passing a
// CsvFormat overrides detection and gives the two written cells.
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
    // The length is passed explicitly so that the byte literal is taken at exactly 11 bytes.
    QTest::newRow("broken zip") << "broken.xlsx" << QByteArray("PK\x03\x04garbage", 11)
                                << texts::notAWorkbook();
    QTest::newRow("old excel") << "old.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                               << texts::oldExcelFormat();
    // A CSV whose lines hold no non-blank cell is reported as empty.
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
    // Explicit bytes are written as they are. empty.xlsx is a workbook with no rows. Of the
    // remaining archives, other.xlsx has no workbook parts, damaged.xlsx has sheet XML cut off
    // after 60 bytes, and strings.xlsx points to shared string 7 with no shared strings part.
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
    // 80LL << 20 is 83,886,080 spaces inside one inline string, and the archive must still come
    // out under 1 MiB.
    writeRepeated(inflated, sheet.left(split), " ", 80LL << 20, sheet.mid(split));
    const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    ZipWriter zip(path);
    addWorkbookParts(zip);
    zip.addFile(QStringLiteral("xl/worksheets/sheet1.xml"), inflated);
    QVERIFY(zip.close());
    // The inflated file is removed only now, because it is read when the archive is written.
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
        // The workbook holds one million rows of one numeric cell each. The CSV branch writes a
        // header and then a million lines of "x". Both must fail with the default row limit.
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
    // The CSV row has maxColumns + 51 cells and is cut to maxColumns without an error.
    const QByteArray wide = "a" + QByteArray(",b").repeated(limits.maxColumns + 50);
    const Sheet csv = readCsv(wide, CsvFormat{}, limits);
    QCOMPARE(csv.rows[0].cells.size(), limits.maxColumns);

    const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
    ZipWriter zip(path);
    addWorkbookParts(zip);
    // The last row of a sheet, 1048576, is accepted. Of its two cells only column A is kept, and
    // the cell in the far column is left out without an error.
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            sheetXml("<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c>"
                     "<c r=\"XFD1048576\"><v>2</v></c></row>"));
    QVERIFY(zip.close());
    const Sheet sheet = readXlsx(path, limits).first();
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.rows[0].line, 1048576);
    QCOMPARE(sheet.rows[0].cells, QVariantList{1.0});
}

void tst_ImportFiles::hostileNumbersAreBounded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // The first two rows give the largest row number, and the unnumbered row after it would come
    // next. The third is a row number of 20 digits, and in the last the repeat count runs past the
    // last row before another row follows. Every row must give damagedWorkbook.
    QTest::newRow("row number of a signed integer's largest")
        << "rows.xlsx"
        << sheetXml("<row r=\"2147483647\"><c><v>1</v></c></row><row><c><v>2</v></c></row>");
    QTest::newRow("row after the last row of a sheet")
        << "after.xlsx"
        << sheetXml("<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>");
    QTest::newRow("row number past any integer")
        << "huge.xlsx" << sheetXml("<row r=\"99999999999999999999\"><c><v>1</v></c></row>");
    QTest::newRow("ods rows repeated past the last row")
        << "rows.ods"
        << QByteArray("<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" "
                      "xmlns:text=\"x\"><office:body><office:spreadsheet><table:table "
                      "table:name=\"S\"><table:table-row table:number-rows-repeated="
                      "\"2147483647\"><table:table-cell/></table:table-row><table:table-row>"
                      "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
                      "</table:table-row></table:table></office:spreadsheet></office:body>"
                      "</office:document-content>");
}

// Row and column numbers in a sheet are checked before any arithmetic on them.
void tst_ImportFiles::hostileNumbersAreBounded() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(name);
    ZipWriter zip(path);
    if (name.endsWith(u".ods")) {
        // An OpenDocument file needs only the mimetype entry and content.xml here.
        zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
        zip.add(QStringLiteral("content.xml"), content);
    } else {
        addWorkbookParts(zip);
        zip.add(QStringLiteral("xl/worksheets/sheet1.xml"), content);
    }
    QVERIFY(zip.close());
    QCOMPARE(errorOf([&] { readSheetFile(path); }), texts::damagedWorkbook());
}

// The cells kept from a file are counted as they are read: a file too wide for its bound is
// refused before it fills the memory.
void tst_ImportFiles::wideFileStaysWithinItsMemory() {
    ReadLimits limits;
    // Setting both bounds to 1 MiB counts every cell as 1 MiB, so a row of maxColumns cells counts
    // maxColumns MiB. The bound therefore lies between 20 and 400 such rows.
    limits.minCellBytes = 1 << 20;
    limits.maxCellBytes = 1 << 20;
    const QByteArray row = "x" + QByteArray(",x").repeated(limits.maxColumns - 1) + "\r\n";
    QCOMPARE(errorOf([&] { readCsv(row.repeated(400), CsvFormat{}, limits); }),
             texts::partTooLarge());
    QCOMPARE(readCsv(row.repeated(20), CsvFormat{}, limits).rows.size(), 20);
}

void tst_ImportFiles::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstCell"); // empty: refused with `message`
    QTest::addColumn<QString>("message");
    const QString text = QStringLiteral("الاسم;المادة\r\nعمر;رياضيات\r\nسعاد;فيزياء\r\n");
    // UTF-16 is built by hand, one code unit per QChar, with the low byte first for little-endian
    // and the high byte first for big-endian, each behind its mark.
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar c : text) {
        little += char(c.unicode() & 0xFF);
        little += char(c.unicode() >> 8);
        big += char(c.unicode() >> 8);
        big += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 little-endian with its mark") << little << "الاسم" << QString();
    QTest::newRow("UTF-16 big-endian with its mark") << big << "الاسم" << QString();
    QByteArray broken = text.toUtf8();
    broken.insert(broken.lastIndexOf("\r\n", broken.size() - 3) + 4, '\xFF');
    QTest::newRow("UTF-8 with one bad byte")
        << broken << QString() << texts::badEncoding(QStringLiteral("UTF-8"), 3);
    QTest::newRow("UTF-16 without its mark") << little.mid(2) << QString() << texts::notText(1);
    QTest::newRow("Windows-1256 with control bytes")
        << QByteArray("name,day\r\n").append(char(0xC7)).append("x\x01y,z\r\n") << QString()
        << texts::notText(2);
}

void tst_ImportFiles::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstCell);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("encoded.csv"));
    test::writeFile(path, bytes);
    if (firstCell.isEmpty()) {
        QCOMPARE(errorOf([&] { readSheetFile(path); }), message);
        return;
    }
    const SheetFile file = readSheetFile(path);
    // Both byte orders must be detected as Utf16 with ';' as the separator.
    QCOMPARE(file.csv->encoding, TextEncoding::Utf16);
    QCOMPARE(file.csv->separator, QChar(u';'));
    QCOMPARE(file.sheets[0].rows.size(), 3);
    QCOMPARE(file.sheets[0].rows[0].cells.value(0).toString(), firstCell);
    QCOMPARE(file.sheets[0].rows[2].cells.value(1).toString(), QStringLiteral("فيزياء"));
}

void tst_ImportFiles::fileErrorsSayWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "الملف غير موجود";
    QTest::newRow("folder") << "folder"
                            << "هذا مجلد وليس ملفا";
    QTest::newRow("fifo") << "fifo"
                          << "ليس ملفا عاديا (جهاز أو أنبوب)";
    QTest::newRow("no permission") << "private"
                                   << "لا إذن لك بقراءة الملف";
}

// A file that cannot be opened is named with the reason, in Arabic, never "Unknown error".
void tst_ImportFiles::fileErrorsSayWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // The Arabic file name checks that a non-ASCII path is carried into the message. For
    // "missing", nothing is created.
    const QString path = m_dir.filePath(QStringLiteral("قائمة الأساتذة ") + kind);
    if (kind == u"folder") {
        QVERIFY(QDir(m_dir.path()).mkdir(QFileInfo(path).fileName()));
    } else if (kind == u"fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"private") {
        if (geteuid() == 0)
            QSKIP("the superuser reads every file");
        test::writeFile(path, "name\r\n");
        // With only the owner-write permission left, the owner cannot read the file; the superuser
        // is skipped above because it could.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    QCOMPARE(errorOf([&] { readSheetFile(path); }), texts::cannotOpen(path, reason));
}

// An OpenDocument spreadsheet as LibreOffice writes one: repeated rows and cells, a merged
// title, spans and runs of spaces in text, date, time and float values, a hidden row, several
// sheets, and a million empty rows repeated at the end.
void tst_ImportFiles::odsCells() {
    const QString path = m_dir.filePath(QStringLiteral("cells.ods"));
    ZipWriter zip(path);
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    zip.add(QStringLiteral("content.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0">
<office:body><office:spreadsheet>
<table:table table:name="أولى"><table:table-column table:number-columns-repeated="3"/>
<table:table-row><table:table-cell office:value-type="string" table:number-columns-spanned="3"><text:p>عنوان</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated="2"/></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="2"/><table:table-cell office:value-type="float" office:value="2.5"><text:p>2,5</text:p></table:table-cell></table:table-row>
<table:table-row table:visibility="collapse"><table:table-cell office:value-type="string"><text:p>سي<text:span>د</text:span><text:s text:c="2"/>علي</text:p><text:p>سطر</text:p></table:table-cell><table:table-cell office:value-type="date" office:date-value="2025-05-25"/><table:table-cell office:value-type="time" office:time-value="PT08H30M00S"/></table:table-row>
<table:table-row><table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell><table:table-cell office:value-type="boolean" office:boolean-value="true" table:number-columns-repeated="1000000"/></table:table-row>
<table:table-row table:number-rows-repeated="1048571"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="ثانية"><table:table-row><table:table-cell office:value-type="string"><text:p>ب</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>)");
    QVERIFY(zip.close());

    // The rows add up to 1 + 2 + 1 + 1 + 1048571 = 1048576, exactly the last row of a sheet, so
    // the trailing empty rows are dropped without tripping the row-number check.
    const SheetFile file = readSheetFile(path);
    QCOMPARE(file.sheets.size(), 2);
    QCOMPARE(file.sheets[0].name, QStringLiteral("أولى"));
    QCOMPARE(file.sheets[1].rows[0].cells, QVariantList{QStringLiteral("ب")});
    const QList<SheetRow>& rows = file.sheets[0].rows;
    QCOMPARE(rows.size(), 5);
    // The spanned title gives one cell, and its covered cells add none.
    QCOMPARE(rows[0].cells, QVariantList{QStringLiteral("عنوان")});
    QCOMPARE(rows[1].line, 2);
    QCOMPARE(rows[2].line, 3);
    QCOMPARE(rows[2].cells, (QVariantList{QVariant(), QVariant(), 2.5}));
    QCOMPARE(rows[3].line, 4);
    QVERIFY(rows[3].hidden);
    // Spans are joined, a run of c=2 gives two spaces, paragraphs are joined with a line break,
    // and the date and time come back typed.
    QCOMPARE(rows[3].cells,
             (QVariantList{QStringLiteral("سيد  علي\nسطر"), QDate(2025, 5, 25), QTime(8, 30)}));
    // The error cell keeps its displayed text, and the boolean repeated a million times is cut to
    // maxColumns cells.
    QCOMPARE(rows[4].cells.size(), ReadLimits().maxColumns);
    QCOMPARE(rows[4].cells[0], QVariant(QStringLiteral("#DIV/0!")));
    QCOMPARE(rows[4].cells[1], QVariant(true));
}

// Runs of spaces written as counts cannot make a few bytes of a file a text of gigabytes.
void tst_ImportFiles::odsSpacesAreBounded() {
    const QString path = m_dir.filePath(QStringLiteral("spaces.ods"));
    ZipWriter zip(path);
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    // 100,000 runs each claim 2147483647 spaces, and the text is expected to stop at 32767
    // characters, beginning with the 'a'.
    zip.add(QStringLiteral("content.xml"),
            "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\">"
            "<office:body><office:spreadsheet><table:table table:name=\"S\"><table:table-row>"
            "<table:table-cell office:value-type=\"string\"><text:p>a" +
                QByteArray("<text:s text:c=\"2147483647\"/>").repeated(100000) +
                "b</text:p></table:table-cell></table:table-row></table:table>"
                "</office:spreadsheet></office:body></office:document-content>");
    QVERIFY(zip.close());
    const QString text = readSheetFile(path).sheets[0].rows[0].cells[0].toString();
    QCOMPARE(text.size(), 32767);
    QVERIFY(text.startsWith(u'a'));
}

void tst_ImportFiles::workbookSheetsAndHiddenRows() {
    const QString path = m_dir.filePath(QStringLiteral("sheets.xlsx"));
    ZipWriter zip(path);
    zip.add(QStringLiteral("_rels/.rels"),
            "<Relationships xmlns=\"" + relationshipsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                officeRelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    // The second sheet's part has a name other than sheetN.xml, so it can only be found through
    // its relationship.
    zip.add(QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + officeRelNs +
                "\"><sheets><sheet name=\"أ\" sheetId=\"1\" r:id=\"rId1\"/>"
                "<sheet name=\"ب\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>");
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships xmlns=\"" + relationshipsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                officeRelNs +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship "
                "Id=\"rId2\" Type=\"" +
                officeRelNs +
                "/worksheet\" Target=\"worksheets/b.xml\"/>"
                "</Relationships>");
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml("<row><c><v>1</v></c></row>"));
    zip.add(QStringLiteral("xl/worksheets/b.xml"),
            sheetXml("<row r=\"2\"><c><v>2</v></c></row><row r=\"3\" hidden=\"1\"><c><v>3</v>"
                     "</c></row>"));
    QVERIFY(zip.close());
    const SheetFile file = readSheetFile(path);
    QCOMPARE(file.sheets.size(), 2);
    QCOMPARE(file.sheets[1].name, QStringLiteral("ب"));
    // Both rows of the second sheet are kept; only the one marked hidden="1" has hidden set.
    QCOMPARE(file.sheets[1].rows.size(), 2);
    QVERIFY(!file.sheets[1].rows[0].hidden);
    QVERIFY(file.sheets[1].rows[1].hidden);
}

// A refused value of ten million characters is quoted by its first 79 and an ellipsis.
void tst_ImportFiles::quotedValuesAreCut() {
    const QString huge(10'000'000, u'ب');
    // The first 79 characters plus the ellipsis give 80 characters.
    QCOMPARE(texts::quoted(huge), QString(79, u'ب') + QChar(0x2026));
    // A message that quotes the huge value stays under 120 characters, and a short value is quoted
    // unchanged, with no ellipsis.
    QVERIFY(texts::notDate(QStringLiteral("التاريخ"), huge).size() < 120);
    QCOMPARE(texts::quoted(QStringLiteral("قصير")), QStringLiteral("قصير"));
}

QTEST_GUILESS_MAIN(tst_ImportFiles)
#include "tst_importfiles.moc"
