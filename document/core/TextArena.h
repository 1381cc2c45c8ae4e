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
    // Bytes held, including the unused tail of the current block.
    std::size_t capacity() const { return m_capacity; }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeSize = 0;
    std::size_t m_capacity = 0;
};
