/*
 * Finds texts that probably resemble a given one by the rare trigrams they share. The calls have
 * an order: sample counts trigrams, add files each text by those counts, build packs the filed ids
 * into one list, and candidates reads it. Sampling after add could change which trigrams count as
 * rarest, so lookups might miss the buckets already used. The ranking compares 64-bit sketches and
 * not the texts, so it is an estimate.
 */
#include "SimilarTextIndex.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// A text is filed under its few rarest trigrams and looked up under twice as
// many; its sketch holds a few more. At most this many texts of one trigram are read.
constexpr std::size_t FiledTrigrams = 3;
// Looking up more than were filed still finds a text when some of the query's rarest trigrams are
// missing from it.
constexpr std::size_t LookedUpTrigrams = 6;
// RarestTrigrams keeps no more than this, so a value below LookedUpTrigrams would also shorten the
// lookup.
constexpr std::size_t SketchedTrigrams = 12;
constexpr std::size_t TextsReadPerTrigram = 256;

// Visits the trigrams of `text` padded with a NUL at either end, so that a
// text of n characters has n trigrams and even one letter has one.
template <typename Visit> void ForEachTrigram(std::u16string_view text, Visit visit)
{
    const auto at = [text](std::size_t i) -> std::uint64_t {
        return i == 0 || i > text.size() ? 0 : text[i - 1];
    };
    // Three 16-bit units make one key: "ab" gives 0x610062 for (NUL, a, b) and 0x6100620000 for
    // (a, b, NUL). An empty text gives none.
    for (std::size_t i = 1; i <= text.size(); ++i)
        visit(at(i - 1) << 32 | at(i) << 16 | at(i + 1));
}

std::uint32_t TrigramHash(std::uint64_t key)
{
    // The upper half of the product is used because its bits depend on more of the key than the
    // lowest ones do.
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> 32);
}

std::uint64_t SketchBit(std::uint32_t hash)
{
    // The top 6 bits choose one of 64 positions: hash 0x0C000000 sets bit 3. Different trigrams
    // may share a bit.
    return std::uint64_t(1) << (hash >> 26);
}

} // namespace

// The least distinct trigrams of a text by (count, slot), in that order.
class SimilarTextIndex::RarestTrigrams
{
public:
    void offer(Trigram trigram)
    {
        if (m_size == SketchedTrigrams && !(trigram < m_items[SketchedTrigrams - 1]))
            return;
        const auto end = m_items.begin() + static_cast<std::ptrdiff_t>(m_size);
        const auto at = std::lower_bound(m_items.begin(), end, trigram);
        // A repeated trigram has the same count and hash, so the search lands on its first copy
        // and it is kept once.
        if (at != end && at->hash == trigram.hash)
            return;
        // In a full list the size stays, and the shift below overwrites the last, most frequent
        // item.
        if (m_size < SketchedTrigrams)
            ++m_size;
        std::move_backward(at, m_items.begin() + static_cast<std::ptrdiff_t>(m_size) - 1,
                           m_items.begin() + static_cast<std::ptrdiff_t>(m_size));
        *at = trigram;
    }
    std::size_t size() const { return m_size; }
    const Trigram& operator[](std::size_t i) const { return m_items[i]; }
    std::uint64_t sketch() const
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < m_size; ++i)
            bits |= SketchBit(m_items[i].hash);
        return bits;
    }

private:
    std::array<Trigram, SketchedTrigrams> m_items{};
    std::size_t m_size = 0;
};

// The bucket count is `ids` rounded up to a power of two, with one more start so that the last
// bucket has an end: 5 ids give 8 buckets and 9 starts.
SimilarTextIndex::SimilarTextIndex(std::size_t ids)
    : m_sketches(ids, 0), m_filedBuckets(ids * FiledTrigrams, NoBucket),
      m_starts(std::bit_ceil(std::max<std::size_t>(ids, 1)) + 1, 0)
{}

std::size_t SimilarTextIndex::findSlot(std::uint64_t key) const
{
    // The mask works as a modulo only for a power of two, which doubling preserves. The probe ends
    // because sample leaves empty slots.
    const std::size_t mask = m_keys.size() - 1;
    std::size_t slot = TrigramHash(key) & mask;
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
        // After the swap findSlot searches the new, larger table, where a key's slot may differ.
        const std::size_t slot = findSlot(keys[i]);
        m_keys[slot] = keys[i];
        m_counts[slot] = counts[i];
    }
}

