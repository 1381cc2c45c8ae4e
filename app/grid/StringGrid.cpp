#include "StringGrid.h"

#include "CellText.h"
#include "FixedCellDelegate.h"
#include "LineEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void setUpRows(QHeaderView* rows)
{
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(StringGrid::RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();
}

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), m_editor(new LineEditor(viewport()))
{
    setUpRows(verticalHeader());
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(128);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->hide();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setShowGrid(true);
    setWordWrap(false);

    auto* fixedCells = new FixedCellDelegate([this] { return m_row; }, this);
    for (int column = 0; column < EditColumn; ++column)
        setItemDelegateForColumn(column, fixedCells);

    m_editor->setFrame(false);
    // Filling its own background, the editor repaints without the cell
    // beneath it being painted first.
    m_editor->setAutoFillBackground(true);
    showEditorAsCurrent();
    m_editor->installEventFilter(this);
    viewport()->installEventFilter(this);
    setFocusProxy(m_editor);
    connect(m_editor, &LineEditor::textEdited, this, &StringGrid::editorEdited);
}

void StringGrid::setModel(QAbstractItemModel* model)
{
    for (const auto& connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QTableView::setModel(model);
    if (model) {
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, &StringGrid::restoreEditor),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &StringGrid::restoreEditor),
            connect(model, &QAbstractItemModel::layoutChanged, this, &StringGrid::restoreEditor),
        };
    }
    m_row = -1;
    restoreEditor();
}

int StringGrid::currentRow() const
{
    return m_row;
}

void StringGrid::setCurrentRow(int row, Placement placement)
{
    moveTo(row);
    if (row != m_row)
        return;
    if (placement == Placement::NearTop)
        scrollNearTop(row);
    else
        scrollIntoView(row);
}

LineEditor* StringGrid::cellEditor() const
{
    return m_editor;
}

int StringGrid::rowCount() const
{
    return model() ? model()->rowCount() : 0;
}

// Invalid without a model, when the model is gone, or for a row it lacks.
QModelIndex StringGrid::editCell(int row) const
{
    return model() ? model()->index(row, EditColumn) : QModelIndex();
}

int StringGrid::frozenWidth() const
{
    return std::max(0, horizontalHeader()->sectionPosition(EditColumn));
}

int StringGrid::visibleRows() const
{
    return std::max(1, viewport()->height() / RowHeight);
}

bool StringGrid::event(QEvent* event)
{
    // Keys reach the grid itself only when sent to it, its editor having the
    // focus; they bypass the widget's own Tab focus handling like every other
    // grid key.
    if (event->type() == QEvent::KeyPress) {
        handleKey(static_cast<QKeyEvent*>(event), false);
        return true;
    }
    return QTableView::event(event);
}

bool StringGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // A find bar or a panel taking room must not hide the current row.
        const bool handled = QTableView::viewportEvent(event);
        if (m_row >= 0)
            scrollIntoView(m_row);
        return handled;
    }
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A clipped text is shown whole, before whatever the model says of the cell.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex cell = indexAt(help->pos());
    QStringList tip;
    if (cell.isValid()) {
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (fontMetrics().horizontalAdvance(text) > visualRect(cell).width() - 6)
            tip << text;
        const QString note = cell.data(Qt::ToolTipRole).toString();
        if (!note.isEmpty())
            tip << note;
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip.join(QStringLiteral("\n\n")), viewport(),
                           visualRect(cell));
    return true;
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (watched == m_editor)
            return handleKey(static_cast<QKeyEvent*>(event), true);
        // A key the editor left unused must not come round to the grid a second time.
        if (watched == viewport())
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Returns true when the key is used up, false to let the editor have it.
bool StringGrid::handleKey(QKeyEvent* event, bool inEditor)
{
    int key = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    emit keyPressed(key, modifiers);
    if (isEnter(key)) {
        if (inEditor)
            toggleWholeSelection();
        moveTo(m_row + 1);
        return true;
    }
    return navigate(key, modifiers);
}

