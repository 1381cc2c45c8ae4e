/*
 * Finds a section's row by its name, and an item's row by its name within a section, through
 * indexes filled once in the constructor. Sections go into a map, items into a hash table whose
 * slots hold row numbers and hashes but no names. A lookup therefore reads names back from the
 * table, and the index holds only while the table stays as it was at construction. A search that
 * starts inside a section walks the rows instead.
 */
#include "RowIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

RowIndex::RowIndex(const TranslationTable& table) : m_table(table), m_stamp(table.structureStamp())
{
    const std::vector<int>& sectionRows = table.sectionRows();
    for (const int row : sectionRows)
        m_sections.emplace(table.cell(TranslationTable::SectionColumn, row), row); // first wins
    // An empty name matches the first row without one.
    int unnamed = 0;
    // Relies on the section rows being in ascending order: with sections in rows 0, 1 and 4 the
    // count stops at 2, the first row without a section name.
    while (static_cast<std::size_t>(unnamed) < sectionRows.size() &&
           sectionRows[unnamed] == unnamed)
        ++unnamed;
    if (unnamed < table.rowCount())
        m_sections.emplace(std::string_view(), unnamed);

    const auto rows = static_cast<std::size_t>(table.rowCount());
    // A power of two lets findSlot() wrap with a mask, and at least half of the slots stay empty,
    // so its probing ends. 5 rows give 16 slots; no rows still give one.
    m_items.resize(std::bit_ceil(rows * 2));
    int block = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.cell(TranslationTable::SectionColumn, row).empty())
            block = row;
        const std::string_view name = table.cell(TranslationTable::ItemColumn, row);
        const std::uint32_t hash = itemHash(name, block);
        Slot& slot = m_items[findSlot(name, block, hash)];
        if (slot.rowPlusOne == 0) // an earlier row of the same name keeps its slot
            slot = {static_cast<std::uint32_t>(row) + 1, hash};
    }
}

std::optional<int> RowIndex::findSection(std::string_view sectionName) const
{
    const auto found = m_sections.find(sectionName);
    if (found == m_sections.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> RowIndex::findItem(std::string_view itemName, int sectionRow) const
{
    if (sectionRow < 0 || sectionRow >= m_table.rowCount())
        return std::nullopt;
    // Items are filed under the first row of their block, so a hash made with a row further down
    // would miss them.
    if (blockStart(sectionRow) != sectionRow)
        return scanItem(itemName, sectionRow);
    const Slot& slot = m_items[findSlot(itemName, sectionRow, itemHash(itemName, sectionRow))];
    if (slot.rowPlusOne == 0)
        return std::nullopt;
    return static_cast<int>(slot.rowPlusOne - 1);
}

int RowIndex::blockStart(int row) const
{
    const std::vector<int>& starts = m_table.sectionRows();
    const auto after = std::upper_bound(starts.begin(), starts.end(), row);
    // With sections starting in rows 3 and 8, row 5 belongs to block 3. Row 1 lies before the
    // first section and belongs to block 0.
    return after == starts.begin() ? 0 : *(after - 1);
}

int RowIndex::blockEnd(int row) const
{
    const std::vector<int>& starts = m_table.sectionRows();
    const auto after = std::upper_bound(starts.begin(), starts.end(), row);
    return after == starts.end() ? m_table.rowCount() : *after;
}

std::uint32_t RowIndex::itemHash(std::string_view itemName, int block) const
{
    // The block is mixed in so that an item name repeated in many sections does not pile up in one
    // chain of slots.
    const std::size_t hash = std::hash<std::string_view>{}(itemName) ^
                             (static_cast<std::size_t>(block) * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// The position of the slot holding the item, or of the empty slot where it
// would go.
std::size_t RowIndex::findSlot(std::string_view itemName, int block, std::uint32_t hash) const
{
    const std::size_t mask = m_items.size() - 1;
    for (std::size_t position = hash & mask;; position = (position + 1) & mask) {
        const Slot& slot = m_items[position];
        if (slot.rowPlusOne == 0)
            return position;
        const int row = static_cast<int>(slot.rowPlusOne - 1);
        if (slot.hash == hash && blockStart(row) == block &&
            m_table.cell(TranslationTable::ItemColumn, row) == itemName)
            return position;
    }
}

// A search from inside a section, which no merge makes: the rows up to the
// section's end, one by one.
std::optional<int> RowIndex::scanItem(std::string_view itemName, int sectionRow) const
{
    const int end = blockEnd(sectionRow);
    for (int row = sectionRow; row < end; ++row) {
        if (m_table.cell(TranslationTable::ItemColumn, row) == itemName)
            return row;
    }
    return std::nullopt;
}
