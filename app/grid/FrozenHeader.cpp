/*
 * Paints the header scrolled as usual, then paints its first sections once more at their
 * unscrolled places.
 */
#include "FrozenHeader.h"

#include <QPainter>

FrozenHeader::FrozenHeader(int frozenSections, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_frozenSections(frozenSections)
{}

void FrozenHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (offset() == 0)
        return;
    // What scrolled under the fixed sections is painted over by them again.
    QPainter painter(viewport());
    for (int section = 0; section < m_frozenSections && section < count(); ++section) {
        // sectionPosition() does not count the scroll offset, so these sections stay at the
        // header's start.
        const QRect rect(sectionPosition(section), 0, sectionSize(section), height());
        painter.save();
        paintSection(&painter, rect, section);
        painter.restore();
    }
}
