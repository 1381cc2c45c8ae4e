/*
 * Gives each row one state and keeps the totals, the section progress and a bit set of unfinished
 * rows in step with it. rebuild() derives them all from the table; afterwards update() and the
 * mark setters recompute a single row. Both ways pass through count(), which adds a state to the
 * figures or takes it out. The searches read only the bit set, not the table, so they see what the
 * last rebuild or update left there.
 */
#include "RowStates.h"

#include "TableSections.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int BitsPerWord = 64;

bool isUnfinishedState(RowState state)
{
    return state == RowState::Untranslated || state == RowState::SameAsSource ||
           state == RowState::SourceChanged || state == RowState::FromMemory;
}

std::size_t wordsFor(int rows)
{
    // Rounds up: 64 rows take one word, 65 take two and 0 take none.
    return std::size_t((rows + BitsPerWord - 1) / BitsPerWord);
}

} // namespace

// The order of the tests decides where several apply. An empty translation is Untranslated
// whatever its marks, a row with both marks counts as SourceChanged, and a marked row is not
// compared with its source.
RowState RowStates::stateOf(const TranslationTable& table, int row) const
{
    if (!table.hasRowKey(row))
        return RowState::NoItem;
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    if (translation.empty())
        return RowState::Untranslated;
    if (bit(m_sourceMarks, row))
        return RowState::SourceChanged;
    if (bit(m_memoryMarks, row))
        return RowState::FromMemory;
    if (translation == table.cell(TranslationTable::SourceColumn, row))
        return RowState::SameAsSource;
    return RowState::Translated;
}

void RowStates::rebuild(const TranslationTable& table)
{
    const int rows = table.rowCount();
    // Marks are kept by row number, so with another number of rows they could land on the wrong
    // rows and are dropped.
    if (rows != int(m_states.size())) {
        m_sourceMarks.assign(wordsFor(rows), 0);
        m_memoryMarks.assign(wordsFor(rows), 0);
    }
    m_states.assign(std::size_t(rows), RowState::NoItem);
    m_unfinished.assign(wordsFor(rows), 0);
    // Must be filled before the loop, because count() looks up each row's section in it.
    m_sectionStarts = table.sectionRows();
    m_sections.assign(m_sectionStarts.size(), Progress{});
    m_total = {};
    m_untranslated = m_sameAsSource = m_sourceChanged = m_fromMemory = 0;
    for (int row = 0; row < rows; ++row) {
        const RowState state = stateOf(table, row);
        m_states[std::size_t(row)] = state;
        count(row, state, 1);
    }
}

bool RowStates::update(const TranslationTable& table, int row)
{
    const RowState before = state(row);
    const RowState after = stateOf(table, row);
    if (before == after)
        return false;
    // The old state goes out before the new one comes in. From Untranslated to FromMemory the
    // first call clears the row's unfinished bit and the second sets it again; the other way round
    // it would end up cleared.
    count(row, before, -1);
    m_states.at(std::size_t(row)) = after;
    count(row, after, 1);
    return true;
}

void RowStates::count(int row, RowState state, int delta)
{
    if (state == RowState::NoItem)
        return;
    const int translated = state == RowState::Translated ? delta : 0;
    m_total.items += delta;
    m_total.translated += translated;
    const int section = sectionOf(row);
    // Rows above the first section count in the total alone.
    if (section >= 0) {
        m_sections[std::size_t(section)].items += delta;
        m_sections[std::size_t(section)].translated += translated;
    }
    if (state == RowState::Untranslated)
        m_untranslated += delta;
    if (state == RowState::SameAsSource)
        m_sameAsSource += delta;
    if (state == RowState::SourceChanged)
        m_sourceChanged += delta;
    if (state == RowState::FromMemory)
        m_fromMemory += delta;
    if (isUnfinishedState(state))
        setBit(m_unfinished, row, delta > 0);
}

