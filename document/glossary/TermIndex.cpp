#include "TermIndex.h"

#include <algorithm>

namespace {

// Appends the count of words and each word, its length first. Words longer
// than a length can say are cut: no user interface holds one.
void appendWords(std::vector<char16_t>& pool, const TextWords& text, bool caseSensitive)
{
    pool.push_back(static_cast<char16_t>(std::min<qsizetype>(text.count(), 0xffff)));
    for (qsizetype i = 0; i < std::min<qsizetype>(text.count(), 0xffff); ++i) {
        const QStringView word = text.word(i, caseSensitive);
        const qsizetype length = std::min<qsizetype>(word.size(), 0xffff);
        pool.push_back(static_cast<char16_t>(length));
        pool.insert(pool.end(), word.utf16(), word.utf16() + length);
    }
}

// Past the words at `words`.
const char16_t* pastWords(const char16_t* words)
{
    const qsizetype count = *words++;
    for (qsizetype i = 0; i < count; ++i)
        words += 1 + *words;
    return words;
}

// Words are short: a call to compare them would cost more than the loop.
bool unitsEqual(const char16_t* a, const char16_t* b, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Whether the text's words from `at` on are the pool's words at `words`, or
// start with them and have at most `extraLetters` more.
bool wordsMatch(const char16_t* words, const TextWords& text, qsizetype at, bool caseSensitive,
                qsizetype extraLetters)
{
    const qsizetype count = *words++;
    if (at + count > text.count())
        return false;
    for (qsizetype i = 0; i < count; ++i, words += 1 + *words) {
        const QStringView written = text.word(at + i, caseSensitive);
        const qsizetype length = *words;
        if (written.size() < length || written.size() - length > extraLetters ||
            !unitsEqual(words + 1, written.utf16(), length))
            return false;
    }
    return true;
}

} // namespace

void TermIndex::FirstWords::build(std::vector<std::pair<std::size_t, Candidate>> hashed)
{
    if (hashed.empty())
        return;
    // The table's key is the hash's upper half: words that share it share
    // a run of candidates, each checked word by word. Of terms with the same
    // words, the first in the glossary is found.
    const auto keyOf = [](const auto& candidate) { return keyOfHash(candidate.first); };
    std::stable_sort(hashed.begin(), hashed.end(),
                     [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
    std::size_t size = 16;
    while (size < hashed.size() * 3 / 2)
        size *= 2;
    m_slots.assign(size, {0, 0, {0, 0}});
    m_filter.assign(FilterBits / 64, 0);
    for (auto run = hashed.begin(); run != hashed.end();) {
        const std::uint32_t key = keyOf(*run);
        const auto runEnd = std::find_if(
            run, hashed.end(), [&](const auto& candidate) { return keyOf(candidate) != key; });
        m_filter[filterBit(key) / 64] |= std::uint64_t{1} << (filterBit(key) % 64);
        std::size_t slot = key & (size - 1);
        while (m_slots[slot].count != 0)
            slot = (slot + 1) & (size - 1);
        Slot& taken = m_slots[slot];
        taken = {key, static_cast<std::uint32_t>(runEnd - run), run->second};
        if (taken.count > 1) {
            taken.only.words = static_cast<std::uint32_t>(m_shared.size());
            for (auto candidate = run; candidate != runEnd; ++candidate)
                m_shared.push_back(candidate->second);
        }
        run = runEnd;
    }
}

std::span<const TermIndex::Candidate> TermIndex::FirstWords::candidates(std::size_t hash) const
{
    const std::uint32_t key = keyOfHash(hash);
    if (!(m_filter[filterBit(key) / 64] >> (filterBit(key) % 64) & 1))
        return {};
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = key & mask; m_slots[slot].count != 0; slot = (slot + 1) & mask) {
        const Slot& found = m_slots[slot];
        if (found.key != key)
            continue;
        if (found.count == 1)
            return {&found.only, 1};
        return std::span(m_shared).subspan(found.only.words, found.count);
    }
    return {};
}

void TermIndex::FirstWords::prefetch(std::size_t hash) const
{
    __builtin_prefetch(&m_slots[keyOfHash(hash) & (m_slots.size() - 1)]);
}

TermIndex::TermIndex(std::vector<GlossaryTerm> terms) : m_terms(std::move(terms))
{
    std::vector<std::pair<std::size_t, Candidate>> folded;
    std::vector<std::pair<std::size_t, Candidate>> written;
    TextWords text;
    for (const GlossaryTerm& term : m_terms) {
        const bool caseSensitive = term.caseSensitive;
        Entry entry{static_cast<std::uint32_t>(m_pool.size()), 0, 0, caseSensitive};
        text.read(term.source);
        // A term of no words, such as "...", is never found.
        if (text.count() > 0)
            (caseSensitive ? written : folded)
                .emplace_back(TextWords::hashOf(text.word(0, caseSensitive)),
                              Candidate{entry.words, static_cast<int>(m_entries.size())});
        appendWords(m_pool, text, caseSensitive);
        entry.translations = static_cast<std::uint32_t>(m_pool.size());
        for (const QString& translation : term.translations) {
            text.read(translation);
            if (text.count() > 0 && entry.translationCount < 0xffff) {
                appendWords(m_pool, text, caseSensitive);
                ++entry.translationCount;
            }
        }
        m_entries.push_back(entry);
    }
    m_byFoldedWord.build(std::move(folded));
    m_byWrittenWord.build(std::move(written));
}

void TermIndex::addCandidates(const FirstWords& index, const TextWords& text, qsizetype at,
                              bool caseSensitive, Found& longest) const
{
    const std::size_t hash =
        caseSensitive ? TextWords::hashOf(text.word(at, true)) : text.foldedHash(at);
    for (const Candidate& candidate : index.candidates(hash)) {
        const char16_t* const words = m_pool.data() + candidate.words;
        const qsizetype count = *words;
        if (count > longest.wordCount && wordsMatch(words, text, at, caseSensitive, 0))
            longest = {candidate.term, at, count};
    }
}

void TermIndex::find(const TextWords& text, std::vector<Found>& found) const
{
    found.clear();
    // The slots of a text's words are seldom in the cache: fetched all at
    // once, they arrive together.
    if (!m_byFoldedWord.isEmpty()) {
        for (qsizetype at = 0; at < text.count(); ++at)
            m_byFoldedWord.prefetch(text.foldedHash(at));
    }
    for (qsizetype at = 0; at < text.count();) {
        Found longest{-1, at, 0};
        if (!m_byFoldedWord.isEmpty())
            addCandidates(m_byFoldedWord, text, at, false, longest);
        if (!m_byWrittenWord.isEmpty())
            addCandidates(m_byWrittenWord, text, at, true, longest);
        if (longest.term < 0) {
            ++at;
            continue;
        }
        found.push_back(longest);
        at += longest.wordCount;
    }
}

std::vector<TermIndex::Found> TermIndex::find(const TextWords& text) const
{
    std::vector<Found> found;
    find(text, found);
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
    if (entry.translationCount == 0)
        return true;
    const char16_t* translation = m_pool.data() + entry.translations;
    for (int i = 0; i < entry.translationCount; ++i, translation = pastWords(translation)) {
        const char16_t firstLetter = translation[2]; // past the count and the length
        for (qsizetype at = 0; at < text.count(); ++at) {
            // The first letter alone rules out most places.
            if (text.word(at, entry.caseSensitive).front() == firstLetter &&
                wordsMatch(translation, text, at, entry.caseSensitive, InflectionLetters))
                return true;
        }
    }
    return false;
}
