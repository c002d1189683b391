// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

namespace hirasa {

// A tab pager: tabs of one fixed height, any of which may carry a bold caption, over pages
// painted with a vertical white to light-grey gradient.
class TabPager : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPager(int tabHeight, const QFont& tabFont, QWidget* parent = nullptr);

    // Adds a tab with an empty gradient page and returns the page, to be filled by the caller.
    QWidget* addPage(const QString& caption, bool boldCaption = false);
    bool isTabBold(int index) const;
};

} // namespace hirasa
