// The spelling dictionary for a destination file: the language its header's
// Language field names, as PO and the memory read it, as a dictionary tag.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace SpellingLanguage {

// The tag of `available` for what `headerField` names ("Deutsch", "German",
// "de", "pt_BR"): the one of its territory when the field names one, else
// the language's main territory ("de" gives "de_DE"), else any of the
// language; nullopt when none fits.
std::optional<QString> dictionaryFor(const QString& headerField, const QStringList& available);

} // namespace SpellingLanguage
