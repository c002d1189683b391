// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewOutlinePanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace hirasa::reports {

namespace {
// Each item keeps its position in m_outline. A row of the filtered list then leads straight back
// to its entry, with no mapping from proxy to source.
constexpr int entryRole = Qt::UserRole + 1; // the entry's index in the outline
} // namespace

PreviewOutlinePanel::PreviewOutlinePanel(QWidget* parent)
    : QWidget(parent)
    , m_search(new QLineEdit)
    , m_list(new QListView)
    , m_entries(new QStandardItemModel(this))
    , m_shown(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("outlinePanel"));
    m_search->setObjectName(QStringLiteral("outlineSearch"));
    m_search->setPlaceholderText(QStringLiteral("بحث في الفهرس"));
    m_search->setClearButtonEnabled(true);
    m_shown->setSourceModel(m_entries);
    // The proxy filters on the display text of column 0 by plain substring, ignoring case.
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_list->setObjectName(QStringLiteral("outline"));
    m_list->setModel(m_shown);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel(QStringLiteral("الفهرس")));
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);

    // The filter is redone on every keystroke. An empty search text shows every entry.
    connect(m_search, &QLineEdit::textChanged, m_shown,
            &QSortFilterProxyModel::setFilterFixedString);
    connect(m_list, &QListView::clicked, this, &PreviewOutlinePanel::choose);
    connect(m_list, &QListView::activated, this, &PreviewOutlinePanel::choose);
    // Enter in the search box goes to the first entry found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // When no entry matches, this index is invalid, and choose() then emits nothing.
        const QModelIndex first = m_shown->index(0, 0);
        m_list->setCurrentIndex(first);
        choose(first);
    });
}

void PreviewOutlinePanel::setOutline(const QList<OutlineEntry>& outline) {
    m_outline = outline;
    // Clearing the source resets the proxy with it, so no row of the old outline stays shown.
    m_entries->clear();
    for (int i = 0; i < outline.size(); ++i) {
        auto* item = new QStandardItem(outline[i].text);
        item->setData(i, entryRole);
        // OutlineEntry::page counts from 0, while the tooltip shows the page counted from 1.
        item->setToolTip(QStringLiteral("الصفحة %1").arg(outline[i].page + 1));
        m_entries->appendRow(item);
    }
}

void PreviewOutlinePanel::choose(const QModelIndex& index) {
    // The index comes from the proxy. The stored entryRole value passes through it unchanged, so
    // it still picks the right entry of m_outline.
    if (index.isValid())
        emit entryChosen(m_outline[index.data(entryRole).toInt()]);
}

} // namespace hirasa::reports
