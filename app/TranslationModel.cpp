#include "TranslationModel.h"

#include "CodePage.h"
#include "CodePageValidator.h"
#include "TranslationTable.h"

#include <QScopeGuard>

TranslationModel::TranslationModel(TranslationTable& table, const CodePage& codePage,
                                   QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_codePage(codePage)
{}

int TranslationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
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
    const auto bytes = m_codePage.encode(CodePageValidator::toOneLine(value.toString()));
    if (!bytes)
        return false;
    if (m_table.cell(index.column(), index.row()) == *bytes)
        return true;
    m_table.setCell(index.column(), index.row(), *bytes);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit translationEdited();
    return true;
}

Qt::ItemFlags TranslationModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == TranslationTable::TranslationColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

QString TranslationModel::cellText(int column, int row) const
{
    return m_codePage.decode(m_table.cell(column, row));
}

void TranslationModel::changeTable(const std::function<void()>& change)
{
    beginResetModel();
    const auto endReset = qScopeGuard([this] { endResetModel(); });
    change();
}

void TranslationModel::columnReplaced(int column)
{
    emit dataChanged(index(0, column), index(rowCount() - 1, column),
                     {Qt::DisplayRole, Qt::EditRole});
}