// The editor's answer to Enter, seen where no row below takes over: whole
// text selected, or the caret at the end.
void StringGrid::toggleWholeSelection()
{
    if (m_editor->hasSelectedText())
        m_editor->end(false);
    else
        m_editor->selectAll();
}

bool StringGrid::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int last = rowCount() - 1;
    switch (key) {
    case Qt::Key_Up:
        ctrl ? scrollRows(-1) : moveTo(m_row - 1);
        return true;
    case Qt::Key_Down:
        ctrl ? scrollRows(1) : moveTo(m_row + 1);
        return true;
    case Qt::Key_PageUp:
        moveTo(std::max(0, m_row - visibleRows()));
        return true;
    case Qt::Key_PageDown:
        moveTo(std::min(last, m_row + visibleRows()));
        return true;
    case Qt::Key_Tab:
        if (modifiers & Qt::ShiftModifier)
            moveTo(m_row > 0 ? m_row - 1 : last);
        else
            moveTo(m_row < last ? m_row + 1 : 0);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl)
            moveTo(key == Qt::Key_Home ? 0 : last);
        return ctrl;
    case Qt::Key_F2:
        m_editor->deselect();
        m_editor->end(false);
        return true;
    case Qt::Key_Escape:
        return true; // the cell keeps what was typed
    default:
        return false;
    }
}

void StringGrid::moveTo(int row)
{
    if (row < 0 || row >= rowCount() || row == m_row)
        return;
    // The highlight moves with the current row: both rows are painted again.
    updateRow(m_row);
    m_row = row;
    scrollIntoView(row);
    leaveCell();
    loadEditor();
    updateRow(m_row);
    emit currentRowChanged(m_row);
}

void StringGrid::updateRow(int row)
{
    if (row >= 0)
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), RowHeight));
}

// As many rows of context as fit on both sides of the current row.
int StringGrid::contextRows() const
{
    return std::min(ContextRows, (visibleRows() - 1) / 2);
}

void StringGrid::scrollIntoView(int row)
{
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    const int context = contextRows();
    if (row - context < bar->value())
        bar->setValue(row - context);
    else if (row + context >= bar->value() + visibleRows())
        bar->setValue(row + context - visibleRows() + 1);
}

void StringGrid::scrollNearTop(int row)
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row - contextRows());
}

void StringGrid::scrollRows(int delta)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + delta);
}

void StringGrid::leaveCell()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    const QString text = m_editor->text();
    storeText(row, text);
    emit editTextSet(row, text);
}

void StringGrid::loadEditor()
{
    m_editRow = m_row;
    placeEditor();
    const QModelIndex cell = editCell(m_row);
    if (!cell.isValid()) {
        m_editor->clear();
        return;
    }
    const QString text = cell.data(Qt::EditRole).toString();
    m_editor->setText(text);
    m_editor->selectAll();
    emit editTextLoaded(m_row, text);
}

void StringGrid::placeEditor()
{
    const QRect cell = visualRect(editCell(m_row));
    m_editor->setGeometry(cell);
    // Scrolled sideways, the cell slides under the fixed columns.
    const int hidden = frozenWidth() - cell.left();
    if (cell.isValid() && hidden > 0)
        m_editor->setMask(QRegion(hidden, 0, std::max(0, cell.width() - hidden), cell.height()));
    else
        m_editor->clearMask();
}

void StringGrid::storeText(int row, const QString& text)
{
    const QModelIndex cell = editCell(row);
    // A visit must not write back a text it did not change: bytes the code
    // page cannot show would not come back the same.
    if (cell.isValid() && cell.data(Qt::EditRole).toString() != text)
        writeText(cell, text);
}

void StringGrid::writeText(const QModelIndex& cell, const QString& text)
{
    const QScopedValueRollback storing(m_storing, true);
    model()->setData(cell, text, Qt::EditRole);
}