void SimilarTextIndex::sample(std::u16string_view text)
{
    ForEachTrigram(text, [this](std::uint64_t key) {
        std::size_t slot = findSlot(key);
        if (m_keys[slot] == EmptyKey) {
            // Keeps the table at most half full: of 16 slots 8 may be used, and the ninth key
            // doubles them. Growing moves the keys, so the slot must be found again.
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

SimilarTextIndex::RarestTrigrams SimilarTextIndex::rarestTrigrams(std::u16string_view text) const
{
    RarestTrigrams rarest;
    ForEachTrigram(text, [this, &rarest](std::uint64_t key) {
        // A trigram never sampled ends at an empty slot, whose count was never raised, and so
        // ranks among the rarest.
        rarest.offer({m_counts[findSlot(key)], TrigramHash(key)});
    });
    return rarest;
}

std::uint32_t SimilarTextIndex::bucketOf(const Trigram& trigram) const
{
    // The size less 2 is the bucket count less 1, a mask of low bits: 9 starts give mask 7.
    return trigram.hash & static_cast<std::uint32_t>(m_starts.size() - 2);
}

void SimilarTextIndex::add(int id, std::u16string_view text)
{
    const RarestTrigrams rarest = rarestTrigrams(text);
    const auto at = static_cast<std::size_t>(id);
    m_sketches[at] = rarest.sketch();
    // A text with fewer than three distinct trigrams leaves its other places at NoBucket. This
    // must happen before build, which releases the array.
    for (std::size_t i = 0; i < std::min(rarest.size(), FiledTrigrams); ++i)
        m_filedBuckets[at * FiledTrigrams + i] = bucketOf(rarest[i]);
}

void SimilarTextIndex::build()
{
    // A counting sort. With two buckets, counts 2, 1, 0 add up to the ends 2, 3, 3, and placing
    // the ids turns them into the starts 0, 2, 3.
    for (const std::uint32_t bucket : m_filedBuckets) {
        if (bucket != NoBucket)
            ++m_starts[bucket];
    }
    for (std::size_t bucket = 1; bucket < m_starts.size(); ++bucket)
        m_starts[bucket] += m_starts[bucket - 1];
    m_ids.resize(m_starts.back());
    // Placing from the last id down, each bucket's start moves back to where
    // it belongs and its ids end up in increasing order.
    for (std::size_t i = m_filedBuckets.size(); i-- > 0;) {
        // Each id owns three places in a row, so places 3 to 5 belong to id 1.
        const std::uint32_t bucket = m_filedBuckets[i];
        if (bucket != NoBucket)
            m_ids[--m_starts[bucket]] = static_cast<int>(i / FiledTrigrams);
    }
    m_filedBuckets = {};
}

std::vector<int> SimilarTextIndex::candidates(std::u16string_view text, std::size_t limit) const
{
    struct Candidate
    {
        int shared;
        int id;
        bool operator<(const Candidate& other) const // better first
        {
            return shared != other.shared ? shared > other.shared : id < other.id;
        }
    };
    std::vector<Candidate> best; // sorted, at most `limit`
    const RarestTrigrams rarest = rarestTrigrams(text);
    const std::uint64_t sketch = rarest.sketch();
    // A limit of 0 must skip the loop, since best.back() below needs a non-empty list.
    for (std::size_t i = 0; i < std::min(rarest.size(), LookedUpTrigrams) && limit > 0; ++i) {
        const std::uint32_t bucket = bucketOf(rarest[i]);
        // Ids within a bucket increase, so a crowded bucket offers only its 256 lowest entries.
        const std::uint32_t end =
            std::min<std::uint32_t>(m_starts[bucket + 1], m_starts[bucket] + TextsReadPerTrigram);
        for (std::uint32_t at = m_starts[bucket]; at < end; ++at) {
            const int id = m_ids[at];
            const Candidate candidate{
                std::popcount(sketch & m_sketches[static_cast<std::size_t>(id)]), id};
            if (best.size() == limit && !(candidate < best.back()))
                continue;
            const auto place = std::lower_bound(best.begin(), best.end(), candidate);
            // A text met again through another bucket has the same shared count, as that comes
            // from the sketches alone, so the search lands on its earlier entry.
            if (place != best.end() && place->id == id)
                continue;
            if (best.size() == limit)
                best.pop_back();
            // Searched again because `place` may have pointed to the element just removed.
            best.insert(std::lower_bound(best.begin(), best.end(), candidate), candidate);
        }
    }
    std::vector<int> ids;
    for (const Candidate& candidate : best)
        ids.push_back(candidate.id);
    return ids;
}
