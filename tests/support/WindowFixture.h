// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

namespace hirasa::test {

// A new database with the data module open on it and an interaction recorder, for tests of
// windows and data-aware controls.
struct WindowFixture {
    TestDatabase db;
    std::unique_ptr<SchoolData> school = std::make_unique<SchoolData>(db.settings);
    RecordingInteraction ui;

    // Runs SQL of the test's own (seed rows) and reads the standing datasets again.
    void seed(const QString& sql) {
        school->database().exec(sql);
        for (Dataset* d : {school->levels, school->teachers, school->subjects, school->assignments,
                           school->roomMapping, school->profile})
            d->refresh();
    }

    // The rows of a query as one text: rows joined by ";", columns by ",", null as "~".
    QString rows(const QString& sql) { return queryText(school->database(), sql); }

    // The one question asked before deleting, under the deletion title, and the messages after;
    // a null question: none was asked (nothing was selected).
    void verifyDeletionAsked(const QString& question, const QStringList& messages) {
        QCOMPARE(ui.questions, question.isNull() ? QStringList() : QStringList{question});
        if (!question.isNull())
            QCOMPARE(ui.lastTitle, QStringLiteral("تنبيه للحذف"));
        QCOMPARE(ui.messages, messages);
    }
};

// The cases of deleting a list's selected row: answered yes or no on a seeded list, and on an
// empty list, which asks nothing and fails. Columns: seeded, answer, the rows left and the
// messages shown.
inline void addRowDeletionCases(const QString& leftAfterYes, const QString& leftAfterNo) {
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("yes") << true << true << leftAfterYes << QStringList();
    QTest::newRow("no") << true << false << leftAfterNo << QStringList();
    QTest::newRow("yes on an empty list")
        << false << true << QString() << QStringList{QStringLiteral("لم تتم العملية")};
}

} // namespace hirasa::test
