// Which section each row of a table lies in. A section starts at a row with a
// name in column 0 and runs up to the next such row. The rows before the
// first one lie in no section; they read as a section without a name that
// starts at row 0.
#pragma once

#include "TranslationTable.h"

#include <string_view>
#include <vector>

struct TableSection
{
    int index;             // in TranslationTable::sectionRows(), or TableSections::None
    int first;             // the section's first row
    int end;               // one past its last row
    std::string_view name; // valid until the table next changes
};

namespace TableSections {

constexpr int None = -1;

// The index in `sectionRows`, sorted as TranslationTable::sectionRows() gives
// them, of the section that holds `row`; None before every section.
int indexOf(const std::vector<int>& sectionRows, int row);

TableSection of(const TranslationTable& table, int row);

// Visits each section in row order, the rows before the first section
// included when there are any: one pass over all rows without a search per
// row. `visit` must leave the table as it is.
template <typename Visit> void forEach(const TranslationTable& table, Visit visit)
{
    const std::vector<int>& starts = table.sectionRows();
    const int rows = table.rowCount();
    const int firstStart = starts.empty() ? rows : starts.front();
    if (firstStart > 0)
        visit(TableSection{None, 0, firstStart, {}});
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : rows;
        visit(TableSection{int(i), starts[i], end,
                           table.cell(TranslationTable::SectionColumn, starts[i])});
    }
}

} // namespace TableSections
