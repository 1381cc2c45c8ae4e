// The table's storage: sparse section column, keys, and texts shared with a
// loaded body.
#include "DocumentStatistics.h"
#include "LangFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace LangFixtures;
using Strings = std::vector<std::string>;

namespace {

TEST(TranslationTableTest, SectionColumnSetsAndClearsAnyRow)
{
    TranslationTable table;
    table.raiseRowCount(5);
    table.setCell(TranslationTable::SectionColumn, 3, "C");
    table.setCell(TranslationTable::SectionColumn, 0, "A");
    table.setCell(TranslationTable::SectionColumn, 1, "B");
    table.setCell(TranslationTable::SectionColumn, 1, "");
    table.setCell(TranslationTable::SectionColumn, 3, "D");

    EXPECT_EQ(Rows(table), (Strings{"A||||-", "||||-", "||||-", "D||||-", "||||-"}));
    EXPECT_EQ(table.sectionRows(), (std::vector<int>{0, 3}));
}

TEST(TranslationTableTest, RowCountOnlyGrows)
{
    TranslationTable table;
    table.raiseRowCount(3);
    table.raiseRowCount(2);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.cell(TranslationTable::ItemColumn, 3), "");
    EXPECT_EQ(table.cell(TranslationTable::ItemColumn, -1), "");
    EXPECT_THROW(table.setCell(TranslationTable::ItemColumn, 3, "x"), std::out_of_range);
    table.reset();
    EXPECT_EQ(Rows(table), Strings{"||||-"});
}

TEST(TranslationTableTest, EmptyKeyIsAKey)
{
    TranslationTable table;
    table.raiseRowCount(2);
    table.setRowKey(1, "");
    EXPECT_FALSE(table.hasRowKey(0));
    EXPECT_TRUE(table.hasRowKey(1));
    EXPECT_EQ(table.rowKey(1), "");
}

TEST(TranslationTableTest, TextsOfAReleasedBufferAreKept)
{
    TranslationTable table;
    auto body = std::make_shared<Lang::LangBody>(Lang::LangBody{'k', 'e', 'y', 'v', 'a', 'l'});
    table.shareBuffer(body);
    table.setRowKey(0, std::string_view(body->data(), 3));
    table.setCell(TranslationTable::TranslationColumn, 0, std::string_view(body->data() + 3, 3));
    EXPECT_EQ(table.rowKey(0).data(), body->data()); // shared, not copied

    table.releaseBuffer(body.get());
    std::fill(body->begin(), body->end(), '#');
    body.reset();

    EXPECT_EQ(Rows(table), Strings{"|||val|key"});
}

// A key read from a file sits just before "=" and its source text, and is
// found from there; it keeps its bytes whatever then happens to the source.
TEST(TranslationTableTest, KeyBesideItsSourceOutlivesChangesToIt)
{
    struct Change
    {
        const char* name;
        std::function<void(TranslationTable&, Lang::LangBody&)> apply;
        std::string source; // afterwards
    };
    const Change changes[] = {
        {"SourceTyped",
         [](TranslationTable& table, Lang::LangBody&) {
             table.setCell(TranslationTable::SourceColumn, 0, "typed");
         },
         "typed"},
        {"SourceEmptied",
         [](TranslationTable& table, Lang::LangBody&) {
             table.setCell(TranslationTable::SourceColumn, 0, "");
         },
         ""},
        {"BodyReleased",
         [](TranslationTable& table, Lang::LangBody& body) {
             table.releaseBuffer(&body);
             std::fill(body.begin(), body.end(), '#'); // no text may still point here
         },
         "va"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TranslationTable table;
        auto body = std::make_shared<Lang::LangBody>(Lang::LangBody{'k', 'e', 'y', '=', 'v', 'a'});
        table.shareBuffer(body);
        table.setCell(TranslationTable::SourceColumn, 0, std::string_view(body->data() + 4, 2));
        table.setRowKey(0, std::string_view(body->data(), 3));
        EXPECT_EQ(table.rowKey(0).data(), body->data()); // shared, not copied

        change.apply(table, *body);
        EXPECT_EQ(table.rowKey(0), "key");
        EXPECT_EQ(table.cell(TranslationTable::SourceColumn, 0), change.source);
    }
}

// An item name read as the key itself stays what it was when the key changes
// or its buffer goes.
TEST(TranslationTableTest, ItemNameThatIsTheKeyOutlivesIt)
{
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "buffer released" : "key set again");
        TranslationTable table;
        auto body = std::make_shared<Lang::LangBody>(Lang::LangBody{'.', 'A', '=', 'v'});
        table.shareBuffer(body);
        table.setCell(TranslationTable::SourceColumn, 0, std::string_view(body->data() + 3, 1));
        const std::string_view key(body->data(), 2);
        table.setRowKey(0, key);
        table.setCell(TranslationTable::ItemColumn, 0, key);
        if (release) {
            table.releaseBuffer(body.get());
            std::fill(body->begin(), body->end(), '#');
        } else {
            table.setRowKey(0, "other");
        }
        EXPECT_EQ(table.cell(TranslationTable::ItemColumn, 0), ".A");
        EXPECT_EQ(table.rowKey(0), release ? ".A" : "other");
    }
}

