#include "SimilarTextIndex.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// A text is looked up under this many of its rarest trigrams and sketched by
// a few more; it is filed under at most this many of the looked-up trigrams
// it contains, the rarest first, and each trigram files at most this many
// texts: the first ones, which are all that a lookup reads.
constexpr std::size_t LookedUpTrigrams = 6;
constexpr std::size_t SketchedTrigrams = 12;
constexpr std::size_t FiledTrigrams = 3;
constexpr std::size_t TextsPerTrigram = 256;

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

std::uint64_t SketchBit(std::uint64_t trigram)
{
    return std::uint64_t(1) << (TrigramMap<std::uint32_t>::Hash(trigram) >> 26);
}

// The `Size` least distinct items offered, in order.
template <typename Item, std::size_t Size> class Least
{
public:
    void offer(const Item& item)
    {
        if (m_size == Size && !(item < m_items[Size - 1]))
            return;
        const auto end = m_items.begin() + static_cast<std::ptrdiff_t>(m_size);
        const auto at = std::lower_bound(m_items.begin(), end, item);
        if (at != end && !(item < *at))
            return; // already there
        if (m_size < Size)
            ++m_size;
        std::move_backward(at, m_items.begin() + static_cast<std::ptrdiff_t>(m_size) - 1,
                           m_items.begin() + static_cast<std::ptrdiff_t>(m_size));
        *at = item;
    }
    std::size_t size() const { return m_size; }
    const Item& operator[](std::size_t i) const { return m_items[i]; }

private:
    std::array<Item, Size> m_items{};
    std::size_t m_size = 0;
};

} // namespace

// The rarest distinct trigrams of a text by (count, trigram), in that order.
class SimilarTextIndex::RarestTrigrams : public Least<Trigram, SketchedTrigrams>
{
public:
    std::uint64_t sketch() const
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < size(); ++i)
            bits |= SketchBit((*this)[i].key);
        return bits;
    }
};

SimilarTextIndex::RarestTrigrams SimilarTextIndex::rarestTrigrams(std::u16string_view text) const
{
    RarestTrigrams rarest;
    ForEachTrigram(text, [this, &rarest](std::uint64_t key) {
        const std::uint32_t* count = m_counts.find(key);
        rarest.offer({count ? *count : 0, key});
    });
    return rarest;
}

void SimilarTextIndex::sample(std::u16string_view text)
{
    ForEachTrigram(text, [this](std::uint64_t key) { ++m_counts.insert(key, 0); });
}

void SimilarTextIndex::expect(std::u16string_view text)
{
    const RarestTrigrams rarest = rarestTrigrams(text);
    for (std::size_t i = 0; i < std::min(rarest.size(), LookedUpTrigrams); ++i) {
        const auto bucket = static_cast<std::uint32_t>(m_filed.size());
        if (m_buckets.insert(rarest[i].key, bucket) == bucket)
            m_filed.emplace_back();
    }
}

void SimilarTextIndex::add(int id, std::u16string_view text)
{
    struct Bucket
    {
        std::uint32_t count;
        std::uint32_t bucket;
        bool operator<(const Bucket& other) const
        {
            return count != other.count ? count < other.count : bucket < other.bucket;
        }
    };
    Least<Bucket, FiledTrigrams> rarest;
    ForEachTrigram(text, [this, &rarest](std::uint64_t key) {
        const std::uint32_t* bucket = m_buckets.find(key);
        if (!bucket || m_filed[*bucket].size() == TextsPerTrigram)
            return;
        const std::uint32_t* count = m_counts.find(key);
        rarest.offer({count ? *count : 0, *bucket});
    });
    if (rarest.size() == 0)
        return; // no text looked up can lead here
    const std::uint64_t sketch = rarestTrigrams(text).sketch();
    for (std::size_t i = 0; i < rarest.size(); ++i)
        m_filed[rarest[i].bucket].push_back({id, sketch});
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
    for (std::size_t i = 0; i < std::min(rarest.size(), LookedUpTrigrams) && limit > 0; ++i) {
        const std::uint32_t* bucket = m_buckets.find(rarest[i].key);
        if (!bucket)
            continue;
        for (const Filed& filed : m_filed[*bucket]) {
            const Candidate candidate{std::popcount(sketch & filed.sketch), filed.id};
            if (best.size() == limit && !(candidate < best.back()))
                continue;
            const auto place = std::lower_bound(best.begin(), best.end(), candidate);
            if (place != best.end() && place->id == filed.id)
                continue;
            if (best.size() == limit)
                best.pop_back();
            best.insert(std::lower_bound(best.begin(), best.end(), candidate), candidate);
        }
    }
    std::vector<int> ids;
    for (const Candidate& candidate : best)
        ids.push_back(candidate.id);
    return ids;
}
