/*
 * Builds the main window: a header showing two fields of the profile row, a right-hand column of
 * command buttons, the assignments grid and a blue footer. bindData attaches the data. Until then,
 * and while a command is busy, runCommand ignores clicks; otherwise it runs the button's handler
 * through an ActionGuard. The handlers open the settings, exam timetable, rooms and teacher list
 * dialogs, run the fair distribution and reread the grid, or prepare and preview reports. The
 * nested WindowInteraction forwards messages to whichever Interaction m_messages points at, and
 * its setBusy also drives showBusy, which disables the buttons and grid, shows the waiting image
 * and blocks closing.
 */
#include "app/MainForm.h"

#include "data/Dataset.h"
#include "data/Tconn.h"
#include "data/Values.h"
#include "reports/PreviewWindow.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"
#include "windows/ActionGuard.h"
#include "windows/DataGrid.h"
#include "windows/Fonts.h"
#include "windows/Icons.h"
#include "windows/MessageBoxInteraction.h"
#include "windows/TForm1.h"
#include "windows/TForm2.h"
#include "windows/TForm3.h"
#include "windows/TForm4.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// Fixed colours for the button column and the footer.
const QColor moneyGreen(192, 220, 192);
const QColor desktopBlue(58, 110, 165);

// A plain boxed frame filled with a solid colour; without auto-fill the palette's Window colour
// would not be painted.
QFrame* flatPanel(const char* name, QWidget* parent, const QColor& background) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, background);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* label(const char* name, const QString& text, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    // Fixed width: each label is only as wide as its text, so the header's stretch takes the rest.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
    , m_messageBoxes(std::make_unique<MessageBoxInteraction>(this))
    , m_messages(m_messageBoxes.get()) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("برنامج الحراسة"));
    setWindowIcon(icon(QStringLiteral("app")));
    setFont(fonts::windowDefault());

    // The grid is built first because the middle row places it next to the button column.
    buildGrid();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(buildButtonColumn()); // the reading side: right
    middle->addWidget(SMDBGrid1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addLayout(middle, 1);
    layout->addWidget(buildFooter());

    // Starts at 1127 by 692 and is centred on the primary screen's available area; with no screen
    // it stays where the system puts it.
    resize(1127, 692);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TMainForm::~TMainForm() = default;

QFrame* TMainForm::buildHeader() {
    // The header's colour follows the style's tool-tip background.
    Panel1 = flatPanel("Panel1", this, palette().color(QPalette::ToolTipBase));
    Panel1->setFixedHeight(40);
    DBText1 = label("DBText1", {}, fonts::tahoma(20, true), Panel1);
    Label1 = label("Label1", QStringLiteral("  -   "), fonts::tahoma(22, true), Panel1);
    DBText2 = label("DBText2", {}, fonts::tahoma(20, true), Panel1);
    Label2 = label("Label2", QStringLiteral("V:02"), fonts::tahoma(16), Panel1);

    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(DBText1);
    row->addWidget(Label1);
    row->addWidget(DBText2);
    // The stretch pushes Label2 to the far end and keeps the two profile texts together at the
    // start.
    row->addStretch(1);
    row->addWidget(Label2);
    return Panel1;
}

QFrame* TMainForm::buildFooter() {
    Panel3 = flatPanel("Panel3", this, desktopBlue);
    // Unlike the other panels, the footer has no frame.
    Panel3->setFrameStyle(QFrame::NoFrame);
    Panel3->setFixedHeight(34);
    auto* credit = label("Label3", QStringLiteral("برنامج الحراسة — توزيع عادل لحراسة الامتحانات"),
                         fonts::tahoma(16, true), Panel3);
    credit->setAlignment(Qt::AlignCenter);
    QPalette palette = credit->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    credit->setPalette(palette);
    auto* row = new QHBoxLayout(Panel3);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(credit, 0, Qt::AlignCenter);
    return Panel3;
}

QFrame* TMainForm::buildButtonColumn() {
    Panel2 = flatPanel("Panel2", this, moneyGreen);
    // 199 pixels wide, holding the 54-pixel command buttons in order, with the stretch and the
    // waiting image below them.
    Panel2->setFixedWidth(199);
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    addCommand("SpeedButton7", QStringLiteral("ضبــط الاعدادات"), QStringLiteral("settings"),
               &TMainForm::SpeedButton7Click);
    addCommand("btnDistribute", QStringLiteral("جدول الاختبارات"), QStringLiteral("timetable"),
               &TMainForm::btnDistributeClick);
    addCommand("SpeedButton2", QStringLiteral("تخصيص الحجرات"), QStringLiteral("rooms"),
               &TMainForm::SpeedButton2Click);
    addCommand("SpeedButton1", QStringLiteral("قائمة الأساتـــذة"), QStringLiteral("teachers"),
               &TMainForm::SpeedButton1Click);
    addCommand("SpeedButton4", QStringLiteral("توزيع الحراسة آليا"), QStringLiteral("distribute"),
               &TMainForm::SpeedButton4Click);
    addCommand("SpeedButton6", QStringLiteral(" الجدول العــــام"),
               QStringLiteral("general-schedule"), &TMainForm::SpeedButton6Click);
    addCommand("SpeedButton8", QStringLiteral("جدول الإمضاءات"), QStringLiteral("signatures"),
               &TMainForm::SpeedButton8Click);
    addCommand("SpeedButton3", QStringLiteral("جدول الأساتذة"), QStringLiteral("teacher-schedule"),
               &TMainForm::SpeedButton3Click);
    addCommand("SpeedButton5", QStringLiteral(" جداول الأقسام"), QStringLiteral("class-schedules"),
               &TMainForm::SpeedButton5Click);
    // m_commands keeps the order of creation, which is the order of the buttons down the column.
    for (QToolButton* button : std::as_const(m_commands))
        column->addWidget(button);
    column->addStretch(1);

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(120);
    Image1->setScaledContents(true);
    // Hidden until showBusy(true); the pixmap is scaled to the label's 120-pixel height.
    Image1->setPixmap(icon(QStringLiteral("wait")).pixmap(QSize(200, 120)));
    Image1->hide();
    column->addWidget(Image1);
    return Panel2;
}

QToolButton* TMainForm::addCommand(const char* name, const QString& caption,
                                   const QString& iconName, void (TMainForm::*handler)()) {
    auto* button = new QToolButton(Panel2);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setFont(fonts::tahoma(19));
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(54);
    button->setCursor(Qt::PointingHandCursor);
    // Every button goes through runCommand, so the busy and unbound states are checked before any
    // handler runs.
    connect(button, &QToolButton::clicked, this, [this, handler] { runCommand(handler); });
    m_commands << button;
    return button;
}

void TMainForm::buildGrid() {
    SMDBGrid1 = new DataGrid(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid1->horizontalHeader()->setFixedHeight(
        24); // the title row; cells and fonts as the grid's
}

void TMainForm::bindData(Tconn& conn) {
    m_conn = &conn;
    // A date column is as wide as the widest date it shows in the system's short format.
    const QFontMetrics metrics(SMDBGrid1->font());
    const int dateWidth =
        metrics.horizontalAdvance(values::formatShortDate(QDate(2000, 12, 28))) + 12;
    const QList<GridColumn> columns{
        GridColumn(QStringLiteral("ExamDate"), QStringLiteral("يوم"), dateWidth, Qt::AlignHCenter),
        GridColumn(QStringLiteral("TimeSlot"), QStringLiteral("توقيت"), 143, Qt::AlignHCenter),
        GridColumn(QStringLiteral("ClassName"), QStringLiteral("القسم"), 160),
        GridColumn(QStringLiteral("Subject"), QStringLiteral("المادة"), 146),
        GridColumn(QStringLiteral("FullName"), QStringLiteral("الحارس"), 152),
        GridColumn(QStringLiteral("sal_n"), QStringLiteral("الحجرة"), 100),
        GridColumn(QStringLiteral("Role"), QStringLiteral("وضعية"), 70),
    };
    // The grid shows ABSQuery1 through these seven columns, read-only, with 26-pixel rows.
    SMDBGrid1->bind(*conn.ABSQuery1, columns, m_interaction);
    SMDBGrid1->setReadOnly(true);
    SMDBGrid1->setRowHeight(26);

    Dataset* profile = conn.Tabprofil;
    // Whatever happens to the profile row (read, typed into, saved), the header follows it.
    connect(profile, &Dataset::reset, this, &TMainForm::showProfile);
    connect(profile, &Dataset::currentChanged, this, &TMainForm::showProfile);
    connect(profile, &Dataset::rowChanged, this, &TMainForm::showProfile);
    connect(profile, &Dataset::stateChanged, this, &TMainForm::showProfile);
    // Called once so the header shows the current row straight away.
    showProfile();
}

void TMainForm::showProfile() {
    const Dataset* profile = m_conn ? m_conn->Tabprofil : nullptr;
    // With no data, a closed profile or no current row, both labels are emptied.
    const bool hasRow = profile && profile->isOpen() && profile->currentRow() >= 0;
    DBText1->setText(hasRow ? profile->textValue(QStringLiteral("nom_ecol")) : QString());
    DBText2->setText(hasRow ? profile->textValue(QStringLiteral("wilaya")) : QString());
}

void TMainForm::setInteraction(Interaction& interaction) {
    // Changes where messages go; the owned message-box interaction stays alive but is no longer
    // reached through m_messages.
    m_messages = &interaction;
}

Tconn& TMainForm::data() const {
    // Handlers reach this only after runCommand has checked m_conn.
    Q_ASSERT(m_conn);
    return *m_conn;
}

void TMainForm::runCommand(void (TMainForm::*handler)()) {
    if (m_busy || !m_conn)
        return; // one command at a time, and none without data
    // m_busy is not set here; in this file it changes only through showBusy.
    ActionGuard(m_interaction).run([this, handler] { (this->*handler)(); });
}

void TMainForm::showBusy(bool busy) {
    m_busy = busy;
    // Busy shows the image and turns off the grid and every command button; not busy undoes all
    // three.
    Image1->setVisible(busy);
    SMDBGrid1->setEnabled(!busy);
    for (QToolButton* button : std::as_const(m_commands))
        button->setEnabled(!busy);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore(); // the running command still uses this window
        return;
    }
    QWidget::closeEvent(event);
}

void TMainForm::PopulatePapersTable() {
    ExamTableBuilder(data(), m_interaction).populatePapersTable();
}

void TMainForm::DistributeFairly() {
    // Each call builds a new FairDistributor over the current data.
    FairDistributor(data(), m_interaction).distributeFairly();
}

bool TMainForm::IsTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate) {
    // Each question also builds a fresh distributor.
    return FairDistributor(data(), m_interaction).isTeacherBusy(teacherId, timeSlot, examDate);
}

