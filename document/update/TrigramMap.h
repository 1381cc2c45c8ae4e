// Open addressing from a character trigram, packed into 48 bits, to a value:
// a search for similar texts makes tens of millions of these lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Value> class TrigramMap
{
public:
    // A slot's hash, also used to spread trigrams over buckets and sketches.
    static std::uint32_t Hash(std::uint64_t trigram)
    {
        return static_cast<std::uint32_t>((trigram * 0x9E3779B97F4A7C15ULL) >> 32);
    }

    const Value* find(std::uint64_t trigram) const
    {
        const std::size_t slot = findSlot(trigram);
        return m_keys[slot] == EmptyKey ? nullptr : &m_values[slot];
    }
    Value* find(std::uint64_t trigram)
    {
        return const_cast<Value*>(std::as_const(*this).find(trigram));
    }

    // The value of `trigram`, inserting `value` for it first if it has none.
    Value& insert(std::uint64_t trigram, Value value)
    {
        std::size_t slot = findSlot(trigram);
        if (m_keys[slot] == EmptyKey) {
            if (2 * (m_used + 1) > m_keys.size()) {
                grow();
                slot = findSlot(trigram);
            }
            m_keys[slot] = trigram;
            m_values[slot] = std::move(value);
            ++m_used;
        }
        return m_values[slot];
    }

private:
    // Trigrams use 48 bits, so no trigram is all ones.
    static constexpr std::uint64_t EmptyKey = ~std::uint64_t(0);

    std::size_t findSlot(std::uint64_t trigram) const
    {
        const std::size_t mask = m_keys.size() - 1;
        std::size_t slot = Hash(trigram) & mask;
        while (m_keys[slot] != trigram && m_keys[slot] != EmptyKey)
            slot = (slot + 1) & mask;
        return slot;
    }

    void grow()
    {
        std::vector<std::uint64_t> keys(m_keys.size() * 2, EmptyKey);
        std::vector<Value> values(m_keys.size() * 2);
        std::swap(keys, m_keys);
        std::swap(values, m_values);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == EmptyKey)
                continue;
            const std::size_t slot = findSlot(keys[i]);
            m_keys[slot] = keys[i];
            m_values[slot] = std::move(values[i]);
        }
    }

    std::vector<std::uint64_t> m_keys = std::vector<std::uint64_t>(64, EmptyKey);
    std::vector<Value> m_values = std::vector<Value>(64);
    std::size_t m_used = 0;
};
