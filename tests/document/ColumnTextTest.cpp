// One column as a text file: saving, loading, and what loading leaves alone.
#include "ColumnText.h"

#include "LangFixtures.h"
#include "MemoryFileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace LangFixtures;
using Strings = std::vector<std::string>;

namespace {

// Needs at least three texts, since they are indexed without a check. Only row 0 names the
// section, and the source column is left empty, which the saving tests below build on.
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

// Keeps the texts as strings of its own, so a result can still be compared after the table has
// changed.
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
        // Finds the start of the fourth field, behind the third bar. In a row such as
        // "F|item0||old0|key0" that is position 9; the next bar is at 13, so four characters go
        // and "F|item0|||key0" is left. A bar inside an earlier cell would shift the fields, so
        // the test texts have none.
        const std::size_t translation = row.find('|', row.find('|', row.find('|') + 1) + 1) + 1;
        row.erase(translation, row.find('|', translation) - translation);
    }
    return rows;
}

TEST(ColumnTextTest, SaveWritesEveryRowWithCrLf)
{
    TemporaryFolder folder;
    // The old content is longer than the 8 bytes written, so a file that was not cut to its new
    // length would show a leftover tail.
    const std::string file = folder.write("column.txt", "older and longer content");
    ColumnText::SaveColumn(ThreeRows({"a", "", "c"}), TranslationTable::TranslationColumn, file);
    EXPECT_EQ(ReadFile(file), "a\r\n\r\nc\r\n");
}

TEST(ColumnTextTest, SaveThatFailsKeepsTheOldText)
{
    TemporaryFolder folder;
    const std::string file = folder.write("column.txt", "old");
    // Carries the outcome out of the block, so that the checks run after the limit has ended.
    bool failed = false;
    {
        const FileSizeLimit limit(4);
        try {
            // The source column is empty in all three rows, so the save writes three line ends, 6
            // bytes, and runs over the limit of 4.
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
    // A std::string, so that a case can hold a NUL byte.
    std::string text;
    Strings column;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case name.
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
    // Taken before loading, to prove that only the translation column changes.
    const Strings before = AllButTranslations(table);

    ColumnText::LoadColumn(table, TranslationTable::TranslationColumn,
                           folder.write("column.txt", GetParam().text));

    EXPECT_EQ(Column(table, TranslationTable::TranslationColumn), GetParam().column);
    EXPECT_EQ(AllButTranslations(table), before);
}

// An empty line loads as one space, while a row for which the file has no line becomes empty. In
// "a\n\rb" the LF ends the first line and the CR ends an empty second one. The NUL case passes its
// length, 5, because the string constructor would otherwise stop at the NUL itself.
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

// GoogleTest accepts only letters, digits and underscores in these names, so the case names have
// no spaces.
INSTANTIATE_TEST_SUITE_P(Files, LoadColumnTest, testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnTextTest, FileThatCannotBeOpenedLeavesTheColumn)
{
    TemporaryFolder folder;
    TranslationTable table = ThreeRows({"a", "b", "c"});
    // A missing file and a folder must fail alike, with the path in the message and the column
    // untouched.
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

// Loading, then saving another column over the same file, failing part-way:
// the message, and the column or the old file as they were.
struct ColumnFailureCase
{
    const char* name;
    Lang::MemoryFileSystem::Step step;
    // Number of bytes that still pass before a read or write fails; the other steps use 0.
    std::size_t afterBytes;
    std::string error;
};

void PrintTo(const ColumnFailureCase& test, std::ostream* out)
{
    *out << test.name;
}

using Step = Lang::MemoryFileSystem::Step;

class ColumnFailureTest : public testing::TestWithParam<ColumnFailureCase>
{
};

TEST_P(ColumnFailureTest, ChangesNothing)
{
    const ColumnFailureCase& test = GetParam();
    Lang::MemoryFileSystem files;
    files.setFile("column.txt", "new0\r\nnew1\r\nnew2\r\n");
    files.failAt(test.step, test.afterBytes);
    TranslationTable table = ThreeRows({"a", "b", "c"});
    try {
        ColumnText::LoadColumn(table, TranslationTable::TranslationColumn, "column.txt", files);
        // Saves the empty source column on purpose. After the load, the translation column equals
        // the file's text, so saving that one would hide an overwritten file.
        ColumnText::SaveColumn(table, TranslationTable::SourceColumn, "column.txt", files);
        ADD_FAILURE() << "loaded and saved";
    } catch (const Lang::StreamError& error) {
        EXPECT_EQ(std::string(error.what()), test.error);
    }
    // A failed open or read ends the try block before the save, and the column keeps its old
    // texts. The later steps fail during the save, when the load has already succeeded.
    const bool loadFailed = test.step == Step::Open || test.step == Step::Read;
    const Strings loaded = loadFailed ? Strings{"a", "b", "c"} : Strings{"new0", "new1", "new2"};
    EXPECT_EQ(Column(table, TranslationTable::TranslationColumn), loaded);
    EXPECT_EQ(files.file("column.txt"), "new0\r\nnew1\r\nnew2\r\n");
    // A failed save must not leave a second file behind either.
    EXPECT_EQ(files.fileNames(), Strings{"column.txt"});
}

// A failing read gives the same message as a failing open. The file has 18 bytes, so 17 makes just
// the last one fail; the save writes 6, so 3 stops it halfway.
const ColumnFailureCase ColumnFailureCases[] = {
    {"Open", Step::Open, 0, "Cannot open file column.txt"},
    {"FirstByte", Step::Read, 0, "Cannot open file column.txt"},
    {"LastByte", Step::Read, 17, "Cannot open file column.txt"},
    {"Create", Step::Create, 0, "Cannot create file column.txt"},
    {"Write", Step::Write, 3, "Stream write error"},
    {"Sync", Step::Sync, 0, "Stream write error"},
    {"Commit", Step::Commit, 0, "Stream write error"},
};

INSTANTIATE_TEST_SUITE_P(Steps, ColumnFailureTest, testing::ValuesIn(ColumnFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
