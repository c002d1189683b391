// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "windows/FormStyle.h"
#include "windows/Icons.h"
#include "windows/LevelsWindow.h"
#include "windows/MessageBoxInteraction.h"
#include "windows/PendingEdits.h"
#include "windows/ProgramName.h"
#include "windows/RoomsWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/TeachersWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// The command column's panel is filled with moneyGreen and the footer with desktopBlue.
const QColor moneyGreen(192, 220, 192);
const QColor desktopBlue(58, 110, 165);

// Gives a boxed panel with a one-pixel plain line. setAutoFillBackground is needed so the
// palette's Window colour is actually painted behind the children. Without it the background
// argument would have no visible effect.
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

// A line of text over the grid with links that mouse and keyboard can follow.
QLabel* notice(const char* name, const QColor& background, QWidget* parent) {
    // Every notice starts hidden, and its caller decides when to show it. Tab focus lets the
    // keyboard reach the links, and the constructor puts the notices into the reading order
    // between the commands and the grid.
    auto* line = new QLabel(parent);
    line->setObjectName(QLatin1String(name));
    line->setWordWrap(true);
    line->setMargin(6);
    line->setTextFormat(Qt::RichText);
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    line->setFocusPolicy(Qt::TabFocus);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, background);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    line->hide();
    return line;
}

// The target goes into href as given, while the visible text is HTML-escaped because the notices
// are rich text. followLink receives exactly the target string, so targets must match the keys it
// checks.
QString link(const char* target, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(target), text.toHtmlEscaped());
}

// The version mark of the header, "V:" and the program's version without its dots: "V:02"
// for version 0.2.
QString versionMark() {
    // HIRASA_VERSION must expand to a string literal. Every dot is removed, so "1.2.3" becomes
    // "V:123".
    return QStringLiteral("V:") + QStringLiteral(HIRASA_VERSION).remove(u'.');
}

// The fixed horizontal policy keeps each header label at its text's width, so the stretch in the
// header row takes all spare room.
QLabel* label(const char* name, const QString& text, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

} // namespace

// Message boxes are the default interaction. m_messageBoxes keeps owning them even after
// setInteraction points m_messages elsewhere.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , m_messageBoxes(std::make_unique<MessageBoxInteraction>(this))
    , m_messages(m_messageBoxes.get()) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(programName());
    setWindowIcon(icon(QStringLiteral("app")));
    setFont(fonts::windowDefault());

    // The grid must exist before DutyChangeActions is built, because that object takes the grid by
    // reference.
    buildGrid();
    m_dutyChanges = new DutyChangeActions(*this, *assignmentsGrid, m_interaction);
    auto* gridArea = new QVBoxLayout;
    gridArea->setSpacing(0);
    // buildNotices creates all three notices and returns demoNotice. examRowsNotice and firstSteps
    // are only valid after that call, so it must come first in this list.
    gridArea->addWidget(buildNotices());
    gridArea->addWidget(examRowsNotice);
    gridArea->addWidget(firstSteps);
    gridArea->addWidget(m_dutyChanges->toolBar());
    gridArea->addWidget(assignmentsGrid, 1);
    gridArea->addWidget(m_dutyChanges->examDayPanel());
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

    // Reading order: the commands from the top, the notices' links, then the grid.
    QList<QWidget*> order(m_commands.cbegin(), m_commands.cend());
    // m_commands is already filled here, because buildButtonColumn ran above while building the
    // middle row.
    order << demoNotice << examRowsNotice << firstSteps << assignmentsGrid;
    style::setReadingOrder(order);

    // The window is resized first so that size() gives the frame that is centred on the primary
    // screen's available area. With no primary screen, the window keeps its default position.
    resize(1127, 692);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

MainWindow::~MainWindow() = default;

QFrame* MainWindow::buildHeader() {
    // The header takes the tool-tip base colour of the current palette, the same colour firstSteps
    // uses.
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
    // The stretch pushes the version mark to the far end of the row, away from the school and
    // place names.
    row->addStretch(1);
    row->addWidget(versionLabel);
    return header;
}

