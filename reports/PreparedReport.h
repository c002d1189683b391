// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>

namespace hirasa::reports {

// Called during long work with the steps done so far and the number of steps in all.
using Progress = std::function<void(int done, int total)>;

// Sides of a text box that carry a frame line; combine with |.
enum FrameSide : quint8 {
    NoSides = 0,
    LeftSide = 1,
    TopSide = 2,
    RightSide = 4,
    BottomSide = 8,
    AllSides = LeftSide | TopSide | RightSide | BottomSide,
};

enum class Fill : quint8 {
    None,
    SilverGradient, // vertical: silver (192,192,192) at top and bottom, white in the middle
};

enum class LineStyle : quint8 { Solid, DashDotDot };

// A text in a box. All lengths in millimetres from the page's top-left corner, font sizes in
// points. The text is drawn in the report font (bold by default), wrapped at words and cut
// off at the box.
struct TextBox {
    QString name;   // object name in the template ("title", "roomCell")
    QRectF rect;    // mm
    QString text;   // as printed
    QVariant value; // typed value for spreadsheets (int, double or QDate); invalid: text
    double fontSize = 10.0;
    bool bold = true;
    Qt::Alignment alignment = Qt::AlignCenter; // absolute: AlignRight is the right edge
    bool rightToLeft = false;    // right-to-left paragraph; else the first letter decides
    quint8 frameSides = NoSides; // FrameSide flags
    double frameWidth = 0.26;    // mm
    Fill fill = Fill::None;

    bool operator==(const TextBox&) const = default;
};

struct Line {
    QString name;        // object name in the template ("dashedRule")
    QPointF from;        // mm
    QPointF to;          // mm
    double width = 0.26; // mm
    LineStyle style = LineStyle::Solid;

    bool operator==(const Line&) const = default;
};

// A band as the layout placed it. The report keeps its bands so that it can be laid out again
// on other margins (Pagination.h) and so that the blocks they open make its outline.
struct PlacedBand {
    int page = 0;        // the page it lies on
    double top = 0.0;    // mm from the page's top edge
    double height = 0.0; // mm
    int texts = 0;       // its boxes: the next `texts` of its page's texts, in order
    int lines = 0;       // its lines: the next `lines` of its page's lines
    bool startNewPage = false;
    int keepTogether = 0; // 0, or this band and the next ones to be begun on one page
    QString outline;      // the block it opens (a teacher, a section, a date), or empty

    bool operator==(const PlacedBand&) const = default;
};

// An entry of a report's outline: a block, and where it begins.
struct OutlineEntry {
    QString text;
    int page = 0;
    double top = 0.0; // mm from the page's top edge

    bool operator==(const OutlineEntry&) const = default;
};

struct PreparedPage {
    QSizeF size{210.0, 297.0}; // mm, as the sheet lies (landscape A4 is 297 x 210)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0}; // mm: left, top, right, bottom
    QList<TextBox> texts;                      // drawn in this order
    QList<Line> lines;                         // drawn after the texts

    bool operator==(const PreparedPage&) const = default;
};

// What a prepared report file may hold at most: far beyond any real report (the large demo
// school's longest report has 60 pages and fewer than 20,000 boxes and lines), yet small enough
// that a report at the limits opens in a few seconds and some hundred megabytes. A file
// beyond them is refused before its contents are unpacked or allocated.
struct PreparedReportLimits {
    static constexpr qint64 contentBytes = qint64(128) << 20; // unpacked
    static constexpr int pages = 10'000;
    static constexpr int items = 500'000;            // text boxes and lines in all pages
    static constexpr int textLength = 4'000;         // characters of one text or name
    static constexpr qint64 characters = 16'000'000; // of all texts and names
    static constexpr int bands = items + pages;      // a blank page may be a band of its own
};

// A report laid out into pages of positioned text boxes and lines, ready for any renderer.
// It is also the file that the preview saves and opens again.
struct PreparedReport {
    QString name; // the template it was prepared from ("GeneralSchedule")
    QList<PreparedPage> pages;
    QString title; // what the document is: "الجدول العام - ثانوية الأمل"
    QList<PlacedBand> bands; // in print order; none in files of the first version

    bool operator==(const PreparedReport&) const = default;

    // One entry per block, in print order: the bands that open one.
    QList<OutlineEntry> outline() const;
    // Pages `first` to `last` (from 0) alone, with their bands and so their outline.
    PreparedReport pageRange(int first, int last) const;
    // The title, or for reports without one the template's name, as one plain line for the
    // properties of the files written (stored::plainLine).
    QString documentTitle() const;

    // The file format: a magic number, a format version, the compressed contents and their
    // checksum. Reading checks all of it and every count and value, so a damaged or foreign
    // file is refused with a ReportError that says so, never read half.
    QByteArray toBytes() const;
    static PreparedReport fromBytes(const QByteArray& bytes);

    // Writes through QSaveFile (nothing half-written is left behind); ReportError on failure.
    void save(const QString& fileName) const;
    static PreparedReport load(const QString& fileName);
};

// What every document the program writes is about (the subject of its PDFs and workbooks).
QString documentSubject();

} // namespace hirasa::reports
