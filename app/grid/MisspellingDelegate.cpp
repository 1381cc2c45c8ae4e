/*
 * Lets the base class paint the cell, then measures the same text again to place a wave under each
 * reported word that starts inside the cell. The text is cut before the finder sees it, so the
 * finder's work grows with the cell's width, not with the length of the text.
 */
#include "MisspellingDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// A word cut at the cell's end is given whole up to this length.
constexpr int WordReach = 64;

void drawWave(QPainter* painter, qreal left, qreal right, qreal y)
{
    constexpr qreal Half = 2; // half a wave's length, and its height
    QPainterPath wave(QPointF(left, y));
    bool up = true;
    // The last arc is drawn whole, so a wave may run just under 2 past `right`.
    for (qreal x = left; x < right; x += Half, up = !up)
        wave.quadTo(x + Half / 2, up ? y - Half : y + Half, x + Half, y);
    painter->strokePath(wave, QPen(Qt::red, 1));
}

} // namespace

MisspellingDelegate::MisspellingDelegate(Finder finder, QObject* parent)
    : QStyledItemDelegate(parent), m_finder(std::move(finder))
{}

void MisspellingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The margin Qt's common style leaves beside item text; without it the waves would start left
    // of their words.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget)
                           .adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(item.font);
    // What fits in the cell, and the rest of the word it ends in.
    qsizetype shown =
        std::min(item.text.size(), qsizetype(2 * area.width() / metrics.averageCharWidth() + 16));
    // With a width of 140 and characters averaging 7, the cut falls at 56 and moves on to 120 at
    // most.
    for (const qsizetype cut = shown;
         shown < item.text.size() && shown - cut < WordReach && !item.text.at(shown).isSpace();)
        ++shown;
    const QString text = item.text.left(shown);
    const qreal baseline =
        area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent() + 1;
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto& [start, length] : m_finder(text, index)) {
        const qreal left = area.left() + metrics.horizontalAdvance(text.left(start));
        // Ends the loop, not just this word, so the finder must list words in order of start.
        if (left > area.right())
            break;
        const qreal right = left + metrics.horizontalAdvance(text.mid(start, length));
        drawWave(painter, left, right, baseline + metrics.underlinePos());
    }
    painter->restore();
}
