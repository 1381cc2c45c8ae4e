/*
 * Holds one anonymous memory descriptor from construction to destruction; the path built from its
 * number stays valid only that long.
 */
#include "MemoryFile.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile(const char* name) : m_fd(::memfd_create(name, MFD_CLOEXEC))
{
    if (m_fd < 0)
        std::abort();
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile()
{
    ::close(m_fd);
}

const std::string& MemoryFile::write(std::string_view bytes)
{
    // Without the truncation, 4 bytes written after 10 would leave 6 old ones behind.
    if (::ftruncate(m_fd, 0) != 0 ||
        ::pwrite(m_fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return m_path;
}
