// Loading an original into the table: rows, keys and the invalid-item message.
#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;
using Strings = std::vector<std::string>;

namespace {

// One original body and the whole table it must produce. The body has no header; the test adds it.
struct LoadCase
{
    const char* name;
    std::string body;
    // One string per table row: section, item, source, translation and key, parted by bars. The
    // section stands only in the first row of its section, the translation is empty after loading
    // an original, and "-" takes the place of the key in a row without an item.
    Strings rows;
    // Every message of the load in order; empty means that bad lines were passed over silently.
    Strings messages;
};

// Shows the case name in reports, where the default would print raw bytes.
void PrintTo(const LoadCase& test, std::ostream* out)
{
    *out << test.name;
}

class LoadOriginalTest : public testing::TestWithParam<LoadCase>
{
};

// Opening must return true for every body, even one without any section: what cannot be read as an
// item costs rows or causes messages, but does not reject the file.
TEST_P(LoadOriginalTest, FillsRowsAndReportsInvalidItems)
{
    const LoadCase& test = GetParam();
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);

    ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", Header() + test.body)));

    EXPECT_EQ(Rows(document.table()), test.rows);
    EXPECT_EQ(messages.texts, test.messages);
}

// In a form section a line is an item when it starts with a dot, or when a dot, a known code byte
// and an equals sign follow one another; BtnOK.\x01=OK gives the item BtnOK.Caption and keeps the
// byte in the key. So a=b.\x01=Text splits after the code byte, not at the first equals sign. In
// .ResStrings the first equals sign splits the line, and an empty name is skipped. The literal
// "X.\x01" "a" is in two parts because the escape would otherwise take the a as a hex digit.
const LoadCase LoadCases[] = {
    {"CompactKeepsCodeByteInKey",
     Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK"}) +
         Section(".ResStrings", {"SHello=Hello"}),
     {"FMain|.Caption|Mail||.Caption", "|BtnOK.Caption|OK||BtnOK.\x01",
      ".ResStrings|SHello|Hello||SHello"},
     {}},
    {"SectionWithoutItemsHasNoRows",
     Section("A", {".a=1", ".b=2", ".c=3"}) + Section("B", {}) + Section("C", {".d=4", ".e=5"}),
     {"A|.a|1||.a", "|.b|2||.b", "|.c|3||.c", "C|.d|4||.d", "|.e|5||.e"},
     {}},
    {"NoItemLeavesLastSectionNameInSingleRow",
     Section("A", {"not an item"}) + Section("B", {}),
     {"B||||-"},
     {}},
    {"BodyWithoutSectionsGivesEmptyRow", "no marker here", {"||||-"}, {}},
    {"DotLineWithoutEqualsIsReportedAndSkipped",
     Section("F", {".Caption", ".Hint=h"}),
     {"F|.Hint|h||.Hint"},
     {"Invalid lang file item: \r\nIn: \r\nF\r\n.Caption"}},
    {"LinesThatAreNoItemsAreSkippedSilently",
     Section("F", {"", "X.\x07=a",
                   "X.\x01"
                   "a",
                   "A.B\x01=x", "plain"}) +
         Section(".ResStrings", {"=x", "no equals", "S="}),
     {".ResStrings|S|||S"},
     {}},
    {"ResStringsInOtherCaseIsAFormSection",
     Section(".resstrings", {"S=1", ".D=2", "C.\x04=3"}),
     {".resstrings|.D|2||.D", "|C.Text|3||C.\x04"},
     {}},
    {"ValueKeepsItsEqualsSigns",
     Section(".ResStrings", {"SMsg=a=b"}) + Section("F", {"C.\x01=x=y", ".P=q=r"}),
     {".ResStrings|SMsg|a=b||SMsg", "F|C.Caption|x=y||C.\x01", "|.P|q=r||.P"},
     {}},
    {"CompactKeyIsTheDecodedKeyPart",
     Section("F", {"a=b.\x01=Text", "=.\x02="}),
     {"F|a=b.Caption|Text||a=b.\x01", "|=.Hint|||=.\x02"},
     {}},
    {"DuplicateItemsGiveTwoRows", Section("F", {".A=1", ".A=2"}), {"F|.A|1||.A", "|.A|2||.A"}, {}},
    {"SectionsNamedAlikeEachReadTheirOwnLines",
     Section("Form1", {".A=1"}) + Section("FORM1", {".B=2"}),
     {"Form1|.A|1||.A", "FORM1|.B|2||.B"},
     {}},
    {"LoneLfAndCrEndLinesToo",
     RawSection("F", ".A=1\n.B=2\r.C=3"),
     {"F|.A|1||.A", "|.B|2||.B", "|.C|3||.C"},
     {}},
};

