/*
 * Stores table rows as small packed records and keeps their texts either as views into shared file
 * bodies or as copies in an arena. A text given to setCell goes through keep, which picks between
 * the two, and is then packed into its row or, for column 0, filed in two parallel lists. Row keys
 * and item names may be stored relative to the source text and the key, so whatever depends on one
 * of these is detached before it changes. A body has to be shared before the cells that lie in it
 * are set, or they are copied.
 */
#include "TranslationTable.h"

#include "ShortTextHash.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

// The key of a row that has one but whose key is empty: a view that is not
// null, unlike the key of a row without one.
constexpr char EmptyKey[] = "";

// The first stamp drawn is 1, so no table ever draws the 0 that the member starts with.
std::uint64_t NextStamp()
{
    // Shared by all tables, so a table moved into another's place never
    // shows a stamp that an index built on the old one has seen.
    static std::atomic<std::uint64_t> stamp{0};
    return ++stamp;
}

// Addresses are compared as integers because ordering pointers into unrelated blocks is
// unspecified. The end counts as inside: in a buffer of 50 bytes at address 1000, a text of 10
// bytes at 1040 ends at 1050 and is contained, one of 11 is not.
bool Contains(const Lang::LangBody& buffer, std::string_view text)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const auto first = reinterpret_cast<std::uintptr_t>(text.data());
    return first >= begin && first + text.size() <= begin + buffer.size();
}

} // namespace

// reset() builds its table with the private constructor, which does not call reset(), so this does
// not recurse.
TranslationTable::TranslationTable()
{
    reset();
}

int TranslationTable::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

void TranslationTable::raiseRowCount(int count)
{
    if (count > rowCount()) {
        // New rows start with no source, no translation, NoItem and NoKey.
        m_rows.resize(static_cast<std::size_t>(count));
        touchStructure();
    }
}

void TranslationTable::reserveRows(int count)
{
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    m_rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

// Assigning a fresh table also replaces the arena and the shared buffers, so views handed out
// earlier must not be used afterwards. The new table brings a stamp of its own.
void TranslationTable::reset()
{
    *this = TranslationTable(1);
}

TranslationTable::TranslationTable(std::size_t rows) : m_rows(rows), m_structureStamp(NextStamp())
{}

std::string_view TranslationTable::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    switch (column) {
    case SectionColumn: {
        // Only rows with a section name are listed, so a miss means empty. With rows {0, 5, 9},
        // row 5 is found at index 1, while row 6 lands on 9 and reads as empty.
        const auto found = std::lower_bound(m_sectionRows.begin(), m_sectionRows.end(), row);
        if (found == m_sectionRows.end() || *found != row)
            return {};
        return m_sectionNames[static_cast<std::size_t>(found - m_sectionRows.begin())];
    }
    case ItemColumn:
        return itemName(static_cast<std::size_t>(row));
    case SourceColumn:
        return unpack(r.source);
    case TranslationColumn:
        return unpack(r.translation);
    default:
        return {};
    }
}

void TranslationTable::setCell(int column, int row, std::string_view text)
{
    // An item name is not passed through keep here: itemId has to see the caller's own pointer to
    // notice that the name is the row's key.
    if (column == ItemColumn) {
        Row& r = m_rows.at(static_cast<std::size_t>(row));
        r.item = itemId(static_cast<std::size_t>(row), text);
        touchStructure();
    } else {
        storeCell(column, row, keep(text));
    }
}

std::string_view TranslationTable::itemName(std::size_t row) const
{
    const ItemId id = m_rows[row].item;
    if (id == NoItem)
        return {};
    if (id == ItemIsKey)
        return rowKey(static_cast<int>(row));
    return unpack(m_items[id - FirstStoredItem]);
}

// The key is recognised by address and length, not by content. Equal text from another place is
// stored as a name of its own, and so is a name set before its row has a key.
TranslationTable::ItemId TranslationTable::itemId(std::size_t row, std::string_view name)
{
    if (name.empty())
        return NoItem;
    const std::string_view key = rowKey(static_cast<int>(row));
    if (name.data() == key.data() && name.size() == key.size())
        return ItemIsKey;
    return storedItemId(name);
}

