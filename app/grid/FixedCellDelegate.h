// Paints a cell like a heading section, as the fixed columns of a grid look.
#pragma once

#include <QStyledItemDelegate>

class FixedCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
