#include "app/MainWindow.h"

#include "app/DutyChangeActions.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/Values.h"
#include "reports/PreviewWindow.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"
#include "widgets/ActionGuard.h"
#include "widgets/ColumnWidths.h"
#include "widgets/DataGrid.h"
#include "widgets/Fonts.h"
#include "windows/Icons.h"
#include "windows/LevelsWindow.h"
#include "windows/MessageBoxInteraction.h"
#include "windows/ProgramName.h"
#include "windows/RoomsWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/TeachersWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {

const QColor moneyGreen(192, 220, 192);
const QColor desktopBlue(58, 110, 165);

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

// The version mark of the header, "V:" and the program's version without its dots: "V:02"
// for version 0.2.
QString versionMark() {
    return QStringLiteral("V:") + QStringLiteral(HIRASA_VERSION).remove(u'.');
}

QLabel* label(const char* name, const QString& text, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , m_messageBoxes(std::make_unique<MessageBoxInteraction>(this))
    , m_messages(m_messageBoxes.get()) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(programName());
    setWindowIcon(icon(QStringLiteral("app")));
    setFont(fonts::windowDefault());

    buildGrid();
    m_dutyChanges = new DutyChangeActions(*this, *assignmentsGrid, m_interaction);
    auto* gridArea = new QVBoxLayout;
    gridArea->setSpacing(0);
    gridArea->addWidget(m_dutyChanges->toolBar());
    gridArea->addWidget(assignmentsGrid, 1);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(buildButtonColumn()); // the reading side: right
    middle->addLayout(gridArea, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addLayout(middle, 1);
    layout->addWidget(buildFooter());

    resize(1127, 692);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

MainWindow::~MainWindow() = default;

QFrame* MainWindow::buildHeader() {
    header = flatPanel("header", this, palette().color(QPalette::ToolTipBase));
    header->setFixedHeight(40);
    schoolName = label("schoolName", {}, fonts::tahoma(20, true), header);
    headerSeparator =
        label("headerSeparator", QStringLiteral("  -   "), fonts::tahoma(22, true), header);
    placeName = label("placeName", {}, fonts::tahoma(20, true), header);
    versionLabel = label("versionLabel", versionMark(), fonts::tahoma(16), header);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(schoolName);
    row->addWidget(headerSeparator);
    row->addWidget(placeName);
    row->addStretch(1);
    row->addWidget(versionLabel);
    return header;
}

QFrame* MainWindow::buildFooter() {
    footer = flatPanel("footer", this, desktopBlue);
    footer->setFrameStyle(QFrame::NoFrame);
    footer->setFixedHeight(34);
    auto* credit =
        label("creditLabel", QStringLiteral("برنامج الحراسة — توزيع عادل لحراسة الامتحانات"),
              fonts::tahoma(16, true), footer);
    credit->setAlignment(Qt::AlignCenter);
    QPalette palette = credit->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    credit->setPalette(palette);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(credit, 0, Qt::AlignCenter);
    return footer;
}

QFrame* MainWindow::buildButtonColumn() {
    commandColumn = flatPanel("commandColumn", this, moneyGreen);
    commandColumn->setFixedWidth(199);
    auto* column = new QVBoxLayout(commandColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    addCommand("settingsButton", QStringLiteral("ضبــط الاعدادات"), QStringLiteral("settings"),
               &MainWindow::openSettings);
    addCommand("levelsButton", QStringLiteral("جدول الاختبارات"), QStringLiteral("timetable"),
               &MainWindow::openLevels);
    addCommand("roomsButton", QStringLiteral("تخصيص الحجرات"), QStringLiteral("rooms"),
               &MainWindow::openRooms);
    addCommand("teachersButton", QStringLiteral("قائمة الأساتـــذة"), QStringLiteral("teachers"),
               &MainWindow::openTeachers);
    addCommand("distributeButton", QStringLiteral("توزيع الحراسة آليا"),
               QStringLiteral("distribute"), &MainWindow::distribute);
    addCommand("generalScheduleButton", QStringLiteral(" الجدول العــــام"),
               QStringLiteral("general-schedule"), &MainWindow::showGeneralSchedule);
    addCommand("signatureSheetButton", QStringLiteral("جدول الإمضاءات"),
               QStringLiteral("signatures"), &MainWindow::showSignatureSheet);
    addCommand("teachersSchedulesButton", QStringLiteral("جدول الأساتذة"),
               QStringLiteral("teacher-schedule"), &MainWindow::showTeachersSchedules);
    addCommand("classSchedulesButton", QStringLiteral(" جداول الأقسام"),
               QStringLiteral("class-schedules"), &MainWindow::showClassSchedules);
    for (QToolButton* button : std::as_const(m_commands))
        column->addWidget(button);
    column->addStretch(1);

    busyPicture = new QLabel(commandColumn);
    busyPicture->setObjectName(QStringLiteral("busyPicture"));
    busyPicture->setFixedHeight(120);
    busyPicture->setScaledContents(true);
    busyPicture->setPixmap(icon(QStringLiteral("wait")).pixmap(QSize(200, 120)));
    busyPicture->hide();
    column->addWidget(busyPicture);
    return commandColumn;
}

QToolButton* MainWindow::addCommand(const char* name, const QString& caption,
                                    const QString& iconName, void (MainWindow::*handler)()) {
    auto* button = new QToolButton(commandColumn);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setFont(fonts::tahoma(19));
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(54);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, [this, handler] { runCommand(handler); });
    m_commands << button;
    return button;
}

void MainWindow::buildGrid() {
    assignmentsGrid = new DataGrid(this);
    assignmentsGrid->setObjectName(QStringLiteral("assignmentsGrid"));
    assignmentsGrid->horizontalHeader()->setFixedHeight(
        24); // the title row; cells and fonts as the grid's
}

void MainWindow::bindData(SchoolData& school) {
    m_school = &school;
    // A date column is as wide as the widest date it shows in the system's short format.
    const QFontMetrics metrics(assignmentsGrid->font());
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
    assignmentsGrid->bind(*school.assignments, columns, m_interaction);
    assignmentsGrid->setReadOnly(true);
    assignmentsGrid->setRowHeight(26);
    m_dutyChanges->bind(school);
    // Section names differ only at their end: the text columns show their whole texts, or
    // the width the user gave them by hand.
    new ColumnWidths(*assignmentsGrid, {1, 2, 3, 4, 5, 6}, QStringLiteral("assignmentsGrid"));

    Dataset* profile = school.profile;
    // Whatever happens to the profile row (read, typed into, saved), the header follows it.
    connect(profile, &Dataset::reset, this, &MainWindow::showProfile);
    connect(profile, &Dataset::currentChanged, this, &MainWindow::showProfile);
    connect(profile, &Dataset::rowChanged, this, &MainWindow::showProfile);
    connect(profile, &Dataset::stateChanged, this, &MainWindow::showProfile);
    showProfile();
}

void MainWindow::showProfile() {
    const Dataset* profile = m_school ? m_school->profile : nullptr;
    const bool hasRow = profile && profile->isOpen() && profile->currentRow() >= 0;
    schoolName->setText(hasRow ? profile->textValue(QStringLiteral("nom_ecol")) : QString());
    placeName->setText(hasRow ? profile->textValue(QStringLiteral("wilaya")) : QString());
}

void MainWindow::setInteraction(Interaction& interaction) {
    m_messages = &interaction;
}

SchoolData& MainWindow::data() const {
    Q_ASSERT(m_school);
    return *m_school;
}

void MainWindow::runCommand(void (MainWindow::*handler)()) {
    if (m_busy || !m_school)
        return; // one command at a time, and none without data
    ActionGuard(m_interaction).run([this, handler] { (this->*handler)(); });
}

void MainWindow::showBusy(bool busy) {
    m_busy = busy;
    busyPicture->setVisible(busy);
    assignmentsGrid->setEnabled(!busy);
    for (QToolButton* button : std::as_const(m_commands))
        button->setEnabled(!busy);
    m_dutyChanges->setEnabled(!busy);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore(); // the running command still uses this window
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::rebuildExamTable() {
    ExamTableBuilder(data(), m_interaction).populatePapersTable();
}

void MainWindow::distributeFairly() {
    m_interaction.gatherReports(QStringLiteral("نقص في الحراس"), [this] {
        FairDistributor(data(), m_interaction).distributeFairly();
    });
}

bool MainWindow::isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate) {
    return FairDistributor(data(), m_interaction).isTeacherBusy(teacherId, timeSlot, examDate);
}

QString MainWindow::dayName(const QDate& date) {
    return weekdayName(date);
}

void MainWindow::openSettings() {
    SettingsWindow settings(data(), *m_messages, this);
    settings.exec();
}

void MainWindow::openLevels() {
    LevelsWindow::showModal(
        data(), m_interaction, [this] { rebuildExamTable(); }, this);
}

void MainWindow::openRooms() {
    RoomsWindow::showModal(data(), m_interaction, this);
}

void MainWindow::openTeachers() {
    TeachersWindow::showModal(data(), m_interaction, this);
}

void MainWindow::distribute() {
    if (!m_dutyChanges->confirmDistribution())
        return;
    distributeFairly();
    Dataset* assignments = data().assignments;
    assignments->close();
    assignments->open();
    assignmentsGrid->scrollToTop();
}

void MainWindow::showGeneralSchedule() {
    showReport(reports::ReportKind::General);
}

void MainWindow::showSignatureSheet() {
    showReport(reports::ReportKind::Signatures);
}

void MainWindow::showTeachersSchedules() {
    showReport(reports::ReportKind::Teachers);
}

void MainWindow::showClassSchedules() {
    // Preparing it opens reportSections and reportSectionExams for the preparation and closes them
    // again.
    showReport(reports::ReportKind::Classes);
}

void MainWindow::showReport(reports::ReportKind kind) {
    const reports::PreparedReport report = [&] {
        m_messages->setBusy(true);
        const auto ready = qScopeGuard([this] { m_messages->setBusy(false); });
        return reports::prepareReport(data(), kind);
    }();
    reports::showPreview(report, this);
}

void MainWindow::WindowInteraction::inform(const QString& text) {
    m_form.m_messages->inform(text);
}

bool MainWindow::WindowInteraction::confirm(const QString& title, const QString& text) {
    return m_form.m_messages->confirm(title, text);
}

void MainWindow::WindowInteraction::report(const QString& text) {
    if (m_gathered)
        m_gathered->append(text);
    else
        m_form.m_messages->report(text);
}

void MainWindow::WindowInteraction::gatherReports(const QString& title,
                                                  const std::function<void()>& run) {
    m_gathered.emplace();
    const auto stopGathering = qScopeGuard([this] { m_gathered.reset(); });
    run();
    const QStringList texts = *m_gathered;
    m_gathered.reset();
    if (!texts.isEmpty())
        m_form.m_messages->informList(title, texts);
}

void MainWindow::WindowInteraction::processEvents() {
    m_form.m_messages->processEvents();
}

void MainWindow::WindowInteraction::setBusy(bool busy) {
    m_form.showBusy(busy);
    m_form.m_messages->setBusy(busy);
}

} // namespace hirasa
