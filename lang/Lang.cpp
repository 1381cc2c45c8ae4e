#include "Lang.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Lang {

namespace {

constexpr char StartMarker[] = {'\xFF', '\xFE', '\xFD'};
constexpr char EndMarkerTail[] = {'\xFD', '\xFE', '\xFF'};
constexpr std::size_t MarkerSize = 3;

// The number of header bytes read, nullopt for a failed read.
std::optional<std::size_t> ReadHeader(ReadableFile& file, LangFileHeader& header)
{
    LangFileHeader buffer{};
    const std::optional<std::size_t> count =
        file.read(reinterpret_cast<char*>(buffer.data()), LangFileHeaderSize);
    if (count)
        std::copy_n(buffer.begin(), *count, header.begin());
    return count;
}

// A byte search bounded by the first NUL at or after the starting point. The
// bound only ever moves forward, so a whole scan costs linear time.
class BoundedSearch
{
public:
    explicit BoundedSearch(const LangBody& body) : m_data(body.data()), m_size(body.size()) {}

    // Position of the first occurrence of `needle` at or after `from` that
    // ends before the first NUL at or after `from`, or npos.
    std::size_t find(std::size_t from, std::string_view needle)
    {
        if (needle.empty() || from >= m_size)
            return npos;
        const std::size_t limit = nulFrom(from);
        const void* hit = ::memmem(m_data + from, limit - from, needle.data(), needle.size());
        if (!hit)
            return npos;
        return static_cast<std::size_t>(static_cast<const char*>(hit) - m_data);
    }

    static constexpr std::size_t npos = std::string_view::npos;

private:
    std::size_t nulFrom(std::size_t from)
    {
        if (m_nul == npos || m_nul < from) {
            const void* nul = std::memchr(m_data + from, 0, m_size - from);
            m_nul = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - m_data) : m_size;
        }
        return m_nul;
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_nul = npos;
};

// Marks the zero bytes of a word: the high bit of each byte that is 0, and
// nothing else (no carry runs from one byte into the next).
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & low7) + low7) | word | low7);
}

// Bit i set where byte i of the 16 at `bytes` is CR, LF or NUL. Splitting
// looks at each block of a large file's sections once, sixteen bytes at a
// time where SSE2 is there, instead of searching from each line's start.
constexpr std::size_t StopBlockSize = 16;
std::uint32_t LineStopMask(const char* bytes)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
                                       _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
#else
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < StopBlockSize; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\0')
            mask |= std::uint32_t(1) << i;
    }
    return mask;
#endif
}

// Windows-1252 letters with a case partner: ASCII, the Latin-1 range
// C0-DE / E0-FE (except the signs D7 and F7), and S, OE, Z and Y with
// diacritics (8A/9A, 8C/9C, 8E/9E, 9F/FF).
constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7)
            table[c] = static_cast<unsigned char>(c - 0x20);
    }
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    return table;
}
constexpr std::array<unsigned char, 256> FoldTable = MakeFoldTable();

} // namespace

std::uint32_t HeaderMagic(const LangFileHeader& header)
{
    return std::uint32_t(header[0]) | std::uint32_t(header[1]) << 8 |
           std::uint32_t(header[2]) << 16 | std::uint32_t(header[3]) << 24;
}

std::string ReadHeaderField(const LangFileHeader& header, HeaderField field)
{
    const char* start = reinterpret_cast<const char*>(header.data()) + field.offset;
    const std::string_view bytes(start, field.width);
    return std::string(bytes.substr(0, bytes.find('\0')));
}

void WriteHeaderField(LangFileHeader& header, HeaderField field, std::string_view text)
{
    const std::size_t count = std::min(text.size(), field.width - 1);
    std::copy_n(text.begin(), count, header.begin() + field.offset);
    header[field.offset + count] = 0;
}

bool IsLangFile(const std::string& fileName, LangFileHeader& header, FileSystem& files)
{
    const std::unique_ptr<ReadableFile> file = files.openForReading(fileName);
    return file && ReadHeader(*file, header) == LangFileHeaderSize &&
           HeaderMagic(header) == LangFileMagic;
}

