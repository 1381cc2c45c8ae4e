/*
 * Counts sections and items in two passes over the table, leaving out rows without a row key.
 */
#include "DocumentStatistics.h"

DocumentStatistics DocumentStatistics::Count(const TranslationTable& table)
{
    DocumentStatistics counts;
    for (const int row : table.sectionRows()) {
        if (table.hasRowKey(row))
            ++counts.sections;
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.hasRowKey(row))
            continue;
        ++counts.items;
        const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
        // Emptiness is tested first, so a row with both texts empty counts as empty, not as same.
        // Each item lands in exactly one of the three counters.
        if (translation.empty())
            ++counts.emptyTranslations;
        else if (translation == table.cell(TranslationTable::SourceColumn, row))
            ++counts.sameAsSource;
        else
            ++counts.differentFromSource;
    }
    return counts;
}
