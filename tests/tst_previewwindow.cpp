// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "reports/LayoutEngine.h"
#include "reports/PreparedReport.h"
#include "reports/PreviewMarginsDialog.h"
#include "reports/PreviewOutlinePanel.h"
#include "reports/PreviewPagesView.h"
#include "reports/PreviewWindow.h"
#include "reports/Templates.h"
#include "support/RecordingInteraction.h"
#include "support/ReportRows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace hirasa;
using namespace hirasa::reports;

namespace {

TextBox cell(const QString& text, const QRectF& rect) {
    TextBox box;
    box.name = QStringLiteral("roomCell");
    box.rect = rect;
    box.text = text;
    box.rightToLeft = true;
    box.frameSides = AllSides;
    return box;
}

// Three pages, the middle one landscape; "قاعة" is on pages 1 and 3, "Room (7)" only on 3.
PreparedReport sampleReport() {
    PreparedReport report;
    report.name = QStringLiteral("GeneralSchedule");
    for (int i = 0; i < 3; ++i) {
        PreparedPage page;
        if (i == 1) {
            page.size = {297.0, 210.0};
            page.orientation = QPageLayout::Landscape;
        }
        page.texts << cell(QStringLiteral("الصفحة %1").arg(i + 1), {80, 20, 50, 10});
        page.lines << Line{
            QStringLiteral("dashedRule"), {10, 35}, {200, 35}, 0.5, LineStyle::Solid};
        report.pages << page;
    }
    report.pages[0].texts << cell(QStringLiteral("قاعة 12"), {60, 250, 60, 8});
    report.pages[2].texts << cell(QStringLiteral("Room (7)"), {20, 40, 40, 8})
                          << cell(QStringLiteral("قاعة 7"), {20, 270, 60, 8});
    return report;
}

QStringList pdfPageSizes(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-l"), QStringLiteral("99"), pdf});
    info.waitForFinished();
    QStringList sizes;
    const auto lines = QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const auto m =
            QRegularExpression(QStringLiteral("^Page +\\d+ size: +([.\\d]+) x ([.\\d]+)"))
                .match(line);
        if (m.hasMatch())
            sizes << QStringLiteral("%1x%2")
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

} // namespace

class tst_PreviewWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigationMovesBetweenPages_data();
    void navigationMovesBetweenPages();
    void pageBoxAndScrollingFollowEachOther();
    void escapeCloses();
    void escapeInTheFindBarClosesOnlyTheBar();
    void f11ShowsTheFullScreen();
    void homeAndEndWhileABoxHasTheFocus_data();
    void homeAndEndWhileABoxHasTheFocus();
    void messagesBelongToThePreview();
    void outlineGoesToTheBlock();
    void findMarksTheTextAndGoesToItsPage();
    void zoom_data();
    void zoom();
    void savedReportOpensAgain();
    void damagedFileIsRefusedAndReportKept_data();
    void damagedFileIsRefusedAndReportKept();
    void exportWritesTheChosenFile_data();
    void exportWritesTheChosenFile();
    void proposedNamesNameTheReportAndTheSchool();
    void printsChosenPagesEachAtItsOwnSize();
    void outputsNeverReplaceTheOpenDatabase_data();
    void outputsNeverReplaceTheOpenDatabase();
    void pageSettingsMoveTheContents();
    void newMarginsLayTheReportOutAgain();

private:
    QAction* action(const QString& name) const { return m_window->findChild<QAction*>(name); }
    void click(const QString& actionName) {
        QToolBar* bar = m_window->findChild<QToolBar*>();
        QWidget* button = bar->widgetForAction(action(actionName));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QSpinBox* pageBox() const { return m_window->findChild<QSpinBox*>(QStringLiteral("pageBox")); }
    PreviewPagesView* pages() const {
        return m_window->findChild<PreviewPagesView*>(QStringLiteral("pages"));
    }
    // The page shown at the top of the view, as the window should have scrolled to it.
    bool scrolledTo(int page) const {
        return pages()->verticalScrollBar()->value() ==
               qMin(pages()->pageRect(page).y() - 16, pages()->verticalScrollBar()->maximum());
    }

    QTemporaryDir m_dir;
    test::RecordingInteraction m_interaction;
    std::unique_ptr<PreviewWindow> m_window;
    QStringList m_chosenFilters;     // filters the file choosers were asked with
    QString m_chosenFile;            // what the file choosers answer
    QStringList m_proposedNames;     // the file names proposed for exports
    QList<QWidget*> m_messageOwners; // the window each message was shown over
    PreviewDialogs m_dialogs;        // answers of the fixture's window; tests change a copy
};

void tst_PreviewWindow::init() {
    m_interaction = {};
    m_chosenFilters.clear();
    m_chosenFile.clear();
    m_proposedNames.clear();
    m_messageOwners.clear();
    m_window = std::make_unique<PreviewWindow>(sampleReport());
    const auto chooseFile = [this](QWidget*, const QString&, const QString& filter) {
        m_chosenFilters << filter;
        return m_chosenFile;
    };
    m_dialogs.saveFileName = chooseFile;
    m_dialogs.openFileName = chooseFile;
    m_dialogs.exportFileName = [this](QWidget*, const QString&, const QString& filter,
                                      const QString& proposed) {
        m_chosenFilters << filter;
        m_proposedNames << proposed;
        return m_chosenFile;
    };
    m_dialogs.setUpPrinter = [](QWidget*, QPrinter&) { return false; };
    m_dialogs.margins = [](QWidget*, const QMarginsF&) { return std::optional<QMarginsF>(); };
    m_dialogs.inform = [this](QWidget* owner, const QString& text) {
        m_messageOwners << owner;
        m_interaction.inform(text);
    };
    m_window->setDialogs(m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_PreviewWindow::cleanup() {
    m_window.reset();
}

void tst_PreviewWindow::navigationMovesBetweenPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button"); // an action's button, or empty for the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    QTest::newRow("next") << 0 << "nextPageAction" << 0 << 1;
    QTest::newRow("previous") << 2 << "previousPageAction" << 0 << 1;
    QTest::newRow("first") << 2 << "firstPageAction" << 0 << 0;
    QTest::newRow("last") << 0 << "lastPageAction" << 0 << 2;
    QTest::newRow("next stays on the last page") << 2 << "nextPageAction" << 0 << 2;
    QTest::newRow("previous stays on the first page") << 0 << "previousPageAction" << 0 << 0;
    QTest::newRow("PgDn") << 0 << "" << int(Qt::Key_PageDown) << 1;
    QTest::newRow("PgUp") << 1 << "" << int(Qt::Key_PageUp) << 0;
    QTest::newRow("End") << 0 << "" << int(Qt::Key_End) << 2;
    QTest::newRow("Home") << 2 << "" << int(Qt::Key_Home) << 0;
}

void tst_PreviewWindow::navigationMovesBetweenPages() {
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, to);

    m_window->goToPage(from);
    if (button.isEmpty())
        QTest::keyClick(pages(), Qt::Key(key));
    else
        click(button);

    QCOMPARE(m_window->currentPage(), to);
    QCOMPARE(pageBox()->value(), to + 1);
    QCOMPARE(m_window->findChild<QListView*>(QStringLiteral("thumbnails"))->currentIndex().row(),
             to);
    QVERIFY(scrolledTo(to));
}

void tst_PreviewWindow::pageBoxAndScrollingFollowEachOther() {
    QCOMPARE(pageBox()->suffix(), QStringLiteral(" من 3"));
    pageBox()->setFocus();
    pageBox()->selectAll();
    QTest::keyClicks(pageBox(), QStringLiteral("2"));
    QCOMPARE(m_window->currentPage(), 0); // nothing happens before Enter
    QTest::keyClick(pageBox(), Qt::Key_Return);
    QCOMPARE(m_window->currentPage(), 1);
    QVERIFY(scrolledTo(1));

    // The user scrolls down to the third page: the box follows.
    pages()->verticalScrollBar()->setValue(pages()->pageRect(2).y());
    QCOMPARE(m_window->currentPage(), 2);
    QCOMPARE(pageBox()->value(), 3);

    // A click on the first thumbnail goes back to the first page.
    auto* thumbnails = m_window->findChild<QListView*>(QStringLiteral("thumbnails"));
    const QRect first = thumbnails->visualRect(thumbnails->model()->index(0, 0));
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(m_window->currentPage(), 0);
    QCOMPARE(pageBox()->value(), 1);
    QVERIFY(scrolledTo(0));
}

void tst_PreviewWindow::escapeCloses() {
    QTest::keyClick(pages(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

void tst_PreviewWindow::escapeInTheFindBarClosesOnlyTheBar() {
    QTest::keySequence(m_window.get(), QKeySequence::Find);
    auto* edit = m_window->findChild<QLineEdit*>(QStringLiteral("findEdit"));
    QVERIFY(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_Escape);

    QVERIFY(!edit->isVisible());
    QVERIFY(m_window->isVisible());
    QVERIFY(pages()->hasFocus());
    QTest::keyClick(pages(), Qt::Key_Escape); // the bar is gone: Esc closes the preview
    QVERIFY(!m_window->isVisible());
}

void tst_PreviewWindow::f11ShowsTheFullScreen() {
    QVERIFY(!m_window->isFullScreen());
    QTest::keyClick(pages(), Qt::Key_F11);
    QVERIFY(m_window->isFullScreen());
    QVERIFY(action(QStringLiteral("fullScreenAction"))->isChecked());
    QTest::keyClick(pages(), Qt::Key_F11);
    QVERIFY(!m_window->isFullScreen());
}

void tst_PreviewWindow::homeAndEndWhileABoxHasTheFocus_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("zoom box") << "zoomBox";
    QTest::newRow("page box") << "pageBox";
}

void tst_PreviewWindow::homeAndEndWhileABoxHasTheFocus() {
    QFETCH(QString, box);
    QWidget* focus = m_window->findChild<QWidget*>(box);
    focus->setFocus();
    QVERIFY(focus->hasFocus());

    QTest::keyClick(focus, Qt::Key_End);
    QCOMPARE(m_window->currentPage(), 2);
    QTest::keyClick(focus, Qt::Key_Home);
    QCOMPARE(m_window->currentPage(), 0);
    QCOMPARE(m_window->zoom(), 1.0);
}

// Messages are shown over the preview, not over the window behind it, and carry the program's
// name.
void tst_PreviewWindow::messagesBelongToThePreview() {
    QTest::keySequence(m_window.get(), QKeySequence::Find);
    auto* edit = m_window->findChild<QLineEdit*>(QStringLiteral("findEdit"));
    edit->setText(QStringLiteral("غير موجود"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_messageOwners, QList<QWidget*>{m_window.get()});

    const std::unique_ptr<QMessageBox> box =
        previewMessageBox(m_window.get(), QStringLiteral("لم يُعثر على النص المطلوب."));
    QCOMPARE(box->parentWidget(), m_window.get());
    QCOMPARE(box->windowTitle(), QStringLiteral("برنامج الحراسة"));
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("موافق"));
}

void tst_PreviewWindow::findMarksTheTextAndGoesToItsPage() {
    QTest::keySequence(m_window.get(), QKeySequence::Find);
    auto* edit = m_window->findChild<QLineEdit*>(QStringLiteral("findEdit"));
    QVERIFY(edit->isVisible());
    QVERIFY(edit->hasFocus());

    // The box is marked on its page, the page is the current one and the box is in view.
    const auto found = [this](int page, const QRectF& box) {
        const QPoint centre = pages()->toViewport(pages()->boxRect(page, box)).center();
        return m_window->currentPage() == page && pages()->highlight() == std::pair(page, box) &&
               pages()->viewport()->rect().contains(centre);
    };
    QTest::keyClicks(edit, QStringLiteral("room (7"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(found(2, QRectF(20, 40, 40, 8)));

    // A new search starts on the page being read; find next goes on after the last hit and
    // comes round to the first page.
    edit->setText(QStringLiteral("قاعة"));
    QTest::keyClick(edit, Qt::Key_F3);
    QVERIFY(found(2, QRectF(20, 270, 60, 8)));
    QTest::keyClick(edit, Qt::Key_F3);
    QVERIFY(found(0, QRectF(60, 250, 60, 8))); // and no longer the box on page 3
    QTest::keyClick(edit, Qt::Key_F3);
    QVERIFY(found(2, QRectF(20, 270, 60, 8)));
    QVERIFY(m_interaction.messages.isEmpty());

    edit->setText(QStringLiteral("غير موجود"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_interaction.messages, QStringList{QStringLiteral("لم يُعثر على النص المطلوب.")});
    QVERIFY(!pages()->highlight());
}

void tst_PreviewWindow::zoom_data() {
    QTest::addColumn<QString>("button");     // an action's button to click, or empty
    QTest::addColumn<QKeySequence>("keys");  // keys to press, or empty
    QTest::addColumn<QString>("typed");      // typed into the zoom box, or empty
    QTest::addColumn<int>("boxEntriesDown"); // entries to step down the zoom box
    QTest::addColumn<double>("zoom");        // expected, or 0 to check the fit below
    QTest::addColumn<QString>("fit");        // "whole page" or "page width"

    QTest::newRow("zoom in") << "zoomInAction" << QKeySequence() << "" << 0 << 1.25 << "";
    QTest::newRow("zoom out") << "zoomOutAction" << QKeySequence() << "" << 0 << 0.75 << "";
    QTest::newRow("Ctrl+plus") << "" << QKeySequence("Ctrl++") << "" << 0 << 1.25 << "";
    QTest::newRow("Ctrl+minus") << "" << QKeySequence("Ctrl+-") << "" << 0 << 0.75 << "";
    QTest::newRow("typed percentage") << "" << QKeySequence() << "175" << 0 << 1.75 << "";
    QTest::newRow("typed entry") << "" << QKeySequence() << "50%" << 0 << 0.5 << "";
    QTest::newRow("whole page") << "wholePageAction" << QKeySequence() << "" << 0 << 0.0
                                << "whole page";
    // From 100 %: 125, 150, 200, 300, 400, then the page width.
    QTest::newRow("page width entry") << "" << QKeySequence() << "" << 6 << 0.0 << "page width";
}

void tst_PreviewWindow::zoom() {
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(int, boxEntriesDown);
    QFETCH(double, zoom);
    QFETCH(QString, fit);

    QCOMPARE(m_window->zoom(), 1.0);
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("zoomBox"));
    QCOMPARE(box->currentText(), QStringLiteral("100%"));
    const QSize realSize = pages()->pageRect(0).size();
    m_window->goToPage(1);
    if (!button.isEmpty())
        click(button);
    if (!keys.isEmpty())
        QTest::keySequence(m_window.get(), keys);
    if (!typed.isEmpty()) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    for (int i = 0; i < boxEntriesDown; ++i)
        QTest::keyClick(box, Qt::Key_Down);

    const QRect view = pages()->viewport()->rect();
    const QRect page = pages()->toViewport(pages()->pageRect(1));
    if (fit == QLatin1String("whole page")) {
        QVERIFY2(view.contains(page), "the whole page is in view");
        QVERIFY(page.height() > view.height() - 40 || page.width() > view.width() - 40);
    } else if (fit == QLatin1String("page width")) {
        QVERIFY(page.left() >= 0 && page.right() <= view.right());
        QVERIFY(page.width() > view.width() - 40);
    } else {
        QCOMPARE(m_window->zoom(), zoom);
        QVERIFY(qAbs(pages()->pageRect(0).width() - realSize.width() * zoom) <= 1.0);
        QCOMPARE(box->currentText(), QStringLiteral("%1%").arg(qRound(zoom * 100)));
    }
    QCOMPARE(m_window->currentPage(), 1); // the page being read stays in view
    QVERIFY(scrolledTo(1));
}

void tst_PreviewWindow::savedReportOpensAgain() {
    m_chosenFile = m_dir.filePath(QStringLiteral("saved.hpr"));
    QTest::keySequence(m_window.get(), QKeySequence::Save);
    QVERIFY(QFile::exists(m_chosenFile));

    PreparedReport other;
    other.pages << PreparedPage{};
    PreviewWindow second(other);
    second.setDialogs(m_dialogs);
    second.findChild<QAction*>(QStringLiteral("openAction"))->trigger();

    QCOMPARE(m_interaction.messages, QStringList{QStringLiteral("كتب الملف في:\n") +
                                                 QDir::toNativeSeparators(m_chosenFile)});
    QCOMPARE(second.report(), sampleReport());
    QCOMPARE(second.findChild<PreviewPagesView*>(QStringLiteral("pages"))->pageCount(), 3);
    QCOMPARE(second.findChild<QSpinBox*>(QStringLiteral("pageBox"))->suffix(),
             QStringLiteral(" من 3"));
    QCOMPARE(m_chosenFilters, QStringList(2, QStringLiteral("تقارير محفوظة (*.hpr)")));
}

void tst_PreviewWindow::damagedFileIsRefusedAndReportKept_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a saved report") << "foreign";
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("missing") << "missing";
}

void tst_PreviewWindow::damagedFileIsRefusedAndReportKept() {
    QFETCH(QString, damage);
    m_chosenFile = m_dir.filePath(QStringLiteral("damaged.hpr"));
    QFile::remove(m_chosenFile);
    if (damage != QLatin1String("missing")) {
        QByteArray bytes = sampleReport().toBytes();
        bytes = damage == QLatin1String("foreign") ? QByteArray("PK\x03\x04 not ours")
                                                   : bytes.left(bytes.size() / 2);
        QFile file(m_chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    m_window->goToPage(2);

    click(QStringLiteral("openAction"));

    QCOMPARE(m_interaction.messages.size(), 1);
    QVERIFY2(m_interaction.messages[0].contains(QStringLiteral("damaged.hpr")),
             qPrintable(m_interaction.messages[0]));
    QCOMPARE(m_messageOwners, QList<QWidget*>{m_window.get()});
    QCOMPARE(m_window->report(), sampleReport());
    QCOMPARE(m_window->currentPage(), 2);
    QVERIFY(m_window->isVisible());
}

void tst_PreviewWindow::exportWritesTheChosenFile_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("pdf") << "pdfAction"
                         << "schedule.pdf" << QByteArray("%PDF-");
    QTest::newRow("xlsx") << "spreadsheetAction"
                          << "schedule.xlsx" << QByteArray("PK\x03\x04");
}

void tst_PreviewWindow::exportWritesTheChosenFile() {
    QFETCH(QString, button);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, start);
    m_chosenFile = m_dir.filePath(fileName);
    QFile old(m_chosenFile);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file, replaced without a question");
    old.close();

    click(button);

    // Said where it went; the name proposed was the report's, with the day's date.
    QCOMPARE(m_interaction.messages, QStringList{QStringLiteral("كتب الملف في:\n") +
                                                 QDir::toNativeSeparators(m_chosenFile)});
    QFile written(m_chosenFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith(start));
    QCOMPARE(m_chosenFilters.size(), 1);
    QVERIFY(m_chosenFilters[0].contains(QStringLiteral("*.") + QFileInfo(fileName).suffix()));
    QCOMPARE(m_proposedNames, QStringList{QStringLiteral("GeneralSchedule - %1.%2")
                                              .arg(QDate::currentDate().toString(Qt::ISODate),
                                                   QFileInfo(fileName).suffix())});

    // Cancelling the file dialog writes nothing and says nothing.
    m_interaction.messages.clear();
    m_chosenFile.clear();
    click(button);
    QVERIFY(m_interaction.messages.isEmpty());
}

void tst_PreviewWindow::proposedNamesNameTheReportAndTheSchool() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(proposedFileName(QStringLiteral("الجدول العام - ثانوية الأمل"), QStringLiteral("pdf")),
             QStringLiteral("الجدول العام - ثانوية الأمل - %1.pdf").arg(today));
    // Nothing a file name cannot hold: no folder is chosen by a slash in a school's name.
    QCOMPARE(proposedFileName(QStringLiteral("جدول: متوسطة 1/2 \"الأمل\""), QStringLiteral("xlsx")),
             QStringLiteral("جدول متوسطة 1 2 الأمل - %1.xlsx").arg(today));
}

void tst_PreviewWindow::printsChosenPagesEachAtItsOwnSize() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString output = m_dir.filePath(QStringLiteral("printed.pdf"));
    QStringList offered;
    PreviewDialogs dialogs = m_dialogs;
    dialogs.setUpPrinter = [&](QWidget*, QPrinter& printer) {
        offered << QString::number(printer.copyCount()) << QString::number(printer.collateCopies())
                << QString::number(printer.printRange());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    m_window->setDialogs(dialogs);

    QTest::keySequence(m_window.get(), QKeySequence::Print);

    QVERIFY2(m_interaction.messages.isEmpty(), qPrintable(m_interaction.messages.join("\n")));
    QCOMPARE(offered, (QStringList{"1", "1", QString::number(QPrinter::AllPages)}));
    // A4 landscape, then A4 portrait, in points.
    QCOMPARE(pdfPageSizes(output), (QStringList{"842x595", "595x842"}));
}

void tst_PreviewWindow::outputsNeverReplaceTheOpenDatabase_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("save") << "saveAction";
    QTest::newRow("pdf") << "pdfAction";
    QTest::newRow("xlsx") << "spreadsheetAction";
    QTest::newRow("print to a file") << "printAction";
}

void tst_PreviewWindow::outputsNeverReplaceTheOpenDatabase() {
    QFETCH(QString, action);
    const QString database = m_dir.filePath(QStringLiteral("school.db"));
    Connection connection;
    connection.open(database, QStringLiteral("7391"), Connection::OpenMode::CreateIfMissing);
    connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x)"));
    QFile file(database);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The database under another name, as a file dialog could return it.
    m_chosenFile = m_dir.filePath(QStringLiteral("./school.db"));
    PreviewDialogs dialogs = m_dialogs;
    dialogs.setUpPrinter = [&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_chosenFile);
        return true;
    };
    m_window->setDialogs(dialogs);

