// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "scheduling/DutyOverview.h"
#include "scheduling/Weekdays.h"
#include "support/SmallSchool.h"
#include "windows/AbsenceDialog.h"
#include "windows/ChangeDutyDialog.h"
#include "windows/SwapDutyDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace hirasa;

namespace {

const QDate tuesday(2025, 6, 10);
const QString primary = QStringLiteral("حارس");
const QString reserve = QStringLiteral("احتياط");

// Teacher 1 guards Maths at 08:00 and 10:00 on Tuesday, 4 Physics at 08:00 and 5 is reserve
// at 08:00; 2 teaches Maths, 3 is off on Tuesday, 6 has nothing yet. Exam 4 is on Wednesday.
struct School : test::SmallSchool {
    School() {
        teacher();
        teacher(QStringLiteral("Maths"));
        teacher(QStringLiteral("Art"), weekdayName(tuesday));
        teacher();
        teacher();
        teacher();
        exam(QStringLiteral("Maths"), tuesday, QStringLiteral("08:00"));
        exam(QStringLiteral("Physics"), tuesday, QStringLiteral("08:00"));
        exam(QStringLiteral("Maths"), tuesday, QStringLiteral("10:00"));
        exam(QStringLiteral("Arabic"), tuesday.addDays(1), QStringLiteral("08:00"));
        give(1, 1, primary);
        give(2, 4, primary);
        give(1, 5, reserve);
        give(3, 1, primary);
        give(4, 6, primary);
    }
};

QTableWidget* table(QWidget& dialog) {
    return dialog.findChild<QTableWidget*>(QStringLiteral("choiceTable"));
}

bool refused(QTableWidget* t, int row) {
    return t->item(row, 0)->data(DutyChoiceDialog::refusedRole).toBool();
}

// Picks the row as a click would.
void pick(QWidget& dialog, int row) {
    QTableWidget* t = table(dialog);
    t->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QPushButton* confirmButton(QWidget& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("confirmButton"));
}

// Each row's first cell, with "-" after a row that cannot be chosen.
QStringList rows(QWidget& dialog) {
    QStringList texts;
    QTableWidget* t = table(dialog);
    for (int row = 0; row < t->rowCount(); ++row) {
        if (!t->isRowHidden(row))
            texts << t->item(row, 0)->text() + (refused(t, row) ? "-" : "");
    }
    return texts;
}

QString cell(QWidget& dialog, int row, int column) {
    return table(dialog)->item(row, column)->text();
}

} // namespace

class tst_DutyDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    void changeDialogListsTakersWithTheirRules();
    void filtersFindDatesAsTyped_data();
    void filtersFindDatesAsTyped();
    void swapDialogRefusesDoubleBooking();
    void absenceDialogFollowsDayAndSlot();
};

void tst_DutyDialogs::changeDialogListsTakersWithTheirRules() {
    School s;
    const DutyOverview overview(s.school);
    ChangeDutyDialog dialog(overview, {1, 1, primary});
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("descriptionLabel"))
                ->text()
                .contains(QStringLiteral("Teacher 1")));
    // Free first, then those needing a confirmation, then those on duty in the period; each
    // group by primary duties.
    QCOMPARE(rows(dialog),
             (QStringList{"Teacher 6", "Teacher 2", "Teacher 3", "Teacher 5-", "Teacher 4-"}));
    QCOMPARE(cell(dialog, 0, 5), QStringLiteral("متاح"));
    QCOMPARE(cell(dialog, 1, 5), ruleText(DutyRule::OwnSpecialty));
    QCOMPARE(cell(dialog, 2, 5), ruleText(DutyRule::DayOff));
    QCOMPARE(table(dialog)->item(1, 0)->foreground().color(), QColor(170, 85, 0));
    QCOMPARE(cell(dialog, 0, 6), QStringLiteral("11/06 08:00"));

    // Nothing is chosen for the user.
    QCOMPARE(dialog.chosenKey(), std::nullopt);
    QVERIFY(!confirmButton(dialog)->isEnabled());
    pick(dialog, 0);
    QCOMPARE(dialog.chosenKey(), std::optional<int>(6));
    QVERIFY(confirmButton(dialog)->isEnabled());

    // A refused row can be picked and says why; it is not chosen.
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("choiceNoteLabel"));
    pick(dialog, 4);
    QCOMPARE(dialog.chosenKey(), std::nullopt);
    QVERIFY(!confirmButton(dialog)->isEnabled());
    QVERIFY2(note->text().contains(ruleText(DutyRule::OnDutyInPeriod)), qPrintable(note->text()));

    // The filter keeps the matching rows; the row picked, hidden by it, is picked no more, and
    // the one left is not picked for the user.
    auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    pick(dialog, 0);
    filter->setText(QStringLiteral("3"));
    QCOMPARE(rows(dialog), QStringList{"Teacher 3"});
    QCOMPARE(dialog.chosenKey(), std::nullopt);
    QVERIFY(!confirmButton(dialog)->isEnabled());
    filter->setText(QStringLiteral("4"));
    QCOMPARE(rows(dialog), QStringList{"Teacher 4-"});
    QCOMPARE(dialog.chosenKey(), std::nullopt);
}

