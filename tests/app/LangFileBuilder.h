// Builds language files byte by byte for tests and benchmarks.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class LangFileBuilder
{
public:
    // A header with the magic and the given Language field; all else zero.
    explicit LangFileBuilder(std::string_view language = "English");

    // The window tests' sample: three items in two sections, FMain (.Caption,
    // a compact BtnOK) and .ResStrings (SHello), each value its source text;
    // the first value ("Mail") may be given.
    static LangFileBuilder sample(std::string_view firstTranslation = "Mail");

    LangFileBuilder& section(std::string_view name);
    // Adds an item line (without its line end) to the last section begun.
    LangFileBuilder& line(std::string_view itemLine);

    std::string bytes() const;
    void writeTo(const QString& path) const;

private:
    void closeSection();

    std::string m_bytes;
    std::string m_openSection;
};