// Each test bears the name of its case, so names in the table must differ and may not contain
// blanks or dots.
INSTANTIATE_TEST_SUITE_P(Files, LoadOriginalTest, testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table is never without a row: before any file is opened there is one with empty cells. The
// headers compare equal to value-initialised ones.
TEST(TranslationDocumentTest, StartsWithOneEmptyRowAndZeroHeaders)
{
    RecordedMessages messages;
    TranslationDocument document(messages);
    EXPECT_EQ(Rows(document.table()), Strings{"||||-"});
    EXPECT_EQ(document.FOrigHeader(), Lang::LangFileHeader{});
    EXPECT_EQ(document.FDestHeader(), Lang::LangFileHeader{});
}

// Goes from three rows to one, and then to an original without items, so leftover rows or cells of
// a longer table would be seen.
TEST(TranslationDocumentTest, SecondOriginalReplacesEveryRowOfTheFirst)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenLgbFile(folder.write(
        "first.lgb", Header() + Section("A", {".a=1", ".b=2"}) + Section("B", {".c=3"}))));
    // Row 2 is .c of section B, the last row. The text typed there must vanish with its row when
    // the shorter original is loaded.
    document.table().setCell(TranslationTable::TranslationColumn, 2, "typed");

    ASSERT_TRUE(
        document.OpenOriginalFile(folder.write("second.lgb", Header() + Section("N", {".z=9"}))));
    EXPECT_EQ(Rows(document.table()), Strings{"N|.z|9||.z"});

    // A section without items still leaves its name in the single row, but source, translation and
    // key of the earlier .z must be gone.
    ASSERT_TRUE(
        document.OpenOriginalFile(folder.write("empty.lgb", Header() + Section("E", {"no item"}))));
    EXPECT_EQ(Rows(document.table()), Strings{"E||||-"});
}

// Passes the length explicitly, so zero bytes inside the header do not end the string and the
// result can be compared with what Header() wrote.
std::string HeaderBytes(const Lang::LangFileHeader& header)
{
    return {reinterpret_cast<const char*>(header.data()), header.size()};
}

// Opens in the order destination, original, then one file as both, because each command replaces a
// different part of the state: the destination command its own header, the original command both
// headers, the last one everything.
TEST(TranslationDocumentTest, OpenCommandsSetNamesAndHeaders)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    // The two files carry different language names in their headers, so a comparison of header
    // bytes tells which file a header came from.
    const std::string original =
        folder.write("orig.lgb", Header("English") + Section("F", {".A=1"}));
    const std::string destination =
        folder.write("dest.lgb", Header("Deutsch") + Section("F", {".A=eins"}));

    // No original is open yet, which is allowed: the header and the name are taken although
    // section F has no match in the startup table.
    ASSERT_TRUE(document.OpenDestinationFile(destination));
    EXPECT_EQ(HeaderBytes(document.FDestHeader()), Header("Deutsch"));
    ASSERT_TRUE(document.OpenOriginalFile(original));
    // The original's header replaces the destination's; the name stays.
    EXPECT_EQ(HeaderBytes(document.FOrigHeader()), Header("English"));
    EXPECT_EQ(HeaderBytes(document.FDestHeader()), Header("English"));
    EXPECT_EQ(document.FOrigFileName(), original);
    EXPECT_EQ(document.FDestFileName(), destination);

    ASSERT_TRUE(document.OpenLgbFile(destination));
    EXPECT_EQ(document.FOrigFileName(), destination);
    EXPECT_EQ(HeaderBytes(document.FOrigHeader()), Header("Deutsch"));
    // Source and translation are both "eins", since the former destination file now serves as both
    // sides.
    EXPECT_EQ(Rows(document.table()), Strings{"F|.A|eins|eins|.A"});
}

// A file that consists of a header alone opens with true and its header is taken, but there is no
// body to load. The table therefore keeps the rows of the file before, and no message appears.
TEST(TranslationDocumentTest, OriginalThatCannotBeLoadedKeepsTheTable)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenLgbFile(folder.write("full.lgb", Header() + Section("A", {".a=1"}))));
    const Strings before = Rows(document.table());

    const std::string headerOnly = Header("Deutsch");
    ASSERT_TRUE(document.OpenOriginalFile(folder.write("header.lgb", headerOnly)));

    EXPECT_EQ(Rows(document.table()), before);
    // The body and sections of the earlier original are released even though the rows read from it
    // stay, so the table's texts may not depend on the document's hold on that body.
    EXPECT_FALSE(document.FOrigData());
    EXPECT_FALSE(document.FOrigSections());
    EXPECT_EQ(HeaderBytes(document.FOrigHeader()), headerOnly);
    EXPECT_TRUE(messages.texts.empty());
}

