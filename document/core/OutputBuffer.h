// Collects the pieces of a file's new content and writes them in large
// blocks, so that a file is written from its parts without an image of it in
// memory.
#pragma once

#include "FileSystem.h"

#include <cstring>
#include <memory>
#include <string_view>

class OutputBuffer
{
public:
    explicit OutputBuffer(Lang::WritableFile& file);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Throws Lang::StreamError("Stream write error") when a write fails.
    void append(std::string_view piece)
    {
        if (piece.size() > Capacity - m_used) {
            appendLarge(piece);
        } else if (!piece.empty()) { // an empty view may have no bytes for memcpy
            std::memcpy(m_buffer.get() + m_used, piece.data(), piece.size());
            m_used += piece.size();
        }
    }
    // Writes what is left; throws as append does.
    void flush();

private:
    static constexpr std::size_t Capacity = 1024 * 1024;

    void appendLarge(std::string_view piece);

    Lang::WritableFile& m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};
