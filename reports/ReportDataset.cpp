// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportDataset.h"

namespace hirasa::reports {

// Scans the fields in their declared order, so with duplicate names the first field wins; the
// pointer refers into m_fields.
const FieldDef* ReportDataset::field(const QString& name) const {
    for (const FieldDef& f : m_fields) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

} // namespace hirasa::reports
