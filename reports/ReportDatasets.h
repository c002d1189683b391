#pragma once

#include "reports/ReportData.h"

namespace hirasa {
class Tconn;
}

namespace hirasa::reports {

// The report datasets over the data module: frxDBDataset1 (Tabprofil), frxDBDataset2
// (ABSQuery1), frxDBDataset3 (ABSTable1), frxDBDataset4 (ABSTable2) and frxDBDataset5
// (ABSQuery2), each exposing its fields under their own names.
ReportData reportDatasets(Tconn& conn);

} // namespace hirasa::reports
