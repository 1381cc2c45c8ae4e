// Hash indexes over a table's section and item names, so that a merge finds
// each row in constant time. Every answer equals that of a linear search over
// the table: byte-exact names, the item search confined to the rows from the
// section row up to the next non-empty column 0, the first match winning.
#pragma once

#include "LargeAllocator.h"
#include "TranslationTable.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class RowIndex
{
public:
    explicit RowIndex(const TranslationTable& table);

    // The first row whose column 0 equals `sectionName`.
    std::optional<int> findSection(std::string_view sectionName) const;
    // The first row from `sectionRow` on, before the next row with a non-empty
    // column 0, whose column 1 equals `itemName`.
    std::optional<int> findItem(std::string_view itemName, int sectionRow) const;

    // A search for the items of one section, one after another.
    class SectionWalk
    {
        friend class RowIndex;
        int m_sectionRow = 0;
        int m_nextRow = 0;
        int m_endRow = 0;
        bool m_inOrder = false;
    };
    // Starts a walk over the section at `sectionRow`. `distinctNames` promises
    // that the names the walk will be asked for all differ from each other.
    SectionWalk walkSection(int sectionRow, bool distinctNames) const;
    // findItem(itemName, sectionRow) of the walk's section. While the items
    // come on the rows one after another from the section row on, and their
    // names differ, each is the first of its name in the section: the rows
    // before it carry the names asked for before. Such an item costs one
    // comparison; the index is built only for sections that leave that order.
    std::optional<int> findItem(std::string_view itemName, SectionWalk& walk) const;

    // Whether the index still describes its table.
    bool isCurrent() const { return m_stamp == m_table.structureStamp(); }

private:
    struct Slot
    {
        std::uint32_t rowPlusOne = 0; // 0: empty slot
        std::uint32_t hash = 0;
    };
    // A run of rows that the item search treats as one section: from row 0 or
    // a row with a non-empty column 0 up to the next such row. Each block has
    // a small hash table of its own, so the rows, names and slots that one
    // destination section touches lie close together in memory.
    struct Block
    {
        int firstRow;
        int endRow;
        std::size_t firstSlot;
        std::size_t slotCount; // a power of two
    };

    void indexSections();
    void indexBlock(const Block& block, Slot* slots) const;
    Slot* slotsOf(const Block& block) const;
    const Block* blockStartingAt(int row) const;
    Slot* findSlot(const Block& block, Slot* slots, std::string_view itemName,
                   std::uint32_t hash) const;
    std::optional<int> scanItem(std::string_view itemName, int sectionRow) const;

    const TranslationTable& m_table;
    std::uint64_t m_stamp;
    std::unordered_map<std::string_view, int> m_sections;
    std::vector<Block> m_blocks;                // in row order
    mutable const Block* m_lastBlock = nullptr; // the block of the latest search
    std::size_t m_totalSlots = 0;               // of all blocks together
    // Built on demand: the slots of the block searched last, or of every
    // block (at Block::firstSlot) once a search came back to a block built
    // before.
    mutable std::vector<Slot, LargeAllocator<Slot>> m_slots;
    mutable const Block* m_slotsBlock = nullptr; // whose slots m_slots holds alone
    mutable bool m_allBlocks = false;
    mutable std::vector<bool> m_built;       // by block
    mutable std::vector<bool> m_repeatsName; // by block, once built
    mutable int m_lastFound = -2;            // the row of the latest item found
};
