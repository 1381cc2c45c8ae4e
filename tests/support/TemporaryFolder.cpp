/*
 * Makes a uniquely named folder on construction, writes test files into it on request and deletes
 * it with its content on destruction.
 */
#include "TemporaryFolder.h"

#include "FileBytes.h"

#include <cstdlib>
#include <stdexcept>

namespace LangFixtures {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lgbtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // A test may have taken the permissions away to make writes fail.
    std::error_code ignored;
    // Entries can be deleted only from a folder that its owner may write to and search. Both calls
    // report through `ignored` rather than throw, as a destructor must not.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::write(std::string_view name, std::string_view bytes) const
{
    // The returned path can go straight to code that opens files by name.
    const std::string path = file(name);
    WriteFile(path, bytes);
    return path;
}

} // namespace LangFixtures
