// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewWindow.h"

#include "reports/PagePainter.h"
#include "reports/Pagination.h"
#include "reports/PreviewIcons.h"
#include "reports/PreviewOutlinePanel.h"
#include "reports/PreviewPagesView.h"
#include "reports/PreviewThumbnailModel.h"
#include "reports/XlsxExport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace hirasa::reports {

namespace {

// The gap between pages in the view, used to scroll a page's top gap into view and to leave room
// when fitting a zoom.
constexpr int pageGap = PreviewPagesView::gap;
// The steps run from smallest to largest. setZoom clamps every zoom to the first and last, 25% to
// 400%.
const QList<double> zoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Entries of the zoom box that are not a fixed zoom.
constexpr double pageWidthEntry = -1.0;
// Both markers are negative, so they cannot be mistaken for a real zoom. applyZoomBox tells them
// apart by exact comparison with the item data.
constexpr double wholePageEntry = -2.0;

const QString savedReportFilter = QStringLiteral("تقارير محفوظة (*.hpr)");
const QString pdfFilter = QStringLiteral("ملفات PDF (*.pdf)");
const QString spreadsheetFilter = QStringLiteral("مصنفات Excel (*.xlsx)");

QString percent(double zoom) {
    // The zoom is rounded to a whole percent, so 1.234 shows as "123%".
    return QStringLiteral("%1%").arg(std::lround(zoom * 100.0));
}

} // namespace

