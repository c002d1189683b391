// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Platform.h"

#include <QDialog>
#include <functional>

class QAction;

namespace hirasa {

class Interaction;
class TabPager;

// The regional settings guide: three pages (date format, decimal symbol, system language),
// each showing step by step, on pictures of the system's dialogs, where to click, with a
// button that opens the system's region settings. Every page remembers its step while the
// window is open; a new window starts on the language page with step 01 everywhere. Where the
// system has no region settings tool, the button says where the settings are changed instead.
class RegionGuideWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the system's region settings; false when there is no tool to open them with.
    using RegionSettingsOpener = std::function<bool()>;

    explicit RegionGuideWindow(
        Interaction& interaction, QWidget* owner = nullptr,
        RegionSettingsOpener openRegionSettings = platform::openRegionSettings);

private:
    struct CaptionSpec;
    struct StepSpec;
    struct PageSpec;
    void addPage(const PageSpec& layout);

    Interaction& m_interaction;
    RegionSettingsOpener m_openRegionSettings;
    QAction* m_openSettings = nullptr; // shared by the three pages' buttons
    TabPager* m_pager = nullptr;
};

} // namespace hirasa