TranslationTable::ItemId TranslationTable::storedItemId(std::string_view name)
{
    // A name equal to one stored a short while ago is shared, not stored
    // again; a small cache of recent names finds them, so names that never
    // repeat cost no more than one entry each.
    constexpr std::size_t RecentSize = 4096; // a power of two
    // The array starts zeroed, and 0 is NoItem, so every slot begins unused.
    if (!m_recentItems)
        m_recentItems = std::make_unique<ItemId[]>(RecentSize);
    // The mask keeps the low 12 bits: hashes 1 and 4097 share slot 1. The text is therefore
    // compared before the id is reused, and a newer name takes the slot over.
    ItemId& recent = m_recentItems[ShortTextHash(name) & (RecentSize - 1)];
    if (recent != NoItem && unpack(m_items[recent - FirstStoredItem]) == name)
        return recent;
    m_items.push_back(pack(keep(name)));
    // The first stored name gets 1 - 1 + 2 = 2, which leaves 0 and 1 for the two special ids.
    recent = static_cast<ItemId>(m_items.size() - 1 + FirstStoredItem);
    return recent;
}

bool TranslationTable::hasRowKey(int row) const
{
    return row >= 0 && row < rowCount() && m_rows[static_cast<std::size_t>(row)].keyLength != NoKey;
}

TranslationTable::RowKey TranslationTable::rowKey(int row) const
{
    if (!hasRowKey(row))
        return {};
    const auto index = static_cast<std::size_t>(row);
    const KeyLength length = m_rows[index].keyLength;
    if (length == KeyAside)
        return unpack(m_otherKeys.at(index));
    const char* source = unpack(m_rows[index].source).data();
    // One byte separates key and source. With the source at offset 20 and a length of 5, the key
    // starts at 14 and ends before the separator at 19.
    return {source - 1 - length, length};
}

void TranslationTable::setRowKey(int row, std::string_view key)
{
    const auto index = static_cast<std::size_t>(row);
    Row& r = m_rows.at(index);
    // Must happen while the old key is still in place, because itemName reads the name through it.
    if (r.item == ItemIsKey) // the item name stays as it is
        r.item = storedItemId(itemName(index));
    const std::string_view kept = keep(key);
    const std::string_view source = unpack(r.source);
    // The short form needs the source to be set already and to begin one byte after the key. The
    // length must also stay below the two marker values, so 65533 is the longest.
    if (kept.data() && kept.size() < KeyAside && kept.data() + kept.size() + 1 == source.data()) {
        if (r.keyLength == KeyAside)
            m_otherKeys.erase(index);
        r.keyLength = static_cast<KeyLength>(kept.size());
    } else {
        m_otherKeys[index] = pack(kept.data() ? kept : std::string_view(EmptyKey));
        r.keyLength = KeyAside;
    }
}

// Reads the key before changing keyLength, since the length is what still finds it beside the
// source.
void TranslationTable::setKeyAside(std::size_t row)
{
    if (m_rows[row].keyLength == NoKey || m_rows[row].keyLength == KeyAside)
        return;
    m_otherKeys[row] = pack(rowKey(static_cast<int>(row)));
    m_rows[row].keyLength = KeyAside;
}

void TranslationTable::shareBuffer(std::shared_ptr<const Lang::LangBody> buffer)
{
    // A buffer is listed once however often it is shared, so a single release removes it.
    if (buffer &&
        std::find(m_sharedBuffers.begin(), m_sharedBuffers.end(), buffer) == m_sharedBuffers.end())
        m_sharedBuffers.push_back(std::move(buffer));
}

void TranslationTable::releaseBuffer(const Lang::LangBody* buffer)
{
    const auto found =
        std::find_if(m_sharedBuffers.begin(), m_sharedBuffers.end(),
                     [buffer](const auto& shared) { return shared.get() == buffer; });
    if (found == m_sharedBuffers.end())
        return;
    // Runs before the erase below, which may drop the last reference to the buffer being read.
    forEachText([this, buffer](std::string_view& text) {
        if (!text.empty() && Contains(*buffer, text))
            text = m_arena.store(text);
    });
    m_sharedBuffers.erase(found);
}

