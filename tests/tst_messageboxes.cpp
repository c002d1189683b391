#include "windows/MessageBoxInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace hirasa;

namespace {

struct ShownBox {
    QString title;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QList<QMessageBox::StandardButton> buttonsRightToLeft;
    bool captionsWhole = true;
    bool pictures = false;
};

// Looks at the message box the next moment shows, then answers it with its first button.
void lookAtNextBox(ShownBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.direction = box->layoutDirection();
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() > b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            seen.buttonsRightToLeft << box->standardButton(button);
        for (QAbstractButton* button : box->buttons()) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            seen.captionsWhole = seen.captionsWhole && !button->text().contains(u'&') &&
                                 button->width() >= textWidth + 8;
            seen.pictures = seen.pictures || !button->icon().isNull();
        }
        box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click()
                                     : box->buttons().first()->click();
    });
}

} // namespace

class tst_MessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    void informSpeaksInTheProgramsName();
    void questionReadsRightToLeft();
};

void tst_MessageBoxes::informSpeaksInTheProgramsName() {
    QWidget parent;
    parent.setLayoutDirection(Qt::LeftToRight); // whatever the window under it
    MessageBoxInteraction messages(&parent);
    ShownBox seen;
    lookAtNextBox(seen);
    messages.inform(QStringLiteral("تم الحفظ"));
    QCOMPARE(seen.title, QStringLiteral("برنامج الحراسة"));
    QCOMPARE(seen.direction, Qt::RightToLeft);
    QVERIFY(seen.captionsWhole);
    QVERIFY(!seen.pictures);
}

void tst_MessageBoxes::questionReadsRightToLeft() {
    MessageBoxInteraction messages;
    ShownBox seen;
    lookAtNextBox(seen);
    QVERIFY(!messages.confirm(QStringLiteral("تنبيه للحذف"), QStringLiteral("حذف؟")));
    QCOMPARE(seen.title, QStringLiteral("تنبيه للحذف"));
    // Yes on the right, then No, as an Arabic reader meets them.
    QCOMPARE(seen.buttonsRightToLeft,
             (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    QVERIFY(seen.captionsWhole);
    QVERIFY(!seen.pictures);
}

QTEST_MAIN(tst_MessageBoxes)
#include "tst_messageboxes.moc"
