// The PO context of every item row: "section|item" in UTF-8, with "|" and "\"
// inside either name escaped by "\", and "#2", "#3"... added to a context
// that an earlier row already has, so that each names one row. Export and
// import build them the same way, which is what lets a PO file find its rows.
#pragma once

#include "CodePageUtf8.h"
#include "TextArena.h"
#include "TranslationTable.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PoContexts
{
public:
    struct Entry
    {
        int row;
        std::string_view context;
        std::string_view section; // UTF-8, unescaped
        std::string_view item;    // UTF-8, unescaped
    };

    PoContexts(const TranslationTable& table, const CodePageUtf8& converter);
    PoContexts(const PoContexts&) = delete;
    PoContexts& operator=(const PoContexts&) = delete;

    // One entry per row with a key, in table order.
    const std::vector<Entry>& entries() const { return m_entries; }

    // "name" with "|" and "\" escaped, as one half of a context.
    static void AppendEscaped(std::string& out, std::string_view name);

private:
    // The contexts given so far to the rows of one section name. Contexts of
    // different section names differ before the first unescaped "|", so a
    // repeat is only looked for among these, which stay small.
    struct SectionContexts
    {
        std::unordered_set<std::string_view> given;
        // The last number given to a context that repeats.
        std::unordered_map<std::string_view, int> lastRepeat;
    };

    std::string_view uniqueContext(SectionContexts& section, std::string& candidate);

    std::vector<Entry> m_entries;
    TextArena m_texts;
};
