// Paints a text cell as the view does, with a red wavy line under the words
// that a finder says are misspelled. Only the part of the text the cell can
// show is given to the finder.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class MisspellingDelegate : public QStyledItemDelegate
{
public:
    // The misspelled words of `text`, the shown part of `cell`'s text, as
    // (start, length).
    using Finder =
        std::function<QList<QPair<int, int>>(const QString& text, const QModelIndex& cell)>;

    MisspellingDelegate(Finder finder, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Finder m_finder;
};
