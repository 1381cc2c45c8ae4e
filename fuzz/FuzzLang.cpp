// Treats the input as a whole language file: checks it, loads it, takes the
// lines of every section by entry and by name and decodes every line. Besides
// the sanitizers, the index is checked against the markers it claims to have
// found, and the line splitter against a byte-at-a-time version of its rule.
#include "Lang.h"
#include "MemoryFile.h"
#include "Require.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every entry must sit between a start marker and an end marker of its name.
void CheckEntry(const Lang::LangBody& body, const Lang::SectionEntry& entry)
{
    const std::string_view bytes(body.data(), body.size() - 1);
    const std::string start = Lang::MakeSectionStart(entry.name);
    const std::string end = Lang::MakeSectionEnd(entry.name);
    Require(!entry.name.empty() && entry.name.size() <= 255);
    Require(entry.ref.start >= start.size() && entry.ref.start <= bytes.size());
    Require(entry.ref.length <= bytes.size() - entry.ref.start);
    Require(bytes.substr(entry.ref.start - start.size(), start.size()) == start);
    Require(bytes.substr(entry.ref.start + entry.ref.length, end.size()) == end);
}

// The splitting rule one byte at a time, to check the library's faster scan.
Lang::LineList SplitBytewise(std::string_view text)
{
    Lang::LineList lines;
    std::size_t position = 0;
    while (position < text.size() && text[position] != '\0') {
        std::size_t end = position;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0')
            ++end;
        lines.push_back(text.substr(position, end - position));
        position = end;
        if (position < text.size() && text[position] == '\r')
            ++position;
        if (position < text.size() && text[position] == '\n')
            ++position;
    }
    return lines;
}

void DecodeLines(std::string_view sectionName, const Lang::LineList& lines)
{
    std::string itemName;
    std::string_view value;
    bool hasEquals = false;
    for (const std::string_view line : lines) {
        Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        Lang::DecodeItemLine(sectionName, line, itemName, value, hasEquals);
    }
}

void CheckLoadedFile(const Lang::LangBody& body, const Lang::SectionIndex& sections)
{
    Lang::LineList byEntry;
    Lang::LineList byName;
    for (const Lang::SectionEntry& entry : sections) {
        CheckEntry(body, entry);
        Lang::GetSectionLines(entry, body, byEntry);
        DecodeLines(entry.name, byEntry);
        Require(Lang::GetFormSection(entry.name, &body, sections, byName));
        if (Lang::FindSection(sections, entry.name) == &entry)
            Require(byName == byEntry);
    }
    Lang::LineList resStrings;
    Lang::GetResStrings(&body, sections, resStrings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file("fuzz_lang.lgb");
    const std::string& path = file.write({reinterpret_cast<const char*>(data), size});

    Lang::LangFileHeader header{};
    const bool isLangFile = Lang::IsLangFile(path, header);
    Lang::LangBody body;
    Lang::SectionIndex sections;
    const bool loaded = Lang::LoadLangFile(path, header, body, sections);
    Require(!loaded || isLangFile);
    Require(loaded == (isLangFile && size > Lang::LangFileHeaderSize));
    if (loaded)
        CheckLoadedFile(body, sections);

    // The raw input through the splitter and the decoder, without the file.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Lang::LineList lines;
    Lang::SplitLines(text, lines);
    Require(lines == SplitBytewise(text));
    DecodeLines(Lang::ResStringsName(), lines);
    DecodeLines("Form", lines);
    return 0;
}
