// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportDatasets.h"

#include "data/SchoolData.h"
#include "reports/DatasetAdapter.h"

namespace hirasa::reports {

ReportData reportDatasets(SchoolData& school) {
    // Splits on commas without trimming, so every list must be written without spaces: "ExamID,
    // ClassName" would expose " ClassName" and the template's [frxDBDataset4."ClassName"] would
    // not match it.
    const auto fields = [](const char* list) {
        return QString::fromLatin1(list).split(QLatin1Char(','));
    };
    ReportData data;
    // The user names are the ones templates write in brackets: the signature sheet's
    // [frxDBDataset2."ExamDate"] is answered by the second adapter, over assignments. Each adapter
    // dereferences its data-module pointer, so every one of these members must be set.
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset1"), *school.profile,
        fields("nom_ecol,wilaya,mawsim,fasl,resrv,show_sal,show_jop")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset2"), *school.assignments,
        fields("ExamDate,TimeSlot,ClassName,Subject,FullName,sal_n,Role")));
    data.add(std::make_unique<DatasetAdapter>(QStringLiteral("frxDBDataset3"),
                                              *school.reportSections, fields("ClassName,RoomID")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset4"), *school.reportSectionExams,
        fields("ExamID,ClassName,Subject,ExamDate,TimeSlot,RequiredProctors,sal_n")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset5"), *school.reportAssignments,
        fields("FullName,TeacherID,ExamDate,TimeSlot,ClassName,sal_n,Subject,Role")));
    return data;
}

} // namespace hirasa::reports
