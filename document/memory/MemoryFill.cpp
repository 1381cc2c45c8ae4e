#include "MemoryFill.h"

#include "CodePage.h"
#include "TranslationTable.h"

#include <algorithm>
#include <optional>

namespace MemoryFill {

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
    for (int row = 0; row < table.rowCount(); ++row) {
        if (goOn && !goOn(row))
            break;
        if (!isToFill(table, row))
            continue;
        std::vector<MemoryMatch> matches =
            memory.lookup(codePage.decode(table.cell(TranslationTable::SourceColumn, row)),
                          languages.source, languages.target, minimum);
        std::optional<std::string> encoded;
        const auto taken = std::find_if(matches.begin(), matches.end(), [&](const MemoryMatch& m) {
            encoded = codePage.encode(m.unit.translation);
            return encoded.has_value();
        });
        if (taken == matches.end()) {
            result.unencodable += matches.empty() ? 0 : 1;
            continue;
        }
        ++(taken->similarity == 100 ? result.identical : result.similar);
        result.fills.push_back({row, std::move(*encoded), std::move(*taken)});
    }
    return result;
}

} // namespace MemoryFill
