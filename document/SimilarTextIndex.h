// Narrows the search for texts similar to a given one down to a few
// candidates, so that looking up each of many texts among a million reads a
// bounded number of them. Texts are filed under their rarest character
// trigrams: a text a few edits away keeps most of its trigrams, and the rare
// ones tell most about which text it is. Within a trigram's texts, a 64-bit
// sketch of each text's rare trigrams picks those sharing the most. The
// filter can miss, never invent: callers compare the candidates themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class SimilarTextIndex
{
public:
    // Building takes three steps: sample the texts, then add them under ids
    // from 0 to `ids` - 1, then build.
    explicit SimilarTextIndex(std::size_t ids);
    // Counts the trigrams of a text as one of a sample of those to be added:
    // one text in SampleInterval tells common trigrams from rare ones well
    // enough. A trigram outside the sample counts as the rarest of all.
    static constexpr int SampleInterval = 16;
    void sample(std::u16string_view text);
    void add(int id, std::u16string_view text);
    void build();

    // Ids of added texts that share the most rare trigrams with `text`, best
    // first, earlier ids first among equals; at most `limit` of them.
    std::vector<int> candidates(std::u16string_view text, std::size_t limit) const;

private:
    static constexpr std::uint64_t EmptyKey = ~std::uint64_t(0);
    static constexpr std::uint32_t NoBucket = ~std::uint32_t(0);

    struct Trigram
    {
        std::uint32_t count;
        std::uint32_t hash;
        bool operator<(const Trigram& other) const
        {
            return count != other.count ? count < other.count : hash < other.hash;
        }
    };
    class RarestTrigrams;

    std::size_t findSlot(std::uint64_t key) const;
    std::uint32_t bucketOf(const Trigram& trigram) const;
    void grow();
    RarestTrigrams rarestTrigrams(std::u16string_view text) const;

    // Open addressing from trigram to its count in the sample.
    std::vector<std::uint64_t> m_keys = std::vector<std::uint64_t>(1024, EmptyKey);
    std::vector<std::uint32_t> m_counts = std::vector<std::uint32_t>(1024, 0);
    std::size_t m_used = 0;
    std::vector<std::uint64_t> m_sketches; // by id
    // Texts are filed in buckets by trigram hash, about one bucket per id;
    // until build: the buckets each id is filed in.
    std::vector<std::uint32_t> m_filedBuckets;
    // After build: the ids filed in a bucket lie at m_ids[m_starts[bucket]]
    // up to m_ids[m_starts[bucket + 1]], in increasing order.
    std::vector<std::uint32_t> m_starts;
    std::vector<int> m_ids;
};
