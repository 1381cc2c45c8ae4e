#include "FixedCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

FixedCellDelegate::FixedCellDelegate(std::function<int()> currentRow, QObject* parent)
    : QStyledItemDelegate(parent), m_currentRow(std::move(currentRow))
{}

void FixedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionHeader header;
    header.rect = option.rect;
    header.palette = option.palette;
    header.fontMetrics = option.fontMetrics;
    header.state = QStyle::State_Enabled | QStyle::State_Raised;
    // A clipped text ends in an ellipsis; the grid shows it whole as a tooltip.
    header.text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                Qt::ElideRight, option.rect.width() - 6);
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (index.row() == m_currentRow()) {
        // The view hands its focus to the cell editor, so go by the window:
        // the row is current as long as the window is active.
        const auto group = option.widget && option.widget->isActiveWindow() ? QPalette::Active
                                                                            : QPalette::Inactive;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        header.palette.setBrush(QPalette::ButtonText,
                                option.palette.brush(group, QPalette::HighlightedText));
    } else {
        style->drawControl(QStyle::CE_HeaderSection, &header, painter, option.widget);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            header.palette.setBrush(QPalette::ButtonText, foreground.value<QBrush>());
    }
    style->drawControl(QStyle::CE_HeaderLabel, &header, painter, option.widget);
}
