// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimeSlots.h"

#include <QtTest>

using namespace hirasa;
using timeslots::Problem;

// Each test slot is paired with a slot of the same name ending in _data, which QtTest runs first
// to build a table of rows; the test then runs once per row and reads that row's values with
// QFETCH.
class tst_TimeSlots : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void overlap_data();
    void overlap();
    void shownLeftToRight_data();
    void shownLeftToRight();
};

// Each row pairs a typed entry with the one stored form expected back: "HH:MM-HH:MM" for a range,
// or "HH:MM" for a start alone. A refused entry expects an empty stored text and a specific
// Problem. For example, "8h - 10h" loses its blanks, gets a two-digit hour and gains ":00"
// minutes, giving "08:00-10:00".
void tst_TimeSlots::reading_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "" when refused
    QTest::addColumn<int>("problem");
    // Problem values are compared as plain ints, so the column holds int(Problem::...) rather than
    // the enum itself.
    const int none = int(Problem::None);
    QTest::newRow("stored form") << "08:00-10:00"
                                 << "08:00-10:00" << none;
    QTest::newRow("blanks") << "8:00 - 10:00"
                            << "08:00-10:00" << none;
    QTest::newRow("h and minutes") << "08h00-10h00"
                                   << "08:00-10:00" << none;
    QTest::newRow("bare h") << "8h - 10h"
                            << "08:00-10:00" << none;
    QTest::newRow("dots, en dash") << "08.00\u201310.00"
                                   << "08:00-10:00" << none;
    QTest::newRow("em dash") << "08:30\u201410:30"
                             << "08:30-10:30" << none;
    QTest::newRow("ila") << "08:00 إلى 10:00"
                         << "08:00-10:00" << none;
    QTest::newRow("ila without hamza") << "08:00 الى 10:00"
                                       << "08:00-10:00" << none;
    QTest::newRow("min ... ila") << "من 08:00 إلى 10:00"
                                 << "08:00-10:00" << none;
    QTest::newRow("sa") << "08سا00 - 10سا30"
                        << "08:00-10:30" << none;
    QTest::newRow("arabic-indic digits") << "٠٨:٠٠-١٠:٣٠"
                                         << "08:00-10:30" << none;
    // Seconds are accepted but dropped, so the stored form never carries them.
    QTest::newRow("seconds") << "08:00:00-10:00:00"
                             << "08:00-10:00" << none;
    QTest::newRow("start alone") << "8:00"
                                 << "08:00" << none;
    QTest::newRow("start alone with seconds") << " 14:30:00 "
                                              << "14:30" << none;
    // Invisible direction marks and isolates that right-to-left text can carry around the times
    // are expected to vanish rather than make the entry unreadable.
    QTest::newRow("direction marks") << "\u200F08:00 - 10:00\u200F"
                                     << "08:00-10:00" << none;
    QTest::newRow("isolated") << "\u206608:00-10:00\u2069"
                              << "08:00-10:00" << none;
    QTest::newRow("end before start") << "10:00-08:00"
                                      << "" << int(Problem::EndNotAfterStart);
    // A range whose end equals its start is refused in the same way as a reversed one, so every
    // stored range has a positive length.
    QTest::newRow("empty range") << "10:00-10:00"
                                 << "" << int(Problem::EndNotAfterStart);
    QTest::newRow("hour 24") << "24:00"
                             << "" << int(Problem::HourOutOfRange);
    // A minute of 60 reports HourOutOfRange as well, so that one problem covers both fields of a
    // time.
    QTest::newRow("minute 60") << "08:60-10:00"
                               << "" << int(Problem::HourOutOfRange);
    QTest::newRow("words") << "صباحا"
                           << "" << int(Problem::Unreadable);
    QTest::newRow("empty") << ""
                           << "" << int(Problem::Unreadable);
    // A third time makes the whole entry unreadable; it is not read as a range followed by extra
    // text.
    QTest::newRow("three times") << "08:00-09:00-10:00"
                                 << "" << int(Problem::Unreadable);
}

void tst_TimeSlots::reading() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, problem);
    // read() and normalised() must agree: the slot's text and the optional string are both the
    // stored form, or both empty on refusal.
    const timeslots::Reading reading = timeslots::read(typed);
    QCOMPARE(int(reading.problem), problem);
    QCOMPARE(reading.slot ? reading.slot->text() : QString(), stored);
    QCOMPARE(timeslots::normalised(typed).value_or(QString()), stored);
    // The stored form must read back as itself, so that normalising an already saved value never
    // changes it.
    if (!stored.isEmpty())
        QCOMPARE(timeslots::normalised(stored).value_or(QString()), stored);
}

// Ranges act as half-open, so two ranges that only touch at 10:00 do not clash. A start alone
// clashes with a range that holds it, but not with one that ends at it. Text that cannot be read
// clashes only with identical text.
void tst_TimeSlots::overlap_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("overlapping");
    QTest::newRow("same hour, two spellings") << "08:00-10:00"
                                              << "8h - 10h" << true;
    QTest::newRow("partly") << "08:00-10:00"
                            << "09:00-11:00" << true;
    QTest::newRow("inside") << "08:00-12:00"
                            << "09:00-10:00" << true;
    QTest::newRow("touching") << "08:00-10:00"
                              << "10:00-12:00" << false;
    QTest::newRow("apart") << "08:00-10:00"
                           << "14:00-16:00" << false;
    QTest::newRow("start inside range") << "09:00"
                                        << "08:00-10:00" << true;
    QTest::newRow("range contains start") << "08:00-10:00"
                                          << "08:00" << true;
    QTest::newRow("start at range end") << "10:00"
                                        << "08:00-10:00" << false;
    QTest::newRow("same start alone") << "08:00"
                                      << "8h" << true;
    QTest::newRow("other start alone") << "08:00"
                                       << "09:00" << false;
    QTest::newRow("unreadable, same text") << "صباحا"
                                           << "صباحا" << true;
    QTest::newRow("unreadable, other") << "صباحا"
                                       << "08:00-10:00" << false;
}

void tst_TimeSlots::overlap() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, overlapping);
    // Each pair is checked in both orders, so slotsOverlap is required to be symmetric.
    QCOMPARE(timeslots::slotsOverlap(first, second), overlapping);
    QCOMPARE(timeslots::slotsOverlap(second, first), overlapping);
}

// leftToRight is expected to give the stored form for anything that reads. Anything that does not
// read is returned unchanged, including a reversed range, which read() refuses.
void tst_TimeSlots::shownLeftToRight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the one form") << "08:00-10:00"
                                  << "08:00-10:00";
    QTest::newRow("blanks around the dash") << "08:00 - 10:00"
                                            << "08:00-10:00";
    QTest::newRow("a start alone") << "8h"
                                   << "08:00";
    QTest::newRow("from .. to") << "من 08:00 إلى 10:00"
                                << "08:00-10:00";
    // What does not read is shown as stored.
    QTest::newRow("a word and an hour") << "صباحا 08:00"
                                        << "صباحا 08:00";
    QTest::newRow("an end before its start") << "12:00 - 10:30"
                                             << "12:00 - 10:30";
    QTest::newRow("nothing") << ""
                             << "";
}

void tst_TimeSlots::shownLeftToRight() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(timeslots::leftToRight(text), shown);
}

// A GUI-less main is enough, because these checks only parse and compare text.
QTEST_GUILESS_MAIN(tst_TimeSlots)
#include "tst_timeslots.moc"
