#include "RowIndex.h"

#include "ShortTextHash.h"

#include <algorithm>
#include <bit>

namespace {

std::uint32_t ItemHash(std::string_view itemName)
{
    const std::uint64_t hash = ShortTextHash(itemName);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

} // namespace

RowIndex::RowIndex(const TranslationTable& table) : m_table(table), m_stamp(table.structureStamp())
{
    indexSections();

    std::vector<int> starts = table.sectionRows();
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
    std::size_t slots = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : table.rowCount();
        // Filled to at most 80 %: short probe runs, and always an empty slot.
        const auto rows = static_cast<std::size_t>(end - starts[i]);
        const std::size_t count = std::bit_ceil(rows + rows / 4 + 1);
        m_blocks.push_back({starts[i], end, slots, count});
        slots += count;
    }
    m_slots.resize(slots);
    for (const Block& block : m_blocks)
        indexBlock(block);
}

void RowIndex::indexSections()
{
    const std::vector<int>& sectionRows = m_table.sectionRows();
    for (const int row : sectionRows)
        m_sections.emplace(m_table.cell(TranslationTable::SectionColumn, row), row); // first wins
    // An empty name matches the first row without one.
    int unnamed = 0;
    while (static_cast<std::size_t>(unnamed) < sectionRows.size() &&
           sectionRows[static_cast<std::size_t>(unnamed)] == unnamed)
        ++unnamed;
    if (unnamed < m_table.rowCount())
        m_sections.emplace(std::string_view(), unnamed);
}

void RowIndex::indexBlock(const Block& block)
{
    for (int row = block.firstRow; row < block.endRow; ++row) {
        const std::string_view name = m_table.cell(TranslationTable::ItemColumn, row);
        const std::uint32_t hash = ItemHash(name);
        Slot& slot = m_slots[findSlot(block, name, hash)];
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
    const Block* block = blockStartingAt(sectionRow);
    if (!block)
        return scanItem(itemName, sectionRow);
    const Slot& slot = m_slots[findSlot(*block, itemName, ItemHash(itemName))];
    if (slot.rowPlusOne == 0)
        return std::nullopt;
    return static_cast<int>(slot.rowPlusOne - 1);
}

const RowIndex::Block* RowIndex::blockStartingAt(int row) const
{
    // A merge asks for the items of one section after another.
    if (m_lastBlock && m_lastBlock->firstRow == row)
        return m_lastBlock;
    const auto found =
        std::lower_bound(m_blocks.begin(), m_blocks.end(), row,
                         [](const Block& block, int r) { return block.firstRow < r; });
    if (found == m_blocks.end() || found->firstRow != row)
        return nullptr;
    m_lastBlock = &*found;
    return m_lastBlock;
}

// The position of the slot holding the item, or of the empty slot where it
// would go.
std::size_t RowIndex::findSlot(const Block& block, std::string_view itemName,
                               std::uint32_t hash) const
{
    const std::size_t mask = block.slotCount - 1;
    for (std::size_t probe = hash & mask;; probe = (probe + 1) & mask) {
        const Slot& slot = m_slots[block.firstSlot + probe];
        if (slot.rowPlusOne == 0 ||
            (slot.hash == hash && m_table.cell(TranslationTable::ItemColumn,
                                               static_cast<int>(slot.rowPlusOne - 1)) == itemName))
            return block.firstSlot + probe;
    }
}

// A search from inside a block, which no merge makes: the rows up to the
// block's end, one by one.
std::optional<int> RowIndex::scanItem(std::string_view itemName, int sectionRow) const
{
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), sectionRow,
                         [](int r, const Block& block) { return r < block.firstRow; });
    const int end = (after - 1)->endRow;
    for (int row = sectionRow; row < end; ++row) {
        if (m_table.cell(TranslationTable::ItemColumn, row) == itemName)
            return row;
    }
    return std::nullopt;
}
