// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SettingsWindow.h"

#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "widgets/BoundCheckBox.h"
#include "widgets/BoundEdit.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/PasswordDialog.h"
#include "windows/PendingEdits.h"
#include "windows/RegionGuideWindow.h"
#include "windows/RestoreCopyWindow.h"
#include "windows/SettingsPictures.h"

#include <QBoxLayout>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace hirasa {

namespace {

// A pale yellow, the same colour that a focused edit's background takes.
const QColor infoBackground(0xff, 0xff, 0xe1);

QHBoxLayout* line(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The stretch comes last, so in a right-to-left window the widgets pack against the right edge
    // in the order given.
    row->addStretch(); // right to left: the line starts at the right
    return row;
}

// A speed button of the maintenance column, with a picture of this window's own.
QToolButton* maintenanceButton(QWidget* parent, const QString& objectName, const QString& caption,
                               const QString& iconName, const QColor& textColour) {
    // Every button of the column gets the same 211×60 size and bold Tahoma 16; only the icon and
    // the text colour differ.
    QToolButton* button =
        style::speedButton(parent, objectName, caption, settingsIcon(iconName), QSize(211, 60));
    button->setFont(fonts::tahoma(16, true));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, textColour);
    button->setPalette(palette);
    return button;
}

} // namespace

