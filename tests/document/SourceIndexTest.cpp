// Finding earlier translations of the same source text, and filling the
// untranslated rows whose source has exactly one.
#include "SourceIndex.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>; // source, translation

// Row numbers equal positions in `rows`, so the numbers noted beside the sample can be used
// directly in the expectations.
TranslationTable TableOf(const Rows& rows)
{
    TranslationTable table;
    table.raiseRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        table.setRowKey(row, "K" + std::to_string(row));
        table.setCell(TranslationTable::SourceColumn, row, rows[std::size_t(row)].first);
        table.setCell(TranslationTable::TranslationColumn, row, rows[std::size_t(row)].second);
    }
    return table;
}

using Reuses = std::vector<std::pair<std::string, int>>;

// Keeps the order in which the index gives the translations, so comparing two lists checks the
// ranking as well as the counts.
Reuses ReusesOf(const SourceIndex& index, const TranslationTable& table, int row)
{
    Reuses found;
    for (const SourceIndex::Reuse& reuse : index.translationsFor(table, row))
        found.emplace_back(std::string(reuse.translation), reuse.rows);
    return found;
}

const Rows Sample = {
    {"OK", "Gut"},       // 0
    {"Cancel", ""},      // 1
    {"OK", "Okay"},      // 2
    {"OK", "Okay"},      // 3
    {"Cancel", "Abbr."}, // 4
    {"OK", ""},          // 5
    {"Close", ""},       // 6: no other row has its source
    {"", "x"},           // 7: empty sources are not indexed
    {"", ""},            // 8
    {"Cancel", ""},      // 9
};

TEST(SourceIndexTest, OtherRowsTranslationsMostUsedFirst)
{
    const TranslationTable table = TableOf(Sample);
    SourceIndex index;
    index.rebuild(table);
    // Rows 0, 2 and 3 share the source "OK": two say "Okay" and one says "Gut".
    EXPECT_EQ(ReusesOf(index, table, 5), (Reuses{{"Okay", 2}, {"Gut", 1}}));
    // A row's own translation is not offered to it, so "Gut" is gone here.
    EXPECT_EQ(ReusesOf(index, table, 0), (Reuses{{"Okay", 2}}));
    // Row 9 has the same source too, but its empty translation adds nothing.
    EXPECT_EQ(ReusesOf(index, table, 1), (Reuses{{"Abbr.", 1}}));
    EXPECT_EQ(ReusesOf(index, table, 6), Reuses{});
    // Row 7 has an equally empty source and the translation "x", which still must not turn up.
    EXPECT_EQ(ReusesOf(index, table, 8), Reuses{});
}

TEST(SourceIndexTest, FillsOnlyWhereOneTranslationAgrees)
{
    TranslationTable table = TableOf(Sample);
    SourceIndex index;
    index.rebuild(table);
    using Fills = std::vector<std::pair<int, std::string_view>>;
    // Row 5 is left out because "OK" has two competing translations, and row 6 because nothing
    // else has its source.
    EXPECT_EQ(index.identicalFills(table), (Fills{{1, "Abbr."}, {9, "Abbr."}}));

    // Translations change after the index was built: it follows them.
    table.setCell(TranslationTable::TranslationColumn, 0, "Okay");
    // Rows 0, 2 and 3 now agree on "Okay", so row 5 can be filled, without a second rebuild.
    EXPECT_EQ(index.identicalFills(table), (Fills{{1, "Abbr."}, {5, "Okay"}, {9, "Abbr."}}));
    EXPECT_EQ(ReusesOf(index, table, 5), (Reuses{{"Okay", 3}}));
}

} // namespace
