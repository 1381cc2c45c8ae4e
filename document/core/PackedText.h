// A text view in 8 bytes instead of 16, so that a million-row table takes half
// the memory: a 48-bit address and a 16-bit length. A view that does not fit,
// 65,535 bytes or longer or at an address beyond 48 bits, is kept in a side
// list of long texts and packed as its index there.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class PackedText
{
public:
    using LongTexts = std::vector<std::string_view>;

    PackedText() = default; // a null view

    // Packs `text`, adding it to `longTexts` when it does not fit.
    static PackedText pack(std::string_view text, LongTexts& longTexts)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(text.data());
        if (text.size() < LongMark && address <= AddressMask)
            return PackedText(static_cast<std::uint64_t>(text.size()) << LengthShift | address);
        longTexts.push_back(text);
        return PackedText(LongMark << LengthShift | (longTexts.size() - 1));
    }

    bool isNull() const { return m_bits == 0; }

    std::string_view unpack(const LongTexts& longTexts) const
    {
        const std::uint64_t length = m_bits >> LengthShift;
        const std::uint64_t low = m_bits & AddressMask;
        if (length == LongMark)
            return longTexts[low];
        return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(low)), length};
    }

private:
    static constexpr int LengthShift = 48;
    static constexpr std::uint64_t AddressMask = (std::uint64_t(1) << LengthShift) - 1;
    static constexpr std::uint64_t LongMark = 0xFFFF;

    explicit PackedText(std::uint64_t bits) : m_bits(bits) {}

    std::uint64_t m_bits = 0;
};
