// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

namespace hirasa::reports {

// The pages of a report as small pictures with their numbers, for the preview's list of
// thumbnails. A picture is drawn when the list first shows it and kept.
class PreviewThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int pictureSize = 110; // px, the longer side of a page

    // The report must outlive the model.
    explicit PreviewThumbnailModel(const PreparedReport& report, QObject* parent = nullptr);

    // The report's pages changed (another report was opened, margins moved the contents).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap picture(int page) const;

    const PreparedReport& m_report;
    mutable QHash<int, QPixmap> m_pictures;
};

} // namespace hirasa::reports
