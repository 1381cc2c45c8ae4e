#include "TextArena.h"

#include <algorithm>

std::string_view TextArena::store(std::string_view text)
{
    if (text.empty())
        return {};
    if (text.size() > m_freeSize) {
        // A text larger than a block gets a block of its own; the current
        // block's tail stays free for the texts after it.
        const std::size_t size = std::max(text.size(), BlockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_capacity += size;
        if (size > BlockSize) {
            std::copy(text.begin(), text.end(), m_blocks.back().get());
            return {m_blocks.back().get(), text.size()};
        }
        m_free = m_blocks.back().get();
        m_freeSize = size;
    }
    char* copy = std::copy(text.begin(), text.end(), m_free) - text.size();
    m_free += text.size();
    m_freeSize -= text.size();
    return {copy, text.size()};
}
