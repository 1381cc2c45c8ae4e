// Row states and the counts kept per edit: what the progress display and
// the jumps to the next unfinished row rely on.
#include "RowStates.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A table of `rows` item rows whose source is "src"; `translations` maps a
// row to its translation (others stay empty). Sections start at `sections`.
struct StateFixture
{
    StateFixture(int rows, const std::vector<int>& sections)
    {
        table.raiseRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            table.setRowKey(row, "K" + std::to_string(row));
            table.setCell(TranslationTable::SourceColumn, row, "src");
        }
        for (const int row : sections)
            table.setCell(TranslationTable::SectionColumn, row, "S" + std::to_string(row));
        states.rebuild(table);
    }

    void translate(int row, std::string_view text)
    {
        table.setCell(TranslationTable::TranslationColumn, row, text);
        states.update(table, row);
    }

    TranslationTable table;
    RowStates states;
};

TEST(RowStatesTest, CountsFollowEachEdit)
{
    StateFixture f(4, {0, 2});
    EXPECT_EQ(f.states.items(), 4);
    EXPECT_EQ(f.states.untranslated(), 4);

    f.translate(0, "Quelle");
    f.translate(1, "src");
    f.translate(3, "Ziel");
    EXPECT_EQ(f.states.state(0), RowState::Translated);
    EXPECT_EQ(f.states.state(1), RowState::SameAsSource);
    EXPECT_EQ(f.states.state(2), RowState::Untranslated);
    EXPECT_EQ(f.states.translated(), 2);
    EXPECT_EQ(f.states.sameAsSource(), 1);
    EXPECT_EQ(f.states.untranslated(), 1);
    EXPECT_EQ(f.states.sectionProgress(0), (RowStates::Progress{2, 1}));
    EXPECT_EQ(f.states.sectionProgress(1), (RowStates::Progress{2, 1}));

    f.translate(0, "");
    EXPECT_EQ(f.states.translated(), 1);
    EXPECT_EQ(f.states.sectionProgress(0), (RowStates::Progress{2, 0}));

    // A rebuild from the same table gives the same counts.
    RowStates rebuilt;
    rebuilt.rebuild(f.table);
    EXPECT_EQ(rebuilt.translated(), f.states.translated());
    EXPECT_EQ(rebuilt.untranslated(), f.states.untranslated());
    EXPECT_EQ(rebuilt.sectionProgress(0), f.states.sectionProgress(0));
}

// The marks of a row to review: a translation kept under a changed source,
// or one filled from a fuzzy match of the memory.
struct MarkCase
{
    const char* name;
    void (RowStates::*set)(const TranslationTable&, int, bool);
    bool (RowStates::*isMarked)(int) const;
    int (RowStates::*marked)() const;
    RowState state;
};

void PrintTo(const MarkCase& mark, std::ostream* out)
{
    *out << mark.name;
}

class ReviewMarkTest : public testing::TestWithParam<MarkCase>
{
};

// A marked translation is unfinished until the mark is cleared; the mark
// survives a rebuild of the same table but only counts while the row has a
// translation.
TEST_P(ReviewMarkTest, MarkedTranslationsAreUnfinished)
{
    const MarkCase& mark = GetParam();
    StateFixture f(3, {0});
    const auto setMark = [&](int row, bool on) { (f.states.*mark.set)(f.table, row, on); };
    f.translate(0, "Quelle");
    f.translate(1, "Ziel");
    setMark(0, true);
    setMark(2, true); // untranslated: stays so
    EXPECT_EQ(f.states.state(0), mark.state);
    EXPECT_TRUE((f.states.*mark.isMarked)(0));
    EXPECT_EQ(f.states.state(2), RowState::Untranslated);
    EXPECT_EQ((f.states.*mark.marked)(), 1);
    EXPECT_EQ(f.states.sourceChanged() + f.states.fromMemory(), 1); // the other stays apart
    EXPECT_EQ(f.states.translated(), 1);
    EXPECT_EQ(f.states.unfinished(), 2);
    EXPECT_EQ(f.states.sectionProgress(0), (RowStates::Progress{3, 1}));
    EXPECT_EQ(f.states.findUnfinished(1, true), 2);
    EXPECT_EQ(f.states.findUnfinished(2, true), 0);

    f.states.rebuild(f.table);
    EXPECT_EQ(f.states.state(0), mark.state);
    f.translate(2, "Text");
    EXPECT_EQ(f.states.state(2), mark.state);
    EXPECT_EQ((f.states.*mark.marked)(), 2);

    setMark(0, false);
    EXPECT_EQ(f.states.state(0), RowState::Translated);
    f.states.clearMarks();
    f.states.rebuild(f.table);
    EXPECT_EQ((f.states.*mark.marked)(), 0);
    EXPECT_EQ(f.states.translated(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ReviewMarkTest,
    testing::Values(MarkCase{"SourceChanged", &RowStates::setSourceChanged,
                             &RowStates::isSourceChanged, &RowStates::sourceChanged,
                             RowState::SourceChanged},
                    MarkCase{"FromMemory", &RowStates::setFromMemory, &RowStates::isFromMemory,
                             &RowStates::fromMemory, RowState::FromMemory}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowStatesTest, RowsWithoutKeyAndOutsideSections)
{
    TranslationTable table; // one row without a key
    RowStates states;
    states.rebuild(table);
    EXPECT_EQ(states.items(), 0);
    EXPECT_EQ(states.state(0), RowState::NoItem);
    EXPECT_FALSE(states.findUnfinished(0, true));

    StateFixture f(3, {1});
    EXPECT_EQ(f.states.sectionOf(0), -1);
    EXPECT_EQ(f.states.sectionOf(2), 0);
    EXPECT_EQ(f.states.sectionProgress(0).items, 2);
}

struct FindCase
{
    const char* name;
    int rows;
    std::vector<int> unfinished;
    int from;
    bool forward;
    std::optional<int> found;
    bool wrapped;
};

class FindUnfinishedTest : public testing::TestWithParam<FindCase>
{
};

TEST_P(FindUnfinishedTest, FindsTheNearestInItsDirection)
{
    const FindCase& test = GetParam();
    StateFixture f(test.rows, {0});
    for (int row = 0; row < test.rows; ++row)
        f.translate(row, "done");
    for (const int row : test.unfinished)
        f.translate(row, "");
    bool wrapped = !test.wrapped;
    EXPECT_EQ(f.states.findUnfinished(test.from, test.forward, &wrapped), test.found);
    EXPECT_EQ(wrapped, test.wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FindUnfinishedTest,
    testing::Values(FindCase{"NextInTheSameWord", 10, {3, 7}, 3, true, 7, false},
                    FindCase{"PreviousInTheSameWord", 10, {3, 7}, 7, false, 3, false},
                    FindCase{"AcrossWords", 300, {5, 64, 250}, 5, true, 64, false},
                    FindCase{"BackAcrossWords", 300, {5, 64, 250}, 250, false, 64, false},
                    FindCase{"WrapsAtTheEnd", 300, {5, 250}, 250, true, 5, true},
                    FindCase{"WrapsAtTheStart", 300, {5, 250}, 5, false, 250, true},
                    FindCase{"OnlyItselfComesLast", 300, {130}, 130, true, 130, true},
                    FindCase{"LastRowOfAWord", 128, {63, 127}, 63, true, 127, false},
                    FindCase{"NoneLeft", 300, {}, 10, true, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
