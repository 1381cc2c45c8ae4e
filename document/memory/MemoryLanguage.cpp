#include "MemoryLanguage.h"

#include "HeaderLanguage.h"

#include <QLocale>
#include <QStringList>

namespace MemoryLanguage {

std::optional<QString> normalisedCode(const QString& code)
{
    QString dashed = code.trimmed();
    dashed.replace(u'_', u'-');
    QStringList parts = dashed.split(u'-');
    const QLocale::Language language = QLocale::codeToLanguage(parts.front().toLower());
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return std::nullopt;
    parts.front() = parts.front().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            return std::nullopt;
        // Region subtags in upper case, scripts in title case (BCP 47's own
        // convention for writing them).
        if (parts[i].size() == 2)
            parts[i] = parts[i].toUpper();
        else if (parts[i].size() == 4)
            parts[i] = parts[i].left(1).toUpper() + parts[i].mid(1).toLower();
        else
            parts[i] = parts[i].toLower();
    }
    return parts.join(u'-');
}

std::optional<QString> fromHeaderField(const QString& field)
{
    // A code names its territory too, which the language alone loses.
    if (const std::optional<QString> code = normalisedCode(field))
        return code;
    if (const std::optional<QLocale::Language> named = HeaderLanguage::Named(field))
        return QLocale::languageToCode(*named);
    return std::nullopt;
}

} // namespace MemoryLanguage
