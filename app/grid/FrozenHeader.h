// A column header for the string grid: scrolled sideways with the grid, while
// its first sections stay in place over the grid's fixed columns.
#pragma once

#include <QHeaderView>

class FrozenHeader : public QHeaderView
{
    Q_OBJECT

public:
    FrozenHeader(int frozenSections, QWidget* parent = nullptr);

    // The width a section needs to show its caption whole.
    int captionWidth(int section) const { return sectionSizeFromContents(section).width(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_frozenSections;
};
