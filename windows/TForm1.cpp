/*
 * Builds the levels window: a levels grid over tblClasses and a timetable grid over tblSubject,
 * each with add and delete buttons, plus a confirm button. Every add, and confirm, first commits
 * any editor still open in either grid through commitGrids and gives up if one refuses. The
 * dataset work then runs inside m_guard. Deletions go through deleteAfterQuestion with a question
 * text. Deleting a level removes its timetable rows through the shared QryUpdate before the level
 * row itself. Confirm posts the current level and then calls the rebuild function handed to the
 * constructor.
 */
#include "windows/TForm1.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SqlCatalogue.h"
#include "data/Tconn.h"
#include "windows/DataGrid.h"
#include "windows/FormStyle.h"
#include "windows/RowDeletion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace hirasa {

TForm1::TForm1(Tconn& conn, Interaction& interaction, Rebuild populatePapersTable, QWidget* owner)
    : QDialog(owner)
    , m_conn(conn)
    , m_interaction(interaction)
    , m_guard(interaction)
    , m_populatePapersTable(std::move(populatePapersTable)) {
    setObjectName(QStringLiteral("Form1"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("المستويات"), QSize(1104, 644));
    style::keepOpenOnEscape(*this);

    // The four add and delete buttons share this size; the confirm button is given a larger one of
    // its own.
    const QSize small(110, 46);
    SpeedButton1 = style::speedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("اضافة"),
                                      QStringLiteral("add"), small);
    SpeedButton2 = style::speedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("حذف"),
                                      QStringLiteral("remove"), small);
    SpeedButton3 = style::speedButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("اضافة"),
                                      QStringLiteral("add"), small);
    SpeedButton4 = style::speedButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("حذف"),
                                      QStringLiteral("remove"), small);
    SpeedButton5 =
        style::speedButton(this, QStringLiteral("SpeedButton5"), QStringLiteral("اعتماد البيانات"),
                           QStringLiteral("send"), QSize(209, 66));
    buildGrids();

    // Right to left: the levels column first (on the right), the timetable column beside it.
    auto* levelButtons = new QHBoxLayout;
    levelButtons->addWidget(SpeedButton1);
    levelButtons->addWidget(SpeedButton2);
    levelButtons->addStretch();
    auto* timetableButtons = new QHBoxLayout;
    timetableButtons->addWidget(SpeedButton3);
    timetableButtons->addWidget(SpeedButton4);
    timetableButtons->addStretch();

    // Row 0 holds the button rows, row 1 the grids and row 2 the confirm button under the
    // timetable. Column 0, the levels, lies on the right because the layout direction is right to
    // left.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addLayout(levelButtons, 0, 0);
    layout->addLayout(timetableButtons, 0, 1);
    layout->addWidget(SMDBGrid1, 1, 0);
    layout->addWidget(SMDBGrid2, 1, 1);
    // AlignAbsolute makes AlignLeft mean the physical left edge even in this right-to-left window,
    // so the button sits at the left corner under the timetable grid.
    layout->addWidget(SpeedButton5, 2, 1, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignBottom);
    // Row 3 holds nothing; its stretch takes up any extra height so the rows above keep their
    // sizes at the top.
    layout->setRowStretch(3, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::addLevel);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::deleteLevel);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::addTimetableRow);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::deleteTimetableRow);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::confirm);
}

void TForm1::showModal(Tconn& conn, Interaction& interaction, Rebuild populatePapersTable,
                       QWidget* owner) {
    // The form lives on the stack, so it is destroyed as soon as exec returns.
    TForm1 form(conn, interaction, std::move(populatePapersTable), owner);
    form.exec();
}

void TForm1::buildGrids() {
    SMDBGrid1 = new DataGrid(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid1->setFixedSize(356, 515);
    SMDBGrid1->bind(
        *m_conn.tblClasses,
        {{QStringLiteral("ClassName"), QStringLiteral("القسم"), 215},
         {QStringLiteral("NumberOfSections"), QStringLiteral("افواج فرعية"), 101, Qt::AlignCenter}},
        m_interaction);

    SMDBGrid2 = new DataGrid(this);
    SMDBGrid2->setObjectName(QStringLiteral("SMDBGrid2"));
    SMDBGrid2->setFixedSize(730, 515);
    SMDBGrid2->bind(
        *m_conn.tblSubject,
        {{QStringLiteral("SubjectName"), QStringLiteral("المادة"), 255},
         {QStringLiteral("ExamDate"), QStringLiteral("التاريخ"), 133, Qt::AlignCenter},
         {QStringLiteral("TimeSlot"), QStringLiteral("التوقيت"), 191},
         {QStringLiteral("RequiredProctors"), QStringLiteral("عدد الحراس"), 103, Qt::AlignCenter}},
        m_interaction);
}

bool TForm1::commitGrids() {
    // The && stops at the first refusal: if the levels grid will not commit, the timetable grid's
    // editor is not tried and false is returned.
    return SMDBGrid1->commitEditor() && SMDBGrid2->commitEditor();
}

void TForm1::addLevel() {
    if (!commitGrids())
        return;
    // Focus moves to the levels grid only when the guarded append reports success.
    if (m_guard.run([this] { m_conn.tblClasses->append(); }))
        SMDBGrid1->setFocus();
}

void TForm1::deleteLevel() {
    deleteAfterQuestion(
        m_interaction, QStringLiteral("تريد حذف القسم المحدد مع مواده المسجلة"), [this] {
            // The level goes with its whole timetable, so a timetable row still being typed goes
            // too rather than being stored under a level that no longer exists.
            m_conn.tblSubject->cancel();
            // QryUpdate is shared through the connection, so it is closed and cleared before new
            // SQL and parameters are set on it.
            UpdateQuery& query = m_conn.QryUpdate;
            query.close();
            query.clear();
            query.setSql(QString::fromUtf8(sql::deleteLevelTimetable));
            // The ClassID is read from the current level before deleteCurrent; taken after it, the
            // id would belong to another row.
            query.setInteger(QStringLiteral("id_classe"),
                             m_conn.tblClasses->intValue(QStringLiteral("ClassID")));
            query.execute();
            // The level row goes last, after its timetable rows have been deleted by the query.
            m_conn.tblClasses->deleteCurrent();
        });
}

void TForm1::addTimetableRow() {
    if (!commitGrids())
        return;
    m_guard.run([this] {
        // A level still being typed is stored first, so the new row carries its identity.
        m_conn.tblClasses->checkBrowseMode();
        // A negative current row means the levels table has no row, so the timetable row is not
        // appended and the user is told to add a level first.
        if (m_conn.tblClasses->currentRow() < 0) {
            m_interaction.inform(QStringLiteral("أضف القسم أولا"));
            return;
        }
        m_conn.tblSubject->append();
        SMDBGrid2->setFocus();
    });
}

void TForm1::deleteTimetableRow() {
    deleteAfterQuestion(m_interaction, QStringLiteral("تريد حذف المادة المحددة"),
                        [this] { m_conn.tblSubject->deleteCurrent(); });
}

void TForm1::confirm() {
    m_guard.run([this] {
        // The commit runs inside the guard here, unlike in the add actions, so a failure while
        // committing goes through the same guard as the post.
        if (!commitGrids())
            return;
        // Editing an empty levels table starts nothing, so no blank level is stored.
        m_conn.tblClasses->edit();
        m_conn.tblClasses->post();
        // Reached only after both grids committed and post returned, so the rebuild runs on what
        // was stored.
        m_populatePapersTable();
    });
}

} // namespace hirasa
