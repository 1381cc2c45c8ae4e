#include "StringGrid.h"

#include <QLineEdit>

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), m_editor(new QLineEdit(viewport())) {}

StringGrid::~StringGrid() = default;

void StringGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_row = model && model->rowCount() > 0 ? 0 : -1;
}

int StringGrid::currentRow() const
{
    return m_row;
}

void StringGrid::setCurrentRow(int row)
{
    m_row = row;
}

QLineEdit* StringGrid::cellEditor() const
{
    return m_editor;
}

void StringGrid::postKeyDown(int key)
{
    Q_UNUSED(key);
}

bool StringGrid::event(QEvent* event)
{
    return QTableView::event(event);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    return QTableView::eventFilter(watched, event);
}
