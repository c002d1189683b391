// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewThumbnailModel.h"

#include "reports/PagePainter.h"

#include <QImage>
#include <QPainter>

namespace hirasa::reports {

namespace {
// Pages are drawn at twice the size and scaled down, which keeps the small text readable as
// grey lines instead of broken dots.
constexpr int oversampling = 2;
} // namespace

PreviewThumbnailModel::PreviewThumbnailModel(const PreparedReport& report, QObject* parent)
    : QAbstractListModel(parent)
    , m_report(report) {}

void PreviewThumbnailModel::reload() {
    beginResetModel();
    // The cache is cleared between the begin and end of the reset, so views ask for every picture
    // again with the new pages.
    m_pictures.clear();
    endResetModel();
}

int PreviewThumbnailModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat list, so only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_report.pages.size());
}

QVariant PreviewThumbnailModel::data(const QModelIndex& index, int role) const {
    // The default parent of rowCount() is the root, so this is the report's page count.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Pages are numbered from 1 for display, while rows count from 0.
        return QString::number(index.row() + 1);
    case Qt::DecorationRole:
        // The picture is drawn only when a view asks for it, then cached.
        return picture(index.row());
    case Qt::ToolTipRole:
        return QStringLiteral("الصفحة %1").arg(index.row() + 1);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QPixmap PreviewThumbnailModel::picture(int page) const {
    auto cached = m_pictures.constFind(page);
    if (cached != m_pictures.cend())
        return *cached;

    const PreparedPage& prepared = m_report.pages[page];
    const QSizeF mm = prepared.size;
    // The page's longer side is fitted to 220 px, and the 1.0 floor keeps a zero-sized page from
    // dividing by zero. For a 210 × 297 mm page the scale is about 0.741 px/mm, which gives a 156
    // × 220 image, scaled down to 78 × 110.
    const double pixelsPerMm =
        oversampling * pictureSize / qMax(qMax(mm.width(), mm.height()), 1.0);
    QImage image((mm * pixelsPerMm).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PagePainter::paint(painter, prepared, pixelsPerMm);
    }
    // Halving with the aspect ratio kept brings the longer side to pictureSize.
    QPixmap small = QPixmap::fromImage(
        image.scaled(image.size() / oversampling, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    {
        QPainter painter(&small);
        painter.setPen(Qt::gray);
        // The border is drawn inside the edges, so its right and bottom lines are not cut off.
        painter.drawRect(small.rect().adjusted(0, 0, -1, -1));
    }
    // The picture is cached by page number and kept until reload().
    m_pictures.insert(page, small);
    return small;
}

} // namespace hirasa::reports
