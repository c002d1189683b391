// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringEncoder>
#include <QTime>
#include <QVariant>
#include <QtTest>
#include <xlsxwriter.h>

namespace hirasa::test {

// Writes `rows` to the first sheet of an .xlsx workbook with libxlsxwriter, as another program
// would: QString as text (shared strings, or inline strings when `inlineStrings`), numbers,
// booleans, QDate as date cells, QTime as time cells; an invalid QVariant leaves the cell empty.
inline void writeXlsx(const QString& path, const QList<QVariantList>& rows,
                      bool inlineStrings = false) {
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    QVERIFY(workbook);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* time = workbook_add_format(workbook);
    format_set_num_format(time, "hh:mm");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const lxw_row_t row = lxw_row_t(r);
            const lxw_col_t col = lxw_col_t(c);
            switch (v.typeId()) {
            case QMetaType::QString:
                worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
                break;
            case QMetaType::Int:
            case QMetaType::Double:
                worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                break;
            case QMetaType::Bool:
                worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                break;
            case QMetaType::QDate: {
                lxw_datetime d{v.toDate().year(), v.toDate().month(), v.toDate().day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &d, date);
                break;
            }
            case QMetaType::QTime: {
                lxw_datetime t{0, 0, 0, v.toTime().hour(), v.toTime().minute(), 0};
                worksheet_write_datetime(sheet, row, col, &t, time);
                break;
            }
            default:
                break;
            }
        }
    }
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
}

// The bytes of a CSV file as a spreadsheet program saves it: fields quoted where they must be
// (or all of them), lines ended with CR LF, in UTF-8 (with or without its byte-order mark) or
// in Windows-1256.
inline QByteArray csvBytes(const QList<QStringList>& rows, QChar separator, bool windows1256,
                           bool byteOrderMark = false, bool quoteAll = false) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (QString field : row) {
            const bool quote = quoteAll || field.contains(separator) || field.contains(u'"') ||
                               field.contains(u'\n');
            field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            fields << (quote ? u'"' + field + u'"' : field);
        }
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    if (!windows1256)
        return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    QStringEncoder encoder("windows-1256");
    const QByteArray bytes = encoder.encode(text);
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace hirasa::test
