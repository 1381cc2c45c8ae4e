// The four-column translation table: section, item, source text, translation.
// Cells hold byte strings exactly as read from the files or as typed.
#pragma once

#include "Lang.h"
#include "LargeAllocator.h"
#include "PackedText.h"
#include "TextArena.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TranslationTable
{
public:
    static constexpr int ColumnCount = 4;
    enum Column
    {
        SectionColumn = 0,
        ItemColumn = 1,
        SourceColumn = 2,
        TranslationColumn = 3
    };

    TranslationTable(); // one empty row without a key

    int rowCount() const;
    // Raises the row count to `count` if it is smaller; never lowers it.
    void raiseRowCount(int count);
    // Makes room for `count` rows without changing the row count.
    void reserveRows(int count);
    // Back to the start-up state: one empty row without a key.
    void reset();

    // A cell never set, or outside the table, reads as empty. The view stays
    // valid until the table is next changed.
    std::string_view cell(int column, int row) const;
    // Requires 0 <= row < rowCount().
    void setCell(int column, int row, std::string_view text);

    // A row's RowKey: the key part of its original item line as the decoder
    // took it, written back in front of "=" and the translation.
    using RowKey = std::string_view;
    bool hasRowKey(int row) const;
    RowKey rowKey(int row) const; // empty when the row has none
    void setRowKey(int row, std::string_view key);

    // A loaded file's body can back cells without a copy: once shared, texts
    // that lie inside it are kept as views, all others are copied. This keeps
    // a million-row table from holding the files a second time.
    void shareBuffer(std::shared_ptr<const Lang::LangBody> buffer);
    // Copies every text that lies inside `buffer` and lets the buffer go;
    // a buffer the table does not share is ignored.
    void releaseBuffer(const Lang::LangBody* buffer);

    // Column 3 as it is now, for putting back after a change to many rows
    // that failed part-way. Free while every translation is unset, as after
    // opening an original.
    class SavedTranslations
    {
        friend class TranslationTable;
        std::vector<PackedText, LargeAllocator<PackedText>> m_texts; // empty: all unset
    };
    SavedTranslations saveTranslations() const;
    // Puts column 3 back as saved; allocates nothing, so it cannot fail.
    void restoreTranslations(const SavedTranslations& saved) noexcept;

    // Rows whose column 0 is not empty, in row order.
    const std::vector<int>& sectionRows() const { return m_sectionRows; }
    // Changes whenever column 0, column 1 or the row count changes, so that
    // indexes over them can tell when they are stale.
    std::uint64_t structureStamp() const;

private:
    // A row's key in two bytes: a key read from a file lies just before
    // "=" and the source text, so its length finds it. Other keys are kept
    // aside in m_otherKeys.
    using KeyLength = std::uint16_t;
    static constexpr KeyLength NoKey = 0xFFFF;
    static constexpr KeyLength KeyAside = 0xFFFE;

    // A row's item name in four bytes: most are the key itself (pair and dot
    // lines); the others, such as "BtnOK.Caption" of compact lines, recur in
    // many sections and are kept once in m_items.
    using ItemId = std::uint32_t;
    static constexpr ItemId NoItem = 0;
    static constexpr ItemId ItemIsKey = 1;
    static constexpr ItemId FirstStoredItem = 2; // m_items[id - FirstStoredItem]

    struct Row
    {
        PackedText source;
        PackedText translation;
        ItemId item = NoItem;
        KeyLength keyLength = NoKey;
    };

    using Rows = std::vector<Row, LargeAllocator<Row>>;

    explicit TranslationTable(std::size_t rows);
    std::string_view keep(std::string_view text);
    PackedText pack(std::string_view text) { return PackedText::pack(text, m_longTexts); }
    std::string_view unpack(PackedText text) const { return text.unpack(m_longTexts); }
    void storeCell(int column, int row, std::string_view text);
    void storeSectionName(int row, std::string_view name);
    void touchStructure();
    // Keeps the row's key aside, so that its source text can change.
    void setKeyAside(std::size_t row);
    std::string_view itemName(std::size_t row) const;
    ItemId itemId(std::size_t row, std::string_view name);
    ItemId storedItemId(std::string_view name);
    bool isShared(std::string_view text) const;
    template <typename Visit> void forEachText(Visit visit);

    Rows m_rows;
    std::unordered_map<std::size_t, PackedText> m_otherKeys;
    std::vector<PackedText> m_items;
    std::unique_ptr<ItemId[]> m_recentItems;      // by hash, created on first use
    std::vector<int> m_sectionRows;               // sorted
    std::vector<std::string_view> m_sectionNames; // parallel to m_sectionRows
    std::vector<std::shared_ptr<const Lang::LangBody>> m_sharedBuffers;
    TextArena m_arena;
    PackedText::LongTexts m_longTexts; // the cell texts that do not fit a PackedText
    // Drawn when asked for after a change, not at each change: a load
    // changes the structure twice per row.
    mutable std::uint64_t m_structureStamp = 0;
    mutable bool m_structureChanged = false;
};