QFrame* MainWindow::buildFooter() {
    footer = flatPanel("footer", this, desktopBlue);
    // flatPanel draws a box, so the footer clears it again to lie flush with the window's edge.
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
    // The order of the addCommand calls below fixes both the Alt+digit shortcuts and the reading
    // order. Moving a call changes both.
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
    // Buttons join the layout only after all addCommand calls, in the order they were added.
    for (QToolButton* button : std::as_const(m_commands))
        column->addWidget(button);
    // The stretch keeps the commands at the top and pushes the wait picture to the bottom of the
    // column.
    column->addStretch(1);

    // The wait picture stays hidden until showBusy(true) reveals it.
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
    // The button's parent is commandColumn, so this may only run after buildButtonColumn has
    // created that panel.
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
    button->setFocusPolicy(Qt::StrongFocus);
    // Alt+1 for the first command, Alt+9 for the ninth.
    style::giveShortcut(*button, QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + m_commands.size())));
    // Clicks never call the handler directly: runCommand applies the busy and no-data checks and
    // refreshes the notices afterwards.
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

// Returns demoNotice so the constructor can place it as the first line above the grid.
QLabel* MainWindow::buildNotices() {
    demoNotice = notice("demoNotice", QColor(255, 243, 205), this);
    examRowsNotice = notice("examRowsNotice", QColor(255, 220, 220), this);
    examRowsNotice->setText(
        QStringLiteral("جدول الامتحانات لا يطابق جدول الاختبارات: تغيرت المستويات أو الأفواج أو "
                       "المواد بعد آخر إنشاء له، فالحراسة المعروضة والمطبوعة قديمة. ") +
        link("levels", QStringLiteral("افتح جدول الاختبارات واعتمد البيانات")));
    firstSteps = notice("firstSteps", palette().color(QPalette::ToolTipBase), this);
    const QStringList steps{
        link("settings", QStringLiteral("ضبط الإعدادات")) +
            QStringLiteral(": اسم المؤسسة والموسم والفصل وعدد الاحتياط"),
        link("levels", QStringLiteral("جدول الاختبارات")) +
            QStringLiteral(": المستويات وأفواجها ومواد كل مستوى، ثم «اعتماد البيانات»"),
        link("rooms", QStringLiteral("تخصيص الحجرات")) + QStringLiteral(": حجرة كل فوج"),
        link("teachers", QStringLiteral("قائمة الأساتذة")) +
            QStringLiteral(": الاسم والتخصص ويوم الراحة"),
        link("distribute", QStringLiteral("توزيع الحراسة آليا")),
        link("reports", QStringLiteral("الجداول")) +
            QStringLiteral(": المعاينة والطباعة والحفظ بصيغة PDF أو جدول بيانات"),
    };
    firstSteps->setText(
        QStringLiteral("<b>من أين أبدأ؟</b> المدرسة فارغة بعد. الخطوات بالترتيب:<ol><li>") +
        steps.join(QStringLiteral("</li><li>")) + QStringLiteral("</li></ol>") +
        link("import", QStringLiteral("استيراد القوائم من ملف جدول بيانات")) +
        QStringLiteral(" (زر الاستيراد في نافذتي جدول الاختبارات والأساتذة) — ") +
        link("demo", QStringLiteral("جرب المدرسة التجريبية")) +
        QStringLiteral(" في ملف خاص بها بجانب ملف مدرستك، دون المساس به."));
    // The links of all three notices lead to followLink, whichever notice they sit in.
    for (QLabel* line : {demoNotice, examRowsNotice, firstSteps})
        connect(line, &QLabel::linkActivated, this, &MainWindow::followLink);
    return demoNotice;
}

