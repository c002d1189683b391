// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/LayoutEngine.h"

#include "reports/Pagination.h"
#include "reports/ReportData.h"
#include "reports/ReportError.h"

#include <QStringList>
#include <QVector>

namespace hirasa::reports {

namespace {

// The index of the first group level whose key differs, or the number of levels if none.
int firstChange(const QStringList& before, const QStringList& after) {
    // `after` must have at least as many keys as `before`, which holds because `readKeys` gives
    // every row one key per condition. For example, {"A","x"} then {"A","y"} gives 1, and two
    // equal lists give 2.
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            return i;
    }
    return int(before.size());
}

[[noreturn]] void badTemplate(const Template& t, const QString& what) {
    throw ReportError(QStringLiteral("قالب التقرير %1 غير صالح: %2").arg(t.name, what));
}

PageFrame frameOf(const Template& t) {
    return {t.pageSize, t.orientation, t.margins};
}

} // namespace

// One preparation: the keys of every master row, then the walk that prints the bands, which
// are then put on pages.
class LayoutEngine::Run {
public:
    // `m_keptGroups` starts at -1 for every level, meaning no kept-together group is open.
    // `m_detail` is null when the template has no detail band.
    Run(const LayoutEngine& engine, const Progress& progress)
        : m_engine(engine)
        , m_progress(progress)
        , m_master(engine.m_data.dataset(engine.m_master.band->dataset))
        , m_detail(engine.m_detail ? &engine.m_data.dataset(engine.m_detail->band->dataset)
                                   : nullptr)
        , m_levels(int(engine.m_headers.size()))
        , m_keptGroups(m_levels, -1) {}

    PreparedReport prepare() {
        readKeys();
        const int rows = int(m_keys.size());
        int previous = -1;
        int line = 0;
        for (int r = 0; r < rows; ++r) {
            if (isLeftOut(r))
                continue;
            // The first printed row opens every group level. Each later row opens from the
            // outermost level whose key changed.
            const int level = previous < 0 ? 0 : firstChange(m_keys[previous], m_keys[r]);
            if (previous >= 0 && level < m_levels) {
                // Moves back to the group's last row so that footer expressions read that row, not
                // the row that starts the next group.
                m_master.moveTo(previous);
                printFooters(level);
            }
            m_master.moveTo(r);
            for (int l = level; l < m_levels; ++l)
                printHeader(l);
            // Line numbers restart only when some group opens. With no group bands, `m_levels` is
            // 0 and the numbering runs over the whole report.
            if (level < m_levels)
                line = 0;
            print(m_engine.m_master, ++line);
            printDetails();
            previous = r;
            if (m_progress)
                m_progress(r + 1, rows);
        }
        // Closes every still-open group after the last printed row. If every row was left out, no
        // band was printed at all.
        if (previous >= 0) {
            m_master.moveTo(previous);
            printFooters(0);
        }
        const Template& t = m_engine.m_template;
        PreparedReport report = paginate(std::move(m_bands), t.margins, frameOf(t));
        report.name = t.name;
        report.title = m_engine.documentTitle();
        return report;
    }

private:
    // Evaluates every group condition up front, once per master row. It also counts detail rows
    // while the master cursor is on that row, because the detail dataset is narrowed by the
    // master's current row.
    void readKeys() {
        const int rows = m_master.rowCount();
        m_keys.resize(rows);
        m_detailCounts.resize(rows);
        for (int r = 0; r < rows; ++r) {
            m_master.moveTo(r);
            for (const TextExpression& condition : m_engine.m_conditions)
                m_keys[r].append(condition.evaluate(0));
            if (m_detail)
                m_detailCounts[r] = m_detail->rowCount();
        }
    }

    bool isLeftOut(int row) const { return m_detail && m_detailCounts[row] == 0; }

    const CompiledBand* footer(int level) const {
        // `m_footers` is ordered inner first, so level `l` maps to index `m_levels - 1 - l`. For
        // example, with two levels and one footer, level 1 gets index 0 and level 0 has no footer.
        const int i = m_levels - 1 - level;
        return i < int(m_engine.m_footers.size()) ? &m_engine.m_footers[i] : nullptr;
    }

    // A group kept together counts its bands from its header to its footer.
    void printHeader(int level) {
        const CompiledBand& header = m_engine.m_headers[level];
        if (header.band->keepTogether)
            m_keptGroups[level] = int(m_bands.size());
        print(header, 0);
    }

    void printFooters(int downToLevel) {
        // Footers print from the innermost level outward down to `downToLevel`. A kept group's
        // header band then receives the count of bands from itself through its footer. For
        // example, a header at index 4 with nine bands now printed gets 5.
        for (int l = m_levels - 1; l >= downToLevel; --l) {
            if (const CompiledBand* f = footer(l))
                print(*f, 0);
            if (m_keptGroups[l] >= 0) {
                m_bands[m_keptGroups[l]].keepTogether = int(m_bands.size()) - m_keptGroups[l];
                m_keptGroups[l] = -1;
            }
        }
    }

    void printDetails() {
        if (!m_detail)
            return;
        // The detail row count is read again here, after the master has moved to the current row,
        // so it matches that row's narrowing.
        const int count = m_detail->rowCount();
        for (int d = 0; d < count; ++d) {
            m_detail->moveTo(d);
            print(*m_engine.m_detail, d + 1);
        }
    }

