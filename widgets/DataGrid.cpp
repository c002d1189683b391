// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DataGrid.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "widgets/ActionGuard.h"
#include "widgets/Fonts.h"
#include "widgets/GridCellDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace hirasa {

namespace {

const QAbstractItemView::EditTriggers cellEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// Down, Tab and typing start the first row of an empty grid.
bool startsFirstRow(const QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Tab))
        return true;
    return !event->text().isEmpty() && event->text()[0].isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// The narrow column before the cells: an arrow at the current row, an asterisk while it is a
// new row, an I-beam while it is being edited.
class DataGrid::RowIndicator : public QHeaderView {
public:
    static constexpr int width = 11;

    explicit RowIndicator(QWidget* parent)
        : QHeaderView(Qt::Vertical, parent) {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(1);
    }

    QSize sizeHint() const override { return {width, QHeaderView::sizeHint().height()}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const QString mark = model()->headerData(logicalIndex, Qt::Vertical).toString();
        if (mark.isEmpty())
            return;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(palette().windowText(), 1.2));
        painter->setBrush(palette().windowText());
        const QPointF c = QRectF(rect).center();
        if (mark == QLatin1String(">")) {
            const qreal towardCells = isRightToLeft() ? -1 : 1; // the cells lie beyond the tip
            QPainterPath arrow;
            arrow.moveTo(c.x() + 3 * towardCells, c.y());
            arrow.lineTo(c.x() - 2 * towardCells, c.y() - 5);
            arrow.lineTo(c.x() - 2 * towardCells, c.y() + 5);
            arrow.closeSubpath();
            painter->drawPath(arrow);
        } else if (mark == QLatin1String("*")) {
            for (int angle : {0, 60, 120}) {
                const QLineF ray = QLineF::fromPolar(4, angle).translated(c);
                painter->drawLine(ray.p1() * 2 - ray.p2(), ray.p2());
            }
        } else {
            painter->drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
            painter->drawLine(QPointF(c.x() - 2, c.y() - 5), QPointF(c.x() + 2, c.y() - 5));
            painter->drawLine(QPointF(c.x() - 2, c.y() + 5), QPointF(c.x() + 2, c.y() + 5));
        }
        painter->restore();
    }
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setVerticalHeader(new RowIndicator(this));
    m_delegate = new GridCellDelegate(this);
    setItemDelegate(m_delegate);

    setFont(fonts::arial(19));
    horizontalHeader()->setFont(fonts::tahoma(19));
    horizontalHeader()->setFixedHeight(26);
    // The titles and the row indicator keep the system's colours, whatever colour the window
    // around the grid has.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    setPalette(colours);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(8); // not the width of the font's widest glyph
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); // every row within reach of the mouse
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(cellEditTriggers);
    setRowHeight(24);

    connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusMoved);
}

DataGrid::~DataGrid() {
    // The focus moves while the widgets below are taken down; this grid is gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    if (m_model)
        disconnect(dataset(), nullptr, this, nullptr);
}

void DataGrid::bind(Dataset& dataset, const QList<GridColumn>& columns, Interaction& interaction) {
    m_interaction = &interaction;
    DatasetModel* previous = m_model;
    if (previous)
        disconnect(&previous->dataset(), nullptr, this, nullptr);
    m_model = new DatasetModel(dataset, columns, this);
    m_model->setReadOnly(m_readOnly);
    setModel(m_model);
    delete previous;
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, columns[c].width);
    connect(&dataset, &Dataset::currentChanged, this, &DataGrid::followDataset);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::followDataset);
    followDataset();
}

Dataset* DataGrid::dataset() const {
    return m_model ? &m_model->dataset() : nullptr;
}

void DataGrid::setRowHeight(int pixels) {
    verticalHeader()->setDefaultSectionSize(pixels);
}

void DataGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_model)
        m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : cellEditTriggers);
}

bool DataGrid::isReadOnly() const {
    return !m_model || m_model->isReadOnly();
}

bool DataGrid::runGuarded(const std::function<void()>& action) {
    QScopedValueRollback<bool> reporting(m_reporting, true);
    return ActionGuard(*m_interaction).run(action);
}

void DataGrid::report(const QString& text) {
    QScopedValueRollback<bool> reporting(m_reporting, true);
    m_interaction->inform(text);
}

bool DataGrid::moveDatasetTo(int row) {
    Dataset* data = dataset();
    return row == data->currentRow() || runGuarded([data, row] { data->moveTo(row); });
}

void DataGrid::followDataset() {
    if (!m_model || m_following)
        return;
    const int row = dataset()->currentRow();
    const QModelIndex current = currentIndex();
    if (row < 0 || row >= m_model->rowCount() || current.row() == row)
        return;
    QScopedValueRollback<bool> following(m_following, true);
    const int column = current.isValid() ? current.column() : 0;
    setCurrentIndex(m_model->index(row, column));
}

