// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"
#include "reports/Template.h"

#include <optional>

namespace hirasa {
class SchoolData;
}

namespace hirasa::reports {

enum class ReportKind { Teachers, Classes, General, Signatures };

// The report's name on the command line: teachers, classes, general, signatures.
std::optional<ReportKind> reportKindFromName(const QString& name);
QString reportName(ReportKind kind);

Template reportTemplate(ReportKind kind);

// Prepares a report afresh from the data module, as showing it does: the teachers' schedule
// runs reportAssignments anew, the class schedules open reportSections and reportSectionExams for
// the preparation; each is closed again afterwards, also when the preparation fails. The general
// schedule and the signature sheet walk assignments as it stands and leave it on its last row.
PreparedReport prepareReport(SchoolData& school, ReportKind kind, const Progress& progress = {});

} // namespace hirasa::reports