QString TMainForm::GetDayName(const QDate& date) {
    return weekdayName(date);
}

void TMainForm::SpeedButton7Click() {
    // The settings dialog receives m_messages directly and runs modally on the stack.
    TForm4 Form4(data(), *m_messages, this);
    Form4.exec();
}

void TMainForm::btnDistributeClick() {
    // The callback lets the dialog call PopulatePapersTable on this window.
    TForm1::showModal(
        data(), m_interaction, [this] { PopulatePapersTable(); }, this);
}

void TMainForm::SpeedButton2Click() {
    TForm3::showModal(data(), m_interaction, this);
}

void TMainForm::SpeedButton1Click() {
    TForm2::showModal(data(), m_interaction, this);
}

void TMainForm::SpeedButton4Click() {
    // After the distribution the grid's query is closed and opened again, so it shows the rows
    // just written, and the view returns to the top.
    DistributeFairly();
    Dataset* assignments = data().ABSQuery1;
    assignments->close();
    assignments->open();
    SMDBGrid1->scrollToTop();
}

void TMainForm::SpeedButton6Click() {
    showReport(reports::ReportKind::General);
}

void TMainForm::SpeedButton8Click() {
    showReport(reports::ReportKind::Signatures);
}

void TMainForm::SpeedButton3Click() {
    showReport(reports::ReportKind::Teachers);
}

