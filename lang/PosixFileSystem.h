// The system's files through POSIX calls. A replacement is written to a new
// file in the destination's folder (unnamed where the file system allows,
// else hidden and named after the writing process, so that the next write
// into the folder removes one that a killed process left), synced, and only
// then renamed over the destination.
#pragma once

#include "FileSystem.h"

namespace Lang {

class PosixFileSystem : public FileSystem
{
public:
    bool isFile(const std::string& fileName) override;
    std::unique_ptr<ReadableFile> openForReading(const std::string& fileName) override;
    // A symbolic link, even a dangling one, is written through to the file it
    // names and kept; a hard link is split off, keeping the old content. The
    // new file keeps the old one's permission bits except setuid and setgid,
    // and its owner and group where the user may change them. A file that the
    // effective user may not write, or not replace in a sticky folder, is
    // refused before anything is written.
    std::unique_ptr<WritableFile> createReplacement(const std::string& fileName) override;
};

} // namespace Lang
