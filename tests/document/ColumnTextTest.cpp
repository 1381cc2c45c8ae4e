// One column as a text file: saving, loading, and what loading leaves alone.
#include "ColumnText.h"

#include "LangFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace LangFixtures;
using Strings = std::vector<std::string>;

namespace {

TranslationTable ThreeRows(const Strings& column)
{
    TranslationTable table;
    table.raiseRowCount(3);
    for (int row = 0; row < 3; ++row) {
        table.setCell(TranslationTable::SectionColumn, row, row == 0 ? "F" : "");
        table.setCell(TranslationTable::ItemColumn, row, "item" + std::to_string(row));
        table.setRowKey(row, "key" + std::to_string(row));
        table.setCell(TranslationTable::TranslationColumn, row, column[row]);
    }
    return table;
}

Strings Column(const TranslationTable& table, int column)
{
    Strings texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.emplace_back(table.cell(column, row));
    return texts;
}

// Sections, items, source texts, keys and the row count.
Strings AllButTranslations(const TranslationTable& table)
{
    Strings rows = Rows(table);
    for (std::string& row : rows) {
        const std::size_t translation = row.find('|', row.find('|', row.find('|') + 1) + 1) + 1;
        row.erase(translation, row.find('|', translation) - translation);
    }
    return rows;
}

TEST(ColumnTextTest, SaveWritesEveryRowWithCrLf)
{
    TemporaryFolder folder;
    const std::string file = folder.write("column.txt", "older and longer content");
    ColumnText::SaveColumn(ThreeRows({"a", "", "c"}), TranslationTable::TranslationColumn, file);
    EXPECT_EQ(ReadFile(file), "a\r\n\r\nc\r\n");
}

TEST(ColumnTextTest, SaveThatFailsKeepsTheOldText)
{
    TemporaryFolder folder;
    const std::string file = folder.write("column.txt", "old");
    bool failed = false;
    {
        const FileSizeLimit limit(4);
        try {
            ColumnText::SaveColumn(ThreeRows({"a", "b", "c"}), TranslationTable::SourceColumn,
                                   file);
        } catch (const Lang::StreamError&) {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadFile(file), "old");
}

struct LoadCase
{
    const char* name;
    std::string text;
    Strings column;
};

void PrintTo(const LoadCase& test, std::ostream* out)
{
    *out << test.name;
}

class LoadColumnTest : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadColumnTest, LineKGoesToRowK)
{
    TemporaryFolder folder;
    TranslationTable table = ThreeRows({"old0", "old1", "old2"});
    const Strings before = AllButTranslations(table);

    ColumnText::LoadColumn(table, TranslationTable::TranslationColumn,
                           folder.write("column.txt", GetParam().text));

    EXPECT_EQ(Column(table, TranslationTable::TranslationColumn), GetParam().column);
    EXPECT_EQ(AllButTranslations(table), before);
}

const LoadCase LoadCases[] = {
    {"CrLf", "a\r\n\r\nc\r\n", {"a", " ", "c"}},
    {"LoneLf", "a\nb\nc", {"a", "b", "c"}},
    {"LoneCr", "a\rb\rc\r", {"a", "b", "c"}},
    {"LfCrGivesAnEmptyLine", "a\n\rb", {"a", " ", "b"}},
    {"FewerLinesLeaveRowsEmpty", "x", {"x", "", ""}},
    {"MoreLinesAreDropped", "1\n2\n3\n4\n5", {"1", "2", "3"}},
    {"EmptyFileEmptiesTheColumn", "", {"", "", ""}},
    {"NulEndsTheText", std::string("a\0b\nc", 5), {"a", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadColumnTest, testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnTextTest, FileThatCannotBeOpenedLeavesTheColumn)
{
    TemporaryFolder folder;
    TranslationTable table = ThreeRows({"a", "b", "c"});
    for (const std::string& file : {folder.file("missing.txt"), folder.path().string()}) {
        try {
            ColumnText::LoadColumn(table, TranslationTable::TranslationColumn, file);
            ADD_FAILURE() << "loaded " << file;
        } catch (const Lang::StreamError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + file);
        }
        EXPECT_EQ(Column(table, TranslationTable::TranslationColumn), (Strings{"a", "b", "c"}));
    }
}

} // namespace