// The toolbar is built first, then the thumbnails, the pages view and the outline, and
// showNewReport fills them all from m_report at the end. Every widget it touches, m_outlineAction
// included, must exist before that call.
PreviewWindow::PreviewWindow(const PreparedReport& report, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_report(report)
    , m_dialogs(standardPreviewDialogs()) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("معاينة التقرير"));
    // The right-to-left layout reaches the pages view too, and that is why its horizontal bar
    // counts from the strip's right edge.
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_toolBar = new QToolBar;
    m_toolBar->setIconSize(QSize(24, 24));
    // Each toolbar button goes through addToolAction, which gives it its icon, its shortcuts and a
    // guarded handler.
    addToolAction(QStringLiteral("printAction"), QStringLiteral("print"),
                  QStringLiteral("طباعة (Ctrl+P)"), {QKeySequence::Print}, &PreviewWindow::print);
    m_toolBar->addSeparator();
    addToolAction(QStringLiteral("openAction"), QStringLiteral("open"),
                  QStringLiteral("فتح تقرير محفوظ (Ctrl+O)"), {QKeySequence::Open},
                  &PreviewWindow::openReport);
    addToolAction(QStringLiteral("saveAction"), QStringLiteral("save"),
                  QStringLiteral("حفظ التقرير (Ctrl+S)"), {QKeySequence::Save},
                  &PreviewWindow::saveReport);
    addToolAction(QStringLiteral("pdfAction"), QStringLiteral("export-pdf"),
                  QStringLiteral("تصدير إلى ملف PDF"), {}, &PreviewWindow::exportPdf);
    addToolAction(QStringLiteral("spreadsheetAction"), QStringLiteral("export-xlsx"),
                  QStringLiteral("تصدير إلى مصنف Excel"), {}, &PreviewWindow::exportSpreadsheet);
    m_toolBar->addSeparator();
    addToolAction(QStringLiteral("findAction"), QStringLiteral("find"),
                  QStringLiteral("بحث عن نص (Ctrl+F)"), {QKeySequence::Find},
                  &PreviewWindow::showFindBar);
    m_toolBar->addSeparator();
    // Ctrl+= is added beside the standard zoom-in key, so the zoom can grow without pressing Shift
    // to reach +.
    addToolAction(
        QStringLiteral("zoomInAction"), QStringLiteral("zoom-in"), QStringLiteral("تكبير (Ctrl++)"),
        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &PreviewWindow::zoomIn);
    addToolAction(QStringLiteral("zoomOutAction"), QStringLiteral("zoom-out"),
                  QStringLiteral("تصغير (Ctrl+-)"), {QKeySequence::ZoomOut},
                  &PreviewWindow::zoomOut);
    addToolAction(QStringLiteral("wholePageAction"), QStringLiteral("whole-page"),
                  QStringLiteral("الصفحة كاملة"), {}, &PreviewWindow::zoomWholePage);
    m_zoomBox = createZoomBox();
    m_zoomBox->installEventFilter(this); // it answers for its line edit
    m_toolBar->addWidget(m_zoomBox);
    // showZoom reads m_zoomBox, so it has to run after the box is created.
    showZoom();
    m_toolBar->addSeparator();
    // F11 as the tooltip says, whatever the platform's own full-screen key is.
    QList<QKeySequence> fullScreenKeys{QKeySequence(Qt::Key_F11)};
    // A platform binding that is already F11 is not added twice.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
        if (!fullScreenKeys.contains(key))
            fullScreenKeys << key;
    }
    addToolAction(QStringLiteral("fullScreenAction"), QStringLiteral("full-screen"),
                  QStringLiteral("ملء الشاشة (F11)"), fullScreenKeys,
                  &PreviewWindow::toggleFullScreen)
        ->setCheckable(true);
    // The outline action is kept because showNewReport checks it and enables it only when the
    // report has an outline.
    m_outlineAction =
        addToolAction(QStringLiteral("outlineAction"), QStringLiteral("outline"),
                      QStringLiteral("إظهار الفهرس أو إخفاؤه"), {}, &PreviewWindow::toggleOutline);
    m_outlineAction->setCheckable(true);
    QAction* thumbnails = addToolAction(
        QStringLiteral("thumbnailsAction"), QStringLiteral("thumbnails"),
        QStringLiteral("إظهار الصفحات المصغرة أو إخفاؤها"), {}, &PreviewWindow::toggleThumbnails);
    thumbnails->setCheckable(true);
    // The thumbnails start out shown, so their action starts out checked.
    thumbnails->setChecked(true);
    addToolAction(QStringLiteral("pageSettingsAction"), QStringLiteral("page-settings"),
                  QStringLiteral("إعداد الصفحة (الهوامش)"), {}, &PreviewWindow::pageSettings);
    m_toolBar->addSeparator();
    addToolAction(QStringLiteral("firstPageAction"), QStringLiteral("first"),
                  QStringLiteral("الصفحة الأولى (Home)"), {Qt::Key_Home},
                  &PreviewWindow::firstPage);
    addToolAction(QStringLiteral("previousPageAction"), QStringLiteral("previous"),
                  QStringLiteral("الصفحة السابقة (PgUp)"), {Qt::Key_PageUp},
                  &PreviewWindow::previousPage);
    m_pageBox = createPageBox();
    m_pageBox->installEventFilter(this);
    m_toolBar->addWidget(m_pageBox);
    addToolAction(QStringLiteral("nextPageAction"), QStringLiteral("next"),
                  QStringLiteral("الصفحة التالية (PgDn)"), {Qt::Key_PageDown},
                  &PreviewWindow::nextPage);
    addToolAction(QStringLiteral("lastPageAction"), QStringLiteral("last"),
                  QStringLiteral("الصفحة الأخيرة (End)"), {Qt::Key_End}, &PreviewWindow::lastPage);
    m_toolBar->addSeparator();
    addToolAction(QStringLiteral("closeAction"), QStringLiteral("close"),
                  QStringLiteral("إغلاق (Esc)"), {}, &PreviewWindow::reject);

    // The model and the view both refer to m_report. After openReport or pageSettings replace it,
    // showNewReport reloads both.
    m_thumbnailModel = new PreviewThumbnailModel(m_report, this);
    m_thumbnails = new QListView;
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnails->setModel(m_thumbnailModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setIconSize(
        QSize(PreviewThumbnailModel::pictureSize, PreviewThumbnailModel::pictureSize));
    m_thumbnails->setSpacing(6);
    m_thumbnails->setFixedWidth(PreviewThumbnailModel::pictureSize + 40);
    // Choosing a thumbnail moves the pages there. The row test stops showCurrentPage's own
    // setCurrentIndex from calling goToPage a second time.
    connect(m_thumbnails->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid() && index.row() != m_currentPage)
                    goToPage(index.row());
            });

    m_view = new PreviewPagesView;
    m_view->setObjectName(QStringLiteral("pages"));
    // Scrolling by hand keeps the page box and the thumbnails on the page being read.
    // followScrolling ignores the scrolling done by the code itself.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PreviewWindow::followScrolling);

    m_outline = new PreviewOutlinePanel;
    m_outline->setMinimumWidth(180);
    connect(m_outline, &PreviewOutlinePanel::entryChosen, this, &PreviewWindow::goToEntry);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_outline);
    splitter->addWidget(m_thumbnails);
    splitter->addWidget(m_view);
    // With stretch only on the pages view, any extra width goes to the pages rather than to the
    // side panels.
    splitter->setStretchFactor(2, 1);
    // Asking for QWIDGETSIZE_MAX for the view gives it whatever the outline and the thumbnails
    // leave.
    splitter->setSizes({m_outline->minimumWidth(), m_thumbnails->width(), QWIDGETSIZE_MAX});
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // createFindBar also sets m_findEdit, which keyPressEvent and findNext use.
    layout->addWidget(m_findBar = createFindBar());
    layout->addWidget(splitter, 1);

    showNewReport();
    setWindowState(Qt::WindowMaximized);
    m_view->setFocus();
}