bool LoadLangFile(const std::string& fileName, LangFileHeader& header, LangBody& body,
                  SectionIndex& sections, FileSystem& files)
{
    const std::unique_ptr<ReadableFile> file = files.openForReading(fileName);
    if (!file) {
        if (files.isFile(fileName))
            throw StreamError(
                {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot open file %1"), {fileName}});
        return false;
    }
    // A header that a file long enough for one did not give whole would leave
    // the body to be read from the wrong place, and the file to pass as one
    // without items.
    if (ReadHeader(*file, header) != LangFileHeaderSize && file->size() >= LangFileHeaderSize)
        throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream read error")});
    if (HeaderMagic(header) != LangFileMagic || file->size() <= LangFileHeaderSize)
        return false;

    const std::size_t bodySize = file->size() - LangFileHeaderSize;
    LangBody loaded(bodySize + 1);
    // A file that shrank while we read it, or a failed read: loading what
    // came would pass a cut file off as whole, and the next save would write
    // the cut translations over the file.
    if (file->read(loaded.data(), bodySize) != bodySize)
        throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream read error")});
    loaded[bodySize] = '\0';

    SectionIndex index;
    BuildSectionIndex(loaded, index);
    body = std::move(loaded);
    sections = std::move(index);
    return true;
}

void BuildSectionIndex(const LangBody& body, SectionIndex& sections)
{
    if (body.empty())
        return;
    // The trailing NUL is not part of the body: no name may run into it.
    const std::size_t bodyEnd = body.size() - 1;
    const std::string_view startMarker(StartMarker, MarkerSize);
    BoundedSearch search(body);
    std::string endMarker;

    std::size_t position = 0;
    while (true) {
        const std::size_t marker = search.find(position, startMarker);
        if (marker == BoundedSearch::npos || marker + MarkerSize >= bodyEnd)
            return;
        const auto nameLength = static_cast<unsigned char>(body[marker + MarkerSize]);
        const std::size_t nameStart = marker + MarkerSize + 1;
        if (nameLength == 0 || nameLength > bodyEnd - nameStart)
            return;
        const std::string_view name(body.data() + nameStart, nameLength);
        const std::size_t contentStart = nameStart + nameLength;

        endMarker.assign(1, static_cast<char>(nameLength));
        endMarker.append(name);
        endMarker.append(EndMarkerTail, MarkerSize);
        const std::size_t end = search.find(contentStart, endMarker);
        if (end == BoundedSearch::npos)
            return;
        sections.push_back({std::string(name), SectionRef(contentStart, end - contentStart)});
        // The end marker belongs to this section: a start marker inside its
        // name opens none, as one inside the content does not. Otherwise a
        // name holding a whole section would read as two sections once written.
        position = end + endMarker.size();
    }
}

void SplitLines(std::string_view text, LineList& lines)
{
    lines.clear();
    const std::size_t size = text.size();
    std::size_t lineStart = 0;
    // Ends the line at the CR, LF or NUL at `stop`; false once the text ends.
    const auto endLine = [&](std::size_t stop) {
        if (stop < lineStart) // the LF of a CR LF, taken with its CR
            return true;
        const char c = text[stop];
        if (c == '\0') {
            if (stop > lineStart)
                lines.push_back(text.substr(lineStart, stop - lineStart));
            lineStart = size;
            return false;
        }
        lines.push_back(text.substr(lineStart, stop - lineStart));
        lineStart = stop + 1;
        if (c == '\r' && lineStart < size && text[lineStart] == '\n')
            ++lineStart;
        return true;
    };
    const auto endLines = [&](std::size_t blockStart, std::uint32_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            if (!endLine(blockStart + static_cast<std::size_t>(std::countr_zero(mask))))
                return false;
        }
        return true;
    };
    std::size_t block = 0;
    for (; size - block >= StopBlockSize; block += StopBlockSize) {
        if (!endLines(block, LineStopMask(text.data() + block)))
            return;
    }
    if (block < size) {
        // The last bytes, in a block filled up with a byte that stops nothing.
        char last[StopBlockSize];
        std::fill(std::begin(last), std::end(last), 'x');
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(block), text.end(), last);
        if (!endLines(block, LineStopMask(last)))
            return;
    }
    if (lineStart < size)
        lines.push_back(text.substr(lineStart));
}

std::size_t CountLineFeeds(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t lineFeeds = ones * '\n';
    std::size_t count = 0;
    std::size_t position = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (text.size() - position >= StopBlockSize) {
        // Sixteen byte counters, summed up before any of them can overflow.
        constexpr std::size_t MaxBlocks = 255;
        const std::size_t blocks = std::min((text.size() - position) / StopBlockSize, MaxBlocks);
        __m128i counters = _mm_setzero_si128();
        for (std::size_t i = 0; i < blocks; ++i, position += StopBlockSize) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + position));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; text.size() - position >= sizeof(std::uint64_t); position += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + position, sizeof word);
        // One high bit per LF byte; the multiplication adds them up in the top byte
        // (std::popcount would be a library call unless built for newer CPUs).
        count += static_cast<std::size_t>(((ZeroBytes(word ^ lineFeeds) >> 7) * ones) >> 56);
    }
    return count + static_cast<std::size_t>(std::count(text.begin() + position, text.end(), '\n'));
}

