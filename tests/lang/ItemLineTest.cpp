// Splitting section text into lines, decoding item lines, building markers.
#include "LangBytes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace LangFixtures;
using namespace std::string_view_literals;

namespace {

// A text and the lines it must split into, in order.
struct SplitCase
{
    std::string_view text;
    Lang::LineList lines;
};

class LineSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(LineSplit, EachLineEndEndsOneLine)
{
    const SplitCase& c = GetParam();
    // Starts with an old entry, so the test fails if SplitLines appends instead of replacing.
    Lang::LineList lines{"stale"};
    Lang::SplitLines(c.text, lines);
    EXPECT_EQ(lines, c.lines);
}

// "\n\r" is two line ends with an empty line between, while "\r\n" is one. Text after the last
// line end is a line of its own, but a final line end adds no empty line. A NUL ends the text, and
// the cases that contain one need the sv suffix, since a view made from a plain literal would stop
// there.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineSplit,
    testing::Values(SplitCase{"", {}}, SplitCase{"\r\nA=1\r\n", {"", "A=1"}},
                    SplitCase{"A=1\n\rB=2", {"A=1", "", "B=2"}}, SplitCase{"A=1", {"A=1"}},
                    SplitCase{"A\r\rB", {"A", "", "B"}}, SplitCase{"A\rB\nC\r\n", {"A", "B", "C"}},
                    SplitCase{"\n", {""}}, SplitCase{"\r\n\r\n", {"", ""}},
                    SplitCase{"A\n\nB\n", {"A", "", "B"}}, SplitCase{"A\0B\r\n"sv, {"A"}},
                    SplitCase{"A\r\n\0B"sv, {"A"}}, SplitCase{"\0A"sv, {}}));

// Line ends and NULs at every offset of the first two 8-byte words, behind
// fillers that differ from CR, LF or NUL in one bit only.
TEST(LineSplit, FindsLineEndsAtEveryOffset)
{
    // 0x8D, 0x8A and 0x80 are CR, LF and NUL with the top bit set, and 0x01 is NUL with the lowest
    // bit set. A search that tests several bytes at once must not take them for the real ones.
    for (const char filler : {'a', '\x8D', '\x8A', '\x80', '\x01'}) {
        for (std::size_t length = 0; length <= 17; ++length) {
            const std::string first(length, filler);
            // Begins with "b" so that the byte after a CR is never an LF, and is ten bytes long so
            // that it is longer than one word itself.
            const std::string rest = "b" + std::string(9, filler);
            for (const char stop : {'\r', '\n', '\0'}) {
                SCOPED_TRACE(testing::Message() << "filler " << int(filler) << " length " << length
                                                << " stop " << int(stop));
                const std::string text = first + stop + rest;
                Lang::LineList lines;
                Lang::SplitLines(text, lines);
                Lang::LineList expected{first, rest};
                // A NUL cuts off the rest. What stood before it is one line, or none when the
                // length is 0.
                if (stop == '\0')
                    expected.resize(length == 0 ? 0 : 1);
                EXPECT_EQ(lines, expected);
            }
        }
    }
}

// Line feeds alone and in runs at every offset of three 8-byte words, among
// bytes that differ from LF in one bit only.
TEST(LineFeedCount, CountsEveryLineFeedAndNothingElse)
{
    // The first four each flip one bit of LF, 0x0A. CR is included because it ends a line
    // elsewhere but must not be counted here.
    for (const char filler : {'\x0B', '\x8A', '\x0E', '\x02', '\r'}) {
        for (std::size_t length = 0; length <= 24; ++length) {
            // Runs of 1, 5 and 9 line feeds; the longest is longer than a word, so it must cross a
            // word boundary.
            for (std::size_t run = 1; run <= 9; run += 4) {
                std::string text = std::string(length, filler) + std::string(run, '\n') +
                                   std::string(length % 7, filler);
                SCOPED_TRACE(testing::Message()
                             << "filler " << int(filler) << " length " << length << " run " << run);
                EXPECT_EQ(Lang::CountLineFeeds(text), run);
                // Starts just behind the first line feed, so the count begins at shifting
                // positions in the buffer and must be one less. A run of 1 leaves only filler and
                // gives 0.
                EXPECT_EQ(Lang::CountLineFeeds(std::string_view(text).substr(length + 1)), run - 1);
            }
        }
    }
}

