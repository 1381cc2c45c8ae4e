// Reading and building language files (.lgb): a 188-byte header followed by
// named sections of item lines. Plain functions over byte strings; nothing is
// ever converted from or to Unicode, and nothing is shown to the user.
#pragma once

#include "FileSystem.h"
#include "LargeAllocator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lang {

inline constexpr std::uint32_t LangFileMagic = 730429; // bytes 3D 25 0B 00
inline constexpr std::size_t LangFileHeaderSize = 188;

// The raw header. Only the magic and the three text fields mean anything to
// us; every other byte is carried through unchanged.
using LangFileHeader = std::array<unsigned char, LangFileHeaderSize>;

struct HeaderField
{
    std::size_t offset;
    std::size_t width;
};
inline constexpr HeaderField LanguageField{4, 16};
inline constexpr HeaderField CreatorField{44, 16};
inline constexpr HeaderField DescriptionField{60, 64};

// Reads the little-endian magic number at the start of a header.
std::uint32_t HeaderMagic(const LangFileHeader& header);
// The bytes of a text field up to its first NUL, or the whole field without one.
std::string ReadHeaderField(const LangFileHeader& header, HeaderField field);
// Stores at most width - 1 bytes of text and a NUL; the bytes of the field
// behind that NUL keep their values.
void WriteHeaderField(LangFileHeader& header, HeaderField field, std::string_view text);

// The body of a loaded file followed by one NUL byte (size = body bytes + 1).
using LangBody = std::vector<char, UninitializedLargeAllocator<char>>;

// One section's content inside a body: the position of its first content byte
// and the number of content bytes before the end marker.
struct SectionRef
{
    SectionRef() = default;
    SectionRef(std::size_t start, std::size_t length) : start(start), length(length) {}
    std::size_t start = 0;
    std::size_t length = 0;
};

struct SectionEntry
{
    std::string name;
    SectionRef ref;
};

// The sections of a loaded file in file order; names may repeat.
using SectionIndex = std::vector<SectionEntry>;

// Lines point into the text they were split from and live as long as it does.
using LineList = std::vector<std::string_view>;

// Property names of compact lines by code byte 1..6; entry 0 is unused.
inline constexpr std::array<std::string_view, 7> PropNames{
    "", "Caption", "Hint", "Items", "Text", "Lines", "Sections",
};

// False for a file whose header cannot be read, too: a check never throws.
bool IsLangFile(const std::string& fileName, LangFileHeader& header,
                FileSystem& files = RealFileSystem());
// Throws StreamError("Cannot open file <name>") when the file exists but
// cannot be opened, and StreamError("Stream read error") when its header or
// body cannot be read to its end; a missing file, a wrong magic number and a file
// without a body give false. Body and sections are assigned only when the
// result is true.
bool LoadLangFile(const std::string& fileName, LangFileHeader& header, LangBody& body,
                  SectionIndex& sections, FileSystem& files = RealFileSystem());
void BuildSectionIndex(const LangBody& body, SectionIndex& sections);

// Name-based lookup: the first entry whose name equals `name` ignoring case.
bool GetSectionLines(std::string_view name, const LangBody* body, const SectionIndex& sections,
                     LineList& lines);
bool GetFormSection(std::string_view name, const LangBody* body, const SectionIndex& sections,
                    LineList& lines);
bool GetResStrings(const LangBody* body, const SectionIndex& sections, LineList& lines);
// Entry-based access: the lines of exactly this entry, so that sections whose
// names repeat in another letter case each give their own lines.
void GetSectionLines(const SectionEntry& entry, const LangBody& body, LineList& lines);

std::string_view ResStringsName();
std::string MakeSectionStart(std::string_view name);
std::string MakeSectionEnd(std::string_view name);

bool ParsePairLine(std::string_view line, std::string_view& name, std::string_view& value);
bool ParseCompactLine(std::string_view line, std::string_view& component,
                      std::string_view& propertyName, std::string_view& value);
bool DecodeItemLine(std::string_view sectionName, std::string_view line, std::string& itemName,
                    std::string_view& value, bool& hasEquals);
// The key part of a line that DecodeItemLine took, whose `value` it gave:
// everything before the "=" that the value follows. Written back as
// key + "=" + value, the line decodes to the same item.
std::string_view DecodedItemKey(std::string_view line, std::string_view value);

// The one line-splitting rule of the project: CR LF, a lone CR and a lone LF
// each end a line; a final line end adds no empty line; a NUL ends the text.
void SplitLines(std::string_view text, LineList& lines);

// The number of LF bytes in `text`, eight bytes at a time: a quick upper
// bound for the number of lines in a body.
std::size_t CountLineFeeds(std::string_view text);

// Section names compare equal when they differ only in letter case (ASCII and
// the letters of Windows-1252), over the full length of both.
bool SameTextNoCase(std::string_view a, std::string_view b);
// The first entry named `name` ignoring case, or nullptr.
const SectionEntry* FindSection(const SectionIndex& sections, std::string_view name);

} // namespace Lang
