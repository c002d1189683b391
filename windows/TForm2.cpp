/*
 * Builds the teachers window: an entry strip for a new teacher, a grid over the Teachers dataset
 * and a hint line. The constructor re-runs QSubject, and both the specialty lookup and the grid's
 * Specialty choices are filled from that query's rows. Adding checks the three entries, commits
 * any open grid editor, then appends and posts a row inside m_guard. If the post is refused, the
 * row is cancelled. showModal destroys the form before it closes QSubject, so nothing bound to the
 * query outlives it. The count label is refreshed after every add and delete.
 */
#include "windows/TForm2.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/Tconn.h"
#include "data/Values.h"
#include "scheduling/Weekdays.h"
#include "windows/DBLookupComboBox.h"
#include "windows/DataGrid.h"
#include "windows/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/RowDeletion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// Gives every entry label the same 21-point Arial font and an object name.
QLabel* entryLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(fonts::arial(21));
    return label;
}

// A label over the control it names, as one column of the entry strip.
QVBoxLayout* entryColumn(QWidget* label, QWidget* control, int controlHeight = 36) {
    // The strip is 80 pixels high: the window's font would make its controls taller.
    label->setFixedHeight(28);
    // Controls default to 36 pixels; the button column passes 40 to match its 40-pixel buttons.
    control->setFixedHeight(controlHeight);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(control);
    return column;
}

} // namespace