void tst_DutyDialogs::filtersFindDatesAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("as shown") << QStringLiteral("11/06/2025");
    QTest::newRow("year first, no zeros") << QStringLiteral("2025/6/11");
    QTest::newRow("stored form") << QStringLiteral("2025-06-11");
}

// The swap dialog shows days as 11/06/2025 and the change dialog's duties as 11/06: a date typed
// in any form people use finds both.
void tst_DutyDialogs::filtersFindDatesAsTyped() {
    QFETCH(QString, typed);
    School s;
    const DutyOverview overview(s.school);
    SwapDutyDialog swap(overview, {2, 4, primary});
    swap.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(typed);
    QCOMPARE(rows(swap), QStringList{values::formatShortDate(tuesday.addDays(1))});
    ChangeDutyDialog change(overview, {1, 1, primary});
    change.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(typed);
    QCOMPARE(rows(change), QStringList{"Teacher 6"});
}

void tst_DutyDialogs::swapDialogRefusesDoubleBooking() {
    School s;
    const DutyOverview overview(s.school);
    // Teacher 4's duty at 08:00 against teacher 1's at 10:00: teacher 1 already guards at 08:00.
    SwapDutyDialog dialog(overview, {2, 4, primary});
    QStringList offered;
    for (int row = 0; row < table(dialog)->rowCount(); ++row)
        offered << cell(dialog, row, 4) + u' ' + cell(dialog, row, 1) +
                       (refused(table(dialog), row) ? "-" : "");
    QCOMPARE(offered, (QStringList{"Teacher 1 08:00", "Teacher 5 08:00", "Teacher 1 10:00-",
                                   "Teacher 6 08:00"}));
    QCOMPARE(cell(dialog, 2, 6),
             QStringLiteral("Teacher 1: ") + ruleText(DutyRule::OnDutyInPeriod));
    QCOMPARE(cell(dialog, 0, 6), QStringLiteral("متاح"));
    QCOMPARE(dialog.chosenDuty(), std::nullopt);
    pick(dialog, 2);
    QCOMPARE(dialog.chosenDuty(), std::nullopt);
    pick(dialog, 0);
    QCOMPARE(dialog.chosenDuty(), std::optional<Duty>(Duty{1, 1, primary}));
}

void tst_DutyDialogs::absenceDialogFollowsDayAndSlot() {
    School s;
    const DutyOverview overview(s.school);
    AbsenceDialog dialog(overview, 1, tuesday);
    auto* days = dialog.findChild<QComboBox*>(QStringLiteral("dayBox"));
    auto* slotBox = dialog.findChild<QComboBox*>(QStringLiteral("slotBox"));
    QCOMPARE(days->count(), 2);
    QCOMPARE(days->currentData().toDate(), tuesday);
    QVERIFY(days->currentText().startsWith(weekdayName(tuesday)));
    QStringList slotTexts;
    for (int i = 0; i < slotBox->count(); ++i)
        slotTexts << slotBox->itemText(i);
    QCOMPARE(slotTexts, (QStringList{"اليوم كله", "08:00", "10:00"}));

    // Teacher 1 is chosen, with the duties the absence would hand over.
    QCOMPARE(dialog.chosenKey(), std::optional<int>(1));
    QCOMPARE(cell(dialog, 0, 4), QStringLiteral("10/06 08:00، 10/06 10:00"));
    slotBox->setCurrentIndex(2);
    QCOMPARE(cell(dialog, 0, 4), QStringLiteral("10/06 10:00"));
    const auto absence = dialog.chosenAbsence();
    QVERIFY(absence);
    QCOMPARE(absence->teacherId, 1);
    QCOMPARE(absence->date, tuesday);
    QCOMPARE(absence->timeSlot, QStringLiteral("10:00"));

    days->setCurrentIndex(1);
    QCOMPARE(slotBox->count(), 2);
    QCOMPARE(dialog.chosenKey(), std::optional<int>(1));
    QCOMPARE(cell(dialog, 0, 4), QString());
    QCOMPARE(dialog.chosenAbsence()->timeSlot, QString());
}

QTEST_MAIN(tst_DutyDialogs)
#include "tst_dutydialogs.moc"