    click(action);

    QCOMPARE(m_interaction.messages.size(), 1);
    QVERIFY2(m_interaction.messages[0].contains(QDir::toNativeSeparators(m_chosenFile)),
             qPrintable(m_interaction.messages[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void tst_PreviewWindow::pageSettingsMoveTheContents() {
    const QMarginsF margins(20.0, 15.0, 10.0, 12.0); // from 10 all round
    PreviewDialogs dialogs = m_dialogs;
    dialogs.margins = [&](QWidget*, const QMarginsF& current) {
        return current == QMarginsF(10, 10, 10, 10) ? std::optional(margins) : std::nullopt;
    };
    m_window->setDialogs(dialogs);

    click(QStringLiteral("pageSettingsAction"));

    const PreparedReport& report = m_window->report();
    for (const PreparedPage& page : report.pages)
        QCOMPARE(page.margins, margins);
    // The middle between the side margins moved 5 mm right, the top margin 5 mm down.
    QCOMPARE(report.pages[0].texts[0].rect, QRectF(85, 25, 50, 10));
    QCOMPARE(report.pages[0].lines[0].from, QPointF(15, 40));
    QCOMPARE(report.pages[0].lines[0].to, QPointF(205, 40));
}

// A teachers' schedule of two pages whose second block no longer fits under the first with a
// top margin of 40 mm: the report is laid out again on three pages, and the page box, the
// thumbnails and the pages follow.
void tst_PreviewWindow::newMarginsLayTheReportOutAgain() {
    test::ReportRows rows;
    rows.setProfile();
    const QList<int> duties{10, 16, 5, 10};
    for (int t = 0; t < duties.size(); ++t) {
        for (int d = 0; d < duties[t]; ++d)
            rows.dataset("frxDBDataset5")
                .addRow({QStringLiteral("أستاذ %1").arg(t + 1), t + 1, QDate(2024, 6, 2 + d),
                         QStringLiteral("08:00"), QStringLiteral("أولى - 1"), QStringLiteral("ح1"),
                         QStringLiteral("رياضيات"), QStringLiteral("حارس")});
    }
    const Template t = teachersScheduleTemplate();
    PreviewWindow window(LayoutEngine(t, rows.data).prepare());
    PreviewDialogs dialogs = m_dialogs;
    dialogs.margins = [](QWidget*, const QMarginsF& current) {
        return std::optional(current + QMarginsF(0.0, 30.0, 0.0, 0.0));
    };
    window.setDialogs(dialogs);
    QCOMPARE(window.report().pages.size(), 2);
    window.goToPage(1);

    window.findChild<QAction*>(QStringLiteral("pageSettingsAction"))->trigger();

    QCOMPARE(window.report().pages.size(), 3);
    int dutyRows = 0;
    for (const PreparedPage& page : window.report().pages)
        dutyRows += int(test::boxesNamed(page, QStringLiteral("numberCell")).size());
    QCOMPARE(dutyRows, 41);
    QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("pageBox"))->suffix(),
             QStringLiteral(" من 3"));
    QCOMPARE(window.findChild<QListView*>(QStringLiteral("thumbnails"))->model()->rowCount(), 3);
    QCOMPARE(window.findChild<PreviewPagesView*>(QStringLiteral("pages"))->pageCount(), 3);
    QCOMPARE(window.currentPage(), 1);
}

// The outline lists the blocks, narrows to what is searched, and a chosen entry brings its
// block to the top of the view; the sample report without an outline shows none.
void tst_PreviewWindow::outlineGoesToTheBlock() {
    QVERIFY(!m_window->findChild<PreviewOutlinePanel*>()->isVisible());
    QVERIFY(!action(QStringLiteral("outlineAction"))->isEnabled());

    test::ReportRows rows;
    rows.setProfile();
    for (int t = 0; t < 12; ++t) {
        for (int d = 0; d < 8; ++d)
            rows.dataset("frxDBDataset5")
                .addRow({QStringLiteral("أستاذ %1").arg(t + 1), t + 1, QDate(2024, 6, 2 + d),
                         QStringLiteral("08:00"), QStringLiteral("أولى"), QStringLiteral("ح1"),
                         QStringLiteral("رياضيات"), QStringLiteral("حارس")});
    }
    const Template t = teachersScheduleTemplate();
    PreviewWindow window(LayoutEngine(t, rows.data).prepare());
    window.show();
    auto* panel = window.findChild<PreviewOutlinePanel*>();
    auto* list = window.findChild<QListView*>(QStringLiteral("outline"));
    QVERIFY(panel->isVisible());
    QCOMPARE(list->model()->rowCount(), 12);

    auto* search = window.findChild<QLineEdit*>(QStringLiteral("outlineSearch"));
    QTest::keyClicks(search, QStringLiteral("11"));
    QCOMPARE(list->model()->rowCount(), 1);
    QTest::keyClick(search, Qt::Key_Return);

    const OutlineEntry entry = window.report().outline()[10];
    QVERIFY(entry.page > 0);
    QCOMPARE(window.currentPage(), entry.page);
    auto* view = window.findChild<PreviewPagesView*>(QStringLiteral("pages"));
    const QRect block = view->toViewport(view->boxRect(entry.page, QRectF(0, entry.top, 1, 1)));
    QVERIFY2(qAbs(block.top()) <= 1, qPrintable(QString::number(block.top())));

    window.findChild<QAction*>(QStringLiteral("outlineAction"))->trigger();
    QVERIFY(!panel->isVisible());
}

QTEST_MAIN(tst_PreviewWindow)
#include "tst_previewwindow.moc"
