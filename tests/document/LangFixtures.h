// Language files built in code for the document tests, and a folder that
// holds them for one test.
#pragma once

#include "TranslationDocument.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace LangFixtures {

// A header with the magic, `language` in its field, and every byte the
// program does not interpret set to a value of its own, so that a header
// carried through can be told from one rebuilt.
std::string Header(std::string_view language = "English");

// One section in the written form: start marker, each line with CR LF, end
// marker.
std::string Section(std::string_view name, std::initializer_list<std::string_view> lines);

// The table as one string per row: columns 0 to 3 and the key, joined by "|";
// a row without a key ends in "|-".
std::vector<std::string> Rows(const TranslationTable& table);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Records the messages of a load, in order.
class RecordedMessages : public MessageSink
{
public:
    void showError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// A fresh folder, removed with everything in it at the end of the test.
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

// A file size limit for this process while it lives, as a full disk would
// make: writes past it fail instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int);
};

} // namespace LangFixtures
