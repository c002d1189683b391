// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MessageBoxInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace hirasa;

namespace {

// Filled by lookAtNextBox. captionsWhole starts true and pictures false because the loop there
// only ANDs and ORs into them, so a box with no buttons leaves both at these values.
struct ShownBox {
    QString title;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QList<QMessageBox::StandardButton> buttonsRightToLeft;
    bool captionsWhole = true;
    bool pictures = false;
    int width = 0;
    bool textInside = false;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Looks at the message box the next moment shows, then answers it with its first button.
void lookAtNextBox(ShownBox& seen) {
    // A zero-delay timer fires only when the event loop runs again, and that happens inside the
    // modal box's own loop. So the box is already shown when the lambda reads it, and seen,
    // captured by reference, must outlive that moment.
    QTimer::singleShot(0, [&seen] {
        // When no message box is modal at that moment, seen keeps its defaults and nothing answers
        // the caller's dialog.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.direction = box->layoutDirection();
        if (QPushButton* byDefault = box->defaultButton())
            seen.defaultButton = box->standardButton(byDefault);
        seen.width = box->width();
        seen.defaultButton = box->standardButton(box->defaultButton());
        const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Inside the box, and as large as its text needs (wrapped or on one line).
        seen.textInside = text && box->rect().contains(text->geometry()) &&
                          (text->wordWrap() ? text->height() >= text->heightForWidth(text->width())
                                            : text->width() >= text->sizeHint().width());
        QList<QAbstractButton*> buttons = box->buttons();
        // Sorting by each button's x position inside the box, largest first, gives the on-screen
        // order from the right edge leftwards, whatever order buttons() returns.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() > b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            seen.buttonsRightToLeft << box->standardButton(button);
        for (QAbstractButton* button : box->buttons()) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            // An ampersand left in a caption would show as a mnemonic marker. Each button must
            // also be at least 8 pixels wider than its caption's advance width.
            seen.captionsWhole = seen.captionsWhole && !button->text().contains(u'&') &&
                                 button->width() >= textWidth + 8;
            seen.pictures = seen.pictures || !button->icon().isNull();
        }
        // No is clicked whenever the box has it, so a confirmation ends refused. Any other box
        // gets its first button.
        box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click()
                                     : box->buttons().first()->click();
    });
}

} // namespace

class tst_MessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // Right-to-left is set for the whole application before any test, so every box is expected to
    // follow it even under a left-to-right parent.
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    void informSpeaksInTheProgramsName();
    void questionReadsRightToLeft();
    void longMessageStaysInsideItsBox();
    void returnAndEscapeAnswerNo_data();
    void returnAndEscapeAnswerNo();
};

void tst_MessageBoxes::returnAndEscapeAnswerNo_data() {
    // Stored as int and cast back to Qt::Key when the key is sent.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void tst_MessageBoxes::returnAndEscapeAnswerNo() {
    QFETCH(int, key);
    MessageBoxInteraction messages;
    // Sends the key to whatever modal widget is up once the confirmation's own event loop has
    // started.
    QTimer::singleShot(0, [key] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key(key));
    });
    // A box the key left open is answered Yes, so the test fails instead of waiting.
    QTimer::singleShot(2000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    // confirm must return false, so both Return and Escape have to count as No.
    QVERIFY(!messages.confirm(QStringLiteral("تنبيه للحذف"),
                              QStringLiteral("حذف المستوى «ثانية متوسط» مع مواده؟")));
}

void tst_MessageBoxes::informSpeaksInTheProgramsName() {
    QWidget parent;
    // The box is still expected to read right-to-left, taking the application's direction over its
    // parent's.
    parent.setLayoutDirection(Qt::LeftToRight); // whatever the window under it
    MessageBoxInteraction messages(&parent);
    ShownBox seen;
    lookAtNextBox(seen);
    messages.inform(QStringLiteral("تم الحفظ"));
    QCOMPARE(seen.title, QStringLiteral("برنامج الحراسة"));
    // A two-word message still leaves the window manager room for the title.
    QVERIFY2(seen.width >= 2 * QFontMetrics(QApplication::font()).horizontalAdvance(seen.title),
             qPrintable(QString::number(seen.width)));
    QCOMPARE(seen.direction, Qt::RightToLeft);
    QVERIFY(seen.captionsWhole);
    QVERIFY(!seen.pictures);
}

void tst_MessageBoxes::questionReadsRightToLeft() {
    MessageBoxInteraction messages;
    ShownBox seen;
    lookAtNextBox(seen);
    // lookAtNextBox clicks No, so confirm returns false here.
    QVERIFY(!messages.confirm(QStringLiteral("تنبيه للحذف"), QStringLiteral("حذف؟")));
    QCOMPARE(seen.title, QStringLiteral("تنبيه للحذف"));
    QCOMPARE(seen.defaultButton, QMessageBox::No); // Return never takes the destructive choice
    // Yes on the right, then No, as an Arabic reader meets them.
    QCOMPARE(seen.buttonsRightToLeft,
             (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    QCOMPARE(seen.defaultButton, QMessageBox::No); // Return never takes the change
    QVERIFY(seen.captionsWhole);
    QVERIFY(!seen.pictures);
}

void tst_MessageBoxes::longMessageStaysInsideItsBox() {
    MessageBoxInteraction messages;
    ShownBox seen;
    lookAtNextBox(seen);
    // A long message mixing Arabic words with digits and slashes must still leave its label inside
    // the box and sized to its text.
    messages.inform(QStringLiteral("التاريخ: «31/02/2025» ليس تاريخاً صالحاً، اكتب التاريخ هكذا: "
                                   "2026/12/13"));
    QVERIFY(seen.textInside);
}

QTEST_MAIN(tst_MessageBoxes)
#include "tst_messageboxes.moc"
