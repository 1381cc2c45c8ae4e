/*
 * Turns a table's translated rows into units for the translation memory. Cells are compared as raw
 * bytes first and decoded with the code page only for rows that are kept.
 */
#include "DocumentUnits.h"

#include "CodePage.h"
#include "MemoryLanguage.h"
#include "TableSections.h"
#include "TranslationTable.h"

namespace DocumentUnits {

// The language field is decoded before MemoryLanguage interprets it.
std::optional<QString> headerLanguage(const Lang::LangFileHeader& header, const CodePage& codePage)
{
    return MemoryLanguage::fromHeaderField(
        codePage.decode(Lang::ReadHeaderField(header, Lang::LanguageField)));
}

// Gives nullopt for a row that has no key, lacks either text, or repeats its source byte for byte.
// A word that stays the same in both languages, such as "OK", is therefore left out too.
std::optional<MemoryUnit> translatedRow(const TranslationTable& table, const CodePage& codePage,
                                        const Languages& languages, const QString& originFile,
                                        int row)
{
    const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    // An untranslated row often holds its source as a placeholder.
    if (!table.hasRowKey(row) || source.empty() || translation.empty() || translation == source)
        return std::nullopt;
    MemoryUnit unit;
    unit.source = codePage.decode(source);
    unit.translation = codePage.decode(translation);
    unit.sourceLanguage = languages.source;
    unit.targetLanguage = languages.target;
    unit.originFile = originFile;
    unit.originSection = codePage.decode(TableSections::of(table, row).name);
    unit.originItem = codePage.decode(table.cell(TranslationTable::ItemColumn, row));
    return unit;
}

std::vector<MemoryUnit> translatedRows(const TranslationTable& table, const CodePage& codePage,
                                       const Languages& languages, const QString& originFile)
{
    std::vector<MemoryUnit> units;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Rows without a unit are skipped, so a unit's index is not its row; the order of the rows
        // is kept.
        if (auto unit = translatedRow(table, codePage, languages, originFile, row))
            units.push_back(std::move(*unit));
    }
    return units;
}

} // namespace DocumentUnits
