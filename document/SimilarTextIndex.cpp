#include "SimilarTextIndex.h"

#include <algorithm>

namespace {

// A text is filed under this many trigrams and looked up under twice as
// many; at most this many texts of one trigram are read.
constexpr std::size_t FiledTrigrams = 4;
constexpr std::size_t LookedUpTrigrams = 8;
constexpr std::size_t TextsReadPerTrigram = 64;

// Visits the trigrams of `text` padded with a NUL at either end, so that a
// text of n characters has n trigrams and even one letter has one.
template <typename Visit> void ForEachTrigram(std::u16string_view text, Visit visit)
{
    const auto at = [text](std::size_t i) -> std::uint64_t {
        return i == 0 || i > text.size() ? 0 : text[i - 1];
    };
    for (std::size_t i = 1; i <= text.size(); ++i)
        visit(at(i - 1) << 32 | at(i) << 16 | at(i + 1));
}

std::size_t SlotHash(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
}

} // namespace

std::size_t SimilarTextIndex::findSlot(std::uint64_t key) const
{
    const std::size_t mask = m_keys.size() - 1;
    std::size_t slot = SlotHash(key, mask);
    while (m_keys[slot] != key && m_keys[slot] != EmptyKey)
        slot = (slot + 1) & mask;
    return slot;
}

void SimilarTextIndex::grow()
{
    std::vector<std::uint64_t> keys(m_keys.size() * 2, EmptyKey);
    std::vector<std::uint32_t> counts(m_keys.size() * 2, 0);
    std::swap(keys, m_keys);
    std::swap(counts, m_counts);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == EmptyKey)
            continue;
        const std::size_t slot = findSlot(keys[i]);
        m_keys[slot] = keys[i];
        m_counts[slot] = counts[i];
    }
}

void SimilarTextIndex::countTrigrams(std::u16string_view text)
{
    ForEachTrigram(text, [this](std::uint64_t key) {
        std::size_t slot = findSlot(key);
        if (m_keys[slot] == EmptyKey) {
            if (2 * (m_used + 1) > m_keys.size()) {
                grow();
                slot = findSlot(key);
            }
            m_keys[slot] = key;
            ++m_used;
        }
        ++m_counts[slot];
    });
}

std::vector<SimilarTextIndex::Trigram> SimilarTextIndex::rarestTrigrams(std::u16string_view text,
                                                                        std::size_t limit) const
{
    std::vector<Trigram> trigrams;
    ForEachTrigram(text, [this, &trigrams](std::uint64_t key) {
        const std::size_t slot = findSlot(key);
        if (m_keys[slot] != EmptyKey)
            trigrams.push_back({m_counts[slot], static_cast<std::uint32_t>(slot)});
    });
    const auto rarer = [](const Trigram& a, const Trigram& b) {
        return a.count != b.count ? a.count < b.count : a.slot < b.slot;
    };
    std::sort(trigrams.begin(), trigrams.end(), rarer);
    trigrams.erase(std::unique(trigrams.begin(), trigrams.end(),
                               [](const Trigram& a, const Trigram& b) { return a.slot == b.slot; }),
                   trigrams.end());
    trigrams.resize(std::min(trigrams.size(), limit));
    return trigrams;
}

void SimilarTextIndex::add(int id, std::u16string_view text)
{
    for (const Trigram& trigram : rarestTrigrams(text, FiledTrigrams))
        m_filings.emplace_back(trigram.slot, id);
}

void SimilarTextIndex::build()
{
    m_starts.assign(m_keys.size() + 1, 0);
    for (const auto& filing : m_filings)
        ++m_starts[filing.first + 1];
    for (std::size_t slot = 1; slot < m_starts.size(); ++slot)
        m_starts[slot] += m_starts[slot - 1];
    m_ids.resize(m_filings.size());
    std::vector<std::uint32_t> next(m_starts.begin(), m_starts.end() - 1);
    for (const auto& [slot, id] : m_filings)
        m_ids[next[slot]++] = id; // in the order added, per slot
    m_filings = {};
}

std::vector<int> SimilarTextIndex::candidates(std::u16string_view text, std::size_t limit) const
{
    std::vector<int> found;
    if (m_starts.empty())
        return found;
    for (const Trigram& trigram : rarestTrigrams(text, LookedUpTrigrams)) {
        const std::uint32_t first = m_starts[trigram.slot];
        const std::uint32_t end =
            std::min<std::uint32_t>(m_starts[trigram.slot + 1], first + TextsReadPerTrigram);
        found.insert(found.end(), m_ids.begin() + first, m_ids.begin() + end);
    }
    std::sort(found.begin(), found.end());
    // Each id once, with how many of the trigrams it shares; most shared
    // first, earlier ids first among equals.
    std::vector<std::pair<int, int>> shared; // (-count, id)
    for (std::size_t i = 0; i < found.size();) {
        std::size_t j = i;
        while (j < found.size() && found[j] == found[i])
            ++j;
        shared.emplace_back(-static_cast<int>(j - i), found[i]);
        i = j;
    }
    std::sort(shared.begin(), shared.end());
    found.clear();
    for (std::size_t i = 0; i < shared.size() && i < limit; ++i)
        found.push_back(shared[i].second);
    return found;
}