bool DataGrid::commitEditor() {
    QWidget* editor = m_delegate->openEditor();
    if (!editor)
        return true;
    commitData(editor);
    if (m_refused)
        return false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DataGrid::storeEdits() {
    if (!m_model)
        return true;
    return commitEditor() && runGuarded([this] { dataset()->checkBrowseMode(); });
}

void DataGrid::discardEdits() {
    if (QWidget* editor = m_delegate->openEditor()) {
        m_refused = false;
        QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    if (m_model)
        runGuarded([this] { dataset()->cancel(); });
}

void DataGrid::commitData(QWidget* editor) {
    if (m_reporting)
        return; // the message box took the focus from the editor; that is not an edit
    m_refused = false;
    QTableView::commitData(editor);
    const QString refusal = m_model->takeRefusal();
    if (refusal.isEmpty())
        return;
    m_refused = true;
    report(refusal);
    editor->setFocus();
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (m_reporting)
        return;
    if (m_refused && hint != QAbstractItemDelegate::RevertModelCache) {
        m_refused = false; // the refused text stays in its editor for the user to correct
        editor->setFocus();
        return;
    }
    m_refused = false;
    QTableView::closeEditor(editor, hint);
}

QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid())
        return QTableView::moveCursor(cursorAction, modifiers);

    const bool onLastRow = current.row() == m_model->rowCount() - 1;
    const bool onLastCell = onLastRow && current.column() == m_model->columnCount() - 1;
    if (!isReadOnly() &&
        ((cursorAction == MoveDown && onLastRow) || (cursorAction == MoveNext && onLastCell))) {
        // Past the last row a new one starts, as on paper; an untouched new row gets no second.
        if (!commitEditor())
            return current;
        if (dataset()->state() == Dataset::State::Insert && !dataset()->isModified())
            return current;
        startNewRow();
        return currentIndex();
    }

    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target.row() == current.row())
        return target;
    if (!commitEditor())
        return current;
    QScopedValueRollback<bool> following(m_following, true);
    if (!moveDatasetTo(target.row()))
        return current;
    // Leaving an untouched new row drops it; the rows above keep their places.
    return m_model->index(target.row(), target.column());
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_following || !m_model || !current.isValid() || current.row() == dataset()->currentRow())
        return;
    if (!moveDatasetTo(current.row()))
        QMetaObject::invokeMethod(this, &DataGrid::followDataset, Qt::QueuedConnection);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    if (QWidget* editor = m_delegate->openEditor()) {
        // Still open after the focus came here: its text was refused and waits for a fix.
        editor->setFocus();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    if (m_model && target.isValid()) {
        // The click itself makes the cell current; moving the cursor first only stores the
        // row being left (or refuses the move).
        QScopedValueRollback<bool> following(m_following, true);
        if (!moveDatasetTo(target.row()))
            return;
    }
    QTableView::mousePressEvent(event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (m_model && !isReadOnly() && state() != EditingState) {
        const bool plain = event->modifiers() == Qt::NoModifier;
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            deleteCurrentRow();
            return;
        }
        if (event->key() == Qt::Key_Insert && plain) {
            startNewRow();
            return;
        }
        if (m_model->rowCount() == 0 && startsFirstRow(event)) {
            // An empty grid's first row starts as a row past the last one would; a typed key
            // goes on into its first cell.
            if (!startNewRow() || event->text().isEmpty() || !event->text()[0].isPrint())
                return;
        }
        if (event->key() == Qt::Key_Escape && plain &&
            dataset()->state() != Dataset::State::Browse) {
            runGuarded([this] { dataset()->cancel(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::setRowStartCheck(std::function<bool()> check) {
    m_rowStartCheck = std::move(check);
}

bool DataGrid::startNewRow() {
    if (isReadOnly() || !commitEditor())
        return false;
    bool started = false;
    runGuarded([this, &started] {
        if (m_rowStartCheck && !m_rowStartCheck())
            return;
        dataset()->append();
        started = true;
    });
    return started;
}

void DataGrid::deleteCurrentRow() {
    if (dataset()->isEmpty())
        return;
    // The question names the row by its first column ("حذف السطر «بن علي يحي»؟").
    const int row = qMax(0, dataset()->currentRow());
    const QString name = m_model->index(row, 0).data().toString().trimmed();
    if (!m_interaction->confirm(QStringLiteral("تأكيد الحذف"),
                                QStringLiteral("حذف السطر «%1»؟").arg(name)))
        return;
    runGuarded([this] { dataset()->deleteCurrent(); });
}

bool DataGrid::owns(const QWidget* widget) const {
    return widget == this || isAncestorOf(widget);
}

void DataGrid::focusMoved(QWidget* from, QWidget* to) {
    // Only a move to another control of this window counts as leaving the grid: message boxes
    // and drop-down lists are windows of their own.
    if (m_reporting || !m_model || !from || !to || !owns(from) || owns(to) ||
        to->window() != window())
        return;
    Dataset* data = dataset();
    if (data->state() == Dataset::State::Insert && !data->isModified())
        runGuarded([data] { data->cancel(); });
}

} // namespace hirasa
