// Narrows the search for texts similar to a given one down to a few
// candidates, so that looking up each of many texts among a million reads a
// bounded number of them. Texts are filed under their rarest character
// trigrams: a text a few edits away keeps most of its trigrams, and the rare
// ones tell most about which text it is. The filter can miss, never invent:
// callers compare the candidates themselves.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class SimilarTextIndex
{
public:
    // Building takes three steps: count the trigrams of every text, then add
    // every text under an id, then build.
    void countTrigrams(std::u16string_view text);
    void add(int id, std::u16string_view text);
    void build();

    // Ids of added texts that share rare trigrams with `text`, those sharing
    // the most first, at most `limit` of them.
    std::vector<int> candidates(std::u16string_view text, std::size_t limit) const;

private:
    static constexpr std::uint64_t EmptyKey = ~std::uint64_t(0);

    struct Trigram
    {
        std::uint32_t count;
        std::uint32_t slot;
    };

    std::size_t findSlot(std::uint64_t key) const;
    void grow();
    // The text's distinct trigrams that were counted, rarest first, at most `limit`.
    std::vector<Trigram> rarestTrigrams(std::u16string_view text, std::size_t limit) const;

    // Open addressing from trigram to its count.
    std::vector<std::uint64_t> m_keys = std::vector<std::uint64_t>(1024, EmptyKey);
    std::vector<std::uint32_t> m_counts = std::vector<std::uint32_t>(1024, 0);
    std::size_t m_used = 0;
    // Until build: (slot, id) per filing; then the ids of each slot's texts
    // lie at m_ids[m_starts[slot]] up to m_ids[m_starts[slot + 1]].
    std::vector<std::pair<std::uint32_t, int>> m_filings;
    std::vector<std::uint32_t> m_starts;
    std::vector<int> m_ids;
};