bool SameTextNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldTable[static_cast<unsigned char>(x)] ==
                      FoldTable[static_cast<unsigned char>(y)];
           });
}

const SectionEntry* FindSection(const SectionIndex& sections, std::string_view name)
{
    const auto found =
        std::find_if(sections.begin(), sections.end(),
                     [name](const SectionEntry& e) { return SameTextNoCase(e.name, name); });
    return found == sections.end() ? nullptr : &*found;
}

void GetSectionLines(const SectionEntry& entry, const LangBody& body, LineList& lines)
{
    const std::size_t available = body.empty() ? 0 : body.size() - 1;
    if (entry.ref.start >= available) {
        lines.clear();
        return;
    }
    const std::size_t length = std::min(entry.ref.length, available - entry.ref.start);
    SplitLines(std::string_view(body.data() + entry.ref.start, length), lines);
}

bool GetSectionLines(std::string_view name, const LangBody* body, const SectionIndex& sections,
                     LineList& lines)
{
    if (!body)
        return false;
    const SectionEntry* entry = FindSection(sections, name);
    if (!entry)
        return false;
    GetSectionLines(*entry, *body, lines);
    return true;
}

bool GetFormSection(std::string_view name, const LangBody* body, const SectionIndex& sections,
                    LineList& lines)
{
    return GetSectionLines(name, body, sections, lines);
}

bool GetResStrings(const LangBody* body, const SectionIndex& sections, LineList& lines)
{
    return GetSectionLines(ResStringsName(), body, sections, lines);
}

std::string_view ResStringsName()
{
    return ".ResStrings";
}

std::string MakeSectionStart(std::string_view name)
{
    std::string marker(StartMarker, MarkerSize);
    marker.push_back(static_cast<char>(name.size()));
    marker.append(name);
    return marker;
}

std::string MakeSectionEnd(std::string_view name)
{
    std::string marker(1, static_cast<char>(name.size()));
    marker.append(name);
    marker.append(EndMarkerTail, MarkerSize);
    return marker;
}

bool ParsePairLine(std::string_view line, std::string_view& name, std::string_view& value)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    name = line.substr(0, equals);
    value = line.substr(equals + 1);
    return true;
}

bool ParseCompactLine(std::string_view line, std::string_view& component,
                      std::string_view& propertyName, std::string_view& value)
{
    const std::size_t dot = line.find('.');
    if (dot == std::string_view::npos)
        return false;
    component = line.substr(0, dot);
    if (dot + 1 >= line.size())
        return false;
    const auto code = static_cast<unsigned char>(line[dot + 1]);
    if (code < 1 || code > 6)
        return false;
    propertyName = PropNames[code];
    if (dot + 2 >= line.size() || line[dot + 2] != '=')
        return false;
    value = line.substr(dot + 3);
    return true;
}

bool DecodeItemLine(std::string_view sectionName, std::string_view line, std::string& itemName,
                    std::string_view& value, bool& hasEquals)
{
    // Each form of line finds its "=" once; only a line that fails is
    // searched again, for the flag.
    const auto fail = [&] {
        hasEquals = line.find('=') != std::string_view::npos;
        return false;
    };
    if (sectionName == ResStringsName()) {
        std::string_view name;
        if (!ParsePairLine(line, name, value))
            return fail();
        hasEquals = true;
        itemName.assign(name);
        return true;
    }
    if (!line.empty() && line.front() == '.') {
        const std::size_t equals = line.find('=');
        hasEquals = equals != std::string_view::npos;
        if (hasEquals) {
            itemName.assign(line.substr(0, equals));
            value = line.substr(equals + 1);
        } else {
            itemName.clear();
            value = line;
        }
        return true;
    }
    std::string_view component;
    std::string_view propertyName;
    if (!ParseCompactLine(line, component, propertyName, value))
        return fail();
    hasEquals = true; // right after the code byte
    itemName.assign(component);
    itemName.push_back('.');
    itemName.append(propertyName);
    return true;
}

std::string_view DecodedItemKey(std::string_view line, std::string_view value)
{
    return line.substr(0, static_cast<std::size_t>(value.data() - line.data()) - 1);
}

} // namespace Lang
