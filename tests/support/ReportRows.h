// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/MemoryDataset.h"
#include "reports/PreparedReport.h"
#include "reports/ReportData.h"

#include <QDate>
#include <algorithm>

namespace hirasa::test {

// The five report datasets held in memory, with the fields and types of the real ones, so a
// layout can be prepared without a database. The profile starts without a row.
class ReportRows {
public:
    ReportRows() {
        add("frxDBDataset1", "nom_ecol,wilaya,mawsim,fasl,resrv:int,show_sal:bool,show_jop:bool");
        add("frxDBDataset2", "ExamDate:date,TimeSlot,ClassName,Subject,FullName,sal_n,Role");
        add("frxDBDataset3", "ClassName,RoomID");
        add("frxDBDataset4",
            "ExamID:int,ClassName,Subject,ExamDate:date,TimeSlot,RequiredProctors:int,sal_n");
        add("frxDBDataset5",
            "FullName,TeacherID:int,ExamDate:date,TimeSlot,ClassName,sal_n,Subject,Role");
        dataset("frxDBDataset4")
            .setMaster(&dataset("frxDBDataset3"), QStringLiteral("ClassName"),
                       QStringLiteral("ClassName"));
    }

    reports::MemoryDataset& dataset(const char* userName) const {
        return static_cast<reports::MemoryDataset&>(data.dataset(QLatin1String(userName)));
    }

    void setProfile(const QVariant& showRoom = true, const QVariant& showRole = true) {
        dataset("frxDBDataset1")
            .addRow({QStringLiteral("ثانوية الأمل"), QStringLiteral("الجزائر"),
                     QStringLiteral("2023/2024"), QStringLiteral("الفصل الثالث"), 2, showRoom,
                     showRole});
    }

    // One assignment in frxDBDataset2 (the general schedule and the signature sheet).
    void addAssignment(const QDate& date, const QString& slot, const QString& role = {},
                       const QVariant& room = QStringLiteral("ح1"), const QString& name = {}) {
        dataset("frxDBDataset2")
            .addRow({date, slot, QStringLiteral("أولى -  1"), QStringLiteral("رياضيات"),
                     name.isEmpty() ? QStringLiteral("أستاذ %1").arg(++m_names) : name, room,
                     role.isEmpty() ? QStringLiteral("حارس") : role});
    }

    reports::ReportData data;

private:
    void add(const char* userName, const char* fieldSpec) {
        QList<FieldDef> fields;
        for (const QString& column : QString::fromUtf8(fieldSpec).split(QLatin1Char(','))) {
            const QStringList parts = column.split(QLatin1Char(':'));
            FieldDef f{parts[0], FieldType::Text, 100};
            if (parts.size() > 1)
                f.type = parts[1] == QLatin1String("int")    ? FieldType::Integer
                         : parts[1] == QLatin1String("date") ? FieldType::Date
                                                             : FieldType::Boolean;
            fields.append(f);
        }
        data.add(std::make_unique<reports::MemoryDataset>(QLatin1String(userName), fields));
    }

    int m_names = 0;
};

// The boxes of a prepared page with a given object name, in the order printed.
inline QList<reports::TextBox> boxesNamed(const reports::PreparedPage& page, const QString& name) {
    QList<reports::TextBox> found;
    std::copy_if(page.texts.begin(), page.texts.end(), std::back_inserter(found),
                 [&](const reports::TextBox& b) { return b.name == name; });
    return found;
}

} // namespace hirasa::test
