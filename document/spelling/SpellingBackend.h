// Enchant, loaded once: the dictionaries it finds and a checker for each.
#pragma once

#include "EnchantHandles.h"
#include "SpellChecker.h"

#include <QString>
#include <QStringList>
#include <memory>

class SpellingBackend
{
public:
    SpellingBackend();

    // Empty when Enchant loaded; else why not, in the user's language, for
    // the caller to report once. Without it there are no dictionaries.
    QString loadError() const;
    // The tags of the dictionaries Enchant finds ("de_DE", "en_US"), sorted.
    QStringList availableLanguages() const;
    // A checker with the dictionary for `language`; nullptr when there is
    // none. The checker keeps what it needs of this object.
    std::unique_ptr<SpellChecker> checker(const QString& language) const;

private:
    EnchantHandles::Broker m_broker;
    const char* m_errorFormat = nullptr; // marked for translation
};
