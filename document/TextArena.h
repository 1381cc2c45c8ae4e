// Append-only storage for the texts the table copies: bytes once stored never
// move, so views into them stay valid as long as the arena lives.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TextArena
{
public:
    // Copies `text` and returns a view of the copy; an empty text gives a
    // view of no bytes.
    std::string_view store(std::string_view text);
    // The same for texts that tend to repeat, such as item names: a text
    // equal to one stored this way a short while ago is shared, not copied
    // again. A small cache of recent texts finds them, so texts that never
    // repeat cost no more than with store().
    std::string_view storeRepeated(std::string_view text);
    // Bytes held, including the unused tail of the current block.
    std::size_t capacity() const { return m_capacity; }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    static constexpr std::size_t RecentSize = 4096; // a power of two

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeSize = 0;
    std::size_t m_capacity = 0;
    std::unique_ptr<std::string_view[]> m_recent; // by hash, created on first use
};
