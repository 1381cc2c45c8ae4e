// Merging destinations into the table: matching by section and item name,
// the two messages, and that the indexed searches answer like linear ones.
#include "LangFixtures.h"
#include "MemoryFileSystem.h"
#include "RowIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

using namespace LangFixtures;
using Strings = std::vector<std::string>;

namespace {

// One merge scenario. The bodies are written without a file header; the test puts Header() in
// front of each, so every file it opens is complete and only the sections differ between cases.
struct MergeCase
{
    // Becomes part of the generated test name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    std::string original;
    std::vector<std::string> destinations; // merged one after another
    // Needs exactly one entry per row of the loaded original, the empty ones included, because the
    // row check at the end of the test indexes it by row.
    Strings translations;                  // column 3, row by row
    // The full list in order, from opening the original through the last merge, since a single
    // recorder serves the whole case. An empty list therefore demands silence.
    Strings messages;
};

// googletest finds this by argument-dependent lookup and prints the name in failure reports
// instead of a dump of the struct's bytes.
void PrintTo(const MergeCase& test, std::ostream* out)
{
    *out << test.name;
}

class LoadDestinationTest : public testing::TestWithParam<MergeCase>
{
};

// Loads the original, merges the destinations in turn into the same table, then checks the
// translations, the messages and finally whole rows. The row check compares with a snapshot taken
// before the first merge, so a merge that touched a section, item, source or key cell would fail
// even with the right translations.
TEST_P(LoadDestinationTest, FillsColumnThreeAndReportsWhatItCannotPlace)
{
    const MergeCase& test = GetParam();
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", Header() + test.original)));
    // Rows joins the cells of a row with bars as section, item, source, translation and key. The
    // snapshot must come before the merges, while the translation is still empty: ".A=1" in
    // section F gives "F|.A|1||.A".
    const Strings before = Rows(document.table());

    // Each destination gets its own file name (dest0.lgb, dest1.lgb) and is merged onto the result
    // of the one before, so what earlier ones stored is still there unless a later line matches
    // it.
    for (std::size_t i = 0; i < test.destinations.size(); ++i) {
        const std::string name = "dest" + std::to_string(i) + ".lgb";
        ASSERT_TRUE(
            document.OpenDestinationFile(folder.write(name, Header() + test.destinations[i])));
    }

    Strings translations;
    for (int row = 0; row < document.table().rowCount(); ++row)
        translations.emplace_back(document.table().cell(TranslationTable::TranslationColumn, row));
    EXPECT_EQ(translations, test.translations);
    EXPECT_EQ(messages.texts, test.messages);
    // Only column 3 changes.
    const Strings after = Rows(document.table());
    // An ASSERT, not an EXPECT: the loop below reads both snapshots with one index, so it may run
    // only when they have equally many rows.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
        const std::string& translation = test.translations[row];
        // The last bar stands between translation and key, so inserting the translation there
        // builds the expected row. For "F|.A|1||.A" and the translation "x" the cut is 7, giving
        // "F|.A|1|" + "x" + "|.A". This relies on keys that hold no bar.
        const std::size_t cut = before[row].rfind('|');
        EXPECT_EQ(after[row], before[row].substr(0, cut) + translation + before[row].substr(cut));
    }
}

// The usual original of this file: row 0 is .A with source 1, row 1 is the compact line, shown as
// item Btn.Caption with the key Btn.\x01. It has to stand before MergeCases, whose initialisation
// copies it, as objects of one file are initialised from top to bottom.
const std::string FormF = Section("F", {".A=1", "Btn.\x01=OK"});