void RowStates::setBit(std::vector<std::uint64_t>& bits, int row, bool set)
{
    const auto index = std::size_t(row / BitsPerWord);
    // Rows added after the last rebuild have no bits yet, and none set.
    if (index >= bits.size()) {
        if (!set)
            return;
        bits.resize(index + 1, 0);
    }
    const std::uint64_t mask = std::uint64_t(1) << (row % BitsPerWord);
    std::uint64_t& word = bits[index];
    word = set ? word | mask : word & ~mask;
}

bool RowStates::bit(const std::vector<std::uint64_t>& bits, int row)
{
    const auto word = std::size_t(row / BitsPerWord);
    // The row test is needed besides the size test: -1 / 64 is 0, so row -1 would pass as word 0
    // and shift by a negative amount. Rows beyond the bits read as not set.
    return row >= 0 && word < bits.size() && (bits[word] >> (row % BitsPerWord)) & 1;
}

void RowStates::setMark(std::vector<std::uint64_t>& marks, const TranslationTable& table, int row,
                        bool set)
{
    // Every edit clears the marks: most find none to clear.
    if (bit(marks, row) == set)
        return;
    setBit(marks, row, set);
    update(table, row);
}

void RowStates::setSourceChanged(const TranslationTable& table, int row, bool changed)
{
    setMark(m_sourceMarks, table, row, changed);
}

bool RowStates::isSourceChanged(int row) const
{
    return bit(m_sourceMarks, row);
}

void RowStates::setFromMemory(const TranslationTable& table, int row, bool fromMemory)
{
    setMark(m_memoryMarks, table, row, fromMemory);
}

bool RowStates::isFromMemory(int row) const
{
    return bit(m_memoryMarks, row);
}

void RowStates::clearMarks()
{
    std::fill(m_sourceMarks.begin(), m_sourceMarks.end(), 0);
    std::fill(m_memoryMarks.begin(), m_memoryMarks.end(), 0);
}

RowState RowStates::state(int row) const
{
    return row >= 0 && row < int(m_states.size()) ? m_states[std::size_t(row)] : RowState::NoItem;
}

bool RowStates::isUnfinished(int row) const
{
    return isUnfinishedState(state(row));
}

int RowStates::sectionOf(int row) const
{
    return TableSections::indexOf(m_sectionStarts, row);
}

// Looks at 64 rows a step, so that even a table of a million finished rows is
// passed in a few microseconds.
std::optional<int> RowStates::scan(int first, int last, bool forward) const
{
    if (first > last)
        return std::nullopt;
    const int firstWord = first / BitsPerWord;
    const int lastWord = last / BitsPerWord;
    for (int step = 0; step <= lastWord - firstWord; ++step) {
        const int index = forward ? firstWord + step : lastWord - step;
        std::uint64_t word = m_unfinished[std::size_t(index)];
        const int base = index * BitsPerWord;
        // Drops the rows before `first`: for 70 the base is 64, so the lowest 6 bits are cleared.
        if (index == firstWord)
            word &= ~std::uint64_t(0) << (first - base);
        // Drops the rows after `last`: for 70 bits 0 to 6 stay. When `last` is bit 63 the whole
        // word counts, and a shift by 64 would be undefined.
        if (index == lastWord && last - base < BitsPerWord - 1)
            word &= (std::uint64_t(1) << (last - base + 1)) - 1;
        // The nearest row is the lowest set bit going forward and the highest going back.
        if (word != 0)
            return base +
                   (forward ? std::countr_zero(word) : BitsPerWord - 1 - std::countl_zero(word));
    }
    return std::nullopt;
}

std::optional<int> RowStates::findUnfinished(int from, bool forward, bool* wrapped) const
{
    const int rows = int(m_states.size());
    if (wrapped)
        *wrapped = false;
    if (rows == 0)
        return std::nullopt;
    from = std::clamp(from, 0, rows - 1);
    // Of 10 rows, a forward search from 7 looks at 8 and 9 here, then at 0 to 7 below. From the
    // last row this first range is empty and scan() returns at once.
    auto found = forward ? scan(from + 1, rows - 1, true) : scan(0, from - 1, false);
    if (found)
        return found;
    found = forward ? scan(0, from, true) : scan(from, rows - 1, false);
    if (found && wrapped)
        *wrapped = true;
    return found;
}
