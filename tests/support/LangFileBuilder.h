// Builds a language file section by section, for the tests and benchmarks
// that make their files line by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class LangFileBuilder
{
public:
    // A header with the magic and the given Language field; all else zero.
    explicit LangFileBuilder(std::string_view language = "English");

    // The shared sample: three items in two sections, FMain (.Caption, a
    // compact BtnOK) and .ResStrings (SHello), each value its source text;
    // the first value ("Mail") may be given.
    static LangFileBuilder sample(std::string_view firstTranslation = "Mail");

    // Room for a file of about `bytes`, so that a large one grows in place.
    LangFileBuilder& reserve(std::size_t bytes);
    LangFileBuilder& section(std::string_view name);
    // Adds an item line (without its line end) to the last section begun.
    LangFileBuilder& line(std::string_view itemLine);

    // The whole file, the last section closed.
    std::string bytes() const&;
    // The same without a copy, for the benchmarks' large files.
    std::string bytes() &&;
    // What follows the header, to put behind a header of one's own.
    std::string body() const;
    // Throws std::runtime_error when the file cannot be written.
    void writeTo(const std::string& path) const;

private:
    std::string m_bytes;
    std::optional<std::string> m_openSection;
};
