// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/XlsxExport.h"

#include "data/OutputTarget.h"
#include "data/SaveFile.h"
#include "data/Values.h"
#include "reports/PagePainter.h"
#include "reports/ReportError.h"
#include "reports/XlsxGrid.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include <xlsxwriter.h>

namespace hirasa::reports {

namespace {

constexpr double mmPerInch = 25.4;

// Excel's column width unit: characters of the default font (7 pixels, plus 5 of padding).
double columnWidthUnits(double mm) {
    const double pixels = mm / mmPerInch * 96.0;
    return pixels <= 12.0 ? pixels / 12.0 : (pixels - 5.0) / 7.0;
}

// The worksheet's tab: the report's name from its title ("الجدول العام - ثانوية الأمل" gives
// "الجدول العام"), without the letters a sheet name cannot hold, at most 31 characters.
QByteArray sheetNameOf(const PreparedReport& report) {
    QString name = report.documentTitle().section(QStringLiteral(" - "), 0, 0);
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    name = name.remove(forbidden).simplified().left(31);
    while (name.startsWith(u'\'') || name.endsWith(u'\''))
        name = name.startsWith(u'\'') ? name.mid(1) : name.chopped(1);
    return (name.isEmpty() ? QStringLiteral("تقرير") : name).toUtf8();
}

// The point size at which a box's text fits its box as the PDF draws it: wrapped onto the
// lines its height holds, smaller in steps of 5 % down to 40 % when it does not fit at its
// own size, so that a long level name never runs over the next row.
double fittingFontSize(const TextBox& box) {
    constexpr double insetMm = 0.5;
    // A spreadsheet program lays out a little wider than the report font measures.
    constexpr double slack = 1.3;
    const double width = (box.rect.width() - 2 * insetMm) / mmPerInch * 72.0;
    const double height = box.rect.height() / mmPerInch * 72.0;
    if (box.text.isEmpty() || width <= 0)
        return box.fontSize;
    // Measured on a device of 72 dots an inch, so that lengths come in points.
    static const QImage points = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    for (int percent = 100; percent > 40; percent -= 5) {
        const double size = box.fontSize * percent / 100.0;
        const QFontMetricsF metrics(reportFont(size, box.bold), &points);
        const int lines = int(std::ceil(metrics.horizontalAdvance(box.text) * slack / width));
        // As the PDF draws it: one line fits while its baseline is inside the box.
        if (lines <= 1 ? metrics.ascent() <= height : lines * metrics.height() <= height)
            return size;
    }
    return box.fontSize * 0.4;
}

constexpr uint8_t paperA4 = 9;

// The spreadsheet's paper code for the page's size in mm, either way round; A4 when it is none
// of the common ones.
uint8_t paperCode(const QSizeF& size) {
    const double shorter = std::min(size.width(), size.height());
    const double longer = std::max(size.width(), size.height());
    const auto is = [&](double width, double height) {
        return std::abs(shorter - width) < 1.0 && std::abs(longer - height) < 1.0;
    };
    if (is(297, 420))
        return 8; // A3
    if (is(148, 210))
        return 11; // A5
    if (is(215.9, 279.4))
        return 1; // Letter
    if (is(215.9, 355.6))
        return 5; // Legal
    return paperA4;
}

double rowHeightPoints(double mm) {
    return mm / mmPerInch * 72.0;
}

// The system's short date format in Excel's notation ("dd/MM/yyyy" -> "dd\/mm\/yyyy").
QByteArray excelDateFormat() {
    QString qt = values::shortDateFormat();
    if (!qt.contains(QLatin1String("yyyy")))
        qt.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString excel;
    for (const QChar c : qt) {
        if (c == QLatin1Char('M'))
            excel += QLatin1Char('m');
        else if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            excel += c;
        else
            excel += QLatin1Char('\\') + c;
    }
    return excel.toUtf8();
}

// Excel's serial day number; dates before March 1900 fall on Excel's invented 29 Feb 1900.
std::optional<double> excelSerial(const QDate& d) {
    if (d < QDate(1900, 3, 1))
        return std::nullopt;
    return double(QDate(1899, 12, 30).daysTo(d));
}

lxw_format_borders borderStyle(double widthMm, bool dashDotDot) {
    const bool medium = widthMm > 0.3;
    if (dashDotDot)
        return medium ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    return medium ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

[[noreturn]] void failExport(lxw_error error) {
    throw ReportError(
        QStringLiteral("تعذر إنشاء ملف Excel: %1").arg(QString::fromUtf8(lxw_strerror(error))));
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        failExport(error);
}

class WorkbookWriter {
public:
    WorkbookWriter(const QString& path, const QString& tempDir)
        : m_tempDir(tempDir.toLocal8Bit()) {
        lxw_workbook_options options{};
        options.tmpdir = m_tempDir.data();
        m_workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
        if (!m_workbook)
            throw ReportError(QStringLiteral("تعذر إنشاء ملف Excel"));
        m_dateFormat = excelDateFormat();
    }
    ~WorkbookWriter() {
        if (m_workbook)
            workbook_close(m_workbook); // only after a failure: frees what was built
    }
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void write(const PreparedReport& report, const Progress& progress) {
        m_sheet = workbook_add_worksheet(m_workbook, sheetNameOf(report).constData());
        if (!m_sheet)
            throw ReportError(QStringLiteral("تعذر إنشاء ملف Excel"));
        describe(report);
        setUpPages(report);
        const XlsxGrid grid(report);
        for (int c = 0; c < grid.columnWidths().size(); ++c)
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                       columnWidthUnits(grid.columnWidths()[c]), nullptr));
        for (int r = 0; r < grid.rowHeights().size(); ++r)
            check(worksheet_set_row(m_sheet, lxw_row_t(r), rowHeightPoints(grid.rowHeights()[r]),
                                    nullptr));
        setPageBreaks(grid.pageFirstRows());

        int page = 0;
        const int pages = int(grid.pageFirstRows().size());
        for (const XlsxGrid::Placed& placed : grid.texts()) {
            while (page + 1 < pages && placed.range.firstRow >= grid.pageFirstRows()[page + 1]) {
                ++page;
                if (progress)
                    progress(page, pages);
            }
            writeText(*placed.box, placed.range);
        }
        for (const XlsxGrid::Rule& rule : grid.rules())
            writeRule(*rule.line, rule.range);

        const lxw_error closed = workbook_close(m_workbook);
        m_workbook = nullptr;
        check(closed);
        if (progress)
            progress(pages, pages);
    }

private:
    // What the workbook is, as its properties say.
    void describe(const PreparedReport& report) {
        QByteArray title = report.documentTitle().toUtf8();
        QByteArray subject = documentSubject().toUtf8();
        lxw_doc_properties properties{};
        properties.title = title.data();
        properties.subject = subject.data();
        check(workbook_set_properties(m_workbook, &properties));
    }

