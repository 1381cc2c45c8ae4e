// Shows the rows of the translation table that pass a filter. The rows keep
// their order and their table row numbers (sourceRow()); without a filter
// every row is shown. A row that stops passing because of an edit stays
// until dropRejected() is called for it, so that the row being typed in
// never vanishes under the translator's hands.
#pragma once

#include <QAbstractProxyModel>
#include <functional>
#include <optional>
#include <vector>

class RowFilterModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    using RowTest = std::function<bool(int sourceRow)>;

    explicit RowFilterModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    // An empty test shows every row.
    void setFilter(RowTest accepts);
    bool isFiltering() const { return bool(m_accepts); }

    int sourceRow(int row) const;
    // -1 when the table row is not shown.
    int rowOf(int sourceRow) const;
    // The first shown row at or after a table row; the last shown row when
    // none follows, -1 when nothing is shown.
    int rowAtOrAfter(int sourceRow) const;
    // Hides a shown row that no longer passes the filter.
    void dropRejected(int sourceRow);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void selectRows();
    void forwardDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles);

    RowTest m_accepts;
    std::vector<int> m_rows; // shown table rows, ascending; unused without a filter
    QList<QMetaObject::Connection> m_connections;
};
