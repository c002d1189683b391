// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every SQL statement the program issues, with its text exactly as issued. Nothing else in
// the program writes SQL of its own that touches the seven tables' data; parameters are
// bound by name, never pasted in.

namespace hirasa::sql {

// Standing text of subjects: each distinct subject of the timetable, one column "Subject".
inline constexpr char selectDistinctSubjects[] =
    "select DISTINCT (SubjectName)as Subject from Papers_Schedule_Template";

// The teachers window's specialty choices: the subjects of the timetable in its order, then
// the specialties stored teachers have that no exam has (a subject without an exam).
inline constexpr char selectSpecialtyChoices[] =
    "SELECT DISTINCT SubjectName AS Subject FROM Papers_Schedule_Template "
    "UNION ALL SELECT DISTINCT Specialty FROM Teachers WHERE Specialty <> '' AND Specialty NOT IN "
    "(SELECT SubjectName FROM Papers_Schedule_Template WHERE SubjectName IS NOT NULL)";

// Standing text of assignments: every assignment whose exam and teacher exist, by day and slot.
inline constexpr char assignmentsQuery[] = "SELECT\n"
                                           "    S. Role,\n"
                                           "    T.FullName,\n"
                                           "    E.ExamDate,\n"
                                           "    E.TimeSlot,\n"
                                           "    E.ClassName,\n"
                                           "    E.sal_n,\n"
                                           "    E.Subject\n"
                                           "FROM\n"
                                           "    Schedule S\n"
                                           "INNER JOIN\n"
                                           "    Teachers T ON S.TeacherID = T.TeacherID\n"
                                           "INNER JOIN\n"
                                           "    Papers E ON S.ExamID = E.ExamID\n"
                                           "\n"
                                           "\n"
                                           "ORDER BY\n"
                                           "    E.ExamDate, E.TimeSlot";

// Standing text of reportAssignments (teachers' schedule): every assignment, by teacher, day, slot.
inline constexpr char teacherAssignmentsQuery[] = "SELECT\n"
                                                  " S. Role,\n"
                                                  "    T.FullName,\n"
                                                  " S.TeacherID,\n"
                                                  "    E.ExamDate,\n"
                                                  "    E.TimeSlot,\n"
                                                  "    E.ClassName,\n"
                                                  "    E.sal_n,\n"
                                                  "    E.Subject\n"
                                                  "FROM\n"
                                                  "    Schedule S\n"
                                                  "INNER JOIN\n"
                                                  "    Teachers T ON S.TeacherID = T.TeacherID\n"
                                                  "INNER JOIN\n"
                                                  "    Papers E ON S.ExamID = E.ExamID\n"
                                                  "ORDER BY\n"
                                                  "    T.FullName, E.ExamDate, E.TimeSlot";

// Levels window: a level's timetable goes before the level itself (:id_classe integer).
inline constexpr char deleteLevelTimetable[] =
    " DELETE FROM Papers_Schedule_Template where id_classe =:id_classe ";

// Levels window: timetable rows whose level identity is empty or names no stored level. No
// window shows them, and the rebuild would turn them into exams.
inline constexpr char selectTimetableWithoutLevel[] =
    "SELECT ClassName, SubjectName, ExamDate FROM Papers_Schedule_Template T WHERE NOT EXISTS "
    "(SELECT 1 FROM Classes C WHERE C.ClassID = T.id_classe) ORDER BY TemplateID";
inline constexpr char deleteTimetableWithoutLevel[] =
    "DELETE FROM Papers_Schedule_Template WHERE NOT EXISTS "
    "(SELECT 1 FROM Classes C WHERE C.ClassID = Papers_Schedule_Template.id_classe)";

// Levels window: the timetable's slots, rewritten one by one into the one stored form.
inline constexpr char selectTimetableSlots[] =
    "SELECT TemplateID, TimeSlot FROM Papers_Schedule_Template ORDER BY TemplateID";
inline constexpr char updateTimetableSlot[] =
    "UPDATE Papers_Schedule_Template SET TimeSlot = :ETime WHERE TemplateID = :TID";

// Room window: every exam row takes the room of its section's mapping row, or null.
inline constexpr char copyRoomsIntoExams[] =
    "UPDATE Papers  SET sal_n = (select RoomID from "
    "Fixed_Room_Mapping where ClassName = Papers.ClassName )";

// Settings window, clearing actions.
inline constexpr char clearTeachers[] = "DELETE FROM Teachers ";
inline constexpr char clearAssignments[] = "DELETE FROM  Schedule ";
inline constexpr char clearTimetable[] = "DELETE FROM Papers_Schedule_Template ";
inline constexpr char clearExams[] = "DELETE FROM  Papers ";
inline constexpr char clearRoomMapping[] = "DELETE FROM  Fixed_Room_Mapping ";
inline constexpr char clearLevels[] = "DELETE FROM Classes ";

// Rebuild of the exam rows and the room mapping.
inline constexpr char deleteAllExams[] = "DELETE FROM Papers";
inline constexpr char deleteAllRoomMapping[] = "DELETE FROM Fixed_Room_Mapping";
inline constexpr char selectTimetableLevels[] =
    "SELECT DISTINCT ClassName FROM Papers_Schedule_Template";
inline constexpr char selectSectionCount[] =
    "SELECT NumberOfSections FROM Classes WHERE ClassName = :CN";
inline constexpr char insertRoomMappingRow[] =
    "INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES (:CN, NULL)";
inline constexpr char selectTimetable[] = "SELECT * FROM Papers_Schedule_Template";
inline constexpr char insertExam[] =
    "INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors) VALUES "
    "(:Class, :Subj, :EDate, :ETime, :NProctors)";

// Distribution.
inline constexpr char resetTeacherCounters[] =
    "UPDATE Teachers SET UsageCount = 0, ReserveCount = 0";
inline constexpr char deleteAllAssignments[] = "DELETE FROM Schedule";
inline constexpr char selectExamsByPeriod[] = "SELECT ExamID, Subject, ExamDate, TimeSlot, "
                                              "RequiredProctors, ClassName FROM Papers ORDER BY "
                                              "ExamDate, TimeSlot";
inline constexpr char insertAssignment[] =
    "INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES (:EID, :TID, NULL, :Role)";
inline constexpr char incrementUsageCount[] =
    "UPDATE Teachers SET UsageCount = UsageCount + 1 WHERE TeacherID = :TID";
inline constexpr char incrementReserveCount[] =
    "UPDATE Teachers SET ReserveCount = ReserveCount + 1 WHERE TeacherID = :TID";
// A reserve who takes an exam row that found nobody gives up the reserve duty.
inline constexpr char decrementReserveCount[] =
    "UPDATE Teachers SET ReserveCount = ReserveCount - 1 WHERE TeacherID = :TID";
// Every duty of one exam date with its time slot: who is busy when on that day.
inline constexpr char selectDutiesOnDate[] =
    "SELECT S.ExamID, S.TeacherID, S.Role, E.TimeSlot FROM Schedule S INNER JOIN Papers E ON "
    "S.ExamID = E.ExamID WHERE E.ExamDate = :EDate ORDER BY S.rowid";

// Exam-day changes by hand: absence cover, one duty changed, two duties swapped, undo.
inline constexpr char selectExamById[] = "SELECT ExamID, ClassName, Subject, ExamDate, TimeSlot, "
                                         "RequiredProctors, sal_n FROM Papers WHERE ExamID = :EID";
inline constexpr char selectAllTeachers[] = "SELECT TeacherID, FullName, Specialty, DayOff, "
                                            "UsageCount, ReserveCount FROM Teachers ORDER BY "
                                            "TeacherID";
inline constexpr char selectTeacherById[] = "SELECT TeacherID, FullName, Specialty, DayOff, "
                                            "UsageCount, ReserveCount FROM Teachers WHERE "
                                            "TeacherID = :TID";
inline constexpr char selectTeacherByName[] = "SELECT TeacherID, FullName, Specialty, DayOff, "
                                              "UsageCount, ReserveCount FROM Teachers WHERE "
                                              "FullName = :Name";
// Every duty with its exam row and teacher, by day, slot and exam row.
inline constexpr char selectDutyListing[] =
    "SELECT S.ExamID, S.TeacherID, S.Role, T.FullName, E.ClassName, E.Subject, E.ExamDate, "
    "E.TimeSlot, E.RequiredProctors, E.sal_n FROM Schedule S INNER JOIN Teachers T ON "
    "S.TeacherID = T.TeacherID INNER JOIN Papers E ON S.ExamID = E.ExamID ORDER BY E.ExamDate, "
    "E.TimeSlot, S.ExamID";
// The duty a row of the assignments query shows, found by the fields that row carries.
inline constexpr char selectDutyByShownFields[] =
    "SELECT S.ExamID, S.TeacherID, S.Role FROM Schedule S INNER JOIN Teachers T ON S.TeacherID "
    "= T.TeacherID INNER JOIN Papers E ON S.ExamID = E.ExamID WHERE T.FullName = :Name AND "
    "E.ExamDate = :EDate AND E.TimeSlot = :ETime AND E.ClassName = :Class AND E.Subject = :Subj "
    "AND S.Role = :Role LIMIT 1";
inline constexpr char countDuty[] =
    "SELECT COUNT(*) FROM Schedule WHERE ExamID = :EID AND TeacherID = :TID AND Role = :Role";
inline constexpr char selectTeacherDutiesOnDay[] =
    "SELECT S.ExamID, S.Role, E.TimeSlot FROM Schedule S INNER JOIN Papers E ON S.ExamID = "
    "E.ExamID WHERE S.TeacherID = :TID AND E.ExamDate = :EDate ORDER BY E.TimeSlot, S.ExamID";
inline constexpr char reassignDuty[] =
    "UPDATE Schedule SET TeacherID = :NewTID WHERE rowid = (SELECT rowid FROM Schedule WHERE "
    "ExamID = :EID AND TeacherID = :TID AND Role = :Role LIMIT 1)";
inline constexpr char deleteDuty[] =
    "DELETE FROM Schedule WHERE rowid = (SELECT rowid FROM Schedule WHERE ExamID = :EID AND "
    "TeacherID = :TID AND Role = :Role LIMIT 1)";
// Both counters of one teacher set to the duties of each role that Schedule holds for them.
inline constexpr char recountTeacherDuties[] =
    "UPDATE Teachers SET UsageCount = (SELECT COUNT(*) FROM Schedule WHERE TeacherID = :TID AND "
    "Role = :Primary), ReserveCount = (SELECT COUNT(*) FROM Schedule WHERE TeacherID = :TID AND "
    "Role = :Reserve) WHERE TeacherID = :TID";
// Every teacher's counters set at once, as recountTeacherDuties sets one teacher's.
inline constexpr char recountAllTeachersDuties[] =
    "UPDATE Teachers SET UsageCount = (SELECT COUNT(*) FROM Schedule S WHERE S.TeacherID = "
    "Teachers.TeacherID AND S.Role = :Primary), ReserveCount = (SELECT COUNT(*) FROM Schedule S "
    "WHERE S.TeacherID = Teachers.TeacherID AND S.Role = :Reserve)";
// After a rebuild of the exam rows: the duties of rows that are gone.
inline constexpr char deleteDutiesOfGoneExams[] =
    "DELETE FROM Schedule WHERE ExamID NOT IN (SELECT ExamID FROM Papers)";
inline constexpr char selectExamPeriods[] =
    "SELECT DISTINCT ExamDate, TimeSlot FROM Papers ORDER BY ExamDate, TimeSlot";
// Exam rows with fewer primary invigilators than they require.
inline constexpr char selectUnderstaffedExams[] =
    "SELECT * FROM (SELECT E.ExamID, E.ClassName, E.Subject, E.ExamDate, E.TimeSlot, "
    "E.RequiredProctors, E.sal_n, (SELECT COUNT(*) FROM Schedule S INNER JOIN Teachers T ON "
    "S.TeacherID = T.TeacherID WHERE S.ExamID = E.ExamID AND S.Role = :Role) AS Given FROM "
    "Papers E) WHERE Given < RequiredProctors ORDER BY ExamDate, TimeSlot, ExamID";
// Each period's reserves, with the exam row they are stored against (the period's first).
inline constexpr char selectPeriodReserveCounts[] =
    "SELECT F.ExamID, F.ClassName, F.Subject, F.ExamDate, F.TimeSlot, F.RequiredProctors, "
    "F.sal_n, P.Given FROM (SELECT MIN(E.ExamID) AS FirstExamID, COUNT(T.TeacherID) AS Given "
    "FROM Papers E LEFT JOIN Schedule S ON S.ExamID = E.ExamID AND S.Role = :Role LEFT JOIN "
    "Teachers T ON S.TeacherID = T.TeacherID GROUP BY E.ExamDate, E.TimeSlot) P INNER JOIN "
    "Papers F ON F.ExamID = P.FirstExamID ORDER BY F.ExamDate, F.TimeSlot";

// History of the hand changes (DutyChanges); the distribution and the clearing of the
// assignments empty it with the schedule.
inline constexpr char clearDutyChanges[] = "DELETE FROM DutyChanges";
inline constexpr char countDutyChanges[] = "SELECT COUNT(DISTINCT ChangeNo) FROM DutyChanges";
inline constexpr char nextDutyChangeNo[] = "SELECT COALESCE(MAX(ChangeNo), 0) + 1 FROM DutyChanges";
inline constexpr char insertDutyChangeStep[] =
    "INSERT INTO DutyChanges (ChangeNo, Kind, MadeAt, Step, ExamID, Role, TeacherBefore, "
    "TeacherAfter) VALUES (:No, :Kind, :At, :Step, :EID, :Role, :Before, :After)";
inline constexpr char selectLastDutyChange[] =
    "SELECT ChangeNo, Kind, MadeAt, Step, ExamID, Role, TeacherBefore, TeacherAfter FROM "
    "DutyChanges WHERE ChangeNo = (SELECT MAX(ChangeNo) FROM DutyChanges) ORDER BY Step";
inline constexpr char selectDutyChangeSteps[] =
    "SELECT ChangeNo, Kind, MadeAt, Step, ExamID, Role, TeacherBefore, TeacherAfter FROM "
    "DutyChanges WHERE ChangeNo = :No ORDER BY Step";
inline constexpr char deleteDutyChange[] = "DELETE FROM DutyChanges WHERE ChangeNo = :No";

// Recorded absences (Absences): a teacher absent on a date, in one time slot or (null) all day.
inline constexpr char selectAbsencesOnDate[] =
    "SELECT TeacherID, TimeSlot FROM Absences WHERE AbsenceDate = :ADate";
inline constexpr char selectAbsenceListing[] =
    "SELECT A.AbsenceID, A.TeacherID, A.AbsenceDate, A.TimeSlot, A.ChangeNo, T.FullName FROM "
    "Absences A LEFT JOIN Teachers T ON A.TeacherID = T.TeacherID ORDER BY A.AbsenceDate, "
    "A.TimeSlot, A.AbsenceID";
inline constexpr char countSameAbsence[] =
    "SELECT COUNT(*) FROM Absences WHERE TeacherID = :TID AND AbsenceDate = :ADate AND "
    "COALESCE(TimeSlot, '') = :ASlot";
inline constexpr char insertAbsence[] =
    "INSERT INTO Absences (TeacherID, AbsenceDate, TimeSlot, ChangeNo) VALUES (:TID, :ADate, "
    ":ASlot, NULL)";
inline constexpr char linkAbsenceToChange[] =
    "UPDATE Absences SET ChangeNo = :No WHERE AbsenceID = :AID";
inline constexpr char deleteAbsence[] = "DELETE FROM Absences WHERE AbsenceID = :AID";
inline constexpr char deleteAbsencesOfChange[] = "DELETE FROM Absences WHERE ChangeNo = :No";
// The history's numbers start again once it is emptied: no absence may keep an old one.
inline constexpr char detachAbsencesFromChanges[] = "UPDATE Absences SET ChangeNo = NULL";
inline constexpr char clearAbsences[] = "DELETE FROM Absences";

// Repair: the profile gains its two printing options, both true by default. SQLite adds one
// column per statement, so the repair runs both in one transaction.
inline constexpr char addShowRoomField[] =
    "ALTER TABLE profil ADD COLUMN show_sal BOOLEAN DEFAULT 1";
inline constexpr char addShowRoleField[] =
    "ALTER TABLE profil ADD COLUMN show_jop BOOLEAN DEFAULT 1";

} // namespace hirasa::sql
