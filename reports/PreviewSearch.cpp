// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewSearch.h"

namespace hirasa::reports {

std::optional<TextHit> findText(const PreparedReport& report, const QString& needle, TextHit from) {
    if (needle.isEmpty())
        return std::nullopt;
    // All the boxes are gathered into one list so the search can wrap past the last page with a
    // modulo.
    QList<TextHit> boxes; // every text box in order, as one sequence that can wrap around
    qsizetype start = -1;
    for (int p = 0; p < report.pages.size(); ++p) {
        for (int t = 0; t < report.pages[p].texts.size(); ++t) {
            // The defaulted comparison orders by page, then by text. For example, {2,5} >= {2,3},
            // and {3,0} > {2,9}.
            if (start < 0 && TextHit{p, t} >= from)
                start = boxes.size();
            boxes.append({p, t});
        }
    }
    // When `from` lies past every box, start is still -1 here. It becomes 0, so the search begins
    // at the first box.
    start = qMax<qsizetype>(start, 0);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // Each box is tried once, beginning at start. A report with no text boxes skips the loop
        // and finds nothing.
        const TextHit box = boxes[(start + i) % boxes.size()];
        if (report.pages[box.page].texts[box.text].text.contains(needle, Qt::CaseInsensitive))
            return box;
    }
    return std::nullopt;
}

} // namespace hirasa::reports