SettingsWindow::SettingsWindow(SchoolData& school, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction)
    , m_guard(interaction)
    , m_clearing(school, interaction) {
    setObjectName(QStringLiteral("settingsWindow"));
    style::setUpDialog(*this, QStringLiteral("البيانات"), QSize(841, 319));
    QPalette background = palette();
    background.setColor(QPalette::Window, infoBackground);
    setPalette(background);

    // The profile block, on the right half.
    auto* profile = new QVBoxLayout;
    profile->setSpacing(6);
    // Each newEdit binds the edit to a profile field and appends it to m_edits; that creation
    // order is the order in which saving commits the edits.
    BoundEdit* name = newEdit(QStringLiteral("schoolNameEdit"), QStringLiteral("nom_ecol"), 433);
    BoundEdit* place = newEdit(QStringLiteral("placeEdit"), QStringLiteral("wilaya"), 138);
    BoundEdit* year = newEdit(QStringLiteral("yearEdit"), QStringLiteral("mawsim"), 138);
    BoundEdit* term = newEdit(QStringLiteral("termEdit"), QStringLiteral("fasl"), 138);
    BoundEdit* reserves = newEdit(QStringLiteral("reservesEdit"), QStringLiteral("resrv"), 73);
    reserves->setAlignment(Qt::AlignCenter);
    // The reserves count only accepts values inside bounds::reservesPerPeriod.
    reserves->setRange(bounds::reservesPerPeriod);
    profile->addLayout(line({new QLabel(QStringLiteral("اسم المؤسسة"), this), name}));
    QHBoxLayout* second = line({new QLabel(QStringLiteral("البلدية"), this), place});
    // Indexes count from the row's start: [label, place, stretch] becomes [label, place, 24 px,
    // label, year, stretch], keeping the stretch last.
    second->insertSpacing(2, 24);
    second->insertWidget(3, new QLabel(QStringLiteral("الموسم"), this));
    second->insertWidget(4, year);
    profile->addLayout(second);
    // The term under the season's line: three fields of their width do not fit on one line.
    QHBoxLayout* third = line({new QLabel(QStringLiteral("الفصل"), this), term});
    third->insertSpacing(2, 24);
    third->insertWidget(3, new QLabel(QStringLiteral("عدد الاحتياط في كل فترة"), this));
    third->insertWidget(4, reserves);
    profile->addLayout(third);
    // Each check box is bound to its profile field and appended to m_checkBoxes, which saveProfile
    // and the reading order go through.
    profile->addWidget(newCheckBox(QStringLiteral("showRoomBox"), QStringLiteral("show_sal"),
                                   QStringLiteral("طباعة رقم القاعة في الجدول الفردي")));
    profile->addWidget(newCheckBox(QStringLiteral("showRoleBox"), QStringLiteral("show_jop"),
                                   QStringLiteral("طباعة رقم وضعية الحراسة في الجدول الفردي")));
    profile->addStretch();
    QToolButton* save =
        style::speedButton(this, QStringLiteral("saveButton"), QStringLiteral("حفظ البيانات"),
                           QStringLiteral("send"), QSize(289, 62));
    connect(save, &QToolButton::clicked, this, &SettingsWindow::saveAndClose);
    // Placed at the leading edge, the right in this right-to-left window.
    profile->addWidget(save, 0, Qt::AlignLeading);

    // The maintenance column, at the left edge.
    auto* maintenance = new QVBoxLayout;
    maintenance->setSpacing(8);
    QToolButton* clearSubjects = maintenanceButton(this, QStringLiteral("clearPeriodButton"),
                                                   QStringLiteral("تفريغ المواد المحجوزة"),
                                                   QStringLiteral("waste-bin"), Qt::red);
    QToolButton* clearTeachers = maintenanceButton(this, QStringLiteral("clearTeachersButton"),
                                                   QStringLiteral("تفريغ جدول الأساتذة"),
                                                   QStringLiteral("waste-bin"), Qt::red);
    QToolButton* restore = maintenanceButton(this, QStringLiteral("restoreCopyButton"),
                                             QStringLiteral("استرجاع نسخة احتياطية"),
                                             QStringLiteral("restore"), QColor(0x15, 0x65, 0xc0));
    QToolButton* guide = maintenanceButton(this, QStringLiteral("regionGuideButton"),
                                           QStringLiteral("حل مشكل اللغة"),
                                           QStringLiteral("language"), QColor(0x00, 0x80, 0x00));
    connect(clearSubjects, &QToolButton::clicked, this,
            [this] { m_guard.run([this] { m_clearing.clearSubjects(); }); });
    connect(clearTeachers, &QToolButton::clicked, this,
            [this] { m_guard.run([this] { m_clearing.clearTeachers(); }); });
    connect(restore, &QToolButton::clicked, this, &SettingsWindow::openRestoreCopy);
    connect(guide, &QToolButton::clicked, this, &SettingsWindow::openRegionGuide);
    style::giveShortcut(*save, QKeySequence(Qt::CTRL | Qt::Key_S));
    const QList<QToolButton*> maintenanceButtons{clearSubjects, clearTeachers, restore, guide};
    // Qt::Key_1 + i gives Alt+1 to Alt+4 in list order: clearing subjects, clearing teachers,
    // restore, guide.
    for (int i = 0; i < maintenanceButtons.size(); ++i)
        style::giveShortcut(*maintenanceButtons[i], QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
    // The profile from the top right, then the maintenance column.
    QList<QWidget*> order{name, place, year, term, reserves};
    // m_checkBoxes is filled by the newCheckBox calls above, so the order has to be built after
    // them.
    for (BoundCheckBox* box : std::as_const(m_checkBoxes))
        order << box;
    order << save;
    for (QToolButton* button : maintenanceButtons)
        order << button;
    style::setReadingOrder(order);
    maintenance->addWidget(clearSubjects);
    maintenance->addWidget(clearTeachers);
    maintenance->addWidget(restore);
    maintenance->addWidget(guide);
    maintenance->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(profile);
    // The stretch pushes the maintenance column to the far edge, away from the profile block.
    columns->addStretch();
    columns->addLayout(maintenance);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 6);
    root->setSpacing(4);
    root->addLayout(columns, 1);
    // The file line sits under both columns, across the full width.
    root->addLayout(databasePathLine());
}

// Which file the program works on, as text the user can select and copy.
QHBoxLayout* SettingsWindow::databasePathLine() {
    auto* caption = new QLabel(QStringLiteral("ملف قاعدة البيانات:"), this);
    caption->setFont(fonts::tahoma(14));
    // Native separators show the path as the system writes it.
    auto* path = new QLineEdit(QDir::toNativeSeparators(m_school.database().path()), this);
    path->setObjectName(QStringLiteral("databasePathLabel"));
    path->setReadOnly(true);
    path->setFrame(false);
    path->setFont(fonts::tahoma(14));
    // A path always reads left to right, even inside this right-to-left window.
    path->setLayoutDirection(Qt::LeftToRight);
    // Cursor at 0 keeps the start of a long path in view.
    path->setCursorPosition(0);
    path->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // The file's password is changed beside the file's name.
    auto* password = new QPushButton(settingsIcon(QStringLiteral("key")),
                                     QStringLiteral("تغيير كلمة السر"), this);
    password->setObjectName(QStringLiteral("passwordButton"));
    password->setFont(fonts::tahoma(14));
    password->setFlat(true);
    password->setAutoDefault(false); // Return in the profile's edits never opens it
    // Capped at the path line's own height, so the flat button does not make the line taller.
    password->setMaximumHeight(path->sizeHint().height());
    connect(password, &QPushButton::clicked, this, [this] {
        // Opened modally on the stack and destroyed when it closes.
        PasswordDialog dialog(m_school, m_interaction, this);
        dialog.exec();
    });
    auto* line = new QHBoxLayout;
    line->addWidget(caption);
    line->addWidget(path, 1);
    line->addWidget(password);
    return line;
}