void MainWindow::followLink(const QString& target) {
    // The table is built once, on the first call. "import" opens the levels window like "levels".
    // A target that is neither in the table nor "demo" or "school" is ignored.
    static const QHash<QString, void (MainWindow::*)()> commands{
        {QStringLiteral("settings"), &MainWindow::openSettings},
        {QStringLiteral("levels"), &MainWindow::openLevels},
        {QStringLiteral("import"), &MainWindow::openLevels},
        {QStringLiteral("rooms"), &MainWindow::openRooms},
        {QStringLiteral("teachers"), &MainWindow::openTeachers},
        {QStringLiteral("distribute"), &MainWindow::distribute},
        {QStringLiteral("reports"), &MainWindow::showGeneralSchedule},
    };
    // "demo" and "school" only emit signals for the owner of the window, so they skip runCommand's
    // busy and no-data checks.
    if (target == QLatin1String("demo"))
        emit demoRequested();
    else if (target == QLatin1String("school"))
        emit schoolRequested();
    else if (const auto command = commands.constFind(target); command != commands.cend())
        runCommand(*command);
}

void MainWindow::setDemo(const QString& schoolFile) {
    // The school file path is shown with native separators and HTML-escaped because the notice is
    // rich text. Nothing in this window hides the notice again.
    demoNotice->setText(QStringLiteral("هذه مدرسة تجريبية في ملف خاص بها، ولم يمس ملف مدرستك %1. ")
                            .arg(QDir::toNativeSeparators(schoolFile).toHtmlEscaped()) +
                        link("school", QStringLiteral("العودة إلى مدرستي")) +
                        QStringLiteral(" (أو أغلق البرنامج وافتحه من جديد)."));
    demoNotice->show();
}

bool MainWindow::examRowsMatchTimetable() {
    // A fresh ExamTableBuilder is made on each call, so the comparison always reads the current
    // datasets.
    return ExamTableBuilder(data(), m_interaction).examRowsMatchTimetable();
}

void MainWindow::showSchoolState() {
    // Before bindData there is no school, so both notices stay as they are.
    if (!m_school)
        return;
    ActionGuard(m_interaction).run([this] {
        // The school counts as empty only when levels, teachers and assignments all have no
        // records. For example, with levels entered but no teachers, the first steps stay hidden.
        const bool empty = data().levels->recordCount() == 0 &&
                           data().teachers->recordCount() == 0 &&
                           data().assignments->recordCount() == 0;
        firstSteps->setVisible(empty);
        // The mismatch notice depends on the exam-row comparison alone and is shown even when the
        // school is otherwise empty.
        examRowsNotice->setVisible(!examRowsMatchTimetable());
    });
}

void MainWindow::fitGridColumns() {
    // The columns share what the grid has at the window's opening size, so that a long section
    // or subject name does not push the room and role columns out of sight.
    const int frame = 2 * assignmentsGrid->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int indicator = assignmentsGrid->verticalHeader()->sizeHint().width();
    m_columnWidths->fitWithin(width() - commandColumn->width() - frame - scrollBar - indicator);
}

