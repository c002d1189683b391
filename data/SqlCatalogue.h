#pragma once

// Every SQL statement the program issues, with its text exactly as issued. Nothing else in
// the program writes SQL of its own that touches the seven tables' data; parameters are
// bound by name, never pasted in.

namespace hirasa::sql {

// Standing text of subjects: each distinct subject of the timetable, one column "Subject".
inline constexpr char selectDistinctSubjects[] =
    "select DISTINCT (SubjectName)as Subject from Papers_Schedule_Template";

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
inline constexpr char selectPrimaryCandidates[] =
    "SELECT TeacherID, UsageCount FROM Teachers WHERE Specialty <> :Subj AND DayOff <> "
    ":DayOffConstraint ORDER BY UsageCount ASC, TeacherID ASC";
inline constexpr char selectReserveCandidates[] =
    "SELECT TeacherID, ReserveCount FROM Teachers WHERE Specialty <> :Subj AND DayOff <> "
    ":DayOffConstraint ORDER BY ReserveCount ASC";
inline constexpr char insertAssignment[] =
    "INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES (:EID, :TID, NULL, :Role)";
inline constexpr char incrementUsageCount[] =
    "UPDATE Teachers SET UsageCount = UsageCount + 1 WHERE TeacherID = :TID";
inline constexpr char incrementReserveCount[] =
    "UPDATE Teachers SET ReserveCount = ReserveCount + 1 WHERE TeacherID = :TID";
inline constexpr char countTeacherDutiesInPeriod[] =
    "SELECT COUNT(*) FROM Schedule S INNER JOIN Papers E ON S.ExamID = E.ExamID WHERE "
    "S.TeacherID = :TID AND E.ExamDate = :EDate AND E.TimeSlot = :ETime";

// Repair: the profile gains its two printing options, both true by default. SQLite adds one
// column per statement, so the repair runs both in one transaction.
inline constexpr char addShowRoomField[] =
    "ALTER TABLE profil ADD COLUMN show_sal BOOLEAN DEFAULT 1";
inline constexpr char addShowRoleField[] =
    "ALTER TABLE profil ADD COLUMN show_jop BOOLEAN DEFAULT 1";

} // namespace hirasa::sql
