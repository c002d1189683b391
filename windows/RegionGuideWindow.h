#pragma once

#include "windows/Platform.h"

#include <QDialog>
#include <functional>

class QAction;

namespace hirasa {

class TabPager;

// The regional settings guide: three pages (date format, decimal symbol, system language),
// each showing step by step, on pictures of the system's dialogs, where to click, with a
// button that opens the system's region settings. Every page remembers its step while the
// window is open; a new window starts on the language page with step 01 everywhere.
class RegionGuideWindow : public QDialog {
    Q_OBJECT
public:
    using RegionSettingsOpener = std::function<void()>;

    explicit RegionGuideWindow(QWidget* owner = nullptr, RegionSettingsOpener openRegionSettings =
                                                             platform::openRegionSettings);

private:
    struct CaptionSpec;
    struct StepSpec;
    struct PageSpec;
    void addPage(const PageSpec& layout);

    RegionSettingsOpener m_openRegionSettings;
    QAction* m_openSettings = nullptr; // shared by the three pages' buttons
    TabPager* m_pager = nullptr;
};

} // namespace hirasa
