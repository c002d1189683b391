// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ListExport.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/OutputTarget.h"
#include "data/SaveFile.h"
#include "data/Statement.h"
#include "data/Values.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSql.h"
#include "exchange/ExchangeTexts.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace hirasa::exchange {

namespace {

// write reads each result column by its field's index, so each query's columns must follow the
// order of listFields for that kind.
const char* exportQuery(ListKind kind) {
    switch (kind) {
    case ListKind::Teachers:
        return sql::exportTeachers;
    case ListKind::Levels:
        return sql::exportLevels;
    case ListKind::Timetable:
        break;
    }
    return sql::exportTimetable;
}

// UTF-8 bytes, because libxlsxwriter takes char names. The temporary QByteArray lives until the
// end of the call that uses constData.
QByteArray sheetName(ListKind kind) {
    switch (kind) {
    case ListKind::Teachers:
        return QStringLiteral("الأساتذة").toUtf8();
    case ListKind::Levels:
        return QStringLiteral("المستويات").toUtf8();
    case ListKind::Timetable:
        break;
    }
    return QStringLiteral("جدول الاختبارات").toUtf8();
}

// For example, a text field of size 100 gets width 36 and one of size 30 gets 24. Dates and counts
// get 14 whatever their size.
double columnWidth(const ListField& field) {
    if (field.rule == FieldRule::Date || field.rule == FieldRule::Count)
        return 14;
    return field.maxLength > 50 ? 36 : 24;
}

// Builds the workbook in a file of libxlsxwriter's own; nothing is left open after a failure.
class ListWorkbook {
public:
    // `path` is where the workbook is built, `shownPath` the file the user asked for.
    ListWorkbook(const QString& path, const QString& tempDir, const QString& shownPath)
        : m_tempDir(tempDir.toLocal8Bit())
        , m_shownPath(shownPath) {
        lxw_workbook_options options{};
        // tmpdir points into m_tempDir, a member that lives as long as the workbook, so the
        // pointer stays valid.
        options.tmpdir = m_tempDir.data();
        m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        // m_workbook is still null here, so the destructor closes nothing.
        if (!m_workbook)
            throw ExchangeError(texts::cannotWrite(shownPath, QString()));
        m_header = workbook_add_format(m_workbook);
        format_set_bold(m_header);
        m_date = workbook_add_format(m_workbook);
        format_set_num_format(m_date, "yyyy-mm-dd");
    }
    // This covers failures after construction, such as a throw from write. The close result is
    // dropped here, since the error already being thrown is the one reported.
    ~ListWorkbook() {
        if (m_workbook)
            workbook_close(m_workbook);
    }
    ListWorkbook(const ListWorkbook&) = delete;
    ListWorkbook& operator=(const ListWorkbook&) = delete;

    // Row 0 holds the bold titles, and data starts at row 1, so the last row index equals the
    // number of rows written. For example, 3 stored rows fill rows 1 to 3 and 3 is returned.
    int write(Connection& database, ListKind kind) {
        lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, sheetName(kind).constData());
        worksheet_right_to_left(sheet);
        const QList<ListField>& fields = listFields(kind);
        for (int f = 0; f < fields.size(); ++f) {
            check(worksheet_set_column(sheet, lxw_col_t(f), lxw_col_t(f), columnWidth(fields.at(f)),
                                       nullptr));
            check(worksheet_write_string(sheet, 0, lxw_col_t(f),
                                         fields.at(f).title.toUtf8().constData(), m_header));
        }
        Statement rows(database, QString::fromUtf8(exportQuery(kind)));
        lxw_row_t row = 0;
        while (rows.next()) {
            ++row;
            for (int f = 0; f < fields.size(); ++f)
                writeCell(sheet, row, lxw_col_t(f), fields.at(f), rows.value(f));
        }
        return int(row);
    }

    void close() {
        const lxw_error error = workbook_close(m_workbook);
        // Cleared before check can throw, so the destructor never closes the same workbook a
        // second time.
        m_workbook = nullptr;
        check(error);
    }

private:
    void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const ListField& field,
                   const QVariant& value) {
        // A null or invalid value leaves the cell empty.
        if (!value.isValid() || value.isNull())
            return;
        if (field.rule == FieldRule::Count) {
            check(worksheet_write_number(sheet, row, column, value.toDouble(), nullptr));
        } else if (field.rule == FieldRule::Date) {
            const QDate date = values::dateFromStorage(value.toString());
            // A stored date that does not parse leaves the cell empty rather than writing its
            // text.
            if (!date.isValid())
                return;
            // Midnight of that day, shown through the yyyy-mm-dd format.
            lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
            check(worksheet_write_datetime(sheet, row, column, &moment, m_date));
        } else {
            check(worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(),
                                         nullptr));
        }
    }

    // Turns any libxlsxwriter error into an ExchangeError that names the file the user asked for,
    // not the temporary one.
    void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw ExchangeError(
                texts::cannotWrite(m_shownPath, QString::fromUtf8(lxw_strerror(error))));
    }

    QByteArray m_tempDir;
    QString m_shownPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_format* m_header = nullptr;
    lxw_format* m_date = nullptr;
};

// The workbook never takes the place of the open database file or of anything but a file:
// the same rule as every other output of the program.
void checkTarget(const QString& path) {
    try {
        checkOutputTarget(path);
    } catch (const DatabaseError& e) {
        throw ExchangeError(e.message());
    }
}

// Converts the DatabaseError of the shared safe write into this module's ExchangeError, as
// checkTarget does.
void writeInPlace(const QString& built, const QString& path) {
    try {
        writeWorkbookSafely(built, path);
    } catch (const DatabaseError& e) {
        throw ExchangeError(e.message());
    }
}

} // namespace

int exportList(Connection& database, ListKind kind, const QString& path) {
    // The target is checked before anything is built, so a refused path costs no work.
    checkTarget(path);
    // libxlsxwriter writes to a file name of its own: the workbook is built in a temporary
    // folder and moved in whole.
    QTemporaryDir temp;
    if (!temp.isValid())
        throw ExchangeError(texts::cannotWrite(path, temp.errorString()));
    const QString built = temp.filePath(QStringLiteral("list.xlsx"));
    // Declared after temp, so on a throw the workbook is closed before the temporary folder is
    // removed.
    ListWorkbook workbook(built, temp.path(), path);
    const int rows = workbook.write(database, kind);
    // Closing writes the file out in full; only then is it moved over the target.
    workbook.close();
    writeInPlace(built, path);
    return rows;
}

} // namespace hirasa::exchange
