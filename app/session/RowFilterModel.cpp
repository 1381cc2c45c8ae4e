/*
 * Maps between the rows of a source table and the subset a test accepts. selectRows() runs the
 * test over the whole source and fills m_rows with the accepted source rows in ascending order;
 * the lookups from source to shown row are binary searches that rely on this order. With no test
 * set, m_rows is left empty and rows map to themselves. A new source, a new filter or a reset of
 * the source rebuilds the list inside a model reset, whereas a data change is only passed on and
 * leaves the list as it is.
 */
#include "RowFilterModel.h"

#include "TranslationModel.h"
#include "TranslationTable.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

RowFilterModel::RowFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void RowFilterModel::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    // Signals of the previous source must stop here, or its resets would go on resetting this
    // model.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    QAbstractProxyModel::setSourceModel(model);
    m_connections = {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                &RowFilterModel::beginResetModel),
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] {
                    // The list is rebuilt before endResetModel(), because views ask for rows as
                    // soon as the reset ends.
                    selectRows();
                    endResetModel();
                }),
        connect(model, &QAbstractItemModel::dataChanged, this, &RowFilterModel::forwardDataChanged),
    };
    selectRows();
    endResetModel();
}

void RowFilterModel::setFilter(RowTest accepts)
{
    // The test and the list must change within one reset: isFiltering() switches with m_accepts,
    // and rowCount() with it.
    beginResetModel();
    m_accepts = std::move(accepts);
    selectRows();
    endResetModel();
}

void RowFilterModel::selectRows()
{
    m_rows.clear();
    if (!m_accepts || !sourceModel())
        return;
    const int rows = sourceModel()->rowCount();
    // Going upwards keeps m_rows sorted, as std::lower_bound requires in the lookups below.
    for (int row = 0; row < rows; ++row) {
        if (m_accepts(row))
            m_rows.push_back(row);
    }
    m_rows.shrink_to_fit();
}

int RowFilterModel::sourceRow(int row) const
{
    // Unfiltered, the row is returned unchecked; only a filtered lookup turns a row out of range
    // into -1.
    if (!isFiltering())
        return row;
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : -1;
}

int RowFilterModel::rowOf(int sourceRow) const
{
    if (!isFiltering())
        return sourceModel() && sourceRow >= 0 && sourceRow < sourceModel()->rowCount() ? sourceRow
                                                                                        : -1;
    // With m_rows {2, 5, 9}, source row 5 gives 1. For 6 the search stops at 9, which is not
    // equal, so the answer is -1.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    return found != m_rows.end() && *found == sourceRow ? int(found - m_rows.begin()) : -1;
}

int RowFilterModel::rowAtOrAfter(int sourceRow) const
{
    const int rows = rowCount();
    if (rows == 0)
        return -1;
    if (!isFiltering())
        return std::clamp(sourceRow, 0, rows - 1);
    // With m_rows {2, 5, 9}, source row 6 gives 2, the place of 9. For 12 the search ends at 3,
    // which is cut to 2, the last shown row.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    return std::min(int(found - m_rows.begin()), rows - 1);
}

void RowFilterModel::dropRejected(int sourceRow)
{
    const int row = rowOf(sourceRow);
    // isFiltering() is tested before m_accepts is called, since calling an empty std::function
    // throws. A row that is hidden already or still passes is left alone.
    if (!isFiltering() || row < 0 || m_accepts(sourceRow))
        return;
    // Views must hear of the removal before m_rows shrinks. The rows below move up by one, and
    // their source rows stay the same.
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QModelIndex RowFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex RowFilterModel::parent(const QModelIndex&) const
{
    // The table is flat, so no index has a parent; rowCount() and columnCount() accordingly return
    // 0 below a valid one.
    return {};
}

int RowFilterModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return isFiltering() ? int(m_rows.size()) : sourceModel()->rowCount();
}

int RowFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex RowFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(sourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex RowFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = rowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant RowFilterModel::data(const QModelIndex& index, int role) const
{
    // Filtered, a row may stand away from its section's first row: it shows
    // its section's name all the same, dimmed.
    const bool borrowedName =
        isFiltering() && index.column() == TranslationTable::SectionColumn &&
        sourceModel()->data(mapToSource(index), Qt::DisplayRole).toString().isEmpty();
    // Whether a name is borrowed depends on the source's display text, whichever role was asked
    // for, so text and colour agree.
    if (!borrowedName)
        return QAbstractProxyModel::data(index, role);
    // The base class maps the index to the source, which answers this role with the section's
    // name.
    if (role == Qt::DisplayRole)
        return QAbstractProxyModel::data(index, TranslationModel::SectionNameRole);
    if (role == Qt::ForegroundRole)
        return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    return QAbstractProxyModel::data(index, role);
}

void RowFilterModel::forwardDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles)
{
    if (!isFiltering()) {
        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        return;
    }
    // Finds the shown part of the changed range. With m_rows {2, 5, 9}, a change of source rows 3
    // to 9 is announced for shown rows 1 and 2; a change of 6 to 8 finds both ends at 9 and
    // announces nothing.
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), topLeft.row());
    const auto last = std::upper_bound(m_rows.begin(), m_rows.end(), bottomRight.row());
    if (first == last)
        return;
    emit dataChanged(index(int(first - m_rows.begin()), topLeft.column()),
                     index(int(last - m_rows.begin()) - 1, bottomRight.column()), roles);
}
