#include "reports/LayoutEngine.h"

#include "reports/ReportData.h"
#include "reports/ReportError.h"

#include <QStringList>
#include <QVector>

namespace hirasa::reports {

namespace {

constexpr double tolerance = 1e-6; // mm; heights add up in floating point

// The page being filled and the height used on it.
class Pager {
public:
    explicit Pager(const Template& t)
        : m_template(t)
        , m_usable(t.pageSize.height() - t.margins.top() - t.margins.bottom()) {
        newPage();
    }

    bool atTop() const { return m_used <= tolerance; }
    bool fits(double height) const { return m_used + height <= m_usable + tolerance; }
    QPointF origin() const {
        return {m_template.margins.left(), m_template.margins.top() + m_used};
    }
    PreparedPage& page() { return m_report.pages.last(); }
    void advance(double height) { m_used += height; }

    void newPage() {
        PreparedPage p;
        p.size = m_template.pageSize;
        p.orientation = m_template.orientation;
        p.margins = m_template.margins;
        m_report.pages.append(p);
        m_used = 0.0;
    }

    PreparedReport take() {
        m_report.name = m_template.name;
        return std::move(m_report);
    }

private:
    const Template& m_template;
    double m_usable;
    double m_used = 0.0;
    PreparedReport m_report;
};

// The index of the first group level whose key differs, or the number of levels if none.
int firstChange(const QStringList& before, const QStringList& after) {
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            return i;
    }
    return int(before.size());
}

[[noreturn]] void badTemplate(const Template& t, const QString& what) {
    throw ReportError(QStringLiteral("قالب التقرير %1 غير صالح: %2").arg(t.name, what));
}

} // namespace

// One preparation: the keys of every master row, then the walk that prints the bands.
class LayoutEngine::Run {
public:
    Run(const LayoutEngine& engine, const Progress& progress)
        : m_engine(engine)
        , m_progress(progress)
        , m_master(engine.m_data.dataset(engine.m_master.band->dataset))
        , m_detail(engine.m_detail ? &engine.m_data.dataset(engine.m_detail->band->dataset)
                                   : nullptr)
        , m_levels(int(engine.m_headers.size()))
        , m_pager(engine.m_template) {}

    PreparedReport prepare() {
        readKeys();
        const int rows = int(m_keys.size());
        int previous = -1;
        int line = 0;
        for (int r = 0; r < rows; ++r) {
            if (isLeftOut(r))
                continue;
            const int level = previous < 0 ? 0 : firstChange(m_keys[previous], m_keys[r]);
            if (previous >= 0 && level < m_levels) {
                m_master.moveTo(previous);
                printFooters(level);
            }
            m_master.moveTo(r);
            for (int l = level; l < m_levels; ++l)
                printHeader(l, r);
            if (level < m_levels)
                line = 0;
            print(m_engine.m_master, ++line);
            printDetails();
            previous = r;
            if (m_progress)
                m_progress(r + 1, rows);
        }
        if (previous >= 0) {
            m_master.moveTo(previous);
            printFooters(0);
        }
        return m_pager.take();
    }

private:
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

    double masterHeight(int row) const {
        double h = m_engine.m_master.band->height;
        if (m_detail)
            h += m_detailCounts[row] * m_engine.m_detail->band->height;
        return h;
    }

    const CompiledBand* footer(int level) const {
        const int i = m_levels - 1 - level;
        return i < int(m_engine.m_footers.size()) ? &m_engine.m_footers[i] : nullptr;
    }

    double footerHeights(int fromLevel) const {
        double h = 0.0;
        for (int l = fromLevel; l < m_levels; ++l) {
            if (const CompiledBand* f = footer(l))
                h += f->band->height;
        }
        return h;
    }

    double headerHeights(int fromLevel) const {
        double h = 0.0;
        for (int l = fromLevel; l < m_levels; ++l)
            h += m_engine.m_headers[l].band->height;
        return h;
    }

    // The height of the group at `level` that opens at `row`: its header, its rows with the
    // inner groups' headers and footers, and its own footer.
    double groupHeight(int level, int row) const {
        const int rows = int(m_keys.size());
        double h = 0.0;
        int previous = -1;
        for (int r = row; r < rows && firstChange(m_keys[row], m_keys[r]) > level; ++r) {
            if (isLeftOut(r))
                continue;
            const int opened = previous < 0 ? level : firstChange(m_keys[previous], m_keys[r]);
            if (previous >= 0)
                h += footerHeights(opened);
            h += headerHeights(opened) + masterHeight(r);
            previous = r;
        }
        return h + footerHeights(level);
    }

    void printHeader(int level, int row) {
        const CompiledBand& header = m_engine.m_headers[level];
        if (header.band->startNewPage && !m_pager.atTop())
            m_pager.newPage();
        if (header.band->keepTogether && !m_pager.atTop() && !m_pager.fits(groupHeight(level, row)))
            m_pager.newPage();
        print(header, 0);
    }

    void printFooters(int downToLevel) {
        for (int l = m_levels - 1; l >= downToLevel; --l) {
            if (const CompiledBand* f = footer(l))
                print(*f, 0);
        }
    }

    void printDetails() {
        if (!m_detail)
            return;
        const int count = m_detail->rowCount();
        for (int d = 0; d < count; ++d) {
            m_detail->moveTo(d);
            print(*m_engine.m_detail, d + 1);
        }
    }

    void print(const CompiledBand& compiled, int line) {
        const Band& band = *compiled.band;
        if (!m_pager.fits(band.height) && !m_pager.atTop())
            m_pager.newPage();
        BeforePrint hook(m_engine.m_data);
        if (band.beforePrint)
            band.beforePrint(hook);

        const QPointF origin = m_pager.origin();
        PreparedPage& page = m_pager.page();
        for (const CompiledText& c : compiled.texts) {
            TextBox box = c.box;
            box.rect.translate(origin);
            const auto set = hook.texts().constFind(box.name);
            if (set != hook.texts().constEnd() && !box.name.isEmpty()) {
                box.text = *set;
            } else {
                box.text = c.text.evaluate(line);
                box.value = c.text.typedValue(line);
            }
            page.texts.append(std::move(box));
        }
        for (const LineObject& l : band.lines)
            page.lines.append({l.name, l.from + origin, l.to + origin, l.width, l.style});
        m_pager.advance(band.height);
    }

    const LayoutEngine& m_engine;
    const Progress& m_progress;
    ReportDataset& m_master;
    ReportDataset* m_detail;
    const int m_levels;
    Pager m_pager;
    QVector<QStringList> m_keys;
    QVector<int> m_detailCounts;
};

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
    data.dataset(master->dataset);
    if (m_detail)
        data.dataset(m_detail->band->dataset);
}

LayoutEngine::CompiledBand LayoutEngine::compile(const Band& band) const {
    CompiledBand compiled;
    compiled.band = &band;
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

PreparedReport LayoutEngine::prepare(const Progress& progress) const {
    return Run(*this, progress).prepare();
}

} // namespace hirasa::reports
