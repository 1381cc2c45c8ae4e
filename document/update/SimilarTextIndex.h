// Narrows the search for texts similar to given ones down to a few
// candidates each, so that looking up many texts among a million reads a
// bounded number of them. A text a few edits away keeps most trigrams of the
// original, and its rare ones tell most about which text it is: each text
// looked up is searched under its rarest trigrams, and the texts searched
// are filed under those of them they contain. Within one trigram's texts, a
// 64-bit sketch of each text's rare trigrams picks those sharing the most.
// The filter can miss, never invent: callers compare the candidates
// themselves.
#pragma once

#include "TrigramMap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class SimilarTextIndex
{
public:
    // Building takes three steps, in this order:
    // 1. sample(): counts the trigrams of a sample of the texts to search,
    //    which tells common trigrams from rare ones; one text in
    //    SampleInterval is enough. A trigram outside the sample counts as
    //    the rarest of all.
    static constexpr int SampleInterval = 16;
    void sample(std::u16string_view text);
    // 2. expect(): each text that will be looked up.
    void expect(std::u16string_view text);
    // 3. add(): each text to search, under ids in increasing order.
    void add(int id, std::u16string_view text);

    // Ids of added texts that share the most rare trigrams with `text`, which
    // was expected; best first, earlier ids first among equals; at most
    // `limit` of them.
    std::vector<int> candidates(std::u16string_view text, std::size_t limit) const;

private:
    struct Trigram
    {
        std::uint32_t count;
        std::uint64_t key;
        bool operator<(const Trigram& other) const
        {
            return count != other.count ? count < other.count : key < other.key;
        }
    };
    class RarestTrigrams;
    struct Filed
    {
        int id;
        std::uint64_t sketch;
    };

    RarestTrigrams rarestTrigrams(std::u16string_view text) const;

    TrigramMap<std::uint32_t> m_counts;      // in the sample
    TrigramMap<std::uint32_t> m_buckets;     // the trigrams looked up, to their bucket
    std::vector<std::vector<Filed>> m_filed; // by bucket
};