// Several results follow from searches that start at the section's row and stop at the first
// match. With .A=1 and .A=2 in the original, the lines .A=x and .A=y both land on row 0, so it
// ends as "y" and row 1 stays empty. A second section F is not reached for the same reason. A
// section without items leaves no row and hence no name to find, unless the whole original has no
// item: then its single row carries the last section name, and only the item is reported.
const MergeCase MergeCases[] = {
    {"SameFileCopiesEverySource",
     FormF + Section(".ResStrings", {"S=s"}),
     {FormF + Section(".ResStrings", {"S=s"})},
     {"1", "OK", "s"},
     {}},
    {"CompactLineMatchesByPropertyName", FormF, {Section("F", {"Btn.\x01=Gut"})}, {"", "Gut"}, {}},
    {"LinesInAnyOrder", FormF, {Section("F", {"Btn.\x01=b", ".A=a"})}, {"a", "b"}, {}},
    {"MissingSectionIsReportedOnce",
     FormF,
     {Section("G", {".A=x", ".B=y"})},
     {"", ""},
     {"Can not find \"G\" in original file"}},
    {"SectionNameCaseCounts",
     FormF,
     {Section("f", {".A=x"})},
     {"", ""},
     {"Can not find \"f\" in original file"}},
    {"ItemNameCaseCounts",
     FormF,
     {Section("F", {".a=x"})},
     {"", ""},
     {"Can not find original item: .a"}},
    {"ItemOfAnotherSectionIsNotFound",
     Section("F", {".A=1"}) + Section("G", {".B=2"}),
     {Section("F", {".B=x"})},
     {"", ""},
     {"Can not find original item: .B"}},
    {"SearchStaysInsideTheSection",
     Section("F", {".A=1"}) + Section("G", {".A=2"}),
     {Section("G", {".A=x"})},
     {"", "x"},
     {}},
    {"DuplicateItemsFirstRowTakesTheLastLine",
     Section("F", {".A=1", ".A=2"}),
     {Section("F", {".A=x", ".A=y"})},
     {"y", ""},
     {}},
    {"TwoSectionsOfOneNameUseTheFirst",
     Section("F", {".A=1"}) + Section("G", {".B=2"}) + Section("F", {".A=3"}),
     {Section("F", {".A=x"})},
     {"x", "", ""},
     {}},
    {"SectionsNamedAlikeEachMergeTheirOwnLines",
     Section("Form1", {".A=1"}) + Section("FORM1", {".A=2"}),
     {Section("Form1", {".A=x"}) + Section("FORM1", {".A=y"})},
     {"x", "y"},
     {}},
    {"DotLineWithoutEqualsIsSearchedUnderEmptyName",
     FormF,
     {Section("F", {".Nope"})},
     {"", ""},
     {"Can not find original item: "}},
    {"EmptyValueEmptiesTheTranslation", FormF, {FormF, Section("F", {".A="})}, {"", "OK"}, {}},
    {"LaterMergesOverwriteOnlyWhatTheyMatch",
     FormF,
     {Section("F", {".A=x"}), Section("F", {"Btn.\x01=y"})},
     {"x", "y"},
     {}},
    {"SectionWithoutRowsIsReported",
     Section("A", {".a=1"}) + Section("B", {}),
     {Section("A", {".a=1"}) + Section("B", {})},
     {"1"},
     {"Can not find \"B\" in original file"}},
    {"NoItemOriginalStillFindsItsLastSection",
     Section("A", {"junk"}),
     {Section("A", {".a=x"})},
     {""},
     {"Can not find original item: .a"}},
    {"MessagesComeInFileOrder",
     FormF,
     {Section("F", {".X=1"}) + Section("G", {}) + Section("F", {".Y=2"})},
     {"", ""},
     {"Can not find original item: .X", "Can not find \"G\" in original file",
      "Can not find original item: .Y"}},
};

// The lambda names each test after its case, so a single one can be run by filter and a new table
// entry needs no further registration.
INSTANTIATE_TEST_SUITE_P(Files, LoadDestinationTest, testing::ValuesIn(MergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Open lgb File" reads its file once for both sides; a destination opened
// later replaces only the translations, and the original's texts stay where
// they were read, not copied.
TEST(LoadDestinationStartupTest, OneFileOpenedAsBothIsReadOnce)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenLgbFile(folder.write("both.lgb", Header() + FormF)));
    // Opening one file for both sides leaves the two sides with equal data handles, which is how
    // the test sees that the body was not read twice.
    EXPECT_EQ(document.FOrigData(), document.FDestData());
    ASSERT_TRUE(
        document.OpenDestinationFile(folder.write("a.lgb", Header() + Section("F", {".A=new"}))));

    // The destination has a line for .A only. Row 0 therefore changes from the "1" of the first
    // open to "new", while row 1 keeps the "OK" it received when the file was opened as both
    // sides.
    EXPECT_EQ(Rows(document.table()), (Strings{"F|.A|1|new|.A", "|Btn.Caption|OK|OK|Btn.\x01"}));
    const Lang::LangBody& original = *document.FOrigData();
    // The cell is a view, so its address tells where the text lives. The check below wants all of
    // "OK" inside the bytes of the original's body; a copied text would have its address
    // elsewhere.
    const std::string_view source = document.table().cell(TranslationTable::SourceColumn, 1);
    EXPECT_TRUE(source.data() >= original.data() &&
                source.data() + source.size() <= original.data() + original.size());
}