BoundEdit* SettingsWindow::newEdit(const QString& objectName, const QString& field, int width) {
    auto* edit = new BoundEdit(this);
    edit->setObjectName(objectName);
    // Every edit is 34 pixels high; only the width differs per field.
    edit->setFixedSize(width, 34);
    edit->setFont(fonts::tahoma(21));
    edit->setStyleSheet(QStringLiteral("QLineEdit:focus { border: 1px solid red; "
                                       "background: #ffffe1; }"));
    edit->bind(*m_school.profile, field, m_interaction);
    m_edits << edit;
    return edit;
}

BoundCheckBox* SettingsWindow::newCheckBox(const QString& objectName, const QString& field,
                                           const QString& caption) {
    auto* box = new BoundCheckBox(this);
    box->setObjectName(objectName);
    box->setText(caption);
    box->setFixedHeight(28);
    box->bind(*m_school.profile, field, m_interaction);
    // The default applies to a row that has no value yet.
    box->setDefaultChecked(true); // a new profile prints both, as the table's default says
    m_checkBoxes << box;
    return box;
}

void SettingsWindow::saveAndClose() {
    // Edits are committed in creation order; the first refusal stops saving before anything is
    // posted.
    for (BoundEdit* edit : std::as_const(m_edits)) {
        if (!edit->commit())
            return; // refused and reported; the edit keeps the focus for correction
    }
    // Unlike storeProfile this saves even in Browse state, so an empty profile table gets its
    // first row; the window closes only when saving completed.
    if (m_guard.run([this] { saveProfile(); }))
        accept();
}

// The closing path: commits the edits, then stores only when the profile is not browsing.
bool SettingsWindow::storeProfile() {
    for (BoundEdit* edit : std::as_const(m_edits)) {
        if (!edit->commit())
            return false;
    }
    if (m_school.profile->state() == Dataset::State::Browse)
        return true; // nothing typed
    return m_guard.run([this] { saveProfile(); });
}

void SettingsWindow::saveProfile() {
    Dataset& profile = *m_school.profile;
    // With no row yet, a new one is appended, putting the profile into Insert state for the step
    // below.
    if (profile.state() == Dataset::State::Browse && profile.recordCount() == 0)
        profile.append();
    if (profile.state() == Dataset::State::Insert) {
        // A new profile row is stored even when nothing was typed, with the two options as the
        // boxes show them.
        for (const BoundCheckBox* box : std::as_const(m_checkBoxes))
            profile.setFieldValue(box->fieldName(), box->isChecked());
    }
    profile.edit();
    profile.post();
}

void SettingsWindow::openRestoreCopy() {
    // Modal and on the stack; a restore reloads the school data while this window stays open.
    RestoreCopyWindow window(m_school, m_interaction, this);
    window.exec();
}

void SettingsWindow::openRegionGuide() {
    // The guide gets the same interaction and this window as its owner; it is destroyed when it
    // closes.
    RegionGuideWindow guide(m_interaction, this);
    guide.exec();
}

void SettingsWindow::reject() {
    // Closing by the frame goes through storeBeforeClosing with storeProfile and
    // discardProfileEdits; a failed store keeps the window open.
    if (storeBeforeClosing(
            m_interaction, windowTitle(), [this] { return storeProfile(); },
            [this] { discardProfileEdits(); }))
        QDialog::reject();
}

void SettingsWindow::discardProfileEdits() {
    // Text still in an edit is dropped too, so that leaving the edit writes nothing afterwards.
    for (BoundEdit* edit : std::as_const(m_edits))
        edit->setModified(false);
    m_school.profile->cancel();
}

} // namespace hirasa