TranslationTable::SavedTranslations TranslationTable::saveTranslations() const
{
    SavedTranslations saved;
    // If no translation is set, the list stays empty and restoring clears the column.
    const bool anySet = std::any_of(m_rows.begin(), m_rows.end(),
                                    [](const Row& row) { return !row.translation.isNull(); });
    if (anySet) {
        saved.m_texts.reserve(m_rows.size());
        for (const Row& row : m_rows)
            saved.m_texts.push_back(row.translation);
    }
    return saved;
}

// Rows added since the save become unset: with 3 saved texts and 5 rows, rows 3 and 4 are cleared.
// The packed texts can only be unpacked with this table's m_longTexts, so they must go back to the
// same table, without a reset in between.
void TranslationTable::restoreTranslations(const SavedTranslations& saved) noexcept
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rows[row].translation = row < saved.m_texts.size() ? saved.m_texts[row] : PackedText();
}

std::string_view TranslationTable::keep(std::string_view text)
{
    return isShared(text) ? text : m_arena.store(text);
}

// Stores the view as it is, so the text must already have been through keep.
void TranslationTable::storeCell(int column, int row, std::string_view text)
{
    // at() throws for a row outside the table, a negative one included, before a section name can
    // be filed under it.
    Row& r = m_rows.at(static_cast<std::size_t>(row));
    switch (column) {
    case SectionColumn:
        storeSectionName(row, text);
        break;
    case SourceColumn:
        setKeyAside(static_cast<std::size_t>(row));
        r.source = pack(text);
        break;
    case TranslationColumn:
        r.translation = pack(text);
        break;
    default:
        break;
    }
}

void TranslationTable::storeSectionName(int row, std::string_view name)
{
    const auto found = std::lower_bound(m_sectionRows.begin(), m_sectionRows.end(), row);
    // Taken before any insert or erase, which would invalidate the iterator. Adding row 5 to {0,
    // 9} finds 9 at index 1, and both lists get their new entry there.
    const auto index = found - m_sectionRows.begin();
    const bool present = found != m_sectionRows.end() && *found == row;
    if (name.empty()) {
        // Clearing a name that was never set changes nothing, so indexes stay current.
        if (!present)
            return;
        m_sectionRows.erase(found);
        m_sectionNames.erase(m_sectionNames.begin() + index);
    } else if (present) {
        m_sectionNames[static_cast<std::size_t>(index)] = name;
    } else {
        m_sectionRows.insert(found, row);
        m_sectionNames.insert(m_sectionNames.begin() + index, name);
    }
    touchStructure();
}

void TranslationTable::touchStructure()
{
    m_structureChanged = true;
}

// Many changes between two calls cost one new stamp, and calls without a change between them
// return the same one.
std::uint64_t TranslationTable::structureStamp() const
{
    if (m_structureChanged) {
        m_structureStamp = NextStamp();
        m_structureChanged = false;
    }
    return m_structureStamp;
}

bool TranslationTable::isShared(std::string_view text) const
{
    return !text.empty() &&
           std::any_of(m_sharedBuffers.begin(), m_sharedBuffers.end(),
                       [text](const auto& shared) { return Contains(*shared, text); });
}

// The visitor may point the view at other bytes. Only a new address is noticed, so a visitor that
// merely shortens a text has no effect on packed texts.
template <typename Visit> void TranslationTable::forEachText(Visit visit)
{
    const auto visitPacked = [this, &visit](PackedText& packed) {
        std::string_view text = unpack(packed);
        const char* before = text.data();
        visit(text);
        if (text.data() != before)
            packed = pack(text);
    };
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        visitPacked(m_rows[row].translation);
        std::string_view source = unpack(m_rows[row].source);
        const char* before = source.data();
        visit(source);
        if (source.data() != before) {
            setKeyAside(row); // found by its length only beside the old source
            m_rows[row].source = pack(source);
        }
    }
    // After the rows: keys put aside above are visited, too.
    for (auto& key : m_otherKeys)
        visitPacked(key.second);
    for (PackedText& item : m_items)
        visitPacked(item);
    // Section names are stored as plain views, so the visitor's change lands in the list directly.
    for (std::string_view& name : m_sectionNames)
        visit(name);
}
