// The language that a language file header's Language field names, so that
// the PO header and the code page hint can be given by it.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace HeaderLanguage {

// The field may hold the English name ("Russian"), the language's own name
// ("Deutsch"), or a code ("ru", "pt_BR"), in any letter case. nullopt when it
// names no language.
std::optional<QLocale::Language> Named(const QString& field);

} // namespace HeaderLanguage
