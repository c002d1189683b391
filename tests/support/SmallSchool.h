// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/Statement.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace hirasa::test {

// A school built row by row for the scheduling tests: teachers named "Teacher 1", "Teacher 2", …
// (their identities in order), exam rows of section 1AM and the reserves per period.
struct SmallSchool {
    // The role text stored in Schedule for a primary duty. give() compares Role with it to decide
    // whether UsageCount rises, and verifyCountersMatchDuties() binds it to count each teacher's
    // primary duties.
    static inline const QString primary = QStringLiteral("حارس");
    // The role text of a reserve duty. A role equal to neither this nor primary moves no counter
    // in give().
    static inline const QString reserve = QStringLiteral("احتياط");

    // Declared before school, and members are built in declaration order, so the settings already
    // hold the file and key when SchoolData is constructed from them.
    TestDatabase db;
    SchoolData school{db.settings};
    RecordingInteraction ui;

    // Inserts one teacher and returns the new row identity. The name takes the next value of
    // m_teachers, so the counter belongs to this SmallSchool object and a second object starts
    // again from "Teacher 1".
    int teacher(const QString& specialty = QStringLiteral("Art"),
                const QString& dayOff = QStringLiteral("none")) {
        Statement st(school.database(), QStringLiteral("INSERT INTO Teachers (FullName, Specialty, "
                                                       "DayOff) VALUES (:n, :s, :d)"));
        st.bindText(QStringLiteral("n"), QStringLiteral("Teacher %1").arg(++m_teachers));
        st.bindText(QStringLiteral("s"), specialty);
        st.bindText(QStringLiteral("d"), dayOff);
        st.execute();
        return int(school.database().lastInsertRowId());
    }
    // Every row belongs to section 1AM. proctors is a QVariant, so a test can bind a null or a
    // text as well as a number. Returns the new ExamID.
    int exam(const QString& subject, const QDate& date, const QString& slot,
             const QVariant& proctors = 1) {
        Statement st(school.database(),
                     QStringLiteral("INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, "
                                    "RequiredProctors) VALUES ('1AM', :s, :d, :t, :p)"));
        st.bindText(QStringLiteral("s"), subject);
        st.bindDate(QStringLiteral("d"), date);
        st.bindText(QStringLiteral("t"), slot);
        st.bindValue(QStringLiteral("p"), proctors);
        st.execute();
        return int(school.database().lastInsertRowId());
    }
    // Writes the reserves per period into the profile row, then refreshes school.profile so the
    // data module reads the new value rather than the one it loaded earlier. perPeriod is a
    // QVariant, so null or text can be stored as well.
    void setReserves(const QVariant& perPeriod) {
        Statement st(school.database(), QStringLiteral("UPDATE profil SET resrv = :r"));
        st.bindValue(QStringLiteral("r"), perPeriod);
        st.execute();
        school.profile->refresh();
    }
    // A duty written by hand, with the teacher's counters following it.
    void give(int examId, int teacherId, const QString& role) {
        Statement st(school.database(), QStringLiteral("INSERT INTO Schedule (ExamID, TeacherID, "
                                                       "Role) VALUES (:e, :t, :r)"));
        st.bindInt(QStringLiteral("e"), examId);
        st.bindInt(QStringLiteral("t"), teacherId);
        st.bindText(QStringLiteral("r"), role);
        st.execute();
        // The counters are raised by a second statement: UsageCount by 1 for the primary role,
        // ReserveCount by 1 for the reserve role, and both by 0 otherwise. The numbers are
        // formatted into the SQL text, and teacherId is an int, so no quoting is involved.
        school.database().exec(
            QStringLiteral("UPDATE Teachers SET UsageCount = UsageCount + %1, ReserveCount = "
                           "ReserveCount + %2 WHERE TeacherID = %3")
                .arg(role == primary ? 1 : 0)
                .arg(role == reserve ? 1 : 0)
                .arg(teacherId));
    }
    // Each row comes back with its columns joined by ':', which gives duties() its
    // "examId:teacherId:role" form.
    QStringList rows(const QString& sql) { return queryRows(school.database(), sql, u':'); }
    // "examId:teacherId:role" of every duty, in the order they were written.
    QStringList duties() {
        return rows(QStringLiteral("SELECT ExamID, TeacherID, Role FROM Schedule ORDER BY rowid"));
    }
    // Both counters of every teacher equal the duties Schedule holds for them.
    void verifyCountersMatchDuties() {
        Statement st(school.database(),
                     QStringLiteral("SELECT T.TeacherID FROM Teachers T WHERE T.UsageCount <> "
                                    "(SELECT count(*) FROM Schedule S WHERE S.TeacherID = "
                                    "T.TeacherID AND S.Role = :g) OR T.ReserveCount <> (SELECT "
                                    "count(*) FROM Schedule S WHERE S.TeacherID = T.TeacherID "
                                    "AND S.Role = :r)"));
        st.bindText(QStringLiteral("g"), primary);
        st.bindText(QStringLiteral("r"), reserve);
        // The query selects only teachers whose counters differ from their duties, so any row at
        // all fails the check. A teacher with no duties passes only when both counters are zero.
        QVERIFY2(!st.next(), "a teacher's counters differ from their duties");
    }

private:
    // The number of teachers added through teacher(). It starts at zero, so the first name is
    // "Teacher 1".
    int m_teachers = 0;
};

} // namespace hirasa::test
