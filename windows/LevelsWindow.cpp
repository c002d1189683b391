// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/LevelsWindow.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/TimetableSlots.h"
#include "data/TimetableWithoutLevel.h"
#include "data/Values.h"
#include "scheduling/ExamTableBuilder.h"
#include "widgets/DataGrid.h"
#include "windows/FormStyle.h"
#include "windows/ListExchange.h"
#include "windows/PendingEdits.h"
#include "windows/RowDeletion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolButton>

namespace hirasa {

LevelsWindow::LevelsWindow(SchoolData& school, Interaction& interaction,
                           Rebuild populatePapersTable, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction)
    , m_guard(interaction)
    , m_populatePapersTable(std::move(populatePapersTable)) {
    // The object names set here and on the buttons and grids are how each widget is found by name.
    setObjectName(QStringLiteral("levelsWindow"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("المستويات"), QSize(1104, 644));
    style::keepOpenOnEscape(*this);

    const QSize small(110, 46);
    addLevelButton = style::speedButton(this, QStringLiteral("addLevelButton"),
                                        QStringLiteral("اضافة"), QStringLiteral("add"), small);
    deleteLevelButton = style::speedButton(this, QStringLiteral("deleteLevelButton"),
                                           QStringLiteral("حذف"), QStringLiteral("remove"), small);
    addTimetableRowButton =
        style::speedButton(this, QStringLiteral("addTimetableRowButton"), QStringLiteral("اضافة"),
                           QStringLiteral("add"), small);
    deleteTimetableRowButton =
        style::speedButton(this, QStringLiteral("deleteTimetableRowButton"), QStringLiteral("حذف"),
                           QStringLiteral("remove"), small);
    confirmButton =
        style::speedButton(this, QStringLiteral("confirmButton"), QStringLiteral("اعتماد البيانات"),
                           QStringLiteral("send"), QSize(209, 66));
    // The grids are built before the layout below, because the layout places levelsGrid and
    // timetableGrid.
    buildGrids();

    // Right to left: the levels column first (on the right), the timetable column beside it.
    auto* levelButtons = new QHBoxLayout;
    levelButtons->addWidget(addLevelButton);
    levelButtons->addWidget(deleteLevelButton);
    levelButtons->addStretch();
    auto* timetableButtons = new QHBoxLayout;
    timetableButtons->addWidget(addTimetableRowButton);
    timetableButtons->addWidget(deleteTimetableRowButton);
    timetableButtons->addStretch();
    // The exchange object is parented to this dialog, so it lives as long as the dialog does.
    // Before each import or export, its commit callback first commits both grids' editors. Then,
    // inside the guard, it calls checkBrowseMode on the timetable before the levels, because a
    // timetable row belongs to the current level. A false result from either step stops the
    // exchange.
    const auto* lists =
        new ListExchange(m_school, m_interaction,
                         {exchange::ListKind::Levels, exchange::ListKind::Timetable}, this, [this] {
                             return commitGrids() && m_guard.run([this] {
                                 m_school.levelTimetable->checkBrowseMode();
                                 m_school.levels->checkBrowseMode();
                             });
                         });
    timetableButtons->addWidget(lists->importButton());
    timetableButtons->addWidget(lists->exportButton());

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addLayout(levelButtons, 0, 0);
    layout->addLayout(timetableButtons, 0, 1);
    layout->addWidget(levelsGrid, 1, 0);
    layout->addWidget(timetableGrid, 1, 1);
    // With AlignAbsolute, AlignLeft means the physical left edge even under the right-to-left
    // direction. The confirm button therefore sits at the outer left corner below the timetable.
    layout->addWidget(confirmButton, 2, 1, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignBottom);
    // The empty row 3 takes all spare height, keeping the buttons and grids packed at the top when
    // the dialog grows.
    layout->setRowStretch(3, 1);

    style::giveShortcut(*addLevelButton, QKeySequence(Qt::CTRL | Qt::Key_N),
                        QStringLiteral("إضافة مستوى"));
    style::giveShortcut(*deleteLevelButton, QKeySequence(Qt::CTRL | Qt::Key_D),
                        QStringLiteral("حذف المستوى المحدد"));
    style::giveShortcut(*addTimetableRowButton, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                        QStringLiteral("إضافة مادة"));
    style::giveShortcut(*deleteTimetableRowButton, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                        QStringLiteral("حذف المادة المحددة"));
    style::giveShortcut(*confirmButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Right to left, top to bottom: the levels' buttons, the timetable's, the two grids, confirm.
    style::setReadingOrder({addLevelButton, deleteLevelButton, addTimetableRowButton,
                            deleteTimetableRowButton, lists->importButton(), lists->exportButton(),
                            levelsGrid, timetableGrid, confirmButton});

    connect(addLevelButton, &QToolButton::clicked, this, &LevelsWindow::addLevel);
    connect(deleteLevelButton, &QToolButton::clicked, this, &LevelsWindow::deleteLevel);
    connect(addTimetableRowButton, &QToolButton::clicked, this, &LevelsWindow::addTimetableRow);
    connect(deleteTimetableRowButton, &QToolButton::clicked, this,
            &LevelsWindow::deleteTimetableRow);
    connect(confirmButton, &QToolButton::clicked, this, &LevelsWindow::confirm);
}

void LevelsWindow::showModal(SchoolData& school, Interaction& interaction,
                             Rebuild populatePapersTable, QWidget* owner) {
    // The form lives on the stack, so it is destroyed as soon as exec returns.
    LevelsWindow form(school, interaction, std::move(populatePapersTable), owner);
    form.exec();
}

void LevelsWindow::buildGrids() {
    levelsGrid = new DataGrid(this);
    levelsGrid->setObjectName(QStringLiteral("levelsGrid"));
    levelsGrid->setFixedSize(356, 515);
    // Each column entry gives the dataset field, its header and its width, plus an optional
    // alignment and bounds. The sections count is held within bounds::sectionsPerLevel.
    levelsGrid->bind(*m_school.levels,
                     {{QStringLiteral("ClassName"), QStringLiteral("القسم"), 215},
                      {QStringLiteral("NumberOfSections"),
                       QStringLiteral("افواج فرعية"),
                       101,
                       Qt::AlignCenter,
                       {},
                       bounds::sectionsPerLevel}},
                     m_interaction);

    timetableGrid = new DataGrid(this);
    timetableGrid->setObjectName(QStringLiteral("timetableGrid"));
    timetableGrid->setFixedSize(730, 515);
    timetableGrid->bind(
        *m_school.levelTimetable,
        {{QStringLiteral("SubjectName"), QStringLiteral("المادة"), 255},
         {QStringLiteral("ExamDate"), QStringLiteral("التاريخ"), 133, Qt::AlignCenter},
         {QStringLiteral("TimeSlot"), QStringLiteral("التوقيت"), 191},
         {QStringLiteral("RequiredProctors"),
          QStringLiteral("عدد الحراس"),
          103,
          Qt::AlignCenter,
          {},
          bounds::invigilatorsPerExam}},
        m_interaction);
    // However a timetable row is started, it starts under a stored level.
    timetableGrid->setRowStartCheck([this] { return levelStoredForTimetable(); });
}

// This is the start check for new timetable rows. It refuses when the levels editor will not
// commit, or when no level is current after checkBrowseMode; only the second case informs the
// user. It returns true only when a current level exists to carry the new row.
bool LevelsWindow::levelStoredForTimetable() {
    // A level still being typed is stored first, so the new row carries its identity.
    if (!levelsGrid->commitEditor())
        return false;
    m_school.levels->checkBrowseMode();
    if (m_school.levels->currentRow() < 0) {
        m_interaction.inform(QStringLiteral("أضف القسم أولا"));
        return false;
    }
    return true;
}

// The && short-circuits: if the levels editor refuses, the timetable editor is left untouched and
// the caller stops.
bool LevelsWindow::commitGrids() {
    return levelsGrid->commitEditor() && timetableGrid->commitEditor();
}

bool LevelsWindow::storeGrids() {
    // The timetable row first: it belongs to the current level.
    return timetableGrid->storeEdits() && levelsGrid->storeEdits();
}

// The discard callback drops timetable edits before level edits, mirroring storeGrids. If
// storeBeforeClosing returns false, the dialog stays open and no rebuild is offered.
void LevelsWindow::reject() {
    const bool mayClose = storeBeforeClosing(
        m_interaction, windowTitle(), [this] { return storeGrids(); },
        [this] {
            timetableGrid->discardEdits();
            levelsGrid->discardEdits();
        });
    if (!mayClose)
        return;
    offerRebuild();
    QDialog::reject();
}

// When the exam rows already match the timetable, nothing is asked. Otherwise, on a yes, rows left
// without a level are offered for deletion before the rebuild, since they would also become exams.
// Declining that offer still rebuilds.
void LevelsWindow::offerRebuild() {
    m_guard.run([this] {
        if (ExamTableBuilder(m_school, m_interaction).examRowsMatchTimetable())
            return;
        if (!m_interaction.confirm(
                QStringLiteral("جدول الامتحانات"),
                QStringLiteral("تغيرت المستويات أو الأفواج أو جدول الاختبارات ولم يعد جدول "
                               "الامتحانات مطابقا لها. إعادة إنشاء جدول الامتحانات الآن؟ "
                               "ستستبدل صفوف الامتحانات وتزول الحراسة الموزعة عليها.")))
            return;
        offerToDeleteRowsWithoutLevel();
        m_populatePapersTable();
    });
}

void LevelsWindow::addLevel() {
    // Committing first means a half-typed row is validated or refused before a new one is
    // appended.
    if (!commitGrids())
        return;
    // Focus moves to the grid only when the guarded append succeeded.
    if (m_guard.run([this] { m_school.levels->append(); }))
        levelsGrid->setFocus();
}

void LevelsWindow::deleteLevel() {
    if (!commitGrids())
        return; // the refusal is on screen; no question over it
    const QString question =
        questionAbout(*m_school.levels, QStringLiteral("حذف المستوى «%1» مع مواده؟")
                                            .arg(currentText(*m_school.levels, "ClassName")));
    // Order matters here. Pending timetable edits are cancelled first. The timetable rows are then
    // deleted through the shared update query, using the current level's ClassID. Only then is the
    // level itself deleted, because the ID must be read while the level is still the current row.
    // The query is closed and cleared before new SQL is set, since other code reuses it.
    deleteAfterQuestion(m_interaction, question, [this] {
        // The level goes with its whole timetable, so a timetable row still
        // being typed goes too rather than being stored under a level that no
        // longer exists.
        m_school.levelTimetable->cancel();
        UpdateQuery& query = m_school.updateQuery;
        query.close();
        query.clear();
        query.setSql(QString::fromUtf8(sql::deleteLevelTimetable));
        query.setInteger(QStringLiteral("id_classe"),
                         m_school.levels->intValue(QStringLiteral("ClassID")));
        query.execute();
        m_school.levels->deleteCurrent();
    });
}

void LevelsWindow::addTimetableRow() {
    // startNewRow runs the start check set in buildGrids, so a new row is refused when no level is
    // stored.
    if (commitGrids() && timetableGrid->startNewRow())
        timetableGrid->setFocus();
}

void LevelsWindow::deleteTimetableRow() {
    if (!commitGrids())
        return;
    // The question names both the subject and the current level, because the row belongs only to
    // that level's timetable.
    const QString question = questionAbout(
        *m_school.levelTimetable, QStringLiteral("حذف المادة «%1» من جدول المستوى «%2»؟")
                                      .arg(currentText(*m_school.levelTimetable, "SubjectName"),
                                           currentText(*m_school.levels, "ClassName")));
    deleteAfterQuestion(m_interaction, question,
                        [this] { m_school.levelTimetable->deleteCurrent(); });
}

// Everything runs inside the guard. After a successful commit, the two offers come first, and the
// papers table is rebuilt whether the user accepts or declines them.
void LevelsWindow::confirm() {
    m_guard.run([this] {
        if (!commitGrids())
            return;
        // Editing an empty levels table starts nothing, so no blank level is stored.
        m_school.levels->edit();
        m_school.levels->post();
        offerToDeleteRowsWithoutLevel();
        offerToRewriteSlots();
        m_populatePapersTable();
    });
}

// At most ten rows are listed, each with its date only when valid. For 13 rows, ten lines are
// followed by one line saying three others remain.
void LevelsWindow::offerToDeleteRowsWithoutLevel() {
    const QList<TimetableRowWithoutLevel> rows = timetableRowsWithoutLevel(m_school.database());
    if (rows.isEmpty())
        return;
    constexpr int listed = 10;
    QStringList lines;
    for (const TimetableRowWithoutLevel& row : rows.mid(0, listed)) {
        QString line = QStringLiteral("• %1، القسم «%2»").arg(row.subject, row.level);
        if (row.date.isValid())
            line += QStringLiteral("، ") + values::formatShortDate(row.date);
        lines << line;
    }
    if (rows.size() > listed)
        lines << QStringLiteral("• و%1 غيرها").arg(rows.size() - listed);
    // The first arg fills %1 with the count and the second fills %2 with the listed lines.
    const QString question =
        QStringLiteral("في جدول الاختبارات مواد لقسم لم يعد موجوداً (عددها %1)، لا تظهر تحت أي "
                       "قسم وسيُنشأ منها امتحانات:\n%2\nهل تريد حذفها قبل إنشاء جدول الامتحانات؟")
            .arg(rows.size())
            .arg(lines.join(QLatin1Char('\n')));
    if (m_interaction.confirm(QStringLiteral("تنبيه للحذف"), question))
        deleteTimetableRowsWithoutLevel(m_school.database());
}

// When the count of slots outside the unified form is zero, nothing is asked. Both %1 markers take
// the count and %2 takes an example slot written left to right.
void LevelsWindow::offerToRewriteSlots() {
    const int rows = timetableSlotsToRewrite(m_school.database());
    if (rows == 0)
        return;
    const QString question =
        QStringLiteral("في جدول الاختبارات %1 توقيتاً مكتوباً بغير الصيغة الموحدة «%2»، "
                       "والامتحانات تُنشأ منها بهذه الصيغة على كل حال.\nهل تريد إعادة كتابتها "
                       "بهذه الصيغة في جدول الاختبارات نفسه؟ سيتغير %1 سطراً.")
            .arg(rows)
            .arg(timeslots::leftToRight(timeslots::example()));
    if (!m_interaction.confirm(QStringLiteral("توحيد التوقيتات"), question))
        return;
    rewriteTimetableSlots(m_school.database());
    // The timetable dataset is refreshed so the grid shows the rewritten slots instead of the
    // values it had read earlier.
    m_school.levelTimetable->refresh();
}

} // namespace hirasa