// A merge that fails after it stored some translations puts back the ones
// before it: none after opening the original, or an earlier merge's.
TEST(LoadDestinationFailureTest, FailurePartWayKeepsTheTranslations)
{
    TemporaryFolder folder;
    const std::string original = folder.write("orig.lgb", Header() + FormF);
    const std::string earlier = folder.write("earlier.lgb", Header() + FormF);
    // The second item is placed before the unknown one fails.
    const std::string failing =
        folder.write("failing.lgb", Header() + Section("F", {".A=new", "Btn.\x01=new", ".X=?"}));
    // The two passes differ in what must come back: empty translations in the first, "1" and "OK"
    // of the earlier merge in the second. Clearing the column on failure would pass the first and
    // fail the second.
    for (const bool mergedBefore : {false, true}) {
        // Adds the pass to the report, as both run through the same assertions.
        SCOPED_TRACE(mergedBefore ? "after a merge" : "after opening the original");
        // With a limit of 0 the first message already throws std::bad_alloc. The original and the
        // earlier destination cause none, so the limit is first met at the unknown item .X of the
        // failing file.
        RecordedMessages messages(0);
        TranslationDocument document(messages);
        ASSERT_TRUE(document.OpenOriginalFile(original));
        if (mergedBefore) {
            ASSERT_TRUE(document.OpenDestinationFile(earlier));
        }
        const Strings before = Rows(document.table());
        // By the time .X is reported, .A and Btn have been given "new". The exception has to reach
        // the caller, and the comparison after it shows that both stores were undone.
        EXPECT_THROW(document.OpenDestinationFile(failing), std::bad_alloc);
        EXPECT_EQ(Rows(document.table()), before);
    }
}

// A destination whose body cannot be read to its end (a failing disk, a file
// cut by another program meanwhile) is an error: the pair opened before stays,
// so that a save cannot write empty translations over the file.
TEST(LoadDestinationFailureTest, UnreadableBodyKeepsThePairOpenedBefore)
{
    // Files in memory let a read fail at a chosen byte. The document receives this object in place
    // of the disk, so it has to be declared before the document and outlive it.
    Lang::MemoryFileSystem files;
    files.setFile("orig.lgb", Header() + FormF);
    files.setFile("earlier.lgb", Header() + Section("F", {".A=earlier"}));
    // Well formed on purpose: read whole, it would set .A to "later", so a merge that went ahead
    // regardless would show in the rows.
    files.setFile("unreadable.lgb", Header() + Section("F", {".A=later"}));
    RecordedMessages messages;
    TranslationDocument document(messages, files);
    ASSERT_TRUE(document.OpenOriginalFile("orig.lgb"));
    ASSERT_TRUE(document.OpenDestinationFile("earlier.lgb"));
    const Strings before = Rows(document.table());

    // Armed only after the first two opens, which must succeed. The limit lies one byte past the
    // header, so the header still reads in full and the failure falls inside the body.
    files.failAt(Lang::MemoryFileSystem::Step::Read, Lang::LangFileHeaderSize + 1);
    // A try block instead of EXPECT_THROW, because the text of the exception is checked too.
    // ADD_FAILURE is reached only when the open returns without throwing.
    try {
        document.OpenDestinationFile("unreadable.lgb");
        ADD_FAILURE() << "a cut read passed for a whole file";
    } catch (const Lang::StreamError& error) {
        EXPECT_STREQ(error.what(), "Stream read error");
    }
    EXPECT_EQ(Rows(document.table()), before);
    // The file name is part of the pair: had it moved on to unreadable.lgb while the rows stayed,
    // a later save could go to the wrong file.
    EXPECT_EQ(document.FDestFileName(), "earlier.lgb");
    // The failure is told by the exception alone. A message about a missing section or item would
    // mean that the merge had started on a cut body.
    EXPECT_TRUE(messages.texts.empty());
}

// A new document has one row with empty names, so neither F nor G is found and each is reported in
// file order. The open still returns true, since sections without a match are no error, and the
// single row stays as it was.
TEST(LoadDestinationStartupTest, EverySectionIsMissingFromTheStartupTable)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenDestinationFile(
        folder.write("dest.lgb", Header() + Section("F", {".A=1"}) + Section("G", {".B=2"}))));
    EXPECT_EQ(messages.texts, (Strings{"Can not find \"F\" in original file",
                                       "Can not find \"G\" in original file"}));
    EXPECT_EQ(Rows(document.table()), Strings{"||||-"});
}

