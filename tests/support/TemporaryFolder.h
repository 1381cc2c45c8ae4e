// A fresh private folder for the files of one test or benchmark run,
// removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace LangFixtures {

class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(std::string_view name) const { return (m_path / name).string(); }
    // Writes `bytes` as a file of that name and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace LangFixtures
