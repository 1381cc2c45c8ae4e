/*
 * Turns a header's language field into the tag of an installed dictionary, going from the closest
 * match to any territory of the language.
 */
#include "SpellingLanguage.h"

#include "MemoryLanguage.h"

#include <QLocale>

namespace SpellingLanguage {

std::optional<QString> dictionaryFor(const QString& headerField, const QStringList& available)
{
    const std::optional<QString> code = MemoryLanguage::fromHeaderField(headerField);
    if (!code)
        return std::nullopt;
    QString tag = *code;
    tag.replace(u'-', u'_');
    const QString language = tag.section(u'_', 0, 0);
    // QLocale knows each language's main territory: "de" is "de_DE".
    const QString mainTerritory = QLocale(language).name();
    // With "de_AT" named but only "de_CH" and "de_DE" available, the second candidate gives
    // "de_DE" before the loop below could settle for "de_CH".
    for (const QString& candidate : {tag, mainTerritory}) {
        if (available.contains(candidate))
            return candidate;
    }
    for (const QString& candidate : available) {
        if (candidate == language || candidate.startsWith(language + u'_'))
            return candidate;
    }
    return std::nullopt;
}

} // namespace SpellingLanguage