// Translations of earlier merges outlive the bodies they were read from.
TEST(LoadDestinationStartupTest, TranslationsSurviveLaterMergesAndFrees)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", Header() + FormF)));
    ASSERT_TRUE(
        document.OpenDestinationFile(folder.write("a.lgb", Header() + Section("F", {".A=first"}))));
    // Replaces the body of a.lgb as the current destination. The "first" taken from it must stay
    // readable, and .A has no line here that could set it again.
    ASSERT_TRUE(document.OpenDestinationFile(
        folder.write("b.lgb", Header() + Section("F", {"Btn.\x01=second"}))));
    // A section without lines changes no translation; this open serves only to replace the body
    // that "second" came from.
    ASSERT_TRUE(document.OpenDestinationFile(folder.write("c.lgb", Header() + Section("X", {}))));
    // Kind 2 lets go of the destination and kind 1 of the original, so afterwards the document
    // holds neither body. The source texts 1 and OK must survive as well, although they are views
    // into the original's bytes.
    document.FreeLangData(2);
    document.FreeLangData(1);

    EXPECT_EQ(Rows(document.table()),
              (Strings{"F|.A|1|first|.A", "|Btn.Caption|OK|second|Btn.\x01"}));
}

// The searches of the merge as the linear scans that define them.
bool LinearSectionRow(const TranslationTable& table, std::string_view name, int& found)
{
    // The first match wins and the comparison is exact, so "S" and "s" are different sections. An
    // empty name matches the first row with an empty section cell. On failure found keeps its old
    // value, which the callers check.
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.cell(TranslationTable::SectionColumn, row) == name) {
            found = row;
            return true;
        }
    }
    return false;
}

// Looks from the section's row down to the next row that has a section name. With the rows F .A,
// (empty) Btn and G .B, a search from row 0 sees rows 0 and 1 and gives up at row 2. A start at or
// past the row count finds nothing; a negative start is not allowed here, so the caller clamps it.
bool LinearItemRow(const TranslationTable& table, std::string_view name, int sectionRow, int& found)
{
    for (int row = sectionRow; row < table.rowCount(); ++row) {
        // The start row is exempt because its own section cell is normally filled; without the
        // exemption every search would end before it looked at its first item.
        if (row > sectionRow && !table.cell(TranslationTable::SectionColumn, row).empty())
            return false;
        if (table.cell(TranslationTable::ItemColumn, row) == name) {
            found = row;
            return true;
        }
    }
    return false;
}

// Fills random tables, asks the document for every name and start row, and compares with the scans
// above. Both the result and the found row are compared, so a right answer with a wrong row fails
// too.
TEST(RowSearchTest, IndexedSearchesAnswerLikeLinearScans)
{
    // Three of the six entries are empty, so about half of the rows continue the section above
    // them and sections get several rows. S and s check that case counts; with few names,
    // duplicates are frequent.
    const Strings sectionNames{"", "", "", "S", "s", "T"};
    const Strings itemNames{"", "a", "A", "b"};
    // A fixed seed makes a failure repeat on the next run; the round in the report then leads back
    // to the same table.
    std::mt19937 random(12345);
    auto pick = [&random](const Strings& names) {
        return names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
    };
    RecordedMessages messages;
    for (int round = 0; round < 200; ++round) {
        TranslationDocument document(messages);
        TranslationTable& table = document.table();
        // Between 1 and 40 rows, so the smallest table occurs as well as ones with many sections.
        table.raiseRowCount(std::uniform_int_distribution<int>(1, 40)(random));
        // The same document is searched, refilled and searched again, three times in all. An index
        // kept from the previous filling would then answer for cells that are gone.
        for (int change = 0; change < 3; ++change) {
            // Changing the table between searches must not leave a stale index.
            for (int row = 0; row < table.rowCount(); ++row) {
                table.setCell(TranslationTable::SectionColumn, row, pick(sectionNames));
                table.setCell(TranslationTable::ItemColumn, row, pick(itemNames));
            }
            for (const std::string& name : sectionNames) {
                // Both start at -1, a row that no search can return. When nothing is found both
                // must still be -1, so a search that fails may not write to its output.
                int expected = -1;
                int actual = -1;
                ASSERT_EQ(document.FindSectionRow(name, actual),
                          LinearSectionRow(table, name, expected));
                ASSERT_EQ(actual, expected);
            }
            // Each twice, in order or not: a merge goes from section to
            // section, other searches come back to earlier ones.
            std::vector<int> sectionRows(static_cast<std::size_t>(table.rowCount()) + 2);
            // Counts from -1 up to the row count, both of which lie outside the table. For three
            // rows that is -1, 0, 1, 2, 3.
            std::iota(sectionRows.begin(), sectionRows.end(), -1);
            sectionRows.insert(sectionRows.end(), sectionRows.begin(), sectionRows.end());
            // The first filling is searched with start rows in rising order, the later two in
            // random order, so that going back to an earlier section is covered as well.
            if (change > 0)
                std::shuffle(sectionRows.begin(), sectionRows.end(), random);
            for (const int sectionRow : sectionRows) {
                for (const std::string& name : itemNames) {
                    int expected = -1;
                    int actual = -1;
                    // The scan cannot start at -1, so it is run from row 0 and its answer is then
                    // overruled: for a negative start row the document must report nothing found.
                    ASSERT_EQ(document.FindItemRow(name, sectionRow, actual),
                              LinearItemRow(table, name, std::max(sectionRow, 0), expected) &&
                                  sectionRow >= 0)
                        << "round " << round << " name '" << name << "' from " << sectionRow;
                    // For -1 the clamped scan may have set expected to a real row, so that value
                    // is not used; the output must be untouched instead.
                    ASSERT_EQ(actual, sectionRow >= 0 ? expected : -1);
                }
            }
        }
    }
}

