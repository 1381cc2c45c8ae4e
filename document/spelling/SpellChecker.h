// One dictionary of Enchant's, for the texts of one language: which words of
// a translation it does not know, and what it would write instead. Like
// Enchant's dictionaries, one object serves one thread.
#pragma once

#include "EnchantHandles.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class SpellChecker
{
public:
    struct Misspelling
    {
        qsizetype start;  // in the text, an access key marker included
        qsizetype length; // likewise
        QString word;     // as the dictionary saw it: without the marker
    };

    // Made by SpellingBackend::checker.
    SpellChecker(EnchantHandles::Dict dict, QString language);

    // The dictionary's tag, e.g. "de_DE".
    const QString& language() const { return m_language; }

    // The words of `text` (see SpellingWords) that the dictionary does not
    // know, in order; a word that `source` holds too (ignoring case) is
    // taken as written: a name, or a term the program uses as it is.
    QList<Misspelling> misspelled(QStringView text, QStringView source = {});
    bool isCorrect(const QString& word);
    // The dictionary's suggestions for `word`, best first.
    QStringList suggestions(const QString& word, int max = 8) const;

    // Adds `word` to Enchant's personal word list of this language, which
    // every later checker of it knows too.
    void addToPersonal(const QString& word);
    // Takes `word` as correct for as long as this object lives.
    void ignore(const QString& word);

private:
    bool dictionaryHas(const QString& word) const;
    // The words of a source, case folded, to look up the unknown words in.
    static QSet<QString> foldedWordsOf(QStringView source);

    EnchantHandles::Dict m_dict;
    QString m_language;
    // Words looked up before: texts of one program repeat their words, and
    // asking the dictionary costs far more than this.
    QHash<QString, bool> m_known;
};
