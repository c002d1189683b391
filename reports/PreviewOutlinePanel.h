// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace hirasa::reports {

// The report's outline beside its pages: one entry per block (a teacher, a section, a date),
// narrowed to the entries that hold what is typed in its search box. Choosing an entry asks to
// go to its block.
class PreviewOutlinePanel : public QWidget {
    Q_OBJECT
public:
    explicit PreviewOutlinePanel(QWidget* parent = nullptr);

    void setOutline(const QList<OutlineEntry>& outline);

signals:
    void entryChosen(const hirasa::reports::OutlineEntry& entry);

private:
    void choose(const QModelIndex& index);

    QList<OutlineEntry> m_outline;
    QLineEdit* m_search;
    QListView* m_list;
    QStandardItemModel* m_entries;
    QSortFilterProxyModel* m_shown;
};

} // namespace hirasa::reports
