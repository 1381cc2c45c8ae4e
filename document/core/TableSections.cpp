/*
 * Finds the section around a row by binary search over the table's sorted section starts.
 */
#include "TableSections.h"

#include <algorithm>

int TableSections::indexOf(const std::vector<int>& sectionRows, int row)
{
    const auto next = std::upper_bound(sectionRows.begin(), sectionRows.end(), row);
    // With starts {3, 8}, row 8 gives 1, row 5 gives 0 and row 2 gives -1, which is None.
    return int(next - sectionRows.begin()) - 1;
}

TableSection TableSections::of(const TranslationTable& table, int row)
{
    const std::vector<int>& starts = table.sectionRows();
    const int index = indexOf(starts, row);
    const auto next = std::size_t(index + 1);
    const int end = next < starts.size() ? starts[next] : table.rowCount();
    if (index == None)
        return {None, 0, end, {}};
    const int first = starts[std::size_t(index)];
    return {index, first, end, table.cell(TranslationTable::SectionColumn, first)};
}
