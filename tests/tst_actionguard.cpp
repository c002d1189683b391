// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseError.h"
#include "support/RecordingInteraction.h"
#include "widgets/ActionGuard.h"

#include <QTest>
#include <functional>
#include <stdexcept>

using namespace hirasa;

using Action = std::function<void()>;
// Registers std::function<void()> with Qt's meta-type system so that an action can be a column of
// the data-driven test.
Q_DECLARE_METATYPE(Action)

class tst_ActionGuard : public QObject {
    Q_OBJECT
private slots:
    void reportsFailureText_data();
    void reportsFailureText();
};

// Each row gives an action, the messages the interaction must show, and whether run() reports
// completion. A thrown int carries no text, so the general failure message is expected instead.
void tst_ActionGuard::reportsFailureText_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("completed");
    QTest::newRow("success") << Action([] {}) << QStringList() << true;
    QTest::newRow("engine error, Arabic text kept")
        << Action([] { throw DatabaseError(QStringLiteral("UNIQUE: المعلم موجود")); })
        << QStringList{QStringLiteral("UNIQUE: المعلم موجود")} << false;
    QTest::newRow("standard exception, UTF-8 text")
        << Action([] { throw std::runtime_error("تعذر الحفظ"); })
        << QStringList{QStringLiteral("تعذر الحفظ")} << false;
    QTest::newRow("exception without a text")
        << Action([] { throw 42; }) << QStringList{QStringLiteral("لم تتم العملية")} << false;
}

void tst_ActionGuard::reportsFailureText() {
    QFETCH(Action, action);
    QFETCH(QStringList, shown);
    QFETCH(bool, completed);
    test::RecordingInteraction interaction;
    // run() turns every throw here into false plus one message on the interaction; the exception
    // never reaches the test.
    QCOMPARE(ActionGuard(interaction).run(action), completed);
    QCOMPARE(interaction.messages, shown);
}

QTEST_GUILESS_MAIN(tst_ActionGuard)
#include "tst_actionguard.moc"