// Cells keep their texts in a packed form with a side list for long ones;
// texts around that limit, shared or copied, come back whole.
TEST(TranslationTableTest, TextsOfAnyLengthComeBackWhole)
{
    TranslationTable table;
    table.raiseRowCount(2);
    const std::size_t lengths[] = {0, 1, 65534, 65535, 65536, 1 << 20};
    auto body = std::make_shared<Lang::LangBody>((1 << 20) + 1, 's');
    table.shareBuffer(body);
    for (const std::size_t length : lengths) {
        const std::string typed(length, 't');
        table.setCell(TranslationTable::TranslationColumn, 0, typed);
        table.setCell(TranslationTable::SourceColumn, 1, std::string_view(body->data(), length));
        table.setRowKey(1, std::string_view(body->data() + 1, length));
        EXPECT_EQ(table.cell(TranslationTable::TranslationColumn, 0), typed);
        EXPECT_EQ(table.cell(TranslationTable::SourceColumn, 1), std::string(length, 's'));
        EXPECT_EQ(table.rowKey(1), std::string(length, 's'));
    }
    table.releaseBuffer(body.get());
    std::fill(body->begin(), body->end(), '#');
    EXPECT_EQ(table.rowKey(1), std::string(1 << 20, 's'));
    EXPECT_EQ(table.cell(TranslationTable::TranslationColumn, 0), std::string(1 << 20, 't'));
}

// Item names repeat in many sections and are stored once while they recur;
// every name still reads back as set.
TEST(TranslationTableTest, RepeatedItemNamesShareTheirCopy)
{
    TranslationTable table;
    const int rows = 20000;
    table.raiseRowCount(rows);
    for (int row = 0; row < rows; ++row)
        table.setCell(TranslationTable::ItemColumn, row,
                      "Name" + std::to_string(row % 7 ? 7 : row));
    for (int row = 0; row < rows; ++row)
        ASSERT_EQ(table.cell(TranslationTable::ItemColumn, row),
                  "Name" + std::to_string(row % 7 ? 7 : row));
    // A distinct name may evict the recurring one from the cache now and then.
    std::set<const char*> copies;
    for (int row = 0; row < rows; ++row) {
        if (row % 7)
            copies.insert(table.cell(TranslationTable::ItemColumn, row).data());
    }
    EXPECT_LT(copies.size(), 10u);
}

TEST(DocumentStatisticsTest, CountsEachItemOnce)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(
        folder.write("orig.lgb", Header() + Section("A", {".a=1", ".b=2", ".c=3"}) +
                                     Section("B", {}) + Section("C", {".d=4", ".e="}))));
    ASSERT_TRUE(document.OpenDestinationFile(folder.write(
        "dest.lgb", Header() + Section("A", {".a=1", ".b=zwei"}) + Section("C", {".d=", ".e="}))));

    DocumentStatistics expected;
    expected.sections = 2;
    expected.items = 5;
    expected.emptyTranslations = 3;
    expected.sameAsSource = 1;
    expected.differentFromSource = 1;
    EXPECT_EQ(DocumentStatistics::Count(document.table()), expected);

    // The single row of a file without items is no item.
    ASSERT_TRUE(document.OpenLgbFile(folder.write("none.lgb", Header() + Section("X", {}))));
    EXPECT_EQ(DocumentStatistics::Count(document.table()), DocumentStatistics{});
}

} // namespace
