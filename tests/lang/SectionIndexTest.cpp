// The marker scan (BuildSectionIndex) and finding sections by name or entry.
#include "LangBytes.h"
#include "LangFileBuilder.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace LangFixtures;

namespace {

using NamedContent = std::pair<std::string, std::string>;

// One body to scan and the sections expected from it. The body is written without the closing NUL,
// which BodyOf adds in the test.
struct IndexCase
{
    const char* name;
    std::string body;
    // In the order the scan lists them. The content is raw: line breaks stay in, since the scan
    // does not split lines.
    std::vector<NamedContent> sections;
};

// Built by count because a plain "\0" literal would convert to an empty string.
const std::string Nul(1, '\0');
// A and B frame the damaged cases: A listed shows that sections before the damage are kept, B
// missing shows that the scan stops there and does not resume at the next start marker.
const std::string A = RawSection("A", "x=1\r\n");
const std::string B = RawSection("B", "y=2\r\n");

// Name, body, expected sections. In StartMarkerWithoutEndMarker the scan reads length 1 and name
// C, finds no \x01 C FD FE FF after it and ends, so the intact B is lost too. Literals are split
// after a length byte where the name starts with a hex digit: "\x01C" would be read as one escape.
// The zero length byte needs the explicit size 4, or the string would end before it. 255 is the
// longest name one length byte can give.
const IndexCase IndexCases[] = {
    {"NoStartMarker", "just some bytes\r\n", {}},
    {"EmptyBody", "", {}},
    {"FormAndResourceStrings",
     LangFileBuilder::sample().body(),
     {{"FMain", ".Caption=Mail\r\nBtnOK.\x01=OK\r\n"}, {".ResStrings", "SHello=Hello\r\n"}}},
    {"BytesBeforeAndBetweenAreSkipped",
     "lead\r\n" + A + "\xFF\xFE gap" + B + "tail",
     {{"A", "x=1\r\n"}, {"B", "y=2\r\n"}}},
    {"StartMarkerWithoutEndMarker",
     A +
         "\xFF\xFE\xFD\x01"
         "Cz=3\r\n" +
         B,
     {{"A", "x=1\r\n"}}},
    {"NulInsideSection", A + RawSection("C", "z=" + Nul + "\r\n") + B, {{"A", "x=1\r\n"}}},
    {"NulBetweenSections", A + Nul + B, {{"A", "x=1\r\n"}}},
    {"NulBeforeFirstSection", Nul + A, {}},
    {"LengthByteZero", A + std::string("\xFF\xFE\xFD\x00", 4) + B, {{"A", "x=1\r\n"}}},
    {"NameRunsPastTheEnd",
     A + "\xFF\xFE\xFD\x09"
         "abc",
     {{"A", "x=1\r\n"}}},
    {"NameEndsAtTheEnd",
     A + "\xFF\xFE\xFD\x03"
         "abc",
     {{"A", "x=1\r\n"}}},
    {"StartMarkerAtTheEnd", A + "\xFF\xFE\xFD", {{"A", "x=1\r\n"}}},
    {"EndMarkerIsTheLastBytes", RawSection("Last", "v=1"), {{"Last", "v=1"}}},
    {"EmptySection",
     A + RawSection("Empty", "") + B,
     {{"A", "x=1\r\n"}, {"Empty", ""}, {"B", "y=2\r\n"}}},
    {"NamesDifferingInCaseAreBothListed",
     RawSection("Form1", "a=1\r\n") + RawSection("FORM1", "b=2\r\n"),
     {{"Form1", "a=1\r\n"}, {"FORM1", "b=2\r\n"}}},
    // The format has no escape: the own end marker inside a value ends the section.
    {"EndMarkerInsideValue",
     RawSection("F", "v=\x01"
                     "F\xFD\xFE\xFF"
                     "rest\r\n"),
     {{"F", "v="}}},
    // The end marker includes the length byte, so the bare name is not enough.
    {"EndNeedsLengthByte",
     RawSection("F", "v=xF\xFD\xFE\xFF\r\n"),
     {{"F", "v=xF\xFD\xFE\xFF\r\n"}}},
    // A start marker inside a listed section's content opens no section.
    {"StartMarkerInsideContent",
     RawSection("A", "\xFF\xFE\xFD\x01"
                     "Bz\x01"
                     "B\xFD\xFE\xFF") +
         B,
     {{"A", "\xFF\xFE\xFD\x01"
            "Bz\x01"
            "B\xFD\xFE\xFF"},
      {"B", "y=2\r\n"}}},
    // Nor does one inside a listed section's end marker, as part of the name.
    {"StartMarkerInsideEndMarkerName",
     RawSection("A\xFF\xFE\xFD\x01"
                "B\x01"
                "B",
                "x=1\r\n") +
         B,
     {{"A\xFF\xFE\xFD\x01"
       "B\x01"
       "B",
       "x=1\r\n"},
      {"B", "y=2\r\n"}}},
    {"LongestName", RawSection(std::string(255, 'n'), "k=v"), {{std::string(255, 'n'), "k=v"}}},
};

class SectionScan : public testing::TestWithParam<IndexCase>
{
};

// Rebuilds name and content pairs from the index and compares the whole list, so a missing, extra
// or reordered section fails as well as a wrong range.
TEST_P(SectionScan, ListsSectionsUpToTheFirstDamage)
{
    const IndexCase& c = GetParam();
    const Lang::LangBody body = BodyOf(c.body);
    Lang::SectionIndex index;
    Lang::BuildSectionIndex(body, index);

    std::vector<NamedContent> found;
    for (const Lang::SectionEntry& entry : index) {
        // substr would quietly cut a range that is too long. Measured against c.body, which lacks
        // the closing NUL, this also fails a section that reaches into that NUL.
        ASSERT_LE(entry.ref.start + entry.ref.length, c.body.size());
        // Offsets into the loaded body fit c.body as well, because BodyOf only appends a byte.
        found.emplace_back(entry.name, c.body.substr(entry.ref.start, entry.ref.length));
    }
    EXPECT_EQ(found, c.sections);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, SectionScan, testing::ValuesIn(IndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sections looked up by name or taken by entry.
class SectionLookup : public testing::Test
{
protected:
    void SetUp() override { Lang::BuildSectionIndex(body, index); }

    // Entries 0 and 1 differ only in the case of their names, entry 2 has no content, and entry 3
    // spells its name in lower case. The tests below rely on these positions.
    const Lang::LangBody body =
        BodyOf(RawSection("Form1", "first=1\r\n") + RawSection("FORM1", "second=2\r\n") +
               RawSection("Empty", "") + RawSection(".resstrings", "S=v\r\n"));
    Lang::SectionIndex index;
    // Starting value for result lists: it tells a call that wrote an empty list from one that
    // wrote nothing.
    const Lang::LineList untouched{"untouched"};
};

TEST_F(SectionLookup, ByNameTheFirstMatchIgnoringCaseWins)
{
    ASSERT_EQ(index.size(), 4u);
    // "FORM1" is the exact name of entry 1, yet entry 0 still wins: position decides, not the
    // closer spelling.
    for (const char* name : {"Form1", "FORM1", "form1"}) {
        SCOPED_TRACE(name);
        Lang::LineList lines = untouched;
        EXPECT_TRUE(Lang::GetSectionLines(name, &body, index, lines));
        EXPECT_EQ(lines, Lang::LineList{"first=1"});
        lines = untouched;
        EXPECT_TRUE(Lang::GetFormSection(name, &body, index, lines));
        EXPECT_EQ(lines, Lang::LineList{"first=1"});
    }
}

TEST_F(SectionLookup, ByEntryEachSectionGivesItsOwnLines)
{
    // Must stop the test on a mismatch, since the loop uses the index position to read the four
    // expected lists.
    ASSERT_EQ(index.size(), 4u);
    const std::vector<Lang::LineList> expected = {{"first=1"}, {"second=2"}, {}, {"S=v"}};
    for (std::size_t i = 0; i < index.size(); ++i) {
        Lang::LineList lines = untouched;
        // Taking the entry itself is how the second of two names that differ only in case is
        // reached; a lookup by name ends at the first.
        Lang::GetSectionLines(index[i], body, lines);
        EXPECT_EQ(lines, expected[i]) << index[i].name;
    }
}

TEST_F(SectionLookup, EmptySectionGivesAnEmptyList)
{
    Lang::LineList lines = untouched;
    // A section without lines counts as found: the result is true and the old list is cleared,
    // unlike for a missing section.
    EXPECT_TRUE(Lang::GetSectionLines("empty", &body, index, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(SectionLookup, ResStringsLookupIgnoresCase)
{
    Lang::LineList lines = untouched;
    EXPECT_TRUE(Lang::GetResStrings(&body, index, lines));
    EXPECT_EQ(lines, Lang::LineList{"S=v"});
}

TEST_F(SectionLookup, MissingSectionOrBodyLeavesTheListAlone)
{
    // Names compare over their full length: a prefix or an extension is no match.
    for (const char* name : {"Form", "Form12", "Missing", ""}) {
        SCOPED_TRACE(name);
        Lang::LineList lines = untouched;
        EXPECT_FALSE(Lang::GetSectionLines(name, &body, index, lines));
        EXPECT_EQ(lines, untouched);
    }
    // One list serves all the failing calls below, so a write by an earlier one would still show
    // at the next check.
    Lang::LineList lines = untouched;
    EXPECT_FALSE(Lang::GetSectionLines("Form1", nullptr, index, lines));
    EXPECT_FALSE(Lang::GetResStrings(nullptr, index, lines));
    EXPECT_EQ(lines, untouched);

    // Drops entry 3, .resstrings, while the body keeps its bytes: a hit would mean that the lookup
    // searched the body instead of the index.
    const Lang::SectionIndex noResStrings(index.begin(), index.begin() + 3);
    EXPECT_FALSE(Lang::GetResStrings(&body, noResStrings, lines));
    EXPECT_EQ(lines, untouched);
}

struct FoldCase
{
    std::string a;
    std::string b;
    bool same;
};

class SectionNameCase : public testing::TestWithParam<FoldCase>
{
};

TEST_P(SectionNameCase, FoldsAsciiAndWindows1252Letters)
{
    const FoldCase& c = GetParam();
    // Asked in both orders, because folding only one side would pass half of the pairs.
    EXPECT_EQ(Lang::SameTextNoCase(c.a, c.b), c.same);
    EXPECT_EQ(Lang::SameTextNoCase(c.b, c.a), c.same);
}

// The false pairs guard the edges of the folding. "@[" and "`{" lie 0x20 apart like letters but
// just outside A to Z, and D7/F7 sit in the middle of the accented letters. The true pair 8A/9A is
// only 0x10 apart and 9F/FF 0x60, so a fixed distance is not enough.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SectionNameCase,
    testing::Values(FoldCase{"FMain", "fmain", true}, FoldCase{"FMain", "FMain", true},
                    FoldCase{"FMain", "FMai", false}, FoldCase{"FMain", "FMainX", false},
                    FoldCase{"Az", "aZ", true}, FoldCase{"@[", "`{", false},
                    FoldCase{"\xC0\xC9\xDE", "\xE0\xE9\xFE", true},         // À É Þ / à é þ
                    FoldCase{"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true}, // Š Œ Ž Ÿ
                    FoldCase{"\xD7", "\xF7", false},                        // × ÷
                    FoldCase{"\xDF", "\xFF", false},                        // ß has no capital
                    FoldCase{"\x80", "\xA0", false}, FoldCase{"\xB5", "\xD5", false},
                    FoldCase{"a\xE4", "A\xC4", true}));

} // namespace
