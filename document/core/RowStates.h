// Where the translation of each row stands, kept up to date per edit: the
// counts behind the progress a translator sees, per table and per section,
// and a quick way to the next row that still needs work.
#pragma once

#include "TranslationTable.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class RowState : std::uint8_t
{
    NoItem,       // a row without a key: nothing to translate
    Untranslated, // the translation is empty
    SameAsSource, // the translation's bytes equal the source's
    // Translated, but under a source text that changed since: to be reviewed.
    SourceChanged,
    // Filled from the memory by a match below 100%: to be reviewed.
    FromMemory,
    Translated,
};

class RowStates
{
public:
    struct Progress
    {
        int items = 0;
        int translated = 0;
        bool operator==(const Progress&) const = default;
    };

    // Reads every row once; after a load or any change to many rows. The
    // marks stay when the table kept its number of rows.
    void rebuild(const TranslationTable& table);
    // After the translation of `row` changed; returns whether its state did.
    bool update(const TranslationTable& table, int row);

    // The mark of a translation made for an earlier source text. It counts
    // only while the row has a translation; clearing it accepts the
    // translation for the new source.
    void setSourceChanged(const TranslationTable& table, int row, bool changed);
    bool isSourceChanged(int row) const;
    // The mark of a translation that a fuzzy match of the memory filled in;
    // it counts as the source-changed one does.
    void setFromMemory(const TranslationTable& table, int row, bool fromMemory);
    bool isFromMemory(int row) const;
    // Clears every mark of both kinds; rebuild() then gives the states
    // without them.
    void clearMarks();

    RowState state(int row) const;
    bool isUnfinished(int row) const;

    int items() const { return m_total.items; }
    int translated() const { return m_total.translated; }
    int untranslated() const { return m_untranslated; }
    int sameAsSource() const { return m_sameAsSource; }
    int sourceChanged() const { return m_sourceChanged; }
    int fromMemory() const { return m_fromMemory; }
    int unfinished() const
    {
        return m_untranslated + m_sameAsSource + m_sourceChanged + m_fromMemory;
    }

    // Sections as the table's sectionRows() listed them at the last rebuild;
    // rows before the first section belong to none (TableSections::None).
    int sectionCount() const { return int(m_sections.size()); }
    int sectionOf(int row) const;
    Progress sectionProgress(int section) const { return m_sections.at(std::size_t(section)); }

    // The nearest unfinished row after `from` (before it, when not forward),
    // wrapping at the table's ends; `from` itself comes last. `wrapped` tells
    // whether the search passed an end.
    std::optional<int> findUnfinished(int from, bool forward, bool* wrapped = nullptr) const;

private:
    RowState stateOf(const TranslationTable& table, int row) const;
    void count(int row, RowState state, int delta);
    void setMark(std::vector<std::uint64_t>& marks, const TranslationTable& table, int row,
                 bool set);
    static void setBit(std::vector<std::uint64_t>& bits, int row, bool set);
    static bool bit(const std::vector<std::uint64_t>& bits, int row);
    std::optional<int> scan(int first, int last, bool forward) const; // inclusive bounds

    std::vector<RowState> m_states;
    std::vector<std::uint64_t> m_unfinished;  // one bit per row
    std::vector<std::uint64_t> m_sourceMarks; // one bit per row
    std::vector<std::uint64_t> m_memoryMarks; // one bit per row
    std::vector<int> m_sectionStarts;
    std::vector<Progress> m_sections;
    Progress m_total;
    int m_untranslated = 0;
    int m_sameAsSource = 0;
    int m_sourceChanged = 0;
    int m_fromMemory = 0;
};