    // The band's boxes and lines at the left margin, from the band's top.
    void print(const CompiledBand& compiled, int line) {
        const Band& band = *compiled.band;
        BeforePrint hook(m_engine.m_data);
        if (band.beforePrint)
            band.beforePrint(hook);

        const Template& t = m_engine.m_template;
        // Only x is shifted by the left margin. Y stays relative to the band's top, and pagination
        // places the band on a page.
        const QPointF origin(t.margins.left(), 0.0);
        BandContent printed{frameOf(t), band.height, band.startNewPage, 0, {}, {}, {}};
        if (compiled.outline)
            printed.outline = compiled.outline->evaluate(line);
        printed.texts.reserve(qsizetype(compiled.texts.size()));
        for (const CompiledText& c : compiled.texts) {
            TextBox box = c.box;
            box.rect.translate(origin);
            const auto set = hook.texts().constFind(box.name);
            // A box with an empty name is never overridden, even if the hook set an entry under
            // the empty name.
            if (set != hook.texts().constEnd() && !box.name.isEmpty()) {
                box.text = *set;
            } else {
                box.text = c.text.evaluate(line);
                box.value = c.text.typedValue(line);
            }
            printed.texts.append(std::move(box));
        }
        for (const LineObject& l : band.lines)
            printed.lines.append({l.name, l.from + origin, l.to + origin, l.width, l.style});
        m_bands.append(std::move(printed));
    }

    const LayoutEngine& m_engine;
    const Progress& m_progress;
    ReportDataset& m_master;
    ReportDataset* m_detail;
    const int m_levels;
    QVector<QStringList> m_keys;
    QVector<int> m_detailCounts;
    QList<BandContent> m_bands;
    std::vector<int> m_keptGroups; // per group level: the open group's header band, or -1
};

// Enforces the band order: group headers before the master, exactly one master, at most one detail
// after it, and footers after the master, no more footers than headers. Anything else throws
// `ReportError` naming the band.
LayoutEngine::LayoutEngine(const Template& report, const ReportData& data)
    : m_template(report)
    , m_data(data) {
    const Band* master = nullptr;
    for (const Band& band : report.bands) {
        switch (band.kind) {
        case BandKind::GroupHeader:
            if (master)
                badTemplate(report, band.name);
            m_headers.push_back(compile(band));
            // Wraps the bare condition in brackets so that it compiles as a field expression, like
            // the texts do.
            m_conditions.emplace_back(QLatin1Char('[') + band.condition + QLatin1Char(']'), data);
            break;
        case BandKind::MasterData:
            if (master)
                badTemplate(report, band.name);
            master = &band;
            break;
        case BandKind::DetailData:
            if (!master || m_detail)
                badTemplate(report, band.name);
            m_detail = compile(band);
            break;
        case BandKind::GroupFooter:
            if (!master || m_footers.size() >= m_headers.size())
                badTemplate(report, band.name);
            m_footers.push_back(compile(band));
            break;
        }
    }
    if (!master)
        badTemplate(report, QStringLiteral("MasterData"));
    m_master = compile(*master);
    // Looks both datasets up now, so a bad dataset name is met while constructing rather than
    // during `prepare`.
    data.dataset(master->dataset);
    if (m_detail)
        data.dataset(m_detail->band->dataset);
}

// A text object keeps its own rectangle. Table cells get rectangles from `cellRects` over the band
// width and are all centred, framed on every side, in their row's font size and fill.
LayoutEngine::CompiledBand LayoutEngine::compile(const Band& band) const {
    CompiledBand compiled;
    compiled.band = &band;
    if (!band.outline.isEmpty())
        compiled.outline.emplace(band.outline, m_data);
    for (const TextObject& t : band.texts) {
        TextBox box;
        box.name = t.name;
        box.rect = t.rect;
        box.fontSize = t.fontSize;
        box.alignment = t.alignment;
        box.rightToLeft = t.rightToLeft;
        box.frameSides = t.frameSides;
        box.frameWidth = t.frameWidth;
        box.fill = t.fill;
        compiled.texts.push_back({box, TextExpression(t.text, m_data)});
    }
    for (const TableRow& row : band.tables) {
        const QList<QRectF> rects = row.cellRects(m_template.bandWidth());
        for (int i = 0; i < row.cells.size(); ++i) {
            const TableCell& cell = row.cells[i];
            TextBox box;
            box.name = cell.name;
            box.rect = rects[i];
            box.fontSize = row.fontSize;
            box.alignment = Qt::AlignCenter;
            box.rightToLeft = cell.rightToLeft;
            box.frameSides = AllSides;
            box.frameWidth = row.frameWidth;
            box.fill = row.fill;
            compiled.texts.push_back({box, TextExpression(cell.text, m_data)});
        }
    }
    return compiled;
}

QString LayoutEngine::documentTitle() const {
    QStringList parts;
    for (const QString& part : m_template.documentTitle) {
        const QString text = TextExpression(part, m_data).evaluate(0).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(" - "));
}

PreparedReport LayoutEngine::prepare(const Progress& progress) const {
    // A fresh `Run` per call keeps all walk state out of the engine, which is why `prepare` can be
    // `const`.
    return Run(*this, progress).prepare();
}

} // namespace hirasa::reports