// Texts of line ends, NULs and other bytes at random, split as the rule says:
// CR LF, a lone CR and a lone LF each end a line, a NUL ends the text.
TEST(LineSplit, RandomTextsSplitAsTheRuleSays)
{
    // A fixed seed, so that a failing text comes up again on the next run.
    std::mt19937 random(2024);
    // The length is given because the NUL is one of the three characters and would otherwise end
    // the view.
    const std::string_view stops("\r\n\0", 3);
    const std::string_view others("a\x8D");
    for (int round = 0; round < 3000; ++round) {
        // Few stops in some texts, so that lines are long enough to cross blocks.
        const int stopsInTen = round % 4;
        std::string text(std::uniform_int_distribution<std::size_t>(0, 70)(random), 'a');
        for (char& c : text) {
            // A draw from 0 to 9 below the limit picks a stop: none in round 0, about three in ten
            // in round 3.
            const std::string_view from =
                std::uniform_int_distribution<int>(0, 9)(random) < stopsInTen ? stops : others;
            c = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        }
        // The expected lines come from a plain loop over single bytes, simple enough to check by
        // reading, against which the real splitter is compared.
        Lang::LineList expected;
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            expected.push_back(std::string_view(text).substr(start, i - start));
            // Steps over the LF of a CR LF pair. In "A\r\nB" the next line then starts at 3;
            // without this an empty line would appear between the two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        // find gives npos when there is no NUL, and min turns that into the full length.
        const std::size_t end = std::min(text.find('\0'), text.size());
        // Text left after the last line end is a line, but an empty remainder is not: "A\r\n" has
        // start and end both at 3.
        if (start < end)
            expected.push_back(std::string_view(text).substr(start, end - start));
        Lang::LineList lines;
        Lang::SplitLines(text, lines);
        ASSERT_EQ(lines, expected) << testing::PrintToString(text);
    }
}

