// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RegionGuideWindow.h"

#include "data/Interaction.h"
#include "widgets/Fonts.h"
#include "windows/FormStyle.h"
#include "windows/SettingsPictures.h"
#include "windows/TabPager.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QToolButton>

namespace hirasa {

// number is built into the caption label's object name, stepCaption<number>.
struct RegionGuideWindow::CaptionSpec {
    int number; // LabelN
    QString text;
};

// number names the radio button step<number> and its picture stepPicture<number>; picture is the
// name given to guidePicturePath.
struct RegionGuideWindow::StepSpec {
    int number; // RadioButtonN and ImageN
    QString radioCaption;
    QString picture;
    QList<CaptionSpec> captions;
};

// captionPixels sets the captions' font size; captionPlace decides whether captions go in the
// picture column under the pictures or in the step column under the radio buttons.
struct RegionGuideWindow::PageSpec {
    enum class CaptionPlace { UnderPicture, BesidePicture };

    QString title;
    bool boldTitle;
    int buttonNumber; // numbers the page's button in its object name
    int captionPixels;
    CaptionPlace captionPlace;
    QList<StepSpec> steps;
};

namespace {

// The height of the pager's tabs, passed to TabPager.
constexpr int kTabHeight = 50;
// Added after each radio button in a column with zero spacing: 48 - 25 = 23, so the top of each
// radio button is 48 pixels below the top of the one before.
constexpr int kStepSpacing = 48 - 25; // radio buttons 25 high, 48 apart

// A radio button paired with the widgets that are visible only while it is checked.
struct StepWidgets {
    QRadioButton* radio;
    QList<QWidget*> shown; // the picture and captions of the step
};

// A picture of the guide at its own size.
QLabel* newPicture(const QString& name, QWidget* page) {
    // The picture is drawn at the screen's pixel ratio: a picture with a default size of 400×300
    // at ratio 2 is rendered into 800×600 pixels, while the label keeps 400×300, so it shows
    // sharp.
    QSvgRenderer renderer(guidePicturePath(name));
    const qreal ratio = page->devicePixelRatioF();
    QPixmap pixmap(renderer.defaultSize() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    auto* picture = new QLabel(page);
    picture->setPixmap(pixmap);
    picture->setFixedSize(renderer.defaultSize());
    return picture;
}

// Each step's widgets are visible exactly when its radio button is the selected one, and hidden
// otherwise.
void showStep(const QList<StepWidgets>& steps, const QRadioButton* selected) {
    for (const StepWidgets& step : steps) {
        for (QWidget* w : step.shown)
            w->setVisible(step.radio == selected);
    }
}

} // namespace

RegionGuideWindow::RegionGuideWindow(Interaction& interaction, QWidget* owner,
                                     RegionSettingsOpener openRegionSettings)
    : QDialog(owner)
    , m_interaction(interaction)
    , m_openRegionSettings(std::move(openRegionSettings)) {
    setObjectName(QStringLiteral("regionGuideWindow"));
    style::setUpDialog(*this, QStringLiteral("حل مشكل اللغة و الفاصلة"), QSize(923, 652));
    setPalette(QPalette()); // the pager fills the window: the system colours around its tabs

    // One action is shared by the buttons of every page, so each button runs the same handler.
    m_openSettings = new QAction(settingsIcon(QStringLiteral("gear-wrench")),
                                 QStringLiteral("فتح الاعدادات"), this);
    connect(m_openSettings, &QAction::triggered, this, [this] {
        // With no opener given, the action does nothing. When the opener reports false, the user
        // is told how to make the changes by hand instead.
        if (m_openRegionSettings && !m_openRegionSettings())
            m_interaction.inform(
                QStringLiteral("لم يُعثر في هذا النظام على أداة تفتح إعدادات المنطقة.\n"
                               "غيّر اللغة وتنسيق التاريخ والفاصلة العشرية من إعدادات النظام "
                               "(المنطقة واللغة)، أو بمتغير البيئة LANG قبل تشغيل البرنامج "
                               "(مثلا LANG=ar_DZ.UTF-8)، ثم أعد تشغيل البرنامج."));
    });

    m_pager = new TabPager(kTabHeight, fonts::tahoma(16), this);
    m_pager->setObjectName(QStringLiteral("pager"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pager);

    using Place = PageSpec::CaptionPlace;
    // The fields follow PageSpec: title, bold title, button number, caption size, caption place,
    // then the steps. The pages are added in this order, so the language page comes last.
    addPage({QStringLiteral("اعدادات تنسيق التاريخ"),
             false,
             3,
             24,
             Place::BesidePicture,
             {{6, QStringLiteral("الخطوة 01"), QStringLiteral("region-formats"), {}},
              {7,
               QStringLiteral("الخطوة 02"),
               QStringLiteral("customize-date"),
               {{4, QStringLiteral("بالانجليزية نضع : yyyy/mm/dd")},
                {5, QStringLiteral("بالفرنسية نضع : aaaa/mm/jj")}}}}});
    addPage({QStringLiteral("اعدادات الفاصلة العشرية"),
             false,
             2,
             24,
             Place::BesidePicture,
             {{4, QStringLiteral("الخطوة 01"), QStringLiteral("region-formats"), {}},
              {5,
               QStringLiteral("الخطوة 02"),
               QStringLiteral("customize-numbers"),
               {{3, QStringLiteral("نضع النقطة . بدل الفاصلة ثم موافق و تطبيق")}}}}});
    addPage(
        {QStringLiteral("اعدادات اللغة في الجهاز"),
         true,
         1,
         16,
         Place::UnderPicture,
         {{1, QStringLiteral("الخطوة 01"), QStringLiteral("region-administrative"), {}},
          {2,
           QStringLiteral("الخطوة 02"),
           QStringLiteral("region-system-locale"),
           {{1, QStringLiteral("نختار اللغة العربية الجزائر - لا نؤشر الخيار ان وجد ثم موافق")}}},
          {3,
           QStringLiteral("الخطوة 03"),
           QStringLiteral("restart-notice"),
           {{2, QStringLiteral("نوافق على اعادة تشغيل الجهاز - خطوة الزامية")}}}}});
    // count() - 1 is the index of the last page added, which is the language page.
    m_pager->setCurrentIndex(m_pager->count() - 1); // the language page
}

// Builds one page in two columns: a step column with the shared settings button, the step radio
// buttons and any captions that stand beside the pictures, and a picture column with one picture
// per step and any captions that stand under them. Only the checked step's widgets are visible.
void RegionGuideWindow::addPage(const PageSpec& layout) {
    QWidget* page = m_pager->addPage(layout.title, layout.boldTitle);

    // Right: the button, the steps under it, then the captions that stand beside the picture.
    auto* stepColumn = new QVBoxLayout;
    stepColumn->setSpacing(0); // the distances below are exact
    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("openSettingsButton%1").arg(layout.buttonNumber));
    button->setDefaultAction(m_openSettings);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(169, 49);
    button->setFont(fonts::tahoma(16));
    button->setCursor(Qt::PointingHandCursor);
    // Each widget keeps its fixed size at the leading edge instead of being stretched to the
    // column's width.
    stepColumn->addWidget(button, 0, Qt::AlignLeading);
    stepColumn->addSpacing(20);

    // Left: the pictures, one at a time, with the captions that stand under them.
    auto* pictureColumn = new QVBoxLayout;
    QList<QLabel*> besideCaptions;

    QPalette captionPalette = page->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::red);
    // The group makes the radio buttons exclusive: checking one unchecks the one before, and both
    // emit toggled.
    auto* group = new QButtonGroup(page);
    QList<StepWidgets> steps;
    for (const StepSpec& step : layout.steps) {
        auto* radio = new QRadioButton(step.radioCaption, page);
        radio->setObjectName(QStringLiteral("step%1").arg(step.number));
        radio->setFixedSize(153, 25);
        radio->setFont(fonts::tahoma(19));
        group->addButton(radio);
        stepColumn->addWidget(radio, 0, Qt::AlignLeading);
        stepColumn->addSpacing(kStepSpacing);

        QLabel* picture = newPicture(step.picture, page);
        picture->setObjectName(QStringLiteral("stepPicture%1").arg(step.number));
        pictureColumn->addWidget(picture);
        StepWidgets widgets{radio, {picture}};

        // Each caption goes into the picture column directly or is held back to follow the radio
        // buttons, and either way it is hidden along with its step.
        for (const CaptionSpec& caption : step.captions) {
            auto* label = new QLabel(caption.text, page);
            label->setObjectName(QStringLiteral("stepCaption%1").arg(caption.number));
            label->setFont(fonts::tahoma(layout.captionPixels, true));
            label->setPalette(captionPalette);
            label->setWordWrap(true);
            if (layout.captionPlace == PageSpec::CaptionPlace::UnderPicture)
                pictureColumn->addWidget(label);
            else
                besideCaptions << label;
            widgets.shown << label;
        }
        steps << widgets;
    }
    // Leaves 30 pixels between the last radio button and the captions that stand beside the
    // pictures.
    stepColumn->addSpacing(30);
    for (QLabel* label : std::as_const(besideCaptions))
        stepColumn->addWidget(label);
    stepColumn->addStretch();
    pictureColumn->addStretch();

    for (const StepWidgets& step : steps) {
        // Each handler holds its own copy of the completed steps list. It ignores the false from
        // the radio button being unchecked, so showStep runs once for each change.
        connect(step.radio, &QRadioButton::toggled, page, [steps, radio = step.radio](bool on) {
            if (on)
                showStep(steps, radio);
        });
    }
    // Checking the first radio button fires toggled, which hides every other step's picture and
    // captions; until then all of them are visible. steps.first() needs at least one step in every
    // page spec.
    steps.first().radio->setChecked(true);

    // The step column is added first, so it stands on the leading side, and its stretch factor 1
    // gives it the spare width; the picture column keeps its pictures' width.
    auto* row = new QHBoxLayout(page); // right to left
    row->setContentsMargins(10, 10, 12, 10);
    row->setSpacing(20);
    row->addLayout(stepColumn, 1);
    row->addLayout(pictureColumn);
}

} // namespace hirasa
