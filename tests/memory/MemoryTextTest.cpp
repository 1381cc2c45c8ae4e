// The memory's similarity: what counts as the same text, and how far apart
// two texts are in whole percent.
#include "MemoryText.h"

#include <gtest/gtest.h>

namespace {

struct SimilarityCase
{
    const char* a;
    const char* b;
    std::optional<int> expected; // at a minimum of 0
};

TEST(MemoryTextTest, SimilarityInWholePercent)
{
    const std::string longText(200, 'x');
    const SimilarityCase cases[] = {
        {"Open File", "Open File", 100},
        {"&Open File", "open fi&le", 100}, // keys and case do not count
        {"Save && Close", "save && close", 100},
        {"Save && Close", "Save Close", 83}, // "&&" is a plain "&"
        {"Open File", "Open File.", 90},
        {"abcdefghij", "abcdefghiX", 90},
        {"Delete", "Remove", 33},
        {"", "", 100},
        {"", "Text", 0},
    };
    for (const SimilarityCase& test : cases) {
        SCOPED_TRACE(std::string(test.a) + " / " + test.b);
        const QString a = MemoryText::comparable(QString::fromUtf8(test.a));
        const QString b = MemoryText::comparable(QString::fromUtf8(test.b));
        EXPECT_EQ(MemoryText::similarity(a, b, 0), test.expected);
        EXPECT_EQ(MemoryText::similarity(b, a, 0), test.expected);
    }
    // One change in 200 is still not identical.
    const QString a = QString::fromStdString(longText);
    const QString b = QString::fromStdString(longText.substr(1) + "y");
    EXPECT_EQ(MemoryText::similarity(a, b, 0), 99);
}

TEST(MemoryTextTest, BelowTheMinimumIsNoMatch)
{
    EXPECT_EQ(MemoryText::similarity(u"abcdefghij", u"abcdefghXY", 81), std::nullopt);
    EXPECT_EQ(MemoryText::similarity(u"abcdefghij", u"abcdefghXY", 80), 80);
    EXPECT_EQ(MemoryText::similarity(u"short", u"a much longer text", 50), std::nullopt);
}

TEST(MemoryTextTest, TextsThatDifferOnlyInMarks)
{
    const struct
    {
        const char* a;
        const char* b;
        bool onlyMarks;
    } cases[] = {
        {"&Save File", "save file:", true},
        {"Delete %s files?", "Delete %d files", true},
        {"Open…", "Open", true},
        {"Save File", "Save Files", false},
        {"Save File", "Save Fil", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.a) + " / " + test.b);
        EXPECT_EQ(
            MemoryText::differOnlyInMarks(QString::fromUtf8(test.a), QString::fromUtf8(test.b)),
            test.onlyMarks);
    }
}

TEST(MemoryTextTest, TrigramsByCodePoint)
{
    EXPECT_EQ(MemoryText::trigrams(u"ab"), std::vector<QByteArray>{});
    // "ää" is two code points of two bytes each; "abab" repeats "aba".
    EXPECT_EQ(MemoryText::trigrams(QString::fromUtf8("äöx")),
              std::vector<QByteArray>{QByteArray("äöx")});
    EXPECT_EQ(MemoryText::trigrams(u"ababa"), (std::vector<QByteArray>{"aba", "bab"}));
    // A character beyond the 16-bit range is one code point.
    EXPECT_EQ(MemoryText::trigrams(QString::fromUtf8("a😀b")).size(), 1u);
}

// Where a concordance query hits the text shown.
TEST(MemoryTextTest, OccurrencesOfSearchTerms)
{
    const struct
    {
        const char* query;
        const char* text;
        std::vector<std::pair<int, int>> runs; // first and last character
    } cases[] = {
        {"save", "Save or &save as", {{0, 3}, {9, 12}}},
        {"sav", "S&ave", {{0, 3}}}, // the key marker is inside the run
        {"as save", "save as", {{0, 3}, {5, 6}}},
        {"sa ave", "save", {{0, 3}}},                   // overlapping hits are one run
        {"\"or save\"", "save or Or Save", {{8, 14}}},  // a phrase is one term
        {"a && b", "a && b", {{0, 0}, {3, 3}, {5, 5}}}, // "&&" is a plain "&"
        {"close", "Save", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.query) + " in " + test.text);
        std::vector<std::pair<int, int>> runs;
        for (const MemoryText::Span& span :
             MemoryText::occurrences(QString::fromUtf8(test.text),
                                     MemoryText::searchTerms(QString::fromUtf8(test.query))))
            runs.emplace_back(span.start, span.start + span.length - 1);
        EXPECT_EQ(runs, test.runs);
    }
}

} // namespace
