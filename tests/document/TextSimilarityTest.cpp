// Comparing source texts: what counts as the same text, the banded edit
// distance against a plain one, and that the candidate filter finds edited
// texts among many that look alike.
#include "TextSimilarity.h"

#include "CodePage.h"
#include "SimilarTextIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

struct NormaliseCase
{
    const char* name;
    const char* codePage;
    std::string bytes;
    std::u16string normalised;
};

// Without a printer of its own, GoogleTest would show the raw bytes of the struct when a case
// fails.
void PrintTo(const NormaliseCase& test, std::ostream* out)
{
    *out << test.name;
}

class NormaliseTest : public testing::TestWithParam<NormaliseCase>
{
};

TEST_P(NormaliseTest, DecodesFoldsCaseAndDropsKeyMarkers)
{
    const NormaliseCase& test = GetParam();
    const CodePage codePage(test.codePage);
    // Starts filled, so the comparison fails if `normalise` appends to the old content instead of
    // replacing it.
    std::u16string out = u"left over";
    TextSimilarity(codePage).normalise(test.bytes, out);
    EXPECT_EQ(out, test.normalised);
}

const NormaliseCase NormaliseCases[] = {
    {"KeyMarkerAndCase", "windows-1252", "Open &File...", u"open file..."},
    {"DoubledMarkerIsAnAmpersand", "windows-1252", "Save && E&xit", u"save & exit"},
    {"TrailingMarker", "windows-1252", "Close&", u"close"},
    {"WesternLetters", "windows-1252", "\xC4&NDERN", u"\u00E4ndern"},
    {"Cyrillic", "windows-1251", "\xCF&\xF0\xE8", u"\u043F\u0440\u0438"},
    // The trail byte 0x41 is no "A" to fold, nor is 0x26 in second place a marker.
    {"DoubleByte", "windows-932", "\x83\x41&\x82\x60", u"\u30A2\uFF41"},
};

INSTANTIATE_TEST_SUITE_P(Texts, NormaliseTest, testing::ValuesIn(NormaliseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reference for the banded version: the full edit distance, kept in a single row. After round
// i, row[j] is the distance between the first i characters of `a` and the first j of `b`. For "ab"
// and "b" the row goes from 0, 1 to 1, 1 and then 2, 1, so the result is 1.
std::size_t PlainEditDistance(std::u16string_view a, std::u16string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Each cell needs the previous round's value to its left, which is overwritten by then, so
        // it is carried along in `diagonal`.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of dropping a character of `a`, adding one of `b`, or pairing the two,
            // which costs nothing when they are equal.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

TEST(TextSimilarity, BandedDistanceAgreesWithPlainOneAtEveryMinimum)
{
    // The fixed seed makes each run test the same pairs, so a reported round can be repeated.
    std::mt19937 random(7);
    const auto text = [&random] {
        // Lengths of 0 to 11 over only three letters make empty, equal and nearly equal texts turn
        // up often.
        std::u16string made(random() % 12, u'a');
        for (char16_t& c : made)
            c = static_cast<char16_t>(u'a' + random() % 3);
        return made;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u16string a = text();
        const std::u16string b = text();
        const std::size_t longer = std::max(a.size(), b.size());
        // Two empty texts count as equal, which also avoids dividing by zero.
        const double plain =
            longer == 0 ? 1.0 : 1.0 - double(PlainEditDistance(a, b)) / double(longer);
        // A distance of 1 at length 4 gives 0.75: a value is due at the minimums 0.0 and 0.5, none
        // at 0.8 and 1.0.
        for (const double minimum : {0.0, 0.5, 0.8, 1.0}) {
            const std::optional<double> banded = TextSimilarity::similarity(a, b, minimum);
            if (plain >= minimum) {
                // Has to be an ASSERT, as the next line reads the value.
                ASSERT_TRUE(banded) << round;
                EXPECT_DOUBLE_EQ(*banded, plain) << round;
            } else {
                EXPECT_FALSE(banded) << round;
            }
        }
    }
}

TEST(SimilarTextIndex, FindsNearlyAllEditedTextsAmongManyLikeThem)
{
    std::mt19937 random(11);
    const std::vector<std::u16string> words = {
        u"open",  u"save", u"folder", u"message", u"delete", u"new",    u"mail",  u"account",
        u"reply", u"all",  u"send",   u"later",   u"filter", u"search", u"print", u"address"};
    std::vector<std::u16string> texts;
    // Four words out of sixteen and a two-letter ending that repeats after 676 texts, so many
    // texts share most of their trigrams.
    for (int i = 0; i < 20000; ++i) {
        std::u16string text;
        for (int w = 0; w < 4; ++w)
            text += words[random() % words.size()] + u" ";
        texts.push_back(text + std::u16string(1, char16_t(u'a' + i % 26)) +
                        std::u16string(1, char16_t(u'a' + i / 26 % 26)));
    }
    // One letter changed in every hundredth text.
    std::vector<std::pair<int, std::u16string>> lookups;
    for (int i = 0; i < 20000; i += 100) {
        std::u16string edited = texts[static_cast<std::size_t>(i)];
        // No text contains "#", so the edit changes the text wherever it falls, be it a letter or
        // a space.
        edited[random() % edited.size()] = u'#';
        lookups.emplace_back(i, edited);
    }
    SimilarTextIndex index;
    // The index is fed in stages: a sample of the texts first, then the lookups to expect, then
    // every text under its position as id. Only after that is it asked for candidates.
    for (std::size_t i = 0; i < texts.size(); i += SimilarTextIndex::SampleInterval)
        index.sample(texts[i]);
    for (const auto& [id, text] : lookups)
        index.expect(text);
    for (std::size_t i = 0; i < texts.size(); ++i)
        index.add(static_cast<int>(i), texts[i]);

    // Counts the lookups whose unedited text is among the candidates; of the 200 at least 194 must
    // be.
    int found = 0;
    for (const auto& [id, text] : lookups) {
        const std::vector<int> candidates = index.candidates(text, 16);
        EXPECT_LE(candidates.size(), 16U);
        found += std::count(candidates.begin(), candidates.end(), id) > 0 ? 1 : 0;
    }
    // Texts this much alike leave few rare trigrams, and an edit may hit them.
    EXPECT_GE(found, static_cast<int>(lookups.size()) * 97 / 100);
}

} // namespace