// A file that all three open commands must refuse.
struct RejectedCase
{
    const char* name;
    std::string bytes; // empty: no file at all
};

void PrintTo(const RejectedCase& test, std::ostream* out)
{
    *out << test.name;
}

class RejectedFileTest : public testing::TestWithParam<RejectedCase>
{
};

// Each command must return false and leave rows, headers, names and bodies alone. The three run
// one after another on the same document, so the state is checked once after all of them.
TEST_P(RejectedFileTest, OpenCommandsChangeNothing)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    const std::string good = folder.write("good.lgb", Header() + Section("A", {".a=1"}));
    // A good pair has to be open first; on a new document, "nothing changed" could not be told
    // from "everything was cleared".
    ASSERT_TRUE(document.OpenLgbFile(good));
    const Strings rows = Rows(document.table());
    // A copy taken before the refused opens. It serves for both sides, because one file was opened
    // as both and the two headers are equal.
    const Lang::LangFileHeader header = document.FDestHeader();
    // For the case without bytes only the path is formed and no file is written, so the opens meet
    // a missing file.
    const std::string bad = GetParam().bytes.empty() ? folder.file("missing.lgb")
                                                     : folder.write("bad.lgb", GetParam().bytes);

    EXPECT_FALSE(document.OpenLgbFile(bad));
    EXPECT_FALSE(document.OpenOriginalFile(bad));
    EXPECT_FALSE(document.OpenDestinationFile(bad));

    EXPECT_EQ(Rows(document.table()), rows);
    EXPECT_EQ(document.FOrigHeader(), header);
    EXPECT_EQ(document.FDestHeader(), header);
    EXPECT_EQ(document.FOrigFileName(), good);
    EXPECT_EQ(document.FDestFileName(), good);
    EXPECT_TRUE(document.FOrigData() && document.FDestData());
}

// WrongMagic swaps the first four bytes and keeps the rest of the header and a valid body, so only
// those bytes can be the cause of the refusal. ShorterThanHeader ends after 187 bytes of an
// otherwise good header.
const RejectedCase RejectedCases[] = {
    {"Missing", ""},
    {"ShorterThanHeader", Header().substr(0, 187)},
    {"WrongMagic", "\x3D\x25\x0B\x01" + Header().substr(4) + Section("A", {".a=1"})},
};

INSTANTIATE_TEST_SUITE_P(Files, RejectedFileTest, testing::ValuesIn(RejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A kind passed to FreeLangData and which of the two sides must still hold its data afterwards.
struct FreeCase
{
    // 1 stands for the original and 2 for the destination. The neighbours 0 and 3 must do nothing;
    // 3 in particular does not mean both.
    int kind;
    bool origLeft;
    bool destLeft;
};

class FreeLangDataTest : public testing::TestWithParam<FreeCase>
{
};

// The file is opened as both sides, so the two start from the same body. Freeing one side must not
// take the data from the other.
TEST_P(FreeLangDataTest, ReleasesOnlyItsKind)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenLgbFile(folder.write("a.lgb", Header() + Section("A", {".a=1"}))));
    const Strings rows = Rows(document.table());

    document.FreeLangData(GetParam().kind);
    document.FreeLangData(GetParam().kind); // a second time does nothing more

    // Data and sections of a side go together: the sections must not remain when the data they
    // belong to is released.
    EXPECT_EQ(bool(document.FOrigData()), GetParam().origLeft);
    EXPECT_EQ(bool(document.FOrigSections()), GetParam().origLeft);
    EXPECT_EQ(bool(document.FDestData()), GetParam().destLeft);
    EXPECT_EQ(bool(document.FDestSections()), GetParam().destLeft);
    EXPECT_EQ(Rows(document.table()), rows); // the table keeps its texts
    // Freeing touches the loaded data only; the names stay for commands that come later.
    EXPECT_FALSE(document.FOrigFileName().empty());
    EXPECT_FALSE(document.FDestFileName().empty());
}

// Tests are named Kind0 to Kind3 after the value, as the cases have no name of their own.
INSTANTIATE_TEST_SUITE_P(Kinds, FreeLangDataTest,
                         testing::Values(FreeCase{0, true, true}, FreeCase{1, false, true},
                                         FreeCase{2, true, false}, FreeCase{3, true, true}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

} // namespace