QAction* PreviewWindow::addToolAction(const QString& name, const QString& icon, const QString& text,
                                      const QList<QKeySequence>& keys,
                                      void (PreviewWindow::*handler)()) {
    QAction* action = m_toolBar->addAction(previewIcon(icon), text);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // A window shortcut works while any widget inside the preview has the focus, not only the
    // toolbar.
    action->setShortcutContext(Qt::WindowShortcut);
    // Every toolbar handler runs inside guarded, so an exception shows a message instead of
    // leaving the Qt event loop.
    connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
    return action;
}

// The edge of every action: a failure is shown with its own text and the preview stays open.
void PreviewWindow::guarded(void (PreviewWindow::*handler)()) noexcept {
    QString failure;
    try {
        (this->*handler)();
        // On success it returns here, so the message is shown only after one of the catches.
        return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("لم تتم العملية");
    }
    try {
        // guarded is noexcept, so an exception escaping from inform would end the program. It is
        // caught here.
        inform(failure);
    } catch (...) {
        // Nothing sensible is left to do when even the report fails; the preview goes on.
    }
}

// Messages belong to the preview, so it stays in front while they are up.
void PreviewWindow::inform(const QString& text) {
    m_dialogs.inform(this, text);
}

// Esc in the find bar closes the bar, not the preview.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes only the bar, and only when it is pressed alone with the focus inside the visible
    // bar. Any other Esc reaches QDialog, which rejects and closes the preview.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        m_findBar->isVisible() && m_findBar->isAncestorOf(focusWidget())) {
        hideFindBar();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Home and End move between pages also while the zoom box or the page box has the focus,
