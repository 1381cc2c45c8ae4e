// A private temporary folder for test files, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace LangTest {

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the path is
        // final only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lang-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TempDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(std::string_view name) const { return (m_path / name).string(); }

    std::string write(std::string_view name, std::string_view bytes) const
    {
        const std::string file = path(name);
        // Binary mode keeps line breaks as given; the temporary stream closes at the end of this
        // statement, before the path is handed out.
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::ssize(bytes));
        return file;
    }

private:
    std::filesystem::path m_path;
};

} // namespace LangTest