    void setUpPages(const PreparedReport& report) {
        worksheet_right_to_left(m_sheet);
        if (report.pages.isEmpty()) {
            worksheet_set_paper(m_sheet, paperA4);
            return;
        }
        const PreparedPage& first = report.pages.front();
        worksheet_set_paper(m_sheet, paperCode(first.size));
        if (first.orientation == QPageLayout::Landscape)
            worksheet_set_landscape(m_sheet);
        else
            worksheet_set_portrait(m_sheet);
        const QMarginsF& m = first.margins;
        worksheet_set_margins(m_sheet, m.left() / mmPerInch, m.right() / mmPerInch,
                              m.top() / mmPerInch, m.bottom() / mmPerInch);
        // Every column on the page's width, as the PDF has them; the page breaks keep the
        // PDF's pages down the sheet.
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_center_horizontally(m_sheet);
    }

    void setPageBreaks(const QList<int>& pageFirstRows) {
        // Excel keeps at most LXW_BREAKS_MAX manual breaks; later pages break by height.
        std::vector<lxw_row_t> breaks;
        for (int i = 1; i < pageFirstRows.size() && breaks.size() < LXW_BREAKS_MAX; ++i)
            breaks.push_back(lxw_row_t(pageFirstRows[i]));
        if (breaks.empty())
            return;
        breaks.push_back(0);
        check(worksheet_set_h_pagebreaks(m_sheet, breaks.data()));
    }

