// Files held in memory, for tests: a replacement shows under its name only
// once committed, and any step can be told to fail, so that a test can watch
// what a failure at that point leaves behind.
#pragma once

#include "FileSystem.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Lang {

class MemoryFileSystem : public FileSystem
{
public:
    enum class Step
    {
        Open,   // openForReading fails, as for a file without read permission
        Read,   // a read fails once it reaches `afterBytes` bytes into the file
        Create, // createReplacement throws, as for a read-only folder
        Write,  // an append fails once `afterBytes` bytes were written, as on a full disk
        Sync,
        Commit,
    };
    // Makes every later `step` fail; for Read and Write, only past `afterBytes`.
    void failAt(Step step, std::size_t afterBytes = 0);

    void setFile(const std::string& fileName, std::string bytes);
    std::optional<std::string> file(const std::string& fileName) const;
    std::vector<std::string> fileNames() const;

    bool isFile(const std::string& fileName) override;
    std::unique_ptr<ReadableFile> openForReading(const std::string& fileName) override;
    std::unique_ptr<WritableFile> createReplacement(const std::string& fileName) override;

private:
    class Reader;
    class Writer;

    bool fails(Step step) const { return m_failing == step; }

    std::map<std::string, std::string> m_files;
    std::optional<Step> m_failing;
    std::size_t m_afterBytes = 0;
};

} // namespace Lang