void StringGrid::editorEdited(const QString& text)
{
    QString line = text;
    if (!CellText::isOneLine(text)) {
        line = CellText::toOneLine(text);
        const int caret = int(CellText::toOneLine(text.left(m_editor->cursorPosition())).size());
        m_editor->setText(line);
        m_editor->setModified(true); // still the user's change
        m_editor->setCursorPosition(caret);
    }
    if (m_editRow < 0)
        return;
    // Typed, so changed: no need to read the whole cell back to compare.
    if (const QModelIndex cell = editCell(m_editRow); cell.isValid())
        writeText(cell, line);
    emit editTextSet(m_editRow, line);
}

void StringGrid::restoreEditor()
{
    const int rows = rowCount();
    m_row = rows == 0 ? -1 : std::clamp(m_row, 0, rows - 1);
    loadEditor();
    emit currentRowChanged(m_row);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    m_editor->setFocus(Qt::MouseFocusReason);
    const QPoint position = event->position().toPoint();
    const QModelIndex cell = indexAt(position);
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    // A click anywhere in a row makes it current; on the current row's own
    // translation cell it reloads the editor.
    const bool onEditCell = cell.column() == EditColumn && position.x() >= frozenWidth();
    if (cell.row() != m_row)
        moveTo(cell.row());
    else if (onEditCell) {
        leaveCell();
        loadEditor();
    }
}

void StringGrid::showEditorAsCurrent()
{
    const QPalette grid = palette();
    QPalette colours = grid;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setBrush(group, QPalette::Base, grid.brush(group, QPalette::Highlight));
        colours.setBrush(group, QPalette::Text, grid.brush(group, QPalette::HighlightedText));
        // Selected text stands out by swapping the two.
        colours.setBrush(group, QPalette::Highlight, grid.brush(group, QPalette::HighlightedText));
        colours.setBrush(group, QPalette::HighlightedText, grid.brush(group, QPalette::Highlight));
    }
    m_editor->setPalette(colours);
}

void StringGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        showEditorAsCurrent();
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging selects nothing: only a press changes the current cell.
    event->accept();
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (horizontalOffset() > 0)
        paintFrozenColumns(event->rect());
}

void StringGrid::paintFrozenColumns(const QRect& area)
{
    QPainter painter(viewport());
    const QRect frozen = QRect(0, 0, frozenWidth(), viewport()->height()).intersected(area);
    painter.fillRect(frozen, palette().base());
    const int first = rowAt(frozen.top());
    if (first < 0)
        return;
    const int last = rowAt(frozen.bottom()) < 0 ? rowCount() - 1 : rowAt(frozen.bottom());

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int line = showGrid() ? 1 : 0;
    painter.setPen(QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    for (int row = first; row <= last; ++row) {
        const int top = rowViewportPosition(row);
        const int bottom = top + RowHeight - 1;
        int left = 0;
        for (int column = 0; column < EditColumn; ++column) {
            const int width = columnWidth(column);
            const QModelIndex cell = model()->index(row, column);
            option.rect = QRect(left, top, width - line, RowHeight - line);
            itemDelegateForIndex(cell)->paint(&painter, option, cell);
            if (line) {
                painter.drawLine(left + width - 1, top, left + width - 1, bottom);
                painter.drawLine(left, bottom, left + width - 1, bottom);
            }
            left += width;
        }
    }
}

void StringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Moving the pixels sideways would drag the fixed columns along.
    if (dx != 0)
        viewport()->update();
    placeEditor();
}

void StringGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    placeEditor();
}

void StringGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    const bool current = topLeft.row() <= m_row && m_row <= bottomRight.row() &&
                         topLeft.column() <= EditColumn && EditColumn <= bottomRight.column();
    // A change of a cell's marks alone leaves the text being typed alone.
    const bool text =
        roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole);
    if (current && text && !m_storing)
        loadEditor();
}

void StringGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    // Rows taken away above the current one must not move the editor to
    // another row's text.
    const int removed = end - start + 1;
    const auto follow = [&](int& row) {
        if (row > end)
            row -= removed;
        else if (row >= start)
            row = start;
    };
    follow(m_row);
    follow(m_editRow);
}

void StringGrid::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (m_row < 0)
        restoreEditor();
}