void TMainForm::SpeedButton5Click() {
    // Preparing it opens ABSTable1 and ABSTable2 for the preparation and closes them again.
    showReport(reports::ReportKind::Classes);
}

void TMainForm::showReport(reports::ReportKind kind) {
    // Preparation runs in a lambda so the busy state covers only it; the scope guard clears busy
    // even when prepareReport throws, and the preview opens afterwards.
    const reports::PreparedReport report = [&] {
        m_messages->setBusy(true);
        const auto ready = qScopeGuard([this] { m_messages->setBusy(false); });
        return reports::prepareReport(data(), kind);
    }();
    reports::showPreview(report, m_interaction, this);
}

void TMainForm::WindowInteraction::inform(const QString& text) {
    // Each message goes to whichever Interaction m_messages points at when the call is made.
    m_form.m_messages->inform(text);
}

bool TMainForm::WindowInteraction::confirm(const QString& title, const QString& text) {
    return m_form.m_messages->confirm(title, text);
}

void TMainForm::WindowInteraction::processEvents() {
    m_form.m_messages->processEvents();
}

void TMainForm::WindowInteraction::setBusy(bool busy) {
    // Busy reaches both the window, which locks its commands and its closing, and the current
    // message target.
    m_form.showBusy(busy);
    m_form.m_messages->setBusy(busy);
}

} // namespace hirasa
