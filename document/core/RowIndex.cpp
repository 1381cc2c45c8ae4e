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
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : table.rowCount();
        // Filled to at most 80 %: short probe runs, and always an empty slot.
        const auto rows = static_cast<std::size_t>(end - starts[i]);
        const std::size_t count = std::bit_ceil(rows + rows / 4 + 1);
        m_blocks.push_back({starts[i], end, m_totalSlots, count});
        m_totalSlots += count;
    }
    m_built.resize(m_blocks.size());
    m_repeatsName.resize(m_blocks.size());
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

void RowIndex::indexBlock(const Block& block, Slot* slots) const
{
    bool repeats = false;
    for (int row = block.firstRow; row < block.endRow; ++row) {
        const std::string_view name = m_table.cell(TranslationTable::ItemColumn, row);
        const std::uint32_t hash = ItemHash(name);
        Slot& slot = *findSlot(block, slots, name, hash);
        if (slot.rowPlusOne == 0)
            slot = {static_cast<std::uint32_t>(row) + 1, hash};
        else
            repeats = true; // an earlier row of the same name keeps its slot
    }
    m_repeatsName[static_cast<std::size_t>(&block - m_blocks.data())] = repeats;
}

// A merge searches the items of one section after another, so the slots of
// the current block alone are enough and stay in the cache. Searches that
// come back to a block built before get all blocks indexed at once, so that
// no order of searches builds a block more than twice.
RowIndex::Slot* RowIndex::slotsOf(const Block& block) const
{
    if (m_allBlocks)
        return m_slots.data() + block.firstSlot;
    if (m_slotsBlock == &block)
        return m_slots.data();
    m_slotsBlock = nullptr;
    const auto index = static_cast<std::size_t>(&block - m_blocks.data());
    if (m_built[index]) {
        m_slots.assign(m_totalSlots, Slot());
        for (const Block& each : m_blocks)
            indexBlock(each, m_slots.data() + each.firstSlot);
        m_allBlocks = true;
        return m_slots.data() + block.firstSlot;
    }
    m_slots.assign(block.slotCount, Slot());
    indexBlock(block, m_slots.data());
    m_built[index] = true;
    m_slotsBlock = &block;
    return m_slots.data();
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
    Slot* slots = slotsOf(*block);
    // A destination made from its original lists the items in the same
    // order: the row after the last one found is tried first. Where names
    // repeat within the block, that row may not be the first of its name.
    const int next = m_lastFound + 1;
    if (!m_repeatsName[static_cast<std::size_t>(block - m_blocks.data())] &&
        next >= block->firstRow && next < block->endRow &&
        m_table.cell(TranslationTable::ItemColumn, next) == itemName) {
        m_lastFound = next;
        return next;
    }
    const Slot& slot = *findSlot(*block, slots, itemName, ItemHash(itemName));
    if (slot.rowPlusOne == 0)
        return std::nullopt;
    m_lastFound = static_cast<int>(slot.rowPlusOne - 1);
    return m_lastFound;
}

RowIndex::SectionWalk RowIndex::walkSection(int sectionRow, bool distinctNames) const
{
    SectionWalk walk;
    walk.m_sectionRow = sectionRow;
    if (const Block* block = distinctNames ? blockStartingAt(sectionRow) : nullptr) {
        walk.m_nextRow = block->firstRow;
        walk.m_endRow = block->endRow;
        walk.m_inOrder = true;
    }
    return walk;
}

std::optional<int> RowIndex::findItem(std::string_view itemName, SectionWalk& walk) const
{
    if (walk.m_inOrder) {
        if (walk.m_nextRow < walk.m_endRow &&
            m_table.cell(TranslationTable::ItemColumn, walk.m_nextRow) == itemName)
            return walk.m_nextRow++;
        walk.m_inOrder = false;
    }
    return findItem(itemName, walk.m_sectionRow);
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

// The slot among the block's `slots` holding the item, or the empty slot
// where it would go.
RowIndex::Slot* RowIndex::findSlot(const Block& block, Slot* slots, std::string_view itemName,
                                   std::uint32_t hash) const
{
    const std::size_t mask = block.slotCount - 1;
    for (std::size_t probe = hash & mask;; probe = (probe + 1) & mask) {
        Slot& slot = slots[probe];
        if (slot.rowPlusOne == 0 ||
            (slot.hash == hash && m_table.cell(TranslationTable::ItemColumn,
                                               static_cast<int>(slot.rowPlusOne - 1)) == itemName))
            return &slot;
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
