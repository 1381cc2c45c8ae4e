#include "SpellChecker.h"

#include "SpellingWords.h"

#include <algorithm>
#include <optional>

namespace {

// Enough for the words of the largest programs' texts; a cache that grows
// past it starts again rather than holding every typo of a long session.
constexpr qsizetype MaxKnownWords = 200000;

} // namespace

SpellChecker::SpellChecker(EnchantHandles::Dict dict, QString language)
    : m_dict(std::move(dict)), m_language(std::move(language))
{}

QList<SpellChecker::Misspelling> SpellChecker::misspelled(QStringView text, QStringView source)
{
    QList<Misspelling> found;
    // Split only once a word is unknown, and then once for all of them.
    std::optional<QSet<QString>> sourceWords;
    for (SpellingWords::Word& word : SpellingWords::of(text)) {
        if (isCorrect(word.checked))
            continue;
        if (!sourceWords)
            sourceWords = foldedWordsOf(source);
        if (!sourceWords->contains(word.checked.toCaseFolded()))
            found.append({word.start, word.length, std::move(word.checked)});
    }
    return found;
}

bool SpellChecker::isCorrect(const QString& word)
{
    if (const auto known = m_known.constFind(word); known != m_known.cend())
        return *known;
    // Dictionaries list few words with hyphens ("re-send", "e-mail"), so one
    // whose parts are all words is taken as written.
    const bool correct =
        dictionaryHas(word) ||
        (word.contains(u'-') && std::ranges::all_of(word.split(u'-'), [this](const QString& part) {
             return dictionaryHas(part);
         }));
    if (m_known.size() >= MaxKnownWords)
        m_known.clear();
    m_known.insert(word, correct);
    return correct;
}

bool SpellChecker::dictionaryHas(const QString& word) const
{
    const QByteArray utf8 = word.toUtf8();
    // A word the dictionary cannot check (-1) is not the translator's fault.
    return enchant_dict_check(m_dict.get(), utf8.constData(), utf8.size()) <= 0;
}

QStringList SpellChecker::suggestions(const QString& word, int max) const
{
    const QByteArray utf8 = word.toUtf8();
    std::size_t count = 0;
    char** suggested = enchant_dict_suggest(m_dict.get(), utf8.constData(), utf8.size(), &count);
    QStringList words;
    for (std::size_t i = 0; i < count && words.size() < max; ++i)
        words.append(QString::fromUtf8(suggested[i]));
    if (suggested)
        enchant_dict_free_string_list(m_dict.get(), suggested);
    return words;
}

void SpellChecker::addToPersonal(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    enchant_dict_add(m_dict.get(), utf8.constData(), utf8.size());
    m_known.insert(word, true);
}

void SpellChecker::ignore(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    enchant_dict_add_to_session(m_dict.get(), utf8.constData(), utf8.size());
    m_known.insert(word, true);
}

QSet<QString> SpellChecker::foldedWordsOf(QStringView source)
{
    QSet<QString> words;
    for (const SpellingWords::Word& word : SpellingWords::of(source))
        words.insert(word.checked.toCaseFolded());
    return words;
}
