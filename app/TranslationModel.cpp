/*
 * Presents the session's table to Qt views without keeping a copy: each cell is decoded when a
 * view asks for it, and typed text goes to the session. Since views see only what they are told,
 * changes made to the table elsewhere must be announced through changeTable, columnReplaced or
 * rowChanged.
 */
#include "TranslationModel.h"

#include "TranslationSession.h"

#include <QScopeGuard>

TranslationModel::TranslationModel(TranslationSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{}

int TranslationModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_session.table().rowCount();
}

int TranslationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TranslationTable::ColumnCount;
}

QVariant TranslationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cellText(index.column(), index.row());
}

bool TranslationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole ||
        index.column() != TranslationTable::TranslationColumn)
        return false;
    // The session decides whether the text is stored; this method emits no dataChanged itself.
    return m_session.setTranslation(index.row(), value.toString());
}

Qt::ItemFlags TranslationModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == TranslationTable::TranslationColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // Other columns cannot be selected or edited, only shown.
    return Qt::ItemIsEnabled;
}

QString TranslationModel::cellText(int column, int row) const
{
    return m_session.codePage().decode(m_session.table().cell(column, row));
}

void TranslationModel::changeTable(const std::function<void()>& change)
{
    // Must come before the change, because rowCount reads the live table.
    beginResetModel();
    const auto endReset = qScopeGuard([this] { endResetModel(); });
    change();
}

void TranslationModel::columnReplaced(int column)
{
    emit dataChanged(index(0, column), index(rowCount() - 1, column),
                     {Qt::DisplayRole, Qt::EditRole});
}

void TranslationModel::rowChanged(int row)
{
    const QModelIndex cell = index(row, TranslationTable::TranslationColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}
