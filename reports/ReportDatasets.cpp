#include "reports/ReportDatasets.h"

#include "data/Tconn.h"
#include "reports/DatasetAdapter.h"

namespace hirasa::reports {

ReportData reportDatasets(Tconn& conn) {
    const auto fields = [](const char* list) {
        return QString::fromLatin1(list).split(QLatin1Char(','));
    };
    ReportData data;
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset1"), *conn.Tabprofil,
        fields("nom_ecol,wilaya,mawsim,fasl,resrv,show_sal,show_jop")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset2"), *conn.ABSQuery1,
        fields("ExamDate,TimeSlot,ClassName,Subject,FullName,sal_n,Role")));
    data.add(std::make_unique<DatasetAdapter>(QStringLiteral("frxDBDataset3"), *conn.ABSTable1,
                                              fields("ClassName,RoomID")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset4"), *conn.ABSTable2,
        fields("ExamID,ClassName,Subject,ExamDate,TimeSlot,RequiredProctors,sal_n")));
    data.add(std::make_unique<DatasetAdapter>(
        QStringLiteral("frxDBDataset5"), *conn.ABSQuery2,
        fields("FullName,TeacherID,ExamDate,TimeSlot,ClassName,sal_n,Subject,Role")));
    return data;
}

} // namespace hirasa::reports