TForm2::TForm2(Tconn& conn, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_conn(conn)
    , m_interaction(interaction)
    , m_guard(interaction) {
    setObjectName(QStringLiteral("Form2"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("الأساتذة"), QSize(807, 674));
    style::keepOpenOnEscape(*this);

    // The subject query is run afresh for every opening: the timetable may have new subjects.
    m_conn.QSubject->close();
    // Closing before opening makes the query run again even when it was left open.
    m_conn.QSubject->open();

    // The strip is built before the grid, and both read QSubject, which is already open at this
    // point.
    QLayout* strip = buildEntryStrip();
    buildGrid();
    Panel1 = new QLabel(
        QStringLiteral("اذا لم يظهر تخصص الاستاذ اختر اي تخصص ثم عدله يدويا في الجدول"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(fonts::tahoma(19, true));
    Panel1->setStyleSheet(QStringLiteral("color: red;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(SMDBGrid1);
    layout->addWidget(Panel1);

    // Called once the grid exists, so the label shows the count of the bound Teachers dataset from
    // the first showing.
    showTeacherCount();
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::addTeacher);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm2::deleteTeacher);
}

void TForm2::showModal(Tconn& conn, Interaction& interaction, QWidget* owner) {
    {
        // The inner scope destroys the form, with its grid and lookup bound to QSubject, before
        // the query is closed.
        TForm2 form(conn, interaction, owner);
        form.exec();
    }
    conn.QSubject->close();
}

QLayout* TForm2::buildEntryStrip() {
    Label2 = entryLabel(this, QStringLiteral("Label2"), QStringLiteral("اسم الاستاذ"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(234);
    // The edit cannot take more characters than the FullName field holds.
    Edit1->setMaxLength(m_conn.Teachers->field(QStringLiteral("FullName")).size);

    Label1 = entryLabel(this, QStringLiteral("Label1"), QStringLiteral("التخصص"));
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setFixedWidth(231);
    DBLookupComboBox1->bind(*m_conn.QSubject, QStringLiteral("Subject"));

    Label3 = entryLabel(this, QStringLiteral("Label3"), QStringLiteral("يوم الراحة"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(143);
    ComboBox1->setMaxVisibleItems(10);
    ComboBox1->addItems(weekdayNames());
    // Index -1 leaves no day chosen, so currentText is empty and addTeacher refuses until the user
    // picks one.
    ComboBox1->setCurrentIndex(-1);

    const QSize buttonSize(44, 40);
    SpeedButton1 = style::speedButton(this, QStringLiteral("SpeedButton1"), QString(),
                                      QStringLiteral("add"), buttonSize);
    SpeedButton2 = style::speedButton(this, QStringLiteral("SpeedButton2"), QString(),
                                      QStringLiteral("remove"), buttonSize);
    // Starts at 0 and is replaced by showTeacherCount at the end of the constructor.
    Label4 = new QLabel(QStringLiteral("0"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFixedWidth(91);
    Label4->setAlignment(Qt::AlignCenter);

    // The two buttons sit in one widget so they can fill the single control slot of an entry
    // column.
    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(3);
    buttonRow->addWidget(SpeedButton1);
    buttonRow->addWidget(SpeedButton2);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(8, 4, 8, 6); // 80 pixels with the labels and buttons
    strip->setSpacing(12);
    strip->addLayout(entryColumn(Label2, Edit1));
    strip->addLayout(entryColumn(Label1, DBLookupComboBox1));
    strip->addLayout(entryColumn(Label3, ComboBox1));
    // This column is 28 + 2 + 40 = 70 pixels; with the 4 and 6 pixel margins the strip comes to
    // the 80 pixels noted above.
    strip->addLayout(entryColumn(Label4, buttons, 40));
    strip->addStretch();
    return strip;
}

void TForm2::buildGrid() {
    // The subject names are copied once, when the window opens; subjects added later appear only
    // after the window is reopened.
    QStringList subjects;
    Dataset& subjectQuery = *m_conn.QSubject;
    const int subject = subjectQuery.fieldIndex(QStringLiteral("Subject"));
    // One entry per query row, in query order; an empty query gives the Specialty column no
    // choices.
    for (int row = 0; row < subjectQuery.recordCount(); ++row)
        subjects << values::toText(subjectQuery.value(row, subject));

    SMDBGrid1 = new DataGrid(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid1->setFixedHeight(553);
    SMDBGrid1->setRowHeight(26);
    SMDBGrid1->bind(
        *m_conn.Teachers,
        {{QStringLiteral("FullName"), QStringLiteral("اللقب و الاسم"), 319},
         {QStringLiteral("Specialty"), QStringLiteral("التخصص"), 238, Qt::AlignLeft, subjects},
         {QStringLiteral("DayOff"), QStringLiteral("يوم الراحة"), 149, Qt::AlignLeft,
          weekdayNames()}},
        m_interaction);
}

void TForm2::showTeacherCount() {
    Label4->setText(QString::number(m_conn.Teachers->recordCount()));
}

void TForm2::addTeacher() {
    // All three entries are read first; the checks that follow report only the first one missing,
    // in the order specialty, name, day off.
    const QString specialty = DBLookupComboBox1->text();
    const QString name = Edit1->text();
    const QString dayOff = ComboBox1->currentText();
    if (specialty.isEmpty()) {
        m_interaction.inform(QStringLiteral("حدد المادة اولا"));
        return;
    }
    if (name.isEmpty()) {
        m_interaction.inform(QStringLiteral("اكتب اسم الاستاذ"));
        return;
    }
    if (dayOff.isEmpty()) {
        m_interaction.inform(QStringLiteral("حدد يوما لا يحرس فيه الاستاذ"));
        return;
    }
    // An open grid editor that refuses to commit stops the add before any row is appended.
    if (!SMDBGrid1->commitEditor())
        return;
    // Captured by reference: name, specialty and dayOff are the values read above, and they live
    // until run returns.
    m_guard.run([&] {
        Dataset& teachers = *m_conn.Teachers;
        teachers.append();
        try {
            teachers.setFieldValue(QStringLiteral("FullName"), name);
            teachers.setFieldValue(QStringLiteral("Specialty"), specialty);
            teachers.setFieldValue(QStringLiteral("DayOff"), dayOff);
            teachers.post();
        } catch (...) {
            // A refused teacher (a name already listed) does not stay behind as a pending row
            // that would block every later add; the name stays in the edit to be corrected.
            teachers.cancel();
            throw;
        }
        // Reached only when post did not throw. Only the name is cleared, so the same specialty
        // and day off stay ready for the next teacher.
        Edit1->clear();
        showTeacherCount();
    });
}

void TForm2::deleteTeacher() {
    deleteAfterQuestion(m_interaction, QStringLiteral("تريد حذف الاستاذ المحدد"), [this] {
        m_conn.Teachers->deleteCurrent();
        // Runs inside the deletion lambda, so the count changes only after a row was actually
        // deleted.
        showTeacherCount();
    });
}

} // namespace hirasa