// where they would only move the cursor in a few characters.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Filtering out the ShortcutOverride keeps the box from claiming Home and End. Every other
    // event goes on to the base class.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers() == Qt::NoModifier)
            return true; // not taken by the box: the window's shortcut goes ahead
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::runWithProgress(const QString& label,
                                    const std::function<void(const Progress&)>& work) {
    // An empty cancel text leaves no cancel button. The 0–0 range shows a busy bar until the first
    // progress call sets a maximum.
    QProgressDialog progress(label, QString(), 0, 0, this);
    progress.setWindowTitle(windowTitle());
    // Window modality blocks input to the preview while the work runs.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With auto reset off, reaching the maximum part-way through does not reset the dialog. It
    // closes when it goes out of scope at the end.
    progress.setAutoReset(false);
    progress.setValue(0);
    // Each call sets both maximum and value, so work may report a different total as it goes. On a
    // modal dialog setValue also processes events, so the dialog repaints.
    work([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
}

QWidget* PreviewWindow::createFindBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("findBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(new QLabel(QStringLiteral("بحث عن:")));
    m_findEdit = new QLineEdit;
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMaximumWidth(320);
    layout->addWidget(m_findEdit);
    auto* findNext = new QAction(QStringLiteral("بحث عن التالي"), this);
    findNext->setObjectName(QStringLiteral("findNextAction"));
    findNext->setToolTip(QStringLiteral("بحث عن التالي (F3)"));
    findNext->setShortcuts(QKeySequence::FindNext);
    // The action belongs to the window, so F3 searches again even while the bar is hidden.
    addAction(findNext); // F3 works with the bar hidden too
    auto* next = new QToolButton;
    next->setDefaultAction(findNext);
    layout->addWidget(next);
    layout->addStretch();
    auto* close = new QToolButton;
    close->setIcon(previewIcon(QStringLiteral("close")));
    close->setToolTip(QStringLiteral("إخفاء شريط البحث"));
    close->setAutoRaise(true);
    layout->addWidget(close);

    // Enter in the box and F3 both run findNext through guarded.
    connect(m_findEdit, &QLineEdit::returnPressed, this,
            [this] { guarded(&PreviewWindow::findNext); });
    connect(findNext, &QAction::triggered, this, [this] { guarded(&PreviewWindow::findNext); });
    connect(m_findEdit, &QLineEdit::textChanged, this, [this] {
        // Changing the text starts a new search. The next find begins from the current page, and
        // the old mark goes away.
        m_lastHit.reset();
        highlight(std::nullopt);
    });
    connect(close, &QToolButton::clicked, this, &PreviewWindow::hideFindBar);
    // The bar starts hidden, and showFindBar shows it.
    bar->hide();
    return bar;
}

QComboBox* PreviewWindow::createZoomBox() {
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("zoomBox"));
    box->setToolTip(QStringLiteral("نسبة التكبير"));
    box->setEditable(true);
    // Typed text is read by applyZoomBox and never added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(9);
    for (double zoom : zoomSteps)
        box->addItem(percent(zoom), zoom);
    box->addItem(QStringLiteral("عرض الصفحة"), pageWidthEntry);
    box->addItem(QStringLiteral("الصفحة كاملة"), wholePageEntry);
    // activated covers an item chosen from the list, and returnPressed covers a percentage typed
    // in.
    connect(box, &QComboBox::activated, this, [this] { guarded(&PreviewWindow::applyZoomBox); });
    connect(box->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { guarded(&PreviewWindow::applyZoomBox); });
    return box;
}

QSpinBox* PreviewWindow::createPageBox() {
    auto* box = new QSpinBox;
    box->setObjectName(QStringLiteral("pageBox"));
    box->setToolTip(QStringLiteral("رقم الصفحة"));
    box->setKeyboardTracking(false); // go to the page on Enter, not on every digit typed
    // The box takes typed page numbers only, and the buttons beside the toolbar move between
    // pages.
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(90);
    // The box counts from 1 and pages count from 0. showCurrentPage blocks the box's signals, so
    // setting it from code does not come back here.
    connect(box, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page - 1); });
    return box;
}

// Called again whenever another report is opened or the report is laid out anew.
void PreviewWindow::showNewReport(int page) {
    {
        // setReport re-measures and may move the scroll bar, which would fire followScrolling. The
        // flag keeps that from changing m_currentPage and is restored when the block ends.
        const QScopedValueRollback moving(m_movingToPage, true);
        m_view->setReport(&m_report);
    }
    // The thumbnails are reloaded before the outline and the page box are set, so every part shows
    // the same report.
    m_thumbnailModel->reload();
    const QList<OutlineEntry> outline = m_report.outline();
    m_outline->setOutline(outline);
    // With no outline, the panel is hidden and its action is unchecked and disabled.
    m_outline->setVisible(!outline.isEmpty());
    m_outlineAction->setChecked(!outline.isEmpty());
    m_outlineAction->setEnabled(!outline.isEmpty());
    // The range is at least 1, so the box stays valid for a report with no pages.
    m_pageBox->setRange(1, qMax(1, int(m_report.pages.size())));
    m_pageBox->setSuffix(QStringLiteral(" من %1").arg(m_report.pages.size()));
    // A hit names a box of the previous pages, so the next search starts over.
    m_lastHit.reset();
    m_currentPage = 0;
    // goToPage clamps the page to the new count. A page kept from before a layout that now has
    // fewer pages lands on the last one.
    goToPage(page);
}

void PreviewWindow::goToPage(int page) {
    // With no pages there is nothing to scroll to, and the page box and the thumbnails are left as
    // they are.
    if (m_report.pages.isEmpty())
        return;
    m_currentPage = qBound(0, page, int(m_report.pages.size()) - 1);
    {
        const QScopedValueRollback moving(m_movingToPage, true);
        // Subtracting the gap brings the gap above the page into view, so page 0 scrolls to 0. The
        // flag stops followScrolling from choosing another page when the bar clamps, as it does
        // near the end.
        m_view->verticalScrollBar()->setValue(m_view->pageRect(m_currentPage).y() - pageGap);
    }
    showCurrentPage();
}

