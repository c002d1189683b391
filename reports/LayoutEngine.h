// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"
#include "reports/Template.h"
#include "reports/TextExpression.h"

#include <optional>
#include <vector>

namespace hirasa::reports {

class ReportData;
class ReportDataset;

// Lays a template out over the report data into a prepared report. The bands print as a
// banded report engine prints them: the master band once per row of its dataset, a detail band
// per linked row (a master row without detail rows is left out), group headers whenever their
// condition changes (an outer change reopens the inner groups too), with start-new-page and
// keep-together, group footers after a group's last row. A band that does not fit in the space
// left goes to the next page; nothing is repeated there. An empty report is one blank page.
// The prepared report keeps its bands, with the outline entries of the bands that open blocks,
// and the document's title.
class LayoutEngine {
public:
    // Checks the template's bands, datasets, fields and expressions; ReportError on a fault.
    LayoutEngine(const Template& report, const ReportData& data);

    // Walks the datasets (moving their cursors) and reports progress per master row.
    PreparedReport prepare(const Progress& progress = {}) const;

private:
    struct CompiledText {
        TextBox box; // rectangle inside the band
        TextExpression text;
    };
    struct CompiledBand {
        const Band* band = nullptr;
        std::vector<CompiledText> texts;
        std::optional<TextExpression> outline;
    };
    class Run;

    CompiledBand compile(const Band& band) const;
    QString documentTitle() const;

    const Template& m_template;
    const ReportData& m_data;
    CompiledBand m_master;
    std::optional<CompiledBand> m_detail;
    std::vector<CompiledBand> m_headers; // outer first
    std::vector<CompiledBand> m_footers; // inner first
    std::vector<TextExpression> m_conditions;
};

} // namespace hirasa::reports