// A walk over a section answers each name as the search from its section row
// does: names asked in row order take the quick path until a name comes out of
// order or repeats; a walk told that its names differ must still be exact when
// a name of the section repeats on a later row.
TEST(RowSearchTest, SectionWalksAnswerLikeSearchesFromTheSectionRow)
{
    // Four of the six entries are empty, which makes sections longer than in the test above and
    // gives a walk more rows to step through.
    const Strings sectionNames{"", "", "", "", "S", "T"};
    const Strings itemNames{"", "a", "A", "b", "c"};
    std::mt19937 random(54321);
    auto pick = [&random](const Strings& names) {
        return names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
    };
    for (int round = 0; round < 300; ++round) {
        TranslationTable table;
        table.raiseRowCount(std::uniform_int_distribution<int>(1, 30)(random));
        for (int row = 0; row < table.rowCount(); ++row) {
            table.setCell(TranslationTable::SectionColumn, row, pick(sectionNames));
            table.setCell(TranslationTable::ItemColumn, row, pick(itemNames));
        }
        // Built once the table is filled; the table is not changed while this index is in use.
        const RowIndex index(table);
        // Every row serves as a start, also those with an empty section cell, so walks begin in
        // the middle of a section too.
        for (int sectionRow = 0; sectionRow < table.rowCount(); ++sectionRow) {
            // The names of the rows from the section row on, then a few others.
            Strings asked;
            // Runs to the end of the table and not of the section. The first names follow the row
            // order, later ones belong to other sections and must not be found unless this section
            // has them too.
            for (int row = sectionRow; row < table.rowCount(); ++row)
                asked.emplace_back(table.cell(TranslationTable::ItemColumn, row));
            // Random names at the end break the row order, or repeat a name already asked.
            for (int extra = 0; extra < 3; ++extra)
                asked.push_back(pick(itemNames));
            // Keeps the first occurrence of each name in the order asked: a, b, a, c becomes a, b,
            // c. That meets the promise made to a walk told that its names differ, while the
            // second a is still in the table for it to pass.
            Strings distinct;
            for (const std::string& name : asked) {
                if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
                    distinct.push_back(name);
            }
            // Only the list without repeats may go with true; the full list may ask for a name
            // twice and has to go with false.
            for (const bool distinctNames : {false, true}) {
                const Strings& names = distinctNames ? distinct : asked;
                // A fresh walk for each list, as its progress belongs to one sequence of names.
                // The plain search from the section row gives the expected answer for every name.
                RowIndex::SectionWalk walk = index.walkSection(sectionRow, distinctNames);
                for (const std::string& name : names) {
                    ASSERT_EQ(index.findItem(name, walk), index.findItem(name, sectionRow))
                        << "round " << round << " name '" << name << "' from " << sectionRow;
                }
            }
        }
    }
}

} // namespace
