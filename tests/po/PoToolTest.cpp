// lgbtool export-po and import-po as scripts see them, with gettext's own
// tools as the reference for what a PO file is.
#include "LangFileBuilder.h"
#include "LangFixtures.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace LangFixtures;

namespace {

// Starts lgbtool as a separate process in a temporary folder and compares its exit status, its
// error output and the files it leaves, byte for byte. One table of cases goes from a pair of
// language files to PO and back, the other feeds single PO files to the import; the remaining
// tests cover the locale, sources that are no regular files, a memory limit and bytes PO cannot
// hold. "%D" in arguments and expected messages stands for the folder, so the tables can be
// written before any folder exists.
ProgramRun RunTool(const std::string& arguments, const std::string& folder)
{
    return RunProgram(LGBTOOL_PATH, arguments, folder);
}

// ---- Round trip: export, then import, gives what merge gives ----

struct PairCase
{
    // Becomes part of the test's name, so it must be unique within its table and made of letters
    // and digits.
    const char* name;
    // The number for --codepage; the byte escapes in both files are meant in this code page.
    const char* codePage;
    std::string original;
    std::string destination;
};

// Prints the name alone, which keeps the binary content of the two files out of a failure's
// output.
void PrintTo(const PairCase& test, std::ostream* out)
{
    *out << test.name;
}

class PoRoundTripTest : public testing::TestWithParam<PairCase>
{
};

// Takes two ways from the same pair of files to a translated one: the direct merge, and an export
// to PO followed by an import. The merged file is the reference, so neither result has to be
// spelled out in the table.
TEST_P(PoRoundTripTest, ImportOfTheExportEqualsTheMerge)
{
    const PairCase& test = GetParam();
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", test.original);
    folder.write("dest.lgb", test.destination);
    const std::string codePage = std::string(" --codepage ") + test.codePage;

    // Done, perhaps with the merge's messages about repeated items (status 3).
    const auto done = [](int status) { return status == 0 || status == 3; };
    ASSERT_PRED1(done, RunTool("merge %D/orig.lgb %D/dest.lgb -o %D/merged.lgb", dir).exitStatus);
    ASSERT_PRED1(
        done, RunTool("export-po %D/orig.lgb %D/dest.lgb -o %D/out.po" + codePage, dir).exitStatus);
    // The compiled catalog is thrown away; what counts is the status and the silence. Since the
    // error output must be empty, a mere warning fails the case as well.
    const ProgramRun check = RunProgram(MSGFMT_PATH, "--check -o /dev/null %D/out.po", dir);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_EQ(check.err, "");

    // The file as written, and as gettext's own tools rewrite it.
    for (const std::string rewrite : {"", "--width=20", "--sort-output"}) {
        SCOPED_TRACE("msgcat " + rewrite);
        std::string po = "%D/out.po";
        // The empty entry imports the export as it was written. A width of 20 makes msgcat break
        // strings over many lines, and sorting changes the order of the entries, so the import may
        // depend on neither the layout nor the order.
        if (!rewrite.empty()) {
            po = "%D/rewritten.po";
            ASSERT_EQ(RunProgram(MSGCAT_PATH, rewrite + " -o " + po + " %D/out.po", dir).exitStatus,
                      0);
        }
        // A PO file does not carry the header of a language file, so the import takes it from the
        // destination, as the merged file has it.
        const ProgramRun import = RunTool("import-po %D/orig.lgb " + po +
                                              " -o %D/in.lgb --header-from %D/dest.lgb" + codePage,
                                          dir);
        // Status 3 is not accepted here, unlike above: repeated items have numbered contexts of
        // their own in the PO file, which leaves the import nothing to report.
        EXPECT_EQ(import.exitStatus, 0);
        EXPECT_EQ(import.err, "");
        EXPECT_EQ(ReadFile(dir + "/in.lgb"), ReadFile(dir + "/merged.lgb"));
    }
}

// A control byte after the dot, as in "BtnOK.\x01", is a compact item name, which PO carries by
// its shown name; "Edit.\x04" therefore passes although PO cannot hold the byte itself. Items
// missing from the destination must come back empty. In code page 932 \x95\x5c is one character
// whose second byte equals "\", so escaping byte by byte would spoil it.
const PairCase PairCases[] = {
    {"FormsAndResStrings", "1252",
     Header() +
         Section("FMain", {".Caption=Mail client", "BtnOK.\x01=OK", "BtnOK.\x02=Press OK to go on",
                           "Edit.\x04=a=b", "Memo.\x05=first line of a long text"}) +
         Section(".ResStrings", {"SHello=Hello", "SEmpty=", "SEquals=x = y", "SQuote=\"q\" \\ t"}),
     Header("Deutsch") +
         Section("FMain", {".Caption=E-Mail-Programm", "BtnOK.\x01=", "Edit.\x04=c=d",
                           "Memo.\x05=erste Zeile eines langen Textes"}) +
         Section(".ResStrings",
                 {"SHello=Gr\xfc\xdf dich", "SEquals=x = y = z", "SQuote=\"z\" \\"})},
    {"RepeatedItemsAndSections", "1252",
     Header() + Section("F", {".A=one", ".A=two", ".A#2=three"}) +
         Section("F", {".A=four", "B.\x01=five"}) + Section("G|H\\", {".i=six"}) +
         Section(".ResStrings", {"S=1", "S=2"}),
     Header("Deutsch") + Section("F", {".A=eins", "B.\x01=fuenf"}) +
         Section("G|H\\", {".i=sechs"}) + Section(".ResStrings", {"S=eins"})},
    {"Cyrillic", "1251",
     Header() + Section("FMain", {".Caption=Mail", "L.\x01=\xcf\xee\xf7\xf2\xe0"}),
     Header("Russian") + Section("FMain", {".Caption=\xcf\xee\xf7\xf2\xe0", "L.\x01=\xdf"})},
    {"JapaneseWithBackslashTrailBytes", "932",
     Header() + Section("FMain", {".Caption=Show", "\x95\x5c.\x01=\x95\x5c\x8e\xa6"}),
     Header("Japanese") +
         Section("FMain", {".Caption=\x95\x5c\x8e\xa6", "\x95\x5c.\x01=\x83\x81"})},
};

INSTANTIATE_TEST_SUITE_P(Pairs, PoRoundTripTest, testing::ValuesIn(PairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- import-po: what is taken, what is reported, what is refused ----

const std::string PoHeader = "msgid \"\"\n"
                             "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// .Caption=Mail and BtnOK.\x01=OK in FMain, SHello=Hello in .ResStrings.
const std::string Original = Header() + LangFileBuilder::sample().body();

struct ImportCase
{
    const char* name;
    std::string arguments; // after "import-po %D/orig.lgb"
    std::string po;
    // 0 when nothing was reported, 3 when the file was written but entries were reported, 4 for an
    // invalid PO file, 2 for an invalid language file, 1 for a PO file that cannot be opened and
    // 64 for a wrong option.
    int exitStatus;
    std::string err;
    std::string written = {}; // expected content of %D/out.lgb; empty: none written
    // The cases that leave this out share the one sample; those that need repeated items, other
    // items or an invalid file bring their own.
    std::string original = Original;
};

void PrintTo(const ImportCase& test, std::ostream* out)
{
    *out << test.name;
}

class PoImportToolTest : public testing::TestWithParam<ImportCase>
{
};

// Sets up the same three files for each case and lets the arguments decide which of them the tool
// reads. A new folder per case means that an out.lgb found afterwards comes from this run.
TEST_P(PoImportToolTest, TakesReportsAndExitsAsDocumented)
{
    const ImportCase& test = GetParam();
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", test.original);
    folder.write("de.lgb", Header("Deutsch"));
    folder.write("in.po", test.po);

    const ProgramRun run = RunTool("import-po %D/orig.lgb " + test.arguments, dir);

    EXPECT_EQ(run.exitStatus, test.exitStatus);
    EXPECT_EQ(run.out, "");
    // The tool prints real paths, so the folder's path is put in for "%D" before the comparison.
    EXPECT_EQ(run.err, Expand(test.err, dir));
    // Even a file without translations has a header and is not empty, so an empty expectation can
    // stand for no file at all.
    if (test.written.empty())
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
    else
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
}

// Ends with a space, so that an option can be appended directly.
const std::string In = "%D/in.po -o %D/out.lgb ";

// .Caption, .Hint and .Text translated with a character the code page cannot
// hold, .Other with one it can: each of the three is reported and stays
// empty, never written with the code page's substitute.
ImportCase UnencodableCase(const char* name, const std::string& codePage,
                           const std::string& character)
{
    std::string po = PoHeader;
    std::string err;
    for (const char* item : {".Caption", ".Hint", ".Text"}) {
        const std::string context = std::string("FMain|") + item;
        po += "msgctxt \"" + context + "\"\nmsgid \"x\"\nmsgstr \"a" + character + "b\"\n\n";
        // Grows in step with the PO text, so the messages are expected in the order of the
        // entries.
        err += "Translation of \"" + context + "\" not taken: code page windows-" + codePage +
               " cannot hold \"" + character + "\"\n";
    }
    // Comes after the three refused entries and must still be taken: a refusal ends neither the
    // import nor the writing of the file.
    po += "msgctxt \"FMain|.Other\"\nmsgid \"x\"\nmsgstr \"ok\"\n";
    return {name,
            In + "--codepage " + codePage,
            po,
            3,
            err,
            Header() + Section("FMain", {".Caption=", ".Hint=", ".Text=", ".Other=ok"}),
            Header() + Section("FMain", {".Caption=x", ".Hint=x", ".Text=x", ".Other=x"})};
}

const ImportCase ImportCases[] = {
    {"TakesByContextInAnyOrderWithTheOriginalsHeader", In + "--codepage 1252",
     PoHeader + "msgctxt \".ResStrings|SHello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
                "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Post\"\n",
     0, "",
     Header() + Section("FMain", {".Caption=Post", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello=Hallo"})},
    {"HeaderFromTheDestination", In + "--header-from %D/de.lgb --codepage 1252",
     PoHeader + "msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"OK\"\nmsgstr \"Gut\"\n", 0, "",
     Header("Deutsch") + Section("FMain", {".Caption=", "BtnOK.\x01=Gut"}) +
         Section(".ResStrings", {"SHello="})},
    {"RepeatedItemAndSectionByNumber", In + "--codepage 1252",
     PoHeader + "msgctxt \"F|.A#2\"\nmsgid \"two\"\nmsgstr \"zwei\"\n\n"
                "msgctxt \"F|.A#3\"\nmsgid \"three\"\nmsgstr \"drei\"\n",
     0, "", Header() + Section("F", {".A=", ".A=zwei"}) + Section("F", {".A=drei"}),
     Header() + Section("F", {".A=one", ".A=two"}) + Section("F", {".A=three"})},
    {"CyrillicInto1251", In + "--codepage 1251",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Почта\"\n", 0, "",
     Header() + Section("FMain", {".Caption=\xcf\xee\xf7\xf2\xe0", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"JapaneseInto932", In + "--codepage 932",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"メール\"\n\n"
                "msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"OK\"\nmsgstr \"表示\"\n",
     0, "",
     Header() +
         Section("FMain", {".Caption=\x83\x81\x81\x5b\x83\x8b", "BtnOK.\x01=\x95\x5c\x8e\xa6"}) +
         Section(".ResStrings", {"SHello="})},
    {"PoInAnotherCharset", In + "--codepage 1252",
     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
     "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"K\xe4se\"\n",
     0, "",
     Header() + Section("FMain", {".Caption=K\xe4se", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"ReportsEachEntryNotTakenAsItIs", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|Gone\"\nmsgid \"x\"\nmsgstr \"y\"\n\n"
                "#, fuzzy\nmsgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Post\"\n\n"
                "msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"OK\"\nmsgstr \"Хорошо\"\n\n"
                "msgctxt \".ResStrings|SHello\"\nmsgid \"Hello!\"\nmsgstr \"Hallo!\"\n\n"
                "msgid \"Mail\"\nmsgstr \"Post\"\n",
     3,
     "No item for context \"FMain|Gone\" in the original file\n"
     "Fuzzy translation of \"FMain|.Caption\" not taken\n"
     "Translation of \"FMain|BtnOK.Caption\" not taken: code page windows-1252 cannot hold "
     "\"Х\"\n"
     "Source text of \".ResStrings|SHello\" changed since the export; translation taken\n"
     "No item for context \"\" in the original file\n",
     Header() + Section("FMain", {".Caption=", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello=Hallo!"})},
    UnencodableCase("ReportsEveryUnencodableIn1252", "1252", "Ж"),
    UnencodableCase("ReportsEveryUnencodableIn874", "874", "Ж"),
    UnencodableCase("ReportsEveryUnencodableIn932", "932", "ก"),
    UnencodableCase("ReportsEveryUnencodableIn936", "936", "ก"),
    UnencodableCase("ReportsEveryUnencodableIn949", "949", "ก"),
    UnencodableCase("ReportsEveryUnencodableIn950", "950", "ก"),
    {"PluralEntryNotTaken", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgid_plural \"Mails\"\n"
                "msgstr[0] \"Post\"\nmsgstr[1] \"Posten\"\n",
     3, "Translation of \"FMain|.Caption\" not taken: plural forms are not supported\n",
     Header() + Section("FMain", {".Caption=", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"ReportsLineBreaks", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Po\\nst\"\n", 3,
     "Translation of \"FMain|.Caption\" not taken: a language file line cannot hold a line "
     "break\n",
     Header() + Section("FMain", {".Caption=", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"InvalidPoWithLineNumber", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\nmsgstr \"Post\"\n", 4,
     "%D/in.po:6: end-of-line within string\n"},
    {"DuplicateContextIsInvalid", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Post\"\n\n"
                "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Brief\"\n",
     4, "%D/in.po:9: duplicate message definition\n"},
    {"NulEscapedInAString", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Po\\000st\"\n", 4,
     "%D/in.po:6: NUL byte within string; gettext would cut the string there\n"},
    {"NulInAStringAsItIs", In + "--codepage 1252",
     PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"\"\n\"Po" +
         std::string(1, '\0') + "st\"\n",
     4, "%D/in.po:7: NUL byte within string; gettext would cut the string there\n"},
    // A byte pair of the charset whose second byte is "\" escapes nothing.
    {"ShiftJisPairIsNoEscape", In + "--codepage 932",
     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=SHIFT_JIS\\n\"\n\n"
     "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"\x95\x5c"
     "0\"\n",
     0, "",
     Header() +
         Section("FMain", {".Caption=\x95\x5c"
                           "0",
                           "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"UnknownCharset", In + "--codepage 1252",
     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=FOO-BAR\\n\"\n\n"
     "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"K\xe4se\"\n",
     4, "%D/in.po: unknown charset \"FOO-BAR\"\n"},
    {"UnreadablePoFile", "%D/missing.po -o %D/out.lgb", PoHeader, 1,
     "Cannot open file %D/missing.po\n"},
    {"PoFileThatIsAFolder", "%D -o %D/out.lgb", PoHeader, 1, "Cannot open file %D\n"},
    {"OriginalNotALanguageFile",
     In + "--codepage 1252",
     PoHeader,
     2,
     "%D/orig.lgb is not a valid language file.\n",
     {},
     "not a language file"},
    {"HeaderFromNotALanguageFile", In + "--header-from %D/in.po", PoHeader, 2,
     "%D/in.po is not a valid language file.\n"},
    {"UnknownCodePage", In + "--codepage 1234", PoHeader, 64,
     "lgbtool: unknown code page 1234 (known: 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, "
     "1254, 1255, 1256, 1257, 1258)\nTry 'lgbtool --help' for more information.\n"},
};

INSTANTIATE_TEST_SUITE_P(Imports, PoImportToolTest, testing::ValuesIn(ImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoCodePageTest, WithoutTheOptionTheLocalesCodePageIsUsed)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // "Почта" in code page 1251. Read as 1252, the same bytes would be accented Latin letters.
    folder.write("orig.lgb", Header() + Section("FMain", {".Caption=\xcf\xee\xf7\xf2\xe0"}));
    // The msgid equals the stored source once that is decoded as 1251; otherwise the import would
    // report a changed source text and end with status 3.
    folder.write("in.po", PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Почта\"\n"
                                     "msgstr \"Письмо\"\n");
    // Quoted, so that a path with spaces remains one argument; env then starts the tool with the
    // locale set for that process alone.
    const std::string tool = std::string(" '") + LGBTOOL_PATH + "' ";

    const ProgramRun exported =
        RunProgram("env", "LC_ALL=ru_RU.UTF-8" + tool + "export-po %D/orig.lgb -o %D/out.po", dir);
    const ProgramRun imported = RunProgram(
        "env", "LC_ALL=ru_RU.UTF-8" + tool + "import-po %D/orig.lgb %D/in.po -o %D/out.lgb", dir);

    EXPECT_EQ(exported.exitStatus, 0);
    // The Cyrillic text can appear only if the export chose 1251 by the locale, as no code page is
    // named on the command line.
    EXPECT_NE(ReadFile(dir + "/out.po").find("msgid \"Почта\"\n"), std::string::npos);
    EXPECT_EQ(imported.exitStatus, 0);
    // "Письмо" in 1251, which shows that the import chose the same code page for writing.
    EXPECT_EQ(ReadFile(dir + "/out.lgb"),
              Header() + Section("FMain", {".Caption=\xcf\xe8\xf1\xfc\xec\xee"}));
}

// ---- import-po: what is no PO file to read ----

// gettext would read these without end; a run that hangs is ended by the timeout.
TEST(PoImportSourceTest, ReadsRegularFilesOnly)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", Original);
    // Opening a FIFO to read normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);

    // Both are absolute paths outside the "%D" notation, so the same text serves as argument and
    // in the expected message.
    for (const std::string& po : {dir + "/fifo", std::string("/dev/zero")}) {
        SCOPED_TRACE(po);
        // The timeout program returns 124 when it has to end a run, so a hang shows up as a wrong
        // status after ten seconds instead of blocking the tests.
        const ProgramRun run = RunProgram("timeout",
                                          std::string("10 '") + LGBTOOL_PATH +
                                              "' import-po %D/orig.lgb " + po + " -o %D/out.lgb",
                                          dir);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "Cannot open file " + po + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
    }
}

TEST(PoImportSourceTest, GettextRunningOutOfMemoryIsReportedAsSuch)
{
#ifdef __SANITIZE_ADDRESS__
    // Returns from the test, so nothing below it runs in such a build.
    GTEST_SKIP() << "AddressSanitizer needs more address space than any small limit";
#endif
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", Original);
    // One string that gettext's reader cannot hold under the limit; the
    // program with its libraries starts in about 60 MB.
    folder.write("in.po", PoHeader + "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"" +
                              std::string(48 * 1024 * 1024, 'x') + "\"\n");

    // RLIMIT_AS bounds the address space of the started program. About 60 MB for the start and 48
    // MiB for a single copy of the string already exceed 96 MiB, while the start alone still fits.
    // Changing either size must keep both conditions true.
    const ProgramRun run = RunProgram(LGBTOOL_PATH, "import-po %D/orig.lgb %D/in.po -o %D/out.lgb",
                                      dir, {}, ResourceLimit{RLIMIT_AS, 96 * 1024 * 1024});

    // The PO file itself is valid, so status 4 would be wrong: it would blame the file for what
    // the limit caused.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Out of memory\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
}

// ---- export-po: what PO cannot carry as it is ----

TEST(PoExportToolTest, WritesValidPoAndLeavesOutWhatPoCannotHold)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // Byte 0x04 separates context and source text in gettext's compiled catalogs, so neither can
    // contain it. It stands here in a source text and in a section name, and below in a
    // translation; each of the three places must lead to a message of its own.
    folder.write("orig.lgb",
                 Header() + Section("FMain", {".Caption=Mail", ".Hint=a\x04z", ".Text=Esc"}) +
                     Section("Two\nLines", {".Caption=Two"}) + Section("EOT\x04", {".Caption=x"}));
    // A PO header line can hold neither a line break nor byte 0x04.
    const std::string destinationHeader = Header("Deutsch\x04\n");
    // Gives .Text control bytes, a backslash and quotes, which PO can carry as escapes, and
    // translates the section whose name holds a line break. .Hint and the EOT section have no
    // translation, yet they are reported for their source and their name.
    folder.write("dest.lgb",
                 destinationHeader +
                     Section("FMain", {".Caption=Po\x04st", ".Text=\x1b\x01\x7f\x0b\\\"q\""}) +
                     Section("Two\nLines", {".Caption=Zwei"}));

    const ProgramRun exported =
        RunTool("export-po %D/orig.lgb %D/dest.lgb -o %D/out.po --codepage 1252", dir);

    // The file is written in spite of the three items left out, so the status is 3 and not a
    // refusal.
    EXPECT_EQ(exported.exitStatus, 3);
    EXPECT_EQ(exported.err,
              "Item \"FMain|.Caption\" left out: a PO file cannot hold byte 0x04\n"
              "Item \"FMain|.Hint\" left out: a PO file cannot hold byte 0x04\n"
              "Item \"EOT\\x04|.Caption\" left out: a PO file cannot hold byte 0x04\n");
    const std::string po = ReadFile(dir + "/out.po");
    // In the reference comment the line break stays a visible \n, since a real one would end the
    // comment. The msgctxt opens with an empty string and goes on in one string per line.
    EXPECT_NE(po.find("#: Two\\nLines:.Caption\nmsgctxt \"\"\n\"Two\\n\"\n\"Lines|.Caption\"\n"),
              std::string::npos);
    // The bytes 0x1b, 0x01 and 0x7f appear as three-digit octal escapes, 0x0b as \v, and the
    // backslash and the quotes are escaped by a backslash.
    EXPECT_NE(po.find("msgstr \"\\033\\001\\177\\v\\\\\\\"q\\\"\"\n"), std::string::npos);
    const ProgramRun check = RunProgram(MSGFMT_PATH, "--check -o /dev/null %D/out.po", dir);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_EQ(check.err, "");

    const ProgramRun imported = RunTool(
        "import-po %D/orig.lgb %D/out.po -o %D/in.lgb --header-from %D/dest.lgb --codepage 1252",
        dir);

    // Items without an entry are no reason for a message: the three left out above pass in
    // silence.
    EXPECT_EQ(imported.exitStatus, 0);
    EXPECT_EQ(imported.err, "");
    // .Caption comes back empty although dest.lgb translates it, because its entry was left out.
    // The header returns with its line break and its 0x04, as it is taken from dest.lgb and does
    // not pass through the PO file.
    EXPECT_EQ(ReadFile(dir + "/in.lgb"),
              destinationHeader +
                  Section("FMain", {".Caption=", ".Hint=", ".Text=\x1b\x01\x7f\x0b\\\"q\""}) +
                  Section("Two\nLines", {".Caption=Zwei"}) + Section("EOT\x04", {".Caption="}));
}

} // namespace
