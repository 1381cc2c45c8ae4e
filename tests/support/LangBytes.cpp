/*
 * Assembles language files as raw byte strings. A header of fixed size is filled first and then
 * has its magic and language written over the filler. Sections are framed by a start marker, which
 * ends in the name's length and the name, and an end marker, which begins with them. The length
 * takes a single byte, so a name must not exceed 255 bytes.
 */
#include "LangBytes.h"

namespace LangFixtures {

std::string Header(std::string_view language, HeaderFiller filler)
{
    std::string header(Lang::LangFileHeaderSize, '\0');
    if (filler == HeaderFiller::Distinct) {
        for (std::size_t i = 4; i < header.size(); ++i)
            header[i] = static_cast<char>(0x80 + i % 97);
    }
    // The explicit length is needed because the fourth byte is a NUL, where a plain C string would
    // end.
    header.replace(0, 4, "\x3D\x25\x0B\x00", 4);
    header.replace(Lang::LanguageField.offset, language.size(), language);
    // The NUL parts a shorter name from the nonzero filler behind it; a name that fills the field
    // has none.
    if (language.size() < Lang::LanguageField.width)
        header[Lang::LanguageField.offset + language.size()] = '\0';
    return header;
}

std::string SectionStart(std::string_view name)
{
    std::string marker("\xFF\xFE\xFD");
    marker += static_cast<char>(name.size());
    return marker.append(name);
}

std::string SectionEnd(std::string_view name)
{
    std::string marker(1, static_cast<char>(name.size()));
    return marker.append(name).append("\xFD\xFE\xFF");
}

std::string Section(std::string_view name, std::initializer_list<std::string_view> lines)
{
    std::string section = SectionStart(name);
    for (const std::string_view line : lines)
        section.append(line).append("\r\n");
    return section + SectionEnd(name);
}

std::string RawSection(std::string_view name, std::string_view content)
{
    return SectionStart(name).append(content) + SectionEnd(name);
}

Lang::LangBody BodyOf(std::string_view bytes)
{
    Lang::LangBody body(bytes.begin(), bytes.end());
    body.push_back('\0');
    return body;
}

} // namespace LangFixtures
