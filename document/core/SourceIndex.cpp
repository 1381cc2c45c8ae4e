#include "SourceIndex.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::string_view sourceOf(const TranslationTable& table, int row)
{
    return table.cell(TranslationTable::SourceColumn, row);
}

std::string_view translationOf(const TranslationTable& table, int row)
{
    return table.cell(TranslationTable::TranslationColumn, row);
}

bool isIndexed(const TranslationTable& table, int row)
{
    return table.hasRowKey(row) && !sourceOf(table, row).empty();
}

std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a
    for (const char byte : text)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    return hash;
}

} // namespace

void SourceIndex::rebuild(const TranslationTable& table)
{
    const int rows = table.rowCount();
    m_next.assign(std::size_t(rows), NoRow);
    // Open addressing over twice as many slots as rows: each slot holds the
    // last row of one source so far, whose ring the next row joins, beside
    // the upper half of the source's hash, so that a probe reads a cell only
    // when the hashes agree.
    std::size_t slotCount = 16;
    while (slotCount < std::size_t(rows) * 2)
        slotCount *= 2;
    struct Slot
    {
        std::uint32_t tag;
        std::uint32_t lastRow;
    };
    std::vector<Slot> slots(slotCount, Slot{0, NoRow});
    // The hashes first, in one sequential pass, so that the slots of rows
    // a little ahead can be fetched while a row is placed: the table is too
    // large for the caches, and waiting for each slot in turn was most of the
    // time.
    std::vector<std::uint64_t> hashes(std::size_t(rows), 0);
    for (int row = 0; row < rows; ++row) {
        if (isIndexed(table, row))
            hashes[std::size_t(row)] = hashOf(sourceOf(table, row)) | 1; // 0: not indexed
    }
    constexpr int Ahead = 16;
    for (int row = 0; row < rows; ++row) {
        if (row + Ahead < rows)
            __builtin_prefetch(&slots[hashes[std::size_t(row + Ahead)] & (slotCount - 1)], 1);
        const std::uint64_t hash = hashes[std::size_t(row)];
        if (hash == 0)
            continue;
        const std::string_view source = sourceOf(table, row);
        const auto tag = std::uint32_t(hash >> 32);
        std::size_t at = hash & (slotCount - 1);
        while (slots[at].lastRow != NoRow &&
               (slots[at].tag != tag || sourceOf(table, int(slots[at].lastRow)) != source))
            at = (at + 1) & (slotCount - 1);
        Slot& slot = slots[at];
        if (slot.lastRow == NoRow) {
            m_next[std::size_t(row)] = std::uint32_t(row); // a ring of one
        } else {
            m_next[std::size_t(row)] = m_next[slot.lastRow];
            m_next[slot.lastRow] = std::uint32_t(row);
        }
        slot = {tag, std::uint32_t(row)};
    }
}

std::vector<SourceIndex::Reuse> SourceIndex::translationsFor(const TranslationTable& table,
                                                             int row) const
{
    std::vector<Reuse> found;
    if (row < 0 || std::size_t(row) >= m_next.size() || m_next[std::size_t(row)] == NoRow)
        return found;
    std::unordered_map<std::string_view, std::size_t> places;
    for (std::uint32_t other = m_next[std::size_t(row)]; other != std::uint32_t(row);
         other = m_next[other]) {
        const std::string_view translation = translationOf(table, int(other));
        if (translation.empty())
            continue;
        const auto [place, added] = places.try_emplace(translation, found.size());
        if (added)
            found.push_back({translation, 0});
        ++found[place->second].rows;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Reuse& a, const Reuse& b) { return a.rows > b.rows; });
    return found;
}

std::vector<std::pair<int, std::string_view>>
SourceIndex::identicalFills(const TranslationTable& table) const
{
    std::vector<std::pair<int, std::string_view>> fills;
    std::vector<bool> seen(m_next.size(), false);
    std::vector<int> empty;
    for (std::size_t first = 0; first < m_next.size(); ++first) {
        if (m_next[first] == NoRow || seen[first])
            continue;
        // One pass round the ring: its translations and its empty rows.
        std::string_view only;
        bool several = false;
        empty.clear();
        std::uint32_t row = std::uint32_t(first);
        do {
            seen[row] = true;
            const std::string_view translation = translationOf(table, int(row));
            if (translation.empty())
                empty.push_back(int(row));
            else if (only.data() == nullptr)
                only = translation;
            else if (translation != only)
                several = true;
            row = m_next[row];
        } while (row != first);
        if (only.data() != nullptr && !several) {
            for (const int target : empty)
                fills.emplace_back(target, only);
        }
    }
    std::sort(fills.begin(), fills.end());
    return fills;
}
