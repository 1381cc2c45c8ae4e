/*
 * Collects a fill for each untranslated row: the bytes to write and the match they came from.
 * fill() filters rows with isToFill() and passes each distinct source to bestMatch() once, keeping
 * the answer, even an empty one, in a map for later rows with the same text.
 */
#include "MemoryFill.h"

#include "CodePage.h"
#include "TranslationTable.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace MemoryFill {

namespace {

struct BestMatch
{
    // The best match the code page can hold, with its translation's bytes.
    std::optional<std::pair<std::string, MemoryMatch>> taken;
    // Set even when `taken` stays empty, which tells a text whose matches cannot be encoded from
    // one without matches.
    bool anyMatch = false;
};

BestMatch bestMatch(const TranslationMemory& memory, const CodePage& codePage,
                    const DocumentUnits::Languages& languages, int minimum, std::string_view source)
{
    std::vector<MemoryMatch> matches =
        memory.lookup(codePage.decode(source), languages.source, languages.target, minimum);
    BestMatch best;
    best.anyMatch = !matches.empty();
    // Relies on lookup() giving the best match first: the first that encodes wins, so a 90% match
    // is taken when the code page cannot hold the 95% one.
    for (MemoryMatch& match : matches) {
        if (std::optional<std::string> bytes = codePage.encode(match.unit.translation)) {
            best.taken.emplace(std::move(*bytes), std::move(match));
            break;
        }
    }
    return best;
}

} // namespace

bool isToFill(const TranslationTable& table, int row)
{
    return table.hasRowKey(row) && !table.cell(TranslationTable::SourceColumn, row).empty() &&
           table.cell(TranslationTable::TranslationColumn, row).empty();
}

Result fill(const TranslationTable& table, const TranslationMemory& memory,
            const CodePage& codePage, const DocumentUnits::Languages& languages, int minimum,
            const std::function<bool(int rowsDone)>& goOn)
{
    Result result;
    // Files repeat their short texts ("OK", "Cancel"): each is looked up once.
    std::unordered_map<std::string_view, BestMatch> looked;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (goOn && !goOn(row))
            break;
        if (!isToFill(table, row))
            continue;
        const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
        // The keys are views, not copies, so the cells' text must stay in place until the loop
        // ends.
        auto [found, isNew] = looked.try_emplace(source);
        if (isNew)
            found->second = bestMatch(memory, codePage, languages, minimum, source);
        const BestMatch& best = found->second;
        if (!best.taken) {
            result.unencodable += best.anyMatch ? 1 : 0;
            continue;
        }
        ++(best.taken->second.similarity == 100 ? result.identical : result.similar);
        // Copied, not moved: the kept entry serves later rows with the same source.
        result.fills.push_back({row, best.taken->first, best.taken->second});
    }
    return result;
}

} // namespace MemoryFill
