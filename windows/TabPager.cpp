// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TabPager.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace hirasa {

namespace {

// A tab bar whose tabs all share one fixed height and whose captions can each be bold, so it sizes
// and paints its tabs itself.
class PagerTabBar : public QTabBar {
public:
    PagerTabBar(int height, const QFont& font)
        : m_height(height) {
        setFont(font);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
    }

    // Indexes of the tabs with bold captions, keyed by each tab's position when it was added;
    // addPage fills it before the tab exists.
    QSet<int> boldTabs;

protected:
    QSize tabSizeHint(int index) const override {
        const QSize plain = QTabBar::tabSizeHint(index);
        // The base hint measures the caption in the plain bar font, so a bold caption adds its
        // extra width; for example, 60 px plain and 66 px bold adds 6, plus 24 of padding.
        const int extra = QFontMetrics(tabFont(index)).horizontalAdvance(tabText(index)) -
                          fontMetrics().horizontalAdvance(tabText(index));
        return {plain.width() + qMax(0, extra) + 24, m_height};
    }
    // With eliding off, the minimum is the full hint, so a caption is never squeezed below its own
    // width.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The style draws every tab in the bar's font; a bold caption needs the labels drawn here.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (i != currentIndex())
                drawTab(painter, i);
        }
        // currentIndex() is -1 when the bar has no tabs, and then nothing more is drawn.
        if (currentIndex() >= 0)
            drawTab(painter, currentIndex()); // last, so it overlaps its neighbours
    }

private:
    QFont tabFont(int index) const {
        QFont f = font();
        f.setBold(boldTabs.contains(index));
        return f;
    }

    void drawTab(QStylePainter& painter, int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The shape keeps the bar's font, and the label is drawn after the painter takes the tab's
        // own font, bold or plain.
        painter.setFont(tabFont(index));
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    }

    int m_height;
};

class GradientPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(0xdc, 0xdc, 0xdc));
        QPainter(this).fillRect(rect(), gradient);
    }
};

} // namespace

TabPager::TabPager(int tabHeight, const QFont& tabFont, QWidget* parent)
    : QTabWidget(parent) {
    // QTabWidget needs its tab bar replaced before any tab is added, so this is done in the
    // constructor.
    setTabBar(new PagerTabBar(tabHeight, tabFont));
}

QWidget* TabPager::addPage(const QString& caption, bool boldCaption) {
    if (boldCaption) // known before the tab is laid out, so its width fits the bold caption
        static_cast<PagerTabBar*>(tabBar())->boldTabs.insert(count());
    auto* page = new GradientPage;
    addTab(page, caption);
    return page;
}

bool TabPager::isTabBold(int index) const {
    // The cast holds because the constructor installed a PagerTabBar.
    return static_cast<const PagerTabBar*>(tabBar())->boldTabs.contains(index);
}

} // namespace hirasa