// Long texts, so that the counting runs through many blocks of bytes.
TEST(LineFeedCount, CountsLineFeedsOfLongTexts)
{
    std::mt19937 random(7);
    // 8191 and 100000 sit beside the even block sizes so that bytes left over after the last full
    // block are counted as well.
    for (const std::size_t size : {4080u, 4096u, 8191u, 100000u}) {
        std::string text(size, 'a');
        for (char& c : text) {
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                c = '\n';
        }
        SCOPED_TRACE(size);
        EXPECT_EQ(Lang::CountLineFeeds(text),
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        // All line feeds: more than a byte counter holds before it is summed up.
        EXPECT_EQ(Lang::CountLineFeeds(std::string(size, '\n')), size);
    }
}

TEST(LineSplit, SectionLinesStopAtTheEndMarker)
{
    // The last line has no line end and runs straight into the end marker.
    const Lang::LangBody body = BodyOf(RawSection("F", "\r\nA=1\n\rB=2"));
    // The index has to be built from the body first, since the section is looked up through it.
    Lang::SectionIndex index;
    Lang::BuildSectionIndex(body, index);
    Lang::LineList lines;
    ASSERT_TRUE(Lang::GetSectionLines("F", &body, index, lines));
    EXPECT_EQ(lines, (Lang::LineList{"", "A=1", "", "B=2"}));
}

// One line with the section it stands in, because the section decides how the line is decoded.
// Name and value are compared only when decoding succeeds, the equals flag in both cases.
struct DecodeCase
{
    std::string_view section;
    std::string_view line;
    bool decodes;
    std::string_view itemName;
    std::string_view value;
    bool hasEquals;
};

class ItemLineDecode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(ItemLineDecode, GivesItemNameValueAndEqualsFlag)
{
    const DecodeCase& c = GetParam();
    std::string itemName = "stale";
    std::string_view value = "stale";
    // Starts as the opposite of what is expected, so a flag that is never written fails the test,
    // also for lines that do not decode.
    bool hasEquals = !c.hasEquals;
    EXPECT_EQ(Lang::DecodeItemLine(c.section, c.line, itemName, value, hasEquals), c.decodes);
    EXPECT_EQ(hasEquals, c.hasEquals);
    if (c.decodes) {
        EXPECT_EQ(itemName, c.itemName);
        EXPECT_EQ(value, c.value);
    }
    // The key and the value make the line again, so a writer keeps the item.
    if (c.decodes && c.hasEquals) {
        // The key is the raw part of the line and not the decoded name: "BtnOK.\x01=OK" decodes to
        // BtnOK.Caption, but its key keeps the byte 0x01, and key, "=" and "OK" give the line
        // back.
        EXPECT_EQ(std::string(Lang::DecodedItemKey(c.line, value)) + "=" + std::string(value),
                  c.line);
    }
}

constexpr std::string_view Res = ".ResStrings";

// Here a line splits at its first "=", so "SMsg=a=b" has the value "a=b". The name is taken as it
// stands: a byte 0x01 in it is not turned into Caption. An empty name fails although the equals
// flag is set.
INSTANTIATE_TEST_SUITE_P(ResStrings, ItemLineDecode,
                         testing::Values(DecodeCase{Res, "SMsg=a=b", true, "SMsg", "a=b", true},
                                         DecodeCase{Res, "SEmpty=", true, "SEmpty", "", true},
                                         DecodeCase{Res, "=x", false, "", "", true},
                                         DecodeCase{Res, "NoEquals", false, "", "", false},
                                         DecodeCase{Res, "", false, "", "", false},
                                         DecodeCase{Res, "Btn.\x01=OK", true, "Btn.\x01", "OK",
                                                    true}));

// A line starting with a dot keeps its name as written, and without "=" the whole line becomes the
// value under an empty name. Otherwise a byte from 1 to 6 must stand between a dot and "=", and it
// selects the property name. The component may contain "=" itself, as in "a=b.\x01=T". Ordinary
// name=value lines do not decode here.
INSTANTIATE_TEST_SUITE_P(
    FormSection, ItemLineDecode,
    testing::Values(DecodeCase{"FMain", ".Caption=Mail", true, ".Caption", "Mail", true},
                    DecodeCase{"FMain", ".Hint=a=b", true, ".Hint", "a=b", true},
                    DecodeCase{"FMain", ".Caption", true, "", ".Caption", false},
                    DecodeCase{"FMain", ".", true, "", ".", false},
                    DecodeCase{"FMain", "BtnOK.\x01=", true, "BtnOK.Caption", "", true},
                    DecodeCase{"FMain", "BtnOK.\x01=OK", true, "BtnOK.Caption", "OK", true},
                    DecodeCase{"FMain", "C.\x02=h=i", true, "C.Hint", "h=i", true},
                    DecodeCase{"FMain", "C.\x03=a", true, "C.Items", "a", true},
                    DecodeCase{"FMain", "C.\x04=a", true, "C.Text", "a", true},
                    DecodeCase{"FMain", "C.\x05=a", true, "C.Lines", "a", true},
                    DecodeCase{"FMain", "C.\x06=a", true, "C.Sections", "a", true},
                    DecodeCase{"FMain", "a=b.\x01=T", true, "a=b.Caption", "T", true},
                    DecodeCase{"FMain", "C.\x07=a", false, "", "", true},
                    DecodeCase{"FMain", "C.\0=a"sv, false, "", "", true},
                    DecodeCase{"FMain", "C.\xFF=a", false, "", "", true},
                    DecodeCase{"FMain", "C.\x01x=a", false, "", "", true},
                    DecodeCase{"FMain", "C.\x01", false, "", "", false},
                    DecodeCase{"FMain", "C.", false, "", "", false},
                    DecodeCase{"FMain", "A.B\x01=x", false, "", "", true},
                    DecodeCase{"FMain", "SMsg=a=b", false, "", "", true},
                    DecodeCase{"FMain", "", false, "", "", false}));

// Case counts when choosing the decoding, although lookups ignore it.
INSTANTIATE_TEST_SUITE_P(
    OtherCaseResStrings, ItemLineDecode,
    testing::Values(DecodeCase{".resstrings", "SMsg=a", false, "", "", true},
                    DecodeCase{".resstrings", ".Caption=x", true, ".Caption", "x", true},
                    DecodeCase{".resstrings", "B.\x01=x", true, "B.Caption", "x", true}));

// A failed pair line leaves both outputs untouched, unlike the compact lines below, which may fill
// some of them before failing. An empty value is valid, an empty name is not.
TEST(ItemLineParse, PairLineLeavesOutputsAloneWhenItFails)
{
    std::string_view name = "n";
    std::string_view value = "v";
    for (std::string_view line : {"=x"sv, "x"sv, ""sv}) {
        EXPECT_FALSE(Lang::ParsePairLine(line, name, value)) << line;
        EXPECT_EQ(name, "n");
        EXPECT_EQ(value, "v");
    }
    EXPECT_TRUE(Lang::ParsePairLine("k=", name, value));
    EXPECT_EQ(name, "k");
    EXPECT_EQ(value, "");
}

// A "-" in an expected field means the parser must not have written it, since the test puts "-"
// into all three outputs first.
struct CompactCase
{
    std::string_view line;
    bool parses;
    std::string_view component;
    std::string_view propertyName;
    std::string_view value;
};

class CompactLineParse : public testing::TestWithParam<CompactCase>
{
};

// Component and property name are set as far as the line got, also on failure.
TEST_P(CompactLineParse, SetsWhatItReached)
{
    const CompactCase& c = GetParam();
    std::string_view component = "-";
    std::string_view propertyName = "-";
    std::string_view value = "-";
    EXPECT_EQ(Lang::ParseCompactLine(c.line, component, propertyName, value), c.parses);
    EXPECT_EQ(component, c.component);
    EXPECT_EQ(propertyName, c.propertyName);
    EXPECT_EQ(value, c.value);
}

// The cases stop at successive points: no dot sets nothing, an unknown byte sets only the
// component, and a known byte without "=" directly after it sets the property name too. The value
// is written only on success.
INSTANTIATE_TEST_SUITE_P(Lines, CompactLineParse,
                         testing::Values(CompactCase{"Btn.\x01=OK", true, "Btn", "Caption", "OK"},
                                         CompactCase{"NoDot=x", false, "-", "-", "-"},
                                         CompactCase{"Btn.", false, "Btn", "-", "-"},
                                         CompactCase{"Btn.\x07=x", false, "Btn", "-", "-"},
                                         CompactCase{"Btn.\x04", false, "Btn", "Text", "-"},
                                         CompactCase{"Btn.\x04x", false, "Btn", "Text", "-"},
                                         CompactCase{"Btn.\x06==", true, "Btn", "Sections", "="}));

TEST(SectionMarkers, SpellLengthNameAndMarkerBytes)
{
    EXPECT_EQ(Lang::ResStringsName(), ".ResStrings");
    // The literal is split because a hex escape takes as many hex digits as follow, and the F of
    // FMain would become part of it.
    EXPECT_EQ(Lang::MakeSectionStart("FMain"), "\xFF\xFE\xFD\x05"
                                               "FMain");
    EXPECT_EQ(Lang::MakeSectionEnd("FMain"), "\x05"
                                             "FMain\xFD\xFE\xFF");
    // The largest length a single length byte can hold. It is 0xFF, the same value as a marker
    // byte, and must still be written as the length.
    const std::string longest(255, 'n');
    EXPECT_EQ(Lang::MakeSectionStart(longest), "\xFF\xFE\xFD\xFF" + longest);
    EXPECT_EQ(Lang::MakeSectionEnd(longest), "\xFF" + longest + "\xFD\xFE\xFF");
}

// Index entries follow the order of the sections in the body. The length covers only the text
// between the markers: "S=1" with CR LF is 5, and an empty section still gets an entry, with
// length 0.
TEST(SectionMarkers, WrittenSectionsReadBack)
{
    const std::string name = ".ResStrings";
    const Lang::LangBody body =
        BodyOf(Lang::MakeSectionStart(name) + "S=1\r\n" + Lang::MakeSectionEnd(name) +
               Lang::MakeSectionStart("F") + Lang::MakeSectionEnd("F"));
    Lang::SectionIndex index;
    Lang::BuildSectionIndex(body, index);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].name, name);
    EXPECT_EQ(index[0].ref.length, 5u);
    EXPECT_EQ(index[1].name, "F");
    EXPECT_EQ(index[1].ref.length, 0u);
}

} // namespace