void MainWindow::bindData(SchoolData& school) {
    m_school = &school;
    // A date column is as wide as the widest date it shows in the system's short format.
    const QFontMetrics metrics(assignmentsGrid->font());
    // 28 December 2000 has a two-digit day and month, so the formatted sample is as wide as a
    // short date gets in most formats. The extra 12 pixels leave room around it.
    const int dateWidth =
        metrics.horizontalAdvance(values::formatShortDate(QDate(2000, 12, 28))) + 12;
    // Widths are in pixels. sal_n is the room column and Role is the guard's position, per the
    // titles.
    const QList<GridColumn> columns{
        GridColumn(QStringLiteral("ExamDate"), QStringLiteral("يوم"), dateWidth, Qt::AlignHCenter),
        GridColumn(QStringLiteral("TimeSlot"), QStringLiteral("توقيت"), 120, Qt::AlignHCenter),
        GridColumn(QStringLiteral("ClassName"), QStringLiteral("القسم"), 120),
        GridColumn(QStringLiteral("Subject"), QStringLiteral("المادة"), 130),
        GridColumn(QStringLiteral("FullName"), QStringLiteral("الحارس"), 152),
        GridColumn(QStringLiteral("sal_n"), QStringLiteral("الحجرة"), 80),
        GridColumn(QStringLiteral("Role"), QStringLiteral("وضعية"), 70),
    };
    // The grid is bound first, because the read-only setting, row height and column widths below
    // act on its bound columns.
    assignmentsGrid->bind(*school.assignments, columns, m_interaction);
    assignmentsGrid->setReadOnly(true);
    assignmentsGrid->setRowHeight(26);
    m_dutyChanges->bind(school);
    // Section names differ only at their end: the text columns show their whole texts, or
    // the width the user gave them by hand.
    // A name too long for its column keeps both ends (the section's number) and shows whole
    // in a tool tip.
    assignmentsGrid->setTextElideMode(Qt::ElideMiddle);
    // Column 0, the date, is not in the list handed to ColumnWidths, so its computed dateWidth is
    // left to the grid.
    m_columnWidths =
        new ColumnWidths(*assignmentsGrid, {1, 2, 3, 4, 5, 6}, QStringLiteral("assignmentsGrid"));
    // The fit uses the window's current width, so it depends on bindData running after the
    // constructor's resize.
    fitGridColumns();

    Dataset* profile = school.profile;
    // Whatever happens to the profile row (read, typed into, saved), the header follows it.
    connect(profile, &Dataset::reset, this, &MainWindow::showProfile);
    connect(profile, &Dataset::currentChanged, this, &MainWindow::showProfile);
    connect(profile, &Dataset::rowChanged, this, &MainWindow::showProfile);
    connect(profile, &Dataset::stateChanged, this, &MainWindow::showProfile);
    // The connections above only react to later changes, so the header is filled once here for the
    // row already loaded.
    showProfile();
    showSchoolState();
}

void MainWindow::showProfile() {
    // With no school, a closed profile or no current row, both header names are cleared rather
    // than left stale.
    const Dataset* profile = m_school ? m_school->profile : nullptr;
    const bool hasRow = profile && profile->isOpen() && profile->currentRow() >= 0;
    schoolName->setText(hasRow ? profile->textValue(QStringLiteral("nom_ecol")) : QString());
    placeName->setText(hasRow ? profile->textValue(QStringLiteral("wilaya")) : QString());
}

void MainWindow::setInteraction(Interaction& interaction) {
    // Only the pointer changes. The caller must keep the interaction alive for as long as this
    // window uses it.
    m_messages = &interaction;
}

SchoolData& MainWindow::data() const {
    // The assertion only fires in debug builds, so callers such as runCommand and closeEvent check
    // m_school themselves.
    Q_ASSERT(m_school);
    return *m_school;
}

void MainWindow::runCommand(void (MainWindow::*handler)()) {
    if (m_busy || !m_school)
        return; // one command at a time, and none without data
    // The notices are refreshed after every command, because a command may add levels, teachers or
    // assignments or change the timetable.
    ActionGuard(m_interaction).run([this, handler] { (this->*handler)(); });
    showSchoolState();
}

