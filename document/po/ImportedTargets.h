// The part that PO and XLIFF imports share: finds the row a context names
// (see PoContexts), checks a translation against what a language file and the
// code page can hold, and reports what it does not take, one message each.
// Translations and messages are held until commit(), so that a file found
// invalid half-way through leaves the table and the messages untouched.
#pragma once

#include "CodePage.h"
#include "CodePageUtf8.h"
#include "PoContexts.h"
#include "TextArena.h"
#include "TranslationDocument.h"
#include "TranslationTable.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class ImportedTargets
{
public:
    ImportedTargets(TranslationTable& table, const CodePage& codePage);
    ImportedTargets(const ImportedTargets&) = delete;
    ImportedTargets& operator=(const ImportedTargets&) = delete;

    // The row `context` names; reports it and gives null when there is none.
    const PoContexts::Entry* find(std::string_view context);
    // Reports about `entry`'s row, or about no row when it is null.
    void report(MessageText text, const PoContexts::Entry* entry = nullptr);
    // Takes `translation` (UTF-8) for the row, reporting a `source` that
    // differs from the row's; reports and leaves out a translation holding a
    // line break or a character the code page cannot hold.
    void take(const PoContexts::Entry& entry, std::string_view source,
              std::string_view translation);

    // Puts the translations taken into the table and sends the reports.
    void commit(MessageSink& messages);

    int taken() const { return int(m_translations.size()); }
    int reported() const { return int(m_reports.size()); }

private:
    TranslationTable& m_table;
    CodePageUtf8 m_converter;
    PoContexts m_contexts;
    std::unordered_map<std::string_view, const PoContexts::Entry*> m_entries; // by context
    // Files keep the table's order: the entry after the last one found is
    // tried first, and the map, whose look-ups miss the cache at every step,
    // is built only for a file that does not.
    std::size_t m_next = 0;
    std::vector<std::pair<int, std::string_view>> m_translations; // row and bytes
    TextArena m_bytes;
    std::string m_source; // of the row being taken, in UTF-8
    std::vector<DocumentMessage> m_reports;
};
