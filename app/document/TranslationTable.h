// The four-column translation table: section, item, source text, translation.
// Cells hold byte strings exactly as read from the files or as typed.
#pragma once

#include <string_view>

class TranslationTable
{
public:
    static constexpr int ColumnCount = 4;
    enum Column { SectionColumn = 0, ItemColumn = 1, SourceColumn = 2, TranslationColumn = 3 };

    TranslationTable(); // one empty row without a key

    int rowCount() const;
    // Raises the row count to `count` if it is smaller; never lowers it.
    void raiseRowCount(int count);
    // Back to the start-up state: one empty row without a key.
    void reset();

    // A cell never set, or outside the table, reads as empty. The view stays
    // valid until the table is next changed.
    std::string_view cell(int column, int row) const;
    // Requires 0 <= row < rowCount().
    void setCell(int column, int row, std::string_view text);

    // A row's RowKey: the key part of its original item line, the text before
    // the first "=", written back in front of the translation.
    using RowKey = std::string_view;
    bool hasRowKey(int row) const;
    RowKey rowKey(int row) const; // empty when the row has none
    void setRowKey(int row, std::string_view key);
};