    void writeText(const TextBox& box, const XlsxGrid::Range& r) {
        std::optional<double> number;
        bool isDate = false;
        if (box.value.typeId() == QMetaType::QDate) {
            number = excelSerial(box.value.toDate());
            isDate = number.has_value();
        } else if (box.value.isValid()) {
            number = box.value.toDouble();
        }
        lxw_format* format = textFormat(box, isDate);
        const QByteArray text = box.text.toUtf8();
        const auto row = lxw_row_t(r.firstRow);
        const auto column = lxw_col_t(r.firstColumn);
        if (!r.isSingleCell())
            check(worksheet_merge_range(m_sheet, row, column, lxw_row_t(r.lastRow),
                                        lxw_col_t(r.lastColumn), "", format));
        if (number)
            check(worksheet_write_number(m_sheet, row, column, *number, format));
        else if (!text.isEmpty())
            check(worksheet_write_string(m_sheet, row, column, text.constData(), format));
        else if (r.isSingleCell())
            check(worksheet_write_blank(m_sheet, row, column, format));
    }

    void writeRule(const Line& line, const XlsxGrid::Range& r) {
        const QByteArray key =
            "rule" + QByteArray::number(line.width) + QByteArray::number(int(line.style));
        lxw_format*& format = m_formats[key];
        if (!format) {
            format = workbook_add_format(m_workbook);
            format_set_top(format, borderStyle(line.width, line.style == LineStyle::DashDotDot));
        }
        if (r.isSingleCell())
            check(worksheet_write_blank(m_sheet, lxw_row_t(r.firstRow), lxw_col_t(r.firstColumn),
                                        format));
        else
            check(worksheet_merge_range(m_sheet, lxw_row_t(r.firstRow), lxw_col_t(r.firstColumn),
                                        lxw_row_t(r.lastRow), lxw_col_t(r.lastColumn), "", format));
    }

    lxw_format* textFormat(const TextBox& box, bool isDate) {
        const double fontSize = fittingFontSize(box);
        const QByteArray key =
            QByteArray::number(fontSize) + '/' + QByteArray::number(box.bold) + '/' +
            QByteArray::number(box.alignment.toInt()) + '/' + QByteArray::number(box.rightToLeft) +
            '/' + QByteArray::number(box.frameSides) + '/' + QByteArray::number(box.frameWidth) +
            '/' + QByteArray::number(int(box.fill)) + '/' + QByteArray::number(isDate);
        lxw_format*& format = m_formats[key];
        if (format)
            return format;
        format = workbook_add_format(m_workbook);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, fontSize);
        if (box.bold)
            format_set_bold(format);
        format_set_text_wrap(format);
        format_set_align(format, box.alignment & Qt::AlignLeft    ? LXW_ALIGN_LEFT
                                 : box.alignment & Qt::AlignRight ? LXW_ALIGN_RIGHT
                                                                  : LXW_ALIGN_CENTER);
        format_set_align(format, box.alignment & Qt::AlignTop      ? LXW_ALIGN_VERTICAL_TOP
                                 : box.alignment & Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                                   : LXW_ALIGN_VERTICAL_CENTER);
        if (box.rightToLeft)
            format_set_reading_order(format, 2);
        const uint8_t border = borderStyle(box.frameWidth, false);
        if (box.frameSides & TopSide)
            format_set_top(format, border);
        if (box.frameSides & BottomSide)
            format_set_bottom(format, border);
        if (box.frameSides & LeftSide)
            format_set_left(format, border);
        if (box.frameSides & RightSide)
            format_set_right(format, border);
        if (box.fill != Fill::None) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, LXW_COLOR_SILVER);
        }
        if (isDate)
            format_set_num_format(format, m_dateFormat.constData());
        return format;
    }

    QByteArray m_tempDir;
    QByteArray m_dateFormat;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QByteArray, lxw_format*> m_formats;
};

} // namespace

void writeXlsx(const PreparedReport& report, const QString& fileName, const Progress& progress) {
    checkOutputTarget(fileName); // before the work of building the workbook
    // libxlsxwriter writes to a file name of its own: build the workbook in a temporary
    // folder, then move it in through QSaveFile.
    QTemporaryDir temp;
    if (!temp.isValid())
        throw ReportError(QStringLiteral("تعذر إنشاء مجلد مؤقت: %1").arg(temp.errorString()));
    const QString built = temp.filePath(QStringLiteral("report.xlsx"));
    WorkbookWriter(built, temp.path()).write(report, progress);
    writeWorkbookSafely(built, fileName);
}

} // namespace hirasa::reports