// Brings the page box and the thumbnails in line with the current page.
void PreviewWindow::showCurrentPage() {
    {
        // Without the blocker, setValue would emit valueChanged and call goToPage again.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setValue(m_currentPage + 1);
    }
    const QModelIndex index = m_thumbnailModel->index(m_currentPage);
    // This fires currentChanged, but the row already equals m_currentPage, so the thumbnail
    // handler does nothing.
    m_thumbnails->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_thumbnails->scrollTo(index);
}

// The page the user is reading while scrolling: the one across the upper third of the view.
void PreviewWindow::followScrolling() {
    // Moves made by the code set m_movingToPage, and their page has already been chosen.
    if (m_movingToPage || m_report.pages.isEmpty())
        return;
    // For example, with the bar at 2000 and a 900 px view, the page across y 2300 becomes current.
    const int page =
        m_view->pageAt(m_view->verticalScrollBar()->value() + m_view->viewport()->height() / 3);
    if (page != m_currentPage) {
        m_currentPage = page;
        showCurrentPage();
    }
}

void PreviewWindow::setZoom(double zoom) {
    // For example, a whole-page fit that works out to 5.2 is set as 4.0.
    m_zoom = qBound(zoomSteps.constFirst(), zoom, zoomSteps.constLast());
    {
        const QScopedValueRollback moving(m_movingToPage, true);
        // A new zoom changes every page's size and the scroll range. Scrolling is ignored here,
        // and goToPage puts the current page back at the top.
        m_view->setZoom(m_zoom);
    }
    showZoom();
    goToPage(m_currentPage);
}

void PreviewWindow::showZoom() {
    // findData compares exactly. A zoom that is not a step, such as 1.3372 from a fit, shows as
    // the edit text "134%".
    const int step = m_zoomBox->findData(m_zoom);
    if (step >= 0)
        m_zoomBox->setCurrentIndex(step);
    else
        m_zoomBox->setEditText(percent(m_zoom));
}

void PreviewWindow::highlight(std::optional<TextHit> hit) {
    if (!hit) {
        m_view->setHighlight(std::nullopt);
        return;
    }
    // The found box's rect, in mm of its page.
    const QRectF box = m_report.pages[hit->page].texts[hit->text].rect;
    m_view->setHighlight(std::pair(hit->page, box));
    // goToPage first brings the hit's page to the top and makes it current. scrollToShow then
    // moves further only if the box is still out of view, with the flag set so the current page
    // stays the hit's page.
    goToPage(hit->page);
    const QScopedValueRollback moving(m_movingToPage, true);
    m_view->scrollToShow(m_view->boxRect(hit->page, box));
}

void PreviewWindow::print() {
    if (m_report.pages.isEmpty())
        return;
    // Printing at the printer's high resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    // The range covers every page, so the dialog starts out offering all of them.
    printer.setFromTo(1, int(m_report.pages.size()));
    // False means the dialog was cancelled, and nothing is printed.
    if (!m_dialogs.setUpPrinter(this, printer))
        return;
    // The whole report is printed unless the user chose a page range.
    PreparedReport chosen = m_report;
    if (printer.printRange() == QPrinter::PageRange) {
        // The chosen range is kept within the report. For example, 0 to 99 on a 5-page report
        // becomes 1 to 5, which is pageRange(0, 4).
        const int from = qBound(1, printer.fromPage(), int(m_report.pages.size()));
        const int to = qBound(from, printer.toPage(), int(m_report.pages.size()));
        chosen = m_report.pageRange(from - 1, to - 1);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file writes the exported PDF, through the same checks and safe writer.
        runWithProgress(QStringLiteral("جارٍ الطباعة..."), [&](const Progress& progress) {
            writePdf(chosen, printer.outputFileName(), progress);
        });
        return;
    }
    // Any other printer is driven page by page, with progress shown.
    runWithProgress(QStringLiteral("جارٍ الطباعة..."),
                    [&](const Progress& progress) { printReport(chosen, printer, progress); });
}

void PreviewWindow::openReport() {
    const QString fileName =
        m_dialogs.openFileName(this, QStringLiteral("فتح تقرير محفوظ"), savedReportFilter);
    if (fileName.isEmpty())
        return;
    m_report = PreparedReport::load(fileName); // a damaged file throws; the shown one stays
    // The new report goes to the view, the thumbnails, the outline and the page box together.
    showNewReport();
}

