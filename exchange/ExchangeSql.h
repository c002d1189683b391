// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The statements that importing and exporting the lists issue, next to the program's own
// catalogue; parameters are bound by name.

namespace hirasa::exchange::sql {

// What is stored already, for the verdicts.
inline constexpr char selectTeacherNames[] =
    "SELECT TeacherID, FullName, Specialty, DayOff FROM Teachers ORDER BY TeacherID";
inline constexpr char selectLevels[] =
    "SELECT ClassID, ClassName, NumberOfSections FROM Classes ORDER BY ClassID";
// The timetable rows the levels window shows: those still carrying their level's name.
inline constexpr char selectTimetableKeys[] =
    "SELECT T.TemplateID, C.ClassName, T.SubjectName, T.ExamDate, T.TimeSlot, T.RequiredProctors "
    "FROM Papers_Schedule_Template T JOIN Classes C "
    "ON T.id_classe = C.ClassID AND T.ClassName = C.ClassName";

// Importing.
inline constexpr char insertTeacher[] = "INSERT INTO Teachers (FullName, Specialty, DayOff) "
                                        "VALUES (:FullName, :Specialty, :DayOff)";
inline constexpr char updateTeacher[] =
    "UPDATE Teachers SET Specialty = :Specialty, DayOff = :DayOff WHERE TeacherID = :ID";
inline constexpr char insertLevel[] =
    "INSERT INTO Classes (ClassName, NumberOfSections) VALUES (:ClassName, :NumberOfSections)";
inline constexpr char updateLevel[] =
    "UPDATE Classes SET NumberOfSections = :NumberOfSections WHERE ClassID = :ID";
inline constexpr char insertTimetableRow[] =
    "INSERT INTO Papers_Schedule_Template "
    "(id_classe, ClassName, SubjectName, ExamDate, TimeSlot, RequiredProctors) "
    "VALUES (:id_classe, :ClassName, :SubjectName, :ExamDate, :TimeSlot, :RequiredProctors)";
inline constexpr char updateTimetableRow[] =
    "UPDATE Papers_Schedule_Template SET RequiredProctors = :RequiredProctors "
    "WHERE TemplateID = :ID";

// Replacing a list: the stored rows the file lacks.
inline constexpr char deleteTeacher[] = "DELETE FROM Teachers WHERE TeacherID = :ID";
inline constexpr char deleteLevel[] = "DELETE FROM Classes WHERE ClassID = :ID";
inline constexpr char deleteTimetableRow[] =
    "DELETE FROM Papers_Schedule_Template WHERE TemplateID = :ID";

// Exporting, in the windows' order, with the columns of the import.
inline constexpr char exportTeachers[] =
    "SELECT FullName, Specialty, DayOff FROM Teachers ORDER BY TeacherID";
inline constexpr char exportLevels[] =
    "SELECT ClassName, NumberOfSections FROM Classes ORDER BY ClassID";
inline constexpr char exportTimetable[] =
    "SELECT C.ClassName, T.SubjectName, T.ExamDate, T.TimeSlot, T.RequiredProctors, "
    "C.NumberOfSections FROM Papers_Schedule_Template T JOIN Classes C "
    "ON T.id_classe = C.ClassID AND T.ClassName = C.ClassName "
    "ORDER BY C.ClassID, T.TemplateID";

} // namespace hirasa::exchange::sql
