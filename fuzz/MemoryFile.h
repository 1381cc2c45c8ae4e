// An in-memory file for fuzz targets, reused for every input and reached
// through its /proc path, so that the code under test opens it like any other
// file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class MemoryFile
{
public:
    explicit MemoryFile(const char* name);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Makes `bytes` the whole content and returns the path to open.
    const std::string& write(std::string_view bytes);

private:
    int m_fd;
    std::string m_path;
};