void MainWindow::showBusy(bool busy) {
    // m_busy is set here, and runCommand and closeEvent both refuse while it is true.
    // WindowInteraction::setBusy is the route by which running work reaches this method.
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
    // Without a school there is nothing to store, so the window closes directly.
    if (m_school && !storePendingEdits()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool MainWindow::storePendingEdits() {
    // These are the datasets that the other windows may leave in edit state.
    const QList<Dataset*> edited{data().levelTimetable, data().levels, data().teachers,
                                 data().roomMapping, data().profile};
    // The first callback posts pending edits through checkBrowseMode under a guard and returns the
    // guard's result. The second callback cancels all of them. A false result keeps the window
    // open.
    return storeBeforeClosing(
        m_interaction, windowTitle(),
        [&] {
            return ActionGuard(m_interaction).run([&] {
                for (Dataset* dataset : edited)
                    dataset->checkBrowseMode();
            });
        },
        [&] {
            for (Dataset* dataset : edited)
                dataset->cancel();
        });
}

void MainWindow::rebuildExamTable() {
    // This is passed to LevelsWindow as its callback, so approving the timetable rebuilds the exam
    // rows and updates the mismatch notice.
    ExamTableBuilder(data(), m_interaction).populatePapersTable();
    showSchoolState();
}

void MainWindow::distributeFairly() {
    // Every report made during the distribution is held back and then shown as one list under this
    // title. If there are none, no list appears.
    m_interaction.gatherReports(QStringLiteral("نقص في الحراس"), [this] {
        FairDistributor(data(), m_interaction).distributeFairly();
    });
}

bool MainWindow::isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate) {
    // Each question builds a new distributor over the current data.
    return FairDistributor(data(), m_interaction).isTeacherBusy(teacherId, timeSlot, examDate);
}

QString MainWindow::dayName(const QDate& date) {
    return weekdayName(date);
}

void MainWindow::openSettings() {
    // Settings get m_messages rather than m_interaction, so their busy state does not go through
    // this window's showBusy.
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
    // If the user declines, nothing is distributed and the grid stays as it was.
    if (!m_dutyChanges->confirmDistribution())
        return;
    distributeFairly();
    Dataset* assignments = data().assignments;
    // Closing and reopening reloads the assignments, so the grid shows the rows just written. It
    // then scrolls back to the first row.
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
    // This is only a warning; the report is still prepared and shown as the data stands.
    if (!examRowsMatchTimetable())
        m_messages->inform(QStringLiteral(
            "تنبيه: جدول الامتحانات لا يطابق جدول الاختبارات الحالي، فهذا الجدول يطبع الحراسة "
            "كما وزعت قبل آخر تغيير. لتحديثه افتح جدول الاختبارات واعتمد البيانات ثم أعد "
            "التوزيع."));
    // The lambda runs at once. Its scope guard clears the busy state even if prepareReport throws.
    // It calls m_messages, so the command buttons are not disabled by this step itself.
    const reports::PreparedReport report = [&] {
        m_messages->setBusy(true);
        const auto ready = qScopeGuard([this] { m_messages->setBusy(false); });
        return reports::prepareReport(data(), kind);
    }();
    // The preview receives a factory, so each owner widget gets its own message-box interaction
    // that the preview then owns.
    reports::showPreview(report, this, [](QWidget* owner) -> std::unique_ptr<Interaction> {
        return std::make_unique<MessageBoxInteraction>(owner);
    });
}

void MainWindow::WindowInteraction::inform(const QString& text) {
    m_form.m_messages->inform(text);
}

bool MainWindow::WindowInteraction::confirm(const QString& title, const QString& text) {
    return m_form.m_messages->confirm(title, text);
}

void MainWindow::WindowInteraction::report(const PlacedMessage& message) {
    // While gatherReports runs, messages are kept in order instead of being shown one by one.
    if (m_gathered)
        m_gathered->append(message);
    else
        m_form.m_messages->report(message);
}

void MainWindow::WindowInteraction::gatherReports(const QString& title,
                                                  const std::function<void()>& run) {
    // The scope guard ends gathering even if run throws, so later reports go straight to
    // m_messages again.
    m_gathered.emplace();
    const auto stopGathering = qScopeGuard([this] { m_gathered.reset(); });
    run();
    // The messages are copied out and gathering ends before the list is shown, so anything
    // reported while the list is shown passes straight through to m_messages.
    const QList<PlacedMessage> messages = *m_gathered;
    m_gathered.reset();
    if (!messages.isEmpty())
        m_form.m_messages->informList(title, messages);
}

void MainWindow::WindowInteraction::processEvents() {
    m_form.m_messages->processEvents();
}

void MainWindow::WindowInteraction::setBusy(bool busy) {
    // Work that reports busy through this interaction locks the window's commands and grid, and
    // also tells the chosen interaction.
    m_form.showBusy(busy);
    m_form.m_messages->setBusy(busy);
}

} // namespace hirasa
