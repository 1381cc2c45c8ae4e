// Paints a cell like a heading section, as the fixed columns of a grid look;
// the current row's cells in the style's highlight colour.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class FixedCellDelegate : public QStyledItemDelegate
{
public:
    FixedCellDelegate(std::function<int()> currentRow, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<int()> m_currentRow;
};
