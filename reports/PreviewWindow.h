// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"
#include "reports/PreparedReport.h"
#include "reports/PreviewDialogs.h"
#include "reports/PreviewSearch.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QListView;
class QSpinBox;
class QToolBar;
class QWidget;

namespace hirasa::reports {

class PreviewOutlinePanel;
class PreviewPagesView;
class PreviewThumbnailModel;

// The preview of a prepared report: its pages one under the other at a zoom, with its outline
// and a list of page thumbnails beside them, and a toolbar to print, save and open prepared
// reports, export to PDF and to a spreadsheet, find text, zoom, set the margins and move
// between pages. Failures of an action are shown in a message of the preview's own; the window
// stays open. There is no designer ("edit") action: the templates are code.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const PreparedReport& report, QWidget* parent = nullptr);

    // The dialogs the toolbar opens; tests answer them in the user's place.
    void setDialogs(PreviewDialogs dialogs) { m_dialogs = std::move(dialogs); }

    const PreparedReport& report() const { return m_report; }
    int currentPage() const { return m_currentPage; } // from 0
    double zoom() const { return m_zoom; }            // 1.0 is the page's real size

    void goToPage(int page);
    void setZoom(double zoom);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addToolAction(const QString& name, const QString& icon, const QString& text,
                           const QList<QKeySequence>& keys, void (PreviewWindow::*handler)());
    void guarded(void (PreviewWindow::*handler)()) noexcept;
    QString exportFileName(const QString& title, const QString& filter, const QString& suffix);
    void sayWhereWritten(const QString& fileName);
    void runWithProgress(const QString& label, const std::function<void(const Progress&)>& work);
    void inform(const QString& text);
    QWidget* createFindBar();
    QComboBox* createZoomBox();
    QSpinBox* createPageBox();
    void showNewReport(int page = 0);
    void showCurrentPage();
    void showZoom();
    void followScrolling();
    void highlight(std::optional<TextHit> hit);

    void print();
    void openReport();
    void saveReport();
    void exportPdf();
    void exportSpreadsheet();
    void showFindBar();
    void hideFindBar();
    void findNext();
    void goToEntry(const OutlineEntry& entry);
    void zoomIn();
    void zoomOut();
    void zoomWholePage();
    void zoomPageWidth();
    void applyZoomBox();
    void toggleFullScreen();
    void toggleThumbnails();
    void toggleOutline();
    void pageSettings();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

    PreparedReport m_report;
    PreviewDialogs m_dialogs;
    int m_currentPage = 0;
    double m_zoom = 1.0;
    std::optional<TextHit> m_lastHit;
    bool m_movingToPage = false; // scrolling done by the window, not by the user

    QToolBar* m_toolBar;
    QWidget* m_findBar;
    QLineEdit* m_findEdit;
    QComboBox* m_zoomBox;
    QSpinBox* m_pageBox;
    QListView* m_thumbnails;
    PreviewOutlinePanel* m_outline;
    QAction* m_outlineAction;
    PreviewThumbnailModel* m_thumbnailModel;
    PreviewPagesView* m_view;
};

// The program's messages over a window: the one message-box layer, made for the window that
// owns the message.
using MessageLayer = std::function<std::unique_ptr<Interaction>(QWidget* owner)>;

// Shows `report` in a modal, maximized preview and returns when the user closes it; its
// messages go through `messages` (the preview's own boxes when none is given).
void showPreview(const PreparedReport& report, QWidget* parent, const MessageLayer& messages = {});

} // namespace hirasa::reports
