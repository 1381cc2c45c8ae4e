// Units and memories in temporary folders, shared by the memory's tests.
#pragma once

#include "TranslationMemory.h"

#include <QString>
#include <string>

namespace MemoryFixtures {

// Texts are taken as UTF-8. The default pair is en to de, so a test names languages only where
// they matter.
inline MemoryUnit Unit(const char* source, const char* translation,
                       const char* sourceLanguage = "en", const char* targetLanguage = "de")
{
    MemoryUnit unit;
    unit.source = QString::fromUtf8(source);
    unit.translation = QString::fromUtf8(translation);
    unit.sourceLanguage = QString::fromUtf8(sourceLanguage);
    unit.targetLanguage = QString::fromUtf8(targetLanguage);
    return unit;
}

inline QString Path(const std::string& path)
{
    return QString::fromStdString(path);
}

// The sources of the matches, best first.
inline std::vector<std::string> Sources(const std::vector<MemoryMatch>& matches)
{
    // Keeps the order of the matches, so comparing the result with a list checks the ranking too.
    std::vector<std::string> sources;
    for (const MemoryMatch& match : matches)
        sources.push_back(match.unit.source.toStdString());
    return sources;
}

// Adds up the units of each language pair: pairs with 2 and 3 units give 5, a memory that reports
// no pairs gives 0.
inline std::int64_t UnitCount(const TranslationMemory& memory)
{
    std::int64_t count = 0;
    for (const LanguagePairCount& pair : memory.languagePairs())
        count += pair.units;
    return count;
}

} // namespace MemoryFixtures
