/*
 * Groups rows that share a source text, so that a translation made for one can be offered to or
 * filled into the others. rebuild() links the indexed rows of each source into a ring through
 * m_next, and the two queries walk those rings, reading translations from the table at the time of
 * the call. The index keeps only row numbers, so it must be rebuilt after rows or sources change,
 * but not after translations do.
 */
#include "SourceIndex.h"

#include "ShortTextHash.h"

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

} // namespace

void SourceIndex::rebuild(const TranslationTable& table)
{
    const int rows = table.rowCount();
    m_next.assign(std::size_t(rows), NoRow);
    // Open addressing over twice as many slots as rows: each slot holds the
    // last row of one source so far, whose ring the next row joins.
    std::size_t slots = 16;
    // A power of two lets a mask replace the modulo, and with at least half the slots free a probe
    // ends at a match or an empty slot. 20 rows get 64 slots.
    while (slots < std::size_t(rows) * 2)
        slots *= 2;
    std::vector<std::uint32_t> lastRow(slots, NoRow);
    for (int row = 0; row < rows; ++row) {
        if (!isIndexed(table, row))
            continue;
        const std::string_view source = sourceOf(table, row);
        std::size_t slot = ShortTextHash(source) & (slots - 1);
        while (lastRow[slot] != NoRow && sourceOf(table, int(lastRow[slot])) != source)
            slot = (slot + 1) & (slots - 1);
        const std::uint32_t last = lastRow[slot];
        if (last == NoRow) {
            m_next[std::size_t(row)] = std::uint32_t(row); // a ring of one
        } else {
            // The new row goes between the last row and the first, so a ring runs upwards and then
            // wraps. With rows 2 and 5 linked as 2, 5, 2, adding row 9 makes it 2, 5, 9, 2.
            m_next[std::size_t(row)] = m_next[last];
            m_next[last] = std::uint32_t(row);
        }
        lastRow[slot] = std::uint32_t(row);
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
    // Ties keep the order in which the ring gave them, starting with the rows after `row`.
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
    // Rings are taken by their first row, so their fills can interleave: rings 0, 5 and 1, 3 with
    // rows 5 and 3 empty give row 5 before row 3.
    std::sort(fills.begin(), fills.end());
    return fills;
}
