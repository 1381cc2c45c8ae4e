// What tells one state of a file on disk from another without reading it:
// a save by another program changes its size or modification time, and a
// replacing save (ours included) its inode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // The stamp of the file `path` names, through links; nullopt when there
    // is none.
    static std::optional<FileStamp> Of(const std::string& path);

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
