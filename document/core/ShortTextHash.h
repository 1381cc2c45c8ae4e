// A hash for the short names a merge looks up a million times: eight bytes
// per step instead of the standard library's general-purpose hash, which took
// a tenth of a merge's time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

inline std::uint64_t ShortTextHash(std::string_view text)
{
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    const auto mix = [](std::uint64_t value) {
        value ^= value >> 32;
        value *= 0xD6E8FEB86659FD93u;
        return value ^ (value >> 32);
    };
    std::uint64_t hash = text.size() * Multiplier;
    std::size_t position = 0;
    for (; position + 8 <= text.size(); position += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + position, 8);
        hash = mix(hash ^ word) * Multiplier;
    }
    if (const std::size_t rest = text.size() - position) {
        // The last bytes; a copy of variable length would be a library call.
        std::uint64_t word = 0;
        if (text.size() >= 8) {
            std::memcpy(&word, text.data() + text.size() - 8, 8);
            word = std::endian::native == std::endian::little ? word >> 8 * (8 - rest)
                                                              : word << 8 * (8 - rest);
        } else {
            for (std::size_t i = 0; i < rest; ++i)
                word |= std::uint64_t(static_cast<unsigned char>(text[position + i])) << 8 * i;
        }
        hash = mix(hash ^ word) * Multiplier;
    }
    return mix(hash);
}
