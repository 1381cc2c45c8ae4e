#include "CurrentRowEditor.h"

#include "LineEditor.h"
#include "StringGrid.h"

CurrentRowEditor::CurrentRowEditor(StringGrid& grid, QObject* parent)
    : QObject(parent), m_grid(grid), m_row(grid.currentRow()), m_text(grid.cellEditor()->text())
{
    connect(&grid, &StringGrid::currentRowChanged, this, [this](int row) { m_row = row; });
}

void CurrentRowEditor::showLoaded(int row, const QString& text)
{
    m_row = row;
    setText(text);
}

void CurrentRowEditor::takeStored(int row, const QString& text)
{
    m_gridTyping = false;
    // The editor leaving a row stores into the row it leaves.
    if (row == m_row)
        setText(text);
}

void CurrentRowEditor::gridKeyPressed()
{
    m_gridTyping = true;
    m_editTyping = false;
}

void CurrentRowEditor::typeText(const QString& text)
{
    m_gridTyping = false;
    m_editTyping = false;
    // Writing back the text the cell already holds must not re-encode it: a
    // cell whose bytes do not decode cleanly would lose them on a mere visit.
    if (m_row < 0 || text == m_text)
        return;
    setText(text);
    // The grid reloads its editor from the cell and reports the text stored,
    // made one line; a text the code page cannot hold stays out of it.
    QAbstractItemModel* rows = m_grid.model();
    const QModelIndex cell = rows->index(m_row, StringGrid::EditColumn);
    if (!rows->setData(cell, text))
        setText(cell.data(Qt::EditRole).toString());
}

bool CurrentRowEditor::editLineKeyPressed(int key)
{
    m_gridTyping = false;
    m_editTyping = true;
    switch (key) {
    case Qt::Key_Up:
        moveBy(-1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveBy(1);
        return true;
    default:
        return false;
    }
}

void CurrentRowEditor::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_editTyping = false;
    emit textChanged(m_text);
}

void CurrentRowEditor::moveBy(int rows)
{
    // The grid makes the move, as for a key of its own.
    gridKeyPressed();
    m_grid.setCurrentRow(m_grid.currentRow() + rows);
}
