#include "HeaderLanguage.h"

namespace HeaderLanguage {

namespace {

std::optional<QLocale::Language> ByName(const QString& name)
{
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return language;
        // A language without locale data gets the default locale, whose
        // native name is the user's language's: "Deutsch" is no Akkadian.
        const QLocale locale(language);
        if (locale.language() == language &&
            locale.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

std::optional<QLocale::Language> ByCode(const QString& code)
{
    // QLocale reads any text as some locale; only a language code followed
    // by nothing or a territory counts.
    const QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    const QLocale::Language found = QLocale::codeToLanguage(language.toLower());
    if (found == QLocale::AnyLanguage || found == QLocale::C)
        return std::nullopt;
    return found;
}

} // namespace

std::optional<QLocale::Language> Named(const QString& field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const auto named = ByName(text))
        return named;
    return ByCode(text);
}

} // namespace HeaderLanguage
