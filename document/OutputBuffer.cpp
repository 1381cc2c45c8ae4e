/*
 * Gathers small pieces in a buffer of fixed capacity and passes them to a file descriptor in
 * larger writes, keeping the order in which they came.
 */
#include "OutputBuffer.h"

#include "Lang.h"

#include <cerrno>
#include <unistd.h>

namespace {

void WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        // write may take fewer bytes than asked; the loop goes on with the rest.
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Lang::StreamError("Stream write error");
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

OutputBuffer::OutputBuffer(int fd)
    : m_fd(fd), m_buffer(std::make_unique_for_overwrite<char[]>(Capacity))
{}

void OutputBuffer::flush()
{
    WriteAll(m_fd, std::string_view(m_buffer.get(), m_used));
    m_used = 0;
}

void OutputBuffer::appendLarge(std::string_view piece)
{
    // Earlier pieces must go out first. The emptied buffer then has room for a piece shorter than
    // Capacity.
    flush();
    if (piece.size() >= Capacity)
        WriteAll(m_fd, piece); // straight from its place, without a copy
    else
        append(piece);
}