QString PreviewWindow::exportFileName(const QString& title, const QString& filter,
                                      const QString& suffix) {
    // The title of the shown report, with this suffix, is offered as the file's name.
    return m_dialogs.exportFileName(this, title, filter,
                                    proposedFileName(m_report.documentTitle(), suffix));
}

void PreviewWindow::sayWhereWritten(const QString& fileName) {
    // The path is shown with the platform's own separators.
    inform(QStringLiteral("كتب الملف في:\n%1").arg(QDir::toNativeSeparators(fileName)));
}

void PreviewWindow::saveReport() {
    const QString fileName =
        exportFileName(QStringLiteral("حفظ التقرير"), savedReportFilter, QStringLiteral("hpr"));
    if (fileName.isEmpty())
        return;
    // If saving throws, guarded shows the failure, and no "written" message follows.
    m_report.save(fileName);
    sayWhereWritten(fileName);
}

void PreviewWindow::exportPdf() {
    const QString fileName =
        exportFileName(QStringLiteral("تصدير إلى ملف PDF"), pdfFilter, QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    // If writing fails, the exception goes past sayWhereWritten to guarded.
    runWithProgress(QStringLiteral("جارٍ التصدير إلى ملف PDF..."),
                    [&](const Progress& progress) { writePdf(m_report, fileName, progress); });
    sayWhereWritten(fileName);
}

void PreviewWindow::exportSpreadsheet() {
    const QString fileName = exportFileName(QStringLiteral("تصدير إلى مصنف Excel"),
                                            spreadsheetFilter, QStringLiteral("xlsx"));
    if (fileName.isEmpty())
        return;
    // If writing fails, the exception goes past sayWhereWritten to guarded.
    runWithProgress(QStringLiteral("جارٍ التصدير إلى مصنف Excel..."),
                    [&](const Progress& progress) { writeXlsx(m_report, fileName, progress); });
    sayWhereWritten(fileName);
}

void PreviewWindow::showFindBar() {
    m_findBar->show();
    m_findEdit->setFocus();
    // Selecting the old text lets typing replace it straight away.
    m_findEdit->selectAll();
}

void PreviewWindow::hideFindBar() {
    m_findBar->hide();
    // Only the mark is cleared. m_lastHit stays, so F3 goes on after the last hit.
    highlight(std::nullopt);
    m_view->setFocus();
}

// The block's page, scrolled so that the block starts at the top of the view.
void PreviewWindow::goToEntry(const OutlineEntry& entry) {
    goToPage(entry.page);
    const QScopedValueRollback moving(m_movingToPage, true);
    // boxRect of a 1 × 1 mm box at entry.top gives the strip height of the block's top, and the
    // width only needs to make a valid rect. The bar clamps this near the end of the report.
    m_view->verticalScrollBar()->setValue(
        m_view->boxRect(entry.page, QRectF(0.0, entry.top, 1.0, 1.0)).top());
}

// Finds the search text after the last hit, or from the current page for a new search.
void PreviewWindow::findNext() {
    // With no text there is nothing to find, and no "not found" message is shown.
    if (m_findEdit->text().isEmpty())
        return;
    // text + 1 may equal the page's text count. {p, count} is greater than every box of page p and
    // less than {p + 1, 0}, so the search goes on at the next page.
    const TextHit from =
        m_lastHit ? TextHit{m_lastHit->page, m_lastHit->text + 1} : TextHit{m_currentPage, 0};
    // When nothing is found, m_lastHit becomes empty, so the next search starts again from the
    // current page.
    m_lastHit = findText(m_report, m_findEdit->text(), from);
    highlight(m_lastHit);
    if (!m_lastHit)
        inform(QStringLiteral("لم يُعثر على النص المطلوب."));
}

void PreviewWindow::zoomIn() {
    // The 0.001 margin keeps a zoom that is already on a step from counting as below it. From 1.0
    // this goes to 1.25, from a typed 1.1 also to 1.25, and at 4.0 it stays at 4.0.
    auto step = std::find_if(zoomSteps.cbegin(), zoomSteps.cend(),
                             [this](double z) { return z > m_zoom + 0.001; });
    setZoom(step == zoomSteps.cend() ? zoomSteps.constLast() : *step);
}

void PreviewWindow::zoomOut() {
    // The same margin works downwards: from 1.0 this goes to 0.75, and at 0.25 it stays at 0.25.
    auto step = std::find_if(zoomSteps.crbegin(), zoomSteps.crend(),
                             [this](double z) { return z < m_zoom - 0.001; });
    setZoom(step == zoomSteps.crend() ? zoomSteps.constFirst() : *step);
}

void PreviewWindow::zoomWholePage() {
    if (m_report.pages.isEmpty())
        return;
    // Dividing by the zoom gives the page's size in pixels at zoom 1.0. For a 794 × 1123 page and
    // a 1200 × 900 view, the room is 1168 × 868 and the zoom min(1.471, 0.773) = 0.773, shown as
    // "77%".
    const QSize page = m_view->pageRect(m_currentPage).size() / m_zoom;
    const QSize room = m_view->viewport()->size() - QSize(2 * pageGap, 2 * pageGap);
    setZoom(qMin(double(room.width()) / page.width(), double(room.height()) / page.height()));
}

void PreviewWindow::zoomPageWidth() {
    if (m_report.pages.isEmpty())
        return;
    const double pageWidth = m_view->pageRect(m_currentPage).width() / m_zoom;
    const int room = m_view->viewport()->width() - 2 * pageGap;
    // A view narrower than the two gaps gives a negative zoom, which setZoom raises to 0.25.
    setZoom(room / pageWidth);
}

// A chosen entry of the zoom box, or a percentage typed into it.
void PreviewWindow::applyZoomBox() {
    const QString text = m_zoomBox->currentText();
    // Only an exact item label matches. "100%" finds its step, while "100" finds no item and is
    // read as a typed percentage.
    const int item = m_zoomBox->findText(text);
    // 0.0 means no item matched, and only the typed-percentage branch below can then apply.
    const double entry = item >= 0 ? m_zoomBox->itemData(item).toDouble() : 0.0;
    bool typed = false;
    // The % sign and spaces are removed, so " 150 % " reads as 150 and sets the zoom to 1.5.
    const double typedPercent = QString(text).remove(QLatin1Char('%')).trimmed().toDouble(&typed);
    if (entry == pageWidthEntry)
        zoomPageWidth();
    else if (entry == wholePageEntry)
        zoomWholePage();
    else if (entry > 0.0)
        setZoom(entry);
    else if (typed && typedPercent > 0.0)
        setZoom(typedPercent / 100.0);
    else
        showZoom(); // not a zoom: show the one in force
}

void PreviewWindow::toggleFullScreen() {
    // Leaving full screen goes back to maximised, the state the preview opens in.
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

void PreviewWindow::toggleThumbnails() {
    // The panel's hidden state is flipped on each trigger.
    m_thumbnails->setVisible(m_thumbnails->isHidden());
}

void PreviewWindow::toggleOutline() {
    m_outline->setVisible(m_outline->isHidden());
}

void PreviewWindow::pageSettings() {
    if (m_report.pages.isEmpty())
        return;
    // The current page's margins are offered as the starting values. Nothing is returned when the
    // dialog is cancelled.
    const std::optional<QMarginsF> margins =
        m_dialogs.margins(this, m_report.pages[m_currentPage].margins);
    if (!margins)
        return;
    m_report = withMargins(m_report, *margins); // laid out again: the page count may change
    // The same page number is kept. showNewReport clamps it when the new layout has fewer pages.
    showNewReport(m_currentPage);
}

void PreviewWindow::firstPage() {
    goToPage(0);
}

void PreviewWindow::previousPage() {
    goToPage(m_currentPage - 1);
}

void PreviewWindow::nextPage() {
    goToPage(m_currentPage + 1);
}

void PreviewWindow::lastPage() {
    // An empty report gives -1 here, and goToPage returns without moving.
    goToPage(int(m_report.pages.size()) - 1);
}

void showPreview(const PreparedReport& report, QWidget* parent, const MessageLayer& messages) {
    PreviewWindow preview(report, parent);
    // When a MessageLayer is given, the preview's messages go through messages(owner) instead of
    // the standard dialogs. Every other dialog stays standard.
    if (messages) {
        PreviewDialogs dialogs = standardPreviewDialogs();
        dialogs.inform = [messages](QWidget* owner, const QString& text) {
            messages(owner)->inform(text);
        };
        preview.setDialogs(std::move(dialogs));
    }
    // exec() blocks until the preview closes, and the window lives on this stack frame until then.
    preview.exec();
}

} // namespace hirasa::reports
