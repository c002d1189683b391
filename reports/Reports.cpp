// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Reports.h"

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "reports/LayoutEngine.h"
#include "reports/ReportDatasets.h"
#include "reports/Templates.h"

namespace hirasa::reports {

namespace {

struct KindName {
    ReportKind kind;
    const char* name;
};

// Both lookups below scan this table, so a kind missing from it gets an empty name and an unlisted
// name gets no kind.
constexpr KindName kindNames[] = {
    {ReportKind::Teachers, "teachers"},
    {ReportKind::Classes, "classes"},
    {ReportKind::General, "general"},
    {ReportKind::Signatures, "signatures"},
};

// Opens datasets for one preparation and closes them, in the same order, when it ends.
class OpenForReport {
public:
    // Closing first makes open run the dataset again, even when it was already open before the
    // preparation.
    explicit OpenForReport(std::initializer_list<Dataset*> datasets) {
        for (Dataset* d : datasets) {
            d->close(); // run afresh
            m_opened.push_back(d);
            d->open();
        }
    }
    // Closes every dataset this object opened, in the order they were given, whether or not it was
    // open before the preparation.
    ~OpenForReport() {
        for (Dataset* d : m_opened)
            d->close();
    }
    OpenForReport(const OpenForReport&) = delete;
    OpenForReport& operator=(const OpenForReport&) = delete;

private:
    std::vector<Dataset*> m_opened;
};

} // namespace

std::optional<ReportKind> reportKindFromName(const QString& name) {
    for (const KindName& k : kindNames) {
        if (name == QLatin1String(k.name))
            return k.kind;
    }
    return std::nullopt;
}

QString reportName(ReportKind kind) {
    for (const KindName& k : kindNames) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return {};
}

// The Signatures case breaks out of the switch and falls through to the signature sheet, and so
// does any value outside the four enumerators.
Template reportTemplate(ReportKind kind) {
    switch (kind) {
    case ReportKind::Teachers:
        return teachersScheduleTemplate();
    case ReportKind::Classes:
        return classSchedulesTemplate();
    case ReportKind::General:
        return generalScheduleTemplate();
    case ReportKind::Signatures:
        break;
    }
    return signatureSheetTemplate();
}

// The template and the report datasets are built before anything is opened. The optional keeps
// OpenForReport alive until prepare returns, so its destructor closes the datasets at scope exit,
// also when prepare throws; General and Signatures leave it empty and open nothing.
PreparedReport prepareReport(SchoolData& school, ReportKind kind, const Progress& progress) {
    const Template report = reportTemplate(kind);
    const ReportData data = reportDatasets(school);
    std::optional<OpenForReport> opened;
    if (kind == ReportKind::Teachers)
        opened.emplace(std::initializer_list<Dataset*>{school.reportAssignments});
    else if (kind == ReportKind::Classes)
        opened.emplace(
            std::initializer_list<Dataset*>{school.reportSections, school.reportSectionExams});
    return LayoutEngine(report, data).prepare(progress);
}

} // namespace hirasa::reports
