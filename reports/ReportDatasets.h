// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/ReportData.h"

namespace hirasa {
class SchoolData;
}

namespace hirasa::reports {

// The report datasets over the data module: frxDBDataset1 (profile), frxDBDataset2
// (assignments), frxDBDataset3 (reportSections), frxDBDataset4 (reportSectionExams) and
// frxDBDataset5 (reportAssignments), each exposing its fields under their own names.
ReportData reportDatasets(SchoolData& school);

} // namespace hirasa::reports
