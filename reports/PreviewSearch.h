// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <optional>

namespace hirasa::reports {

// A text box of one page, as a place where a search starts or finds its text.
struct TextHit {
    int page = 0;
    int text = 0; // index into the page's texts

    auto operator<=>(const TextHit&) const = default;
};

// The first text box at or after `from`, in page order and then in the page's order of texts,
// whose text holds `needle`, ignoring case. Past the last page the search goes on from the
// first one, so every box is tried once. Nothing when no box holds it.
std::optional<TextHit> findText(const PreparedReport& report, const QString& needle,
                                TextHit from = {});

} // namespace hirasa::reports
