#include "TermIndex.h"

#include <QHashFunctions>

namespace {

std::vector<QString> wordsOf(const TextWords& text, bool caseSensitive)
{
    std::vector<QString> words;
    for (qsizetype i = 0; i < text.count(); ++i)
        words.push_back(text.word(i, caseSensitive).toString());
    return words;
}

std::size_t hashOf(QStringView word)
{
    return qHash(word);
}

} // namespace

TermIndex::TermIndex(std::vector<GlossaryTerm> terms) : m_terms(std::move(terms))
{
    TextWords text;
    for (const GlossaryTerm& term : m_terms) {
        const bool caseSensitive = term.caseSensitive;
        text.read(term.source);
        Entry entry{wordsOf(text, caseSensitive), {}, caseSensitive};
        for (const QString& translation : term.translations) {
            text.read(translation);
            if (text.count() > 0)
                entry.translations.push_back(wordsOf(text, caseSensitive));
        }
        // A term of no words, such as "...", is never found.
        if (!entry.words.empty())
            (caseSensitive ? m_byWrittenWord : m_byFoldedWord)
                .emplace(hashOf(entry.words.front()), static_cast<int>(m_entries.size()));
        m_entries.push_back(std::move(entry));
    }
}

bool TermIndex::wordsAt(const Words& words, const TextWords& text, qsizetype at, bool caseSensitive)
{
    if (at + std::ssize(words) > text.count())
        return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (text.word(at + static_cast<qsizetype>(i), caseSensitive) != words[i])
            return false;
    }
    return true;
}

bool TermIndex::inflectedAt(const Words& words, const TextWords& text, qsizetype at,
                            bool caseSensitive)
{
    if (at + std::ssize(words) > text.count())
        return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QStringView word = text.word(at + static_cast<qsizetype>(i), caseSensitive);
        if (!word.startsWith(words[i]) || word.size() - words[i].size() > InflectionLetters)
            return false;
    }
    return true;
}

void TermIndex::addCandidates(const std::unordered_multimap<std::size_t, int>& index,
                              const TextWords& text, qsizetype at, bool caseSensitive,
                              Found& longest) const
{
    if (index.empty())
        return;
    const auto [first, last] = index.equal_range(hashOf(text.word(at, caseSensitive)));
    for (auto candidate = first; candidate != last; ++candidate) {
        const Entry& entry = m_entries[static_cast<std::size_t>(candidate->second)];
        const qsizetype count = std::ssize(entry.words);
        if (count > longest.wordCount && wordsAt(entry.words, text, at, caseSensitive))
            longest = {candidate->second, at, count};
    }
}

std::vector<TermIndex::Found> TermIndex::find(const TextWords& text) const
{
    std::vector<Found> found;
    for (qsizetype at = 0; at < text.count();) {
        Found longest{-1, at, 0};
        addCandidates(m_byFoldedWord, text, at, false, longest);
        addCandidates(m_byWrittenWord, text, at, true, longest);
        if (longest.term < 0) {
            ++at;
            continue;
        }
        found.push_back(longest);
        at += longest.wordCount;
    }
    return found;
}

std::vector<int> TermIndex::termsIn(QStringView text) const
{
    std::vector<int> terms;
    for (const Found& found : find(TextWords(text))) {
        if (std::find(terms.begin(), terms.end(), found.term) == terms.end())
            terms.push_back(found.term);
    }
    return terms;
}

bool TermIndex::translatedIn(int term, const TextWords& text) const
{
    const Entry& entry = m_entries[static_cast<std::size_t>(term)];
    // A translation of no words, such as "-", cannot be looked for.
    if (entry.translations.empty())
        return true;
    for (const Words& translation : entry.translations) {
        for (qsizetype at = 0; at < text.count(); ++at) {
            if (inflectedAt(translation, text, at, entry.caseSensitive))
                return true;
        }
    }
    return false;
}
