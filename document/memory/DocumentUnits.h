// What the memory takes from an open pair of language files: each translated
// row as a unit, its texts decoded with the files' code page.
#pragma once

#include "Lang.h"
#include "TranslationMemory.h"

#include <optional>
#include <vector>

class CodePage;
class TranslationTable;

namespace DocumentUnits {

// The language code that the header's Language field names, if any.
std::optional<QString> headerLanguage(const Lang::LangFileHeader& header, const CodePage& codePage);

struct Languages
{
    QString source;
    QString target;
    bool operator==(const Languages&) const = default;
};

// The unit of one row; nullopt for a row without a translation of its own.
std::optional<MemoryUnit> translatedRow(const TranslationTable& table, const CodePage& codePage,
                                        const Languages& languages, const QString& originFile,
                                        int row);

// A unit for every row with a translation other than its source text;
// `originFile` names the destination it came from.
std::vector<MemoryUnit> translatedRows(const TranslationTable& table, const CodePage& codePage,
                                       const Languages& languages, const QString& originFile);

} // namespace DocumentUnits
