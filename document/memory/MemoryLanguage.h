// The languages of memory units as BCP 47 codes ("en", "de", "pt-BR"), from a
// header's Language field or as a user typed them.
#pragma once

#include <QString>
#include <optional>

namespace MemoryLanguage {

// "pt_br", "PT-BR" and "pt-BR" all give "pt-BR"; nullopt when the first part
// is not a language code.
std::optional<QString> normalisedCode(const QString& code);

// The code for what a header's Language field names ("German", "Deutsch",
// "de", "pt_BR"); nullopt when it names no language.
std::optional<QString> fromHeaderField(const QString& field);

} // namespace MemoryLanguage
