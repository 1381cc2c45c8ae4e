// lgbtool as scripts see it: standard output, standard error, exit status and
// the files it writes.
#include "LangFileBuilder.h"
#include "LangFixtures.h"
#include "ProgramRun.h"
#include "SystemCallFilter.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace LangFixtures;
namespace fs = std::filesystem;

namespace {

struct ToolCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written before the run
    std::string arguments;                                  // "%D" stands for the test's folder
    int exitStatus;
    std::string out;
    std::string err;
    std::string written = {};     // expected content of %D/out.lgb, if any
    std::string report = {};      // expected content of %D/report.tsv, if any
    std::string environment = {}; // variables set for the run, e.g. "LC_ALL=C"
    std::optional<ResourceLimit> limit = {};
};

void PrintTo(const ToolCase& test, std::ostream* out)
{
    *out << test.name;
}

class LgbToolTest : public testing::TestWithParam<ToolCase>
{
};

TEST_P(LgbToolTest, PrintsWritesAndExitsAsDocumented)
{
    const ToolCase& test = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (test.limit && test.limit->resource == RLIMIT_AS)
        GTEST_SKIP() << "the sanitizers need more address space than any small limit";
#endif
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    for (const auto& [name, bytes] : test.files)
        folder.write(name, bytes);

    const ProgramRun run =
        RunProgram(LGBTOOL_PATH, test.arguments, dir, test.environment, test.limit);

    EXPECT_EQ(run.exitStatus, test.exitStatus);
    EXPECT_EQ(run.out, test.out);
    EXPECT_EQ(run.err, Expand(test.err, dir));
    if (!test.written.empty()) {
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
    }
    if (!test.report.empty()) {
        EXPECT_EQ(ReadFile(dir + "/report.tsv"), test.report);
    }
    // Nothing else is left behind, no temporary file in particular.
    std::vector<std::string> expected = {"stderr", "stdout"};
    for (const auto& file : test.files)
        expected.push_back(file.first);
    if (!test.written.empty())
        expected.push_back("out.lgb");
    if (!test.report.empty())
        expected.push_back("report.tsv");
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(FolderEntries(dir), expected);
}

// .Caption=Mail and BtnOK.\x01=OK in FMain, SHello=Hello in .ResStrings.
const std::string Example = Header() + LangFileBuilder::sample().body();
const std::string Translation = Header("Deutsch") +
                                Section("FMain", {"BtnOK.\x01=Gut", ".Nope", "X.\x02=h"}) +
                                Section("Other", {"a=b"});

// Every check finds something in this pair, and the merge reports an item.
const std::string Unchecked =
    Header() +
    Section("FMain", {".Caption=Mail", "BtnOpen.\x01=&Open", "BtnApply.\x01=A&pply",
                      "LblCount.\x01=%d of %d:", "LblName.\x01=&Name", "BtnClose.\x01=&Close"}) +
    Section(".ResStrings", {"S\\Path=Folder: ", "SHello=Hello"});
const std::string Checked =
    Header("Deutsch") +
    Section("FMain", {".Caption=Post", "BtnOpen.\x01=&Abrir", "BtnApply.\x01=&Anwenden",
                      "LblCount.\x01=%d von", "LblName.\x01=Name", "Gone.\x01=Weg"}) +
    Section(".ResStrings", {"S\\Path=Ordner:", "SHello=Hello"});
const std::string CheckedMessages = "Can not find original item: Gone.Caption\n";
const std::string FormFindings =
    "2\tFMain\tBtnOpen.Caption\taccelerator-clash\taccess key \"A\" also used by "
    "BtnApply.Caption\n"
    "4\tFMain\tLblCount.Caption\tplaceholder\tplaceholders differ: missing %d\n"
    "4\tFMain\tLblCount.Caption\tpunctuation\tmissing final \":\"\n"
    "5\tFMain\tLblName.Caption\taccelerator\taccess key missing\n";
const std::string ResourceFindings =
    "7\t.ResStrings\tS\\\\Path\twhitespace\ttrailing spaces differ from the source\n";

// "名前(&N)：" in code page 932: its last byte is an "F" in single-byte code pages.
const std::string Japanese =
    Header("Japanese") + Section("FMain", {"LblName.\x01=\x96\xBC\x91O(&N)\x81"
                                           "F"});
const std::string JapaneseOriginal = Header() + Section("FMain", {"LblName.\x01=&Name:"});
const std::string MisreadJapanese = "1\tFMain\tLblName.Caption\tpunctuation\tmissing final \":\"\n";
const std::string OldOriginal =
    Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK", "Lbl.\x04=Check for new mail"}) +
    Section(".ResStrings", {"SKana=\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49"});
const std::string OldTranslation =
    Header("Deutsch") +
    Section("FMain", {".Caption=Post", "BtnOK.\x01=Gut", "Lbl.\x04=Nach neuer Post sehen"}) +
    Section(".ResStrings", {"SKana=kana"});
// A caption changed, a button renamed, a label renamed and changed, and a
// string renamed and changed in one of five double-byte characters.
const std::string NewOriginal =
    Header() +
    Section("FMain", {".Caption=Mails", "ButtonOK.\x01=OK", "Label.\x04=Check for new mails"}) +
    Section(".ResStrings", {"SKana2=\x83\x43\x83\x43\x83\x45\x83\x47\x83\x49"});
// BtnOK, whose translation moved to ButtonOK, is not reported.
const std::string UpdateMessages =
    "Can not find original item: Lbl.Text\n"
    "Can not find original item: SKana\n"
    "kept: 0, moved: 1, source changed: 1, suggestions: 2, dropped: 2\n";
const std::string Updated =
    Header("Deutsch") + Section("FMain", {".Caption=Post", "ButtonOK.\x01=Gut", "Label.\x04="}) +
    Section(".ResStrings", {"SKana2="});
const std::string UpdateReport =
    "1\tFMain\t.Caption\tsource-changed\tFMain\t.Caption\t0.80\tPost\n"
    "2\tFMain\tButtonOK.Caption\tmoved\tFMain\tBtnOK.Caption\t1.00\tGut\n"
    "3\tFMain\tLabel.Text\tsuggestion\tFMain\tLbl.Text\t0.95\t"
    "Nach neuer Post sehen\n"
    "4\t.ResStrings\tSKana2\tsuggestion\t.ResStrings\tSKana\t%s\tkana\n";

std::string WithSimilarity(const std::string& report, const char* similarity)
{
    std::string text = report;
    text.replace(text.find("%s"), 2, similarity);
    return text;
}

// A .ResStrings section of `count` items "a=", 4 bytes each.
std::string ManyItems(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "a=\r\n";
    return Header() + RawSection(".ResStrings", lines);
}

const ToolCase ToolCases[] = {
    {"DumpOneFile",
     {{"ex.lgb", Example}},
     "dump %D/ex.lgb",
     0,
     "FMain\t.Caption\tMail\tMail\t.Caption\n"
     "\tBtnOK.Caption\tOK\tOK\tBtnOK.\\x01\n"
     ".ResStrings\tSHello\tHello\tHello\tSHello\n",
     ""},
    {"DumpEscapesControlBytes",
     {{"esc.lgb",
       Header() + Section(".ResStrings", {"S=a\\b\tc\x1b\x7f\xe4"}) + Section("F", {".D"})}},
     "dump %D/esc.lgb",
     3,
     ".ResStrings\tS\ta\\\\b\\tc\\x1b\\x7f\xe4\ta\\\\b\\tc\\x1b\\x7f\xe4\tS\n",
     "Invalid lang file item: \\r\\nIn: \\r\\nF\\r\\n.D\n"
     "Can not find \"F\" in original file\n"},
    {"DumpMergedWithMessagesInOrder",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "dump %D/ex.lgb %D/de.lgb",
     3,
     "FMain\t.Caption\tMail\t\t.Caption\n"
     "\tBtnOK.Caption\tOK\tGut\tBtnOK.\\x01\n"
     ".ResStrings\tSHello\tHello\t\tSHello\n",
     "Can not find original item: \n"
     "Can not find original item: X.Hint\n"
     "Can not find \"Other\" in original file\n"},
    {"MergeWritesDestinationHeaderAndTranslations",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "merge %D/ex.lgb %D/de.lgb -o %D/out.lgb",
     3,
     "",
     "Can not find original item: \n"
     "Can not find original item: X.Hint\n"
     "Can not find \"Other\" in original file\n",
     Header("Deutsch") + Section("FMain", {".Caption=", "BtnOK.\x01=Gut"}) +
         Section(".ResStrings", {"SHello="})},
    {"Stats",
     {{"ex.lgb", Example},
      {"de.lgb", Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=Gut"})}},
     "stats %D/ex.lgb %D/de.lgb",
     0,
     "sections: 2\nitems: 3\nempty: 1\nsame: 1\ndifferent: 1\n",
     ""},
    {"RejectedOriginal",
     {{"bad.lgb", "not a language file"}},
     "merge %D/bad.lgb %D/bad.lgb -o %D/out.lgb",
     2,
     "",
     "%D/bad.lgb is not a valid language file.\n"},
    {"RejectedDestination",
     {{"ex.lgb", Example}},
     "dump %D/ex.lgb %D/missing.lgb",
     2,
     "",
     "%D/missing.lgb is not a valid language file.\n"},
    {"OutputThatCannotBeCreated",
     {{"ex.lgb", Example}},
     "merge %D/ex.lgb %D/ex.lgb -o %D/no/out.lgb",
     1,
     "",
     "Cannot create file %D/no/out.lgb\n"},
    {"CheckFindings",
     {{"en.lgb", Unchecked}, {"de.lgb", Checked}},
     "check %D/en.lgb %D/de.lgb --codepage 1252",
     1,
     FormFindings + ResourceFindings,
     CheckedMessages},
    {"CheckAll",
     {{"en.lgb", Unchecked}, {"de.lgb", Checked}},
     "check --all %D/en.lgb %D/de.lgb --codepage=1252",
     1,
     FormFindings + "6\tFMain\tBtnClose.Caption\tuntranslated\tnot translated\n" +
         ResourceFindings + "8\t.ResStrings\tSHello\tsame-as-source\tsame as the source\n",
     CheckedMessages},
    {"CheckIgnoring",
     {{"en.lgb", Unchecked}, {"de.lgb", Checked}},
     "check %D/en.lgb %D/de.lgb --all --ignore accelerator-clash,placeholder --codepage 1252 "
     "--ignore=whitespace,punctuation,untranslated",
     1,
     "5\tFMain\tLblName.Caption\taccelerator\taccess key missing\n"
     "8\t.ResStrings\tSHello\tsame-as-source\tsame as the source\n",
     CheckedMessages},
    {"CheckWithoutFindings", {{"en.lgb", Unchecked}}, "check %D/en.lgb --codepage 1252", 0, "", ""},
    {"CheckDoubleByteCodePage",
     {{"en.lgb", JapaneseOriginal}, {"ja.lgb", Japanese}},
     "check %D/en.lgb %D/ja.lgb --codepage 932",
     0,
     "",
     ""},
    {"CheckMisreadCodePage",
     {{"en.lgb", JapaneseOriginal}, {"ja.lgb", Japanese}},
     "check %D/en.lgb %D/ja.lgb --codepage 1252",
     1,
     MisreadJapanese,
     ""},
    {"CheckCodePageOfJapaneseLocale",
     {{"en.lgb", JapaneseOriginal}, {"ja.lgb", Japanese}},
     "check %D/en.lgb %D/ja.lgb",
     0,
     "",
     "",
     "",
     "",
     "LC_ALL=ja_JP.UTF-8"},
    {"CheckCodePageOfGermanLocale",
     {{"en.lgb", JapaneseOriginal}, {"ja.lgb", Japanese}},
     "check %D/en.lgb %D/ja.lgb",
     1,
     MisreadJapanese,
     "",
     "",
     "",
     "LC_ALL=de_DE.UTF-8"},
    {"CheckRejectedFile",
     {{"bad.lgb", "not a language file"}},
     "check %D/bad.lgb --codepage 1252",
     2,
     "",
     "%D/bad.lgb is not a valid language file.\n"},
    {"CheckUnknownId",
     {{"en.lgb", Unchecked}},
     "check %D/en.lgb --ignore accelerator,grammar",
     64,
     "",
     "lgbtool: unknown check id grammar\nTry 'lgbtool --help' for more information.\n"},
    // Messages for people follow the locale; LC_ALL=C keeps them English.
    {"UsageErrorInGerman",
     {{"en.lgb", Unchecked}},
     "check %D/en.lgb --ignore accelerator,grammar",
     64,
     "",
     "lgbtool: unbekannte Prüfungskennung grammar\n"
     "„lgbtool --help“ liefert weitere Informationen.\n",
     "",
     "",
     "LANGUAGE= LC_ALL=de_DE.UTF-8"},
    {"UsageErrorInCLocale",
     {{"en.lgb", Unchecked}},
     "check %D/en.lgb --ignore accelerator,grammar",
     64,
     "",
     "lgbtool: unknown check id grammar\nTry 'lgbtool --help' for more information.\n",
     "",
     "",
     "LANGUAGE=de LANG=de_DE.UTF-8 LC_ALL=C"},
    // A file name that is not UTF-8 is put into a German message as it is.
    {"RejectedFileInGerman",
     {{"b\xE4"
       "d.lgb",
       "not a language file"}},
     "dump %D/b\xE4"
     "d.lgb",
     2,
     "",
     "%D/b\xE4"
     "d.lgb ist keine gültige Sprachdatei.\n",
     "",
     "",
     "LANGUAGE= LC_ALL=de_DE.UTF-8"},
    // The names in a document's message stay the file's bytes.
    {"MergeMessagesInGerman",
     {{"ex.lgb", Example},
      {"de.lgb", Header() + Section("FMain", {"BtnOK.\x01=Gut", "X\xC4.\x02=Tipp"}) +
                     Section("Other", {"A=B"})}},
     "dump %D/ex.lgb %D/de.lgb",
     3,
     "FMain\t.Caption\tMail\t\t.Caption\n"
     "\tBtnOK.Caption\tOK\tGut\tBtnOK.\\x01\n"
     ".ResStrings\tSHello\tHello\t\tSHello\n",
     "Originaleintrag nicht gefunden: X\xC4.Hint\n"
     "\xE2\x80\x9EOther\xE2\x80\x9C nicht in der Originaldatei gefunden\n",
     "",
     "",
     "LANGUAGE= LC_ALL=de_DE.UTF-8"},
    // A file that cannot be written is said in the user's language too.
    {"UnwritableOutputInGerman",
     {{"ex.lgb", Example}},
     "merge %D/ex.lgb %D/ex.lgb -o %D/missing/out.lgb",
     1,
     "",
     "Die Datei %D/missing/out.lgb kann nicht angelegt werden\n",
     "",
     "",
     "LANGUAGE= LC_ALL=de_DE.UTF-8"},
    {"CheckUnknownCodePage",
     {{"en.lgb", Unchecked}},
     "check %D/en.lgb --codepage 65001",
     64,
     "",
     "lgbtool: unknown code page 65001 (known: 874, 932, 936, 949, 950, 1250, 1251, 1252, "
     "1253, "
     "1254, 1255, 1256, 1257, 1258)\nTry 'lgbtool --help' for more information.\n"},
    {"CheckOptionsElsewhere",
     {{"en.lgb", Unchecked}},
     "dump %D/en.lgb --all",
     64,
     "",
     "lgbtool: --all and --ignore belong to check\nTry 'lgbtool --help' for more "
     "information.\n"},
    {"UpdateWritesReportAndSummary",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/report.tsv --codepage "
     "932",
     3, // the merge's messages, as the merge exits
     "",
     UpdateMessages,
     Updated,
     WithSimilarity(UpdateReport, "0.80")},
    // Read as single bytes, the double-byte strings differ in one of ten.
    {"UpdateComparesInTheGivenCodePage",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update --codepage=1252 --report=%D/report.tsv %D/new.lgb %D/old.lgb %D/de.lgb -o "
     "%D/out.lgb",
     3, // the merge's messages, as the merge exits
     "",
     UpdateMessages,
     Updated,
     WithSimilarity(UpdateReport, "0.90")},
    {"UpdateRejectsOldDestination",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", "not a language file"}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/report.tsv",
     2,
     "",
     "%D/de.lgb is not a valid language file.\n"},
    {"UpdateUnknownCodePage",
     {},
     "update a b c -o d --codepage 65001",
     64,
     "",
     "lgbtool: unknown code page 65001 (known: 874, 932, 936, 949, 950, 1250, 1251, 1252, "
     "1253, "
     "1254, 1255, 1256, 1257, 1258)\nTry 'lgbtool --help' for more information.\n"},
    {"UpdateWithoutOutput",
     {},
     "update a b c",
     64,
     "",
     "lgbtool: update needs -o OUTPUT\nTry 'lgbtool --help' for more information.\n"},
    {"ReportBelongsToUpdate",
     {},
     "merge a b -o c --report d",
     64,
     "",
     "lgbtool: --report belongs to update\nTry 'lgbtool --help' for more "
     "information.\n"},
    {"HeaderOnlyOriginalWritesHeaderWithMessages",
     {{"hdr.lgb", Header()}, {"de.lgb", Translation}},
     "merge %D/hdr.lgb %D/de.lgb -o %D/out.lgb",
     3,
     "",
     "Can not find \"FMain\" in original file\n"
     "Can not find \"Other\" in original file\n",
     Header("Deutsch")},
    {"FileSizeLimitStopsTheWriteWithAnError",
     {{"big.lgb", Header() + Section(".ResStrings", {"S=" + std::string(64 * 1024, 'x')})}},
     "merge %D/big.lgb %D/big.lgb -o %D/out.lgb",
     1,
     "",
     "Stream write error\n",
     "",
     "",
     "",
     ResourceLimit{RLIMIT_FSIZE, 16 * 1024}},
    // 3,000,000 rows need far more than the limit; the file itself is 12 MB, and
    // the program with its libraries starts in about 60 MB.
    {"OutOfMemoryWritesNothing",
     {{"many.lgb", ManyItems(3000000)}},
     "merge %D/many.lgb %D/many.lgb -o %D/out.lgb",
     1,
     "",
     "Out of memory\n",
     "",
     "",
     "",
     ResourceLimit{RLIMIT_AS, 96 * 1024 * 1024}},
    // Two names of one file where writing would lose one: refused before
    // anything is read or written.
    {"MergeOutputOverOriginal",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "merge %D/ex.lgb %D/de.lgb -o %D/./ex.lgb",
     64,
     "",
     "lgbtool: OUTPUT would overwrite ORIGINAL\nTry 'lgbtool --help' for more information.\n"},
    {"ExportPoOverDestination",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "export-po %D/ex.lgb %D/de.lgb -o %D/de.lgb",
     64,
     "",
     "lgbtool: OUTPUT would overwrite DESTINATION\nTry 'lgbtool --help' for more "
     "information.\n"},
    {"ImportPoOverPo",
     {{"ex.lgb", Example}, {"de.po", "msgid \"\"\nmsgstr \"\"\n"}},
     "import-po %D/ex.lgb %D/de.po -o %D/de.po",
     64,
     "",
     "lgbtool: OUTPUT would overwrite PO\nTry 'lgbtool --help' for more information.\n"},
    {"UpdateOutputOverOldOriginal",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/old.lgb",
     64,
     "",
     "lgbtool: OUTPUT would overwrite OLD_ORIGINAL\nTry 'lgbtool --help' for more "
     "information.\n"},
    {"UpdateReportOverOldDestination",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/de.lgb",
     64,
     "",
     "lgbtool: --report FILE would overwrite OLD_DESTINATION\nTry 'lgbtool --help' for more "
     "information.\n"},
    // Neither exists yet: the same path is the same file.
    {"UpdateReportOverOutput",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/./out.lgb",
     64,
     "",
     "lgbtool: --report FILE would overwrite OUTPUT\nTry 'lgbtool --help' for more "
     "information.\n"},
    // Saving over the destination is what a save does: its translations are
    // in the output.
    {"MergeOutputOverDestination",
     {{"ex.lgb", Example}, {"out.lgb", Translation}},
     "merge %D/ex.lgb %D/out.lgb -o %D/out.lgb",
     3,
     "",
     "Can not find original item: \n"
     "Can not find original item: X.Hint\n"
     "Can not find \"Other\" in original file\n",
     Header("Deutsch") + Section("FMain", {".Caption=", "BtnOK.\x01=Gut"}) +
         Section(".ResStrings", {"SHello="})},
    {"UpdateOutputOverOldDestination",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"out.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/out.lgb -o %D/out.lgb --codepage 932",
     3,
     "",
     UpdateMessages,
     Updated},
    // Both outputs are created before either is written.
    {"UpdateReportThatCannotBeCreatedWritesNoOutput",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/no/report.tsv",
     1,
     "",
     "Can not find original item: Lbl.Text\n"
     "Can not find original item: SKana\n"
     "Cannot create file %D/no/report.tsv\n"},
    {"WrongUsage",
     {},
     "merge a b",
     64,
     "",
     "lgbtool: merge needs -o OUTPUT\nTry 'lgbtool --help' for more information.\n"},
    {"EmptyOutputName",
     {},
     "merge a b -o ''",
     64,
     "",
     "lgbtool: the OUTPUT file name is empty\nTry 'lgbtool --help' for more information.\n"},
    {"EmptyOutputNameInLongOption",
     {},
     "merge a b --output=",
     64,
     "",
     "lgbtool: the OUTPUT file name is empty\nTry 'lgbtool --help' for more information.\n"},
};

INSTANTIATE_TEST_SUITE_P(Commands, LgbToolTest, testing::ValuesIn(ToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether `pid` has a file open in `folder` other than the ones named: the
// output being written.
bool WritesInto(pid_t pid, const fs::path& folder, const std::vector<std::string>& known)
{
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(fd.path(), error);
        if (!error && target.parent_path() == folder &&
            std::find(known.begin(), known.end(), target.filename()) == known.end())
            return true;
    }
    return false;
}

// A merge killed while it writes leaves the old or the new file, whole, and
// no other name: an unfinished file has none.
TEST(LgbToolKillTest, KilledWhileWritingLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += ".Item" + std::to_string(i) + "=" + std::string(8 * 1024, 'x') + "\r\n";
    const std::string big = Header() + RawSection("F", lines);
    const std::string input = folder.write("big.lgb", big);
    const std::string output = folder.write("out.lgb", "old");
    const std::vector<std::string> known = {"big.lgb", "out.lgb", "stderr", "stdout"};
    const std::string command = std::string("exec '") + LGBTOOL_PATH + "' merge '" + input + "' '" +
                                input + "' -o '" + output + "' >'" + folder.file("stdout") +
                                "' 2>'" + folder.file("stderr") + "'";
    int killed = 0;
    for (int round = 0; round < 5; ++round) {
        const pid_t child = StartShell(command);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (WritesInto(child, folder.path(), known)) {
                ::kill(child, SIGKILL);
                status = WaitFor(child);
                killed += WIFSIGNALED(status);
                break;
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(FolderEntries(folder.path()), known) << "round " << round;
        const std::string written = ReadFile(output);
        EXPECT_TRUE(written == "old" || written == big) << "round " << round;
    }
    EXPECT_GT(killed, 0); // at least one kill landed while the output was open
}

// A merge of a clean pair: no messages, the destination written back as it was.
const std::string CleanTranslation = Header("Deutsch") +
                                     Section("FMain", {".Caption=Post", "BtnOK.\x01=Gut"}) +
                                     Section(".ResStrings", {"SHello=Hallo"});

// A read error in the destination's header once the check has read it whole:
// the second read of the file fails. Loaded as it came, the file had no
// items, and the save would have emptied every translation.
TEST(LgbToolReadErrorTest, HeaderThatCannotBeReadIsAnError)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    if (RunProgram("strace", "-f -qq -o /dev/null true", dir).exitStatus != 0)
        GTEST_SKIP() << "strace is missing or may not trace here";
    const std::string destination = folder.write("de.lgb", CleanTranslation);
    folder.write("ex.lgb", Example);

    // LeakSanitizer cannot work in a traced process; the other runs of
    // lgbtool check its leaks.
    const ProgramRun run = RunProgram("strace",
                                      "-f -qq -o /dev/null -P %D/de.lgb -e trace=read "
                                      "-e inject=read:error=EIO:when=2 '" LGBTOOL_PATH
                                      "' merge %D/ex.lgb %D/de.lgb -o %D/de.lgb",
                                      dir, "ASAN_OPTIONS=detect_leaks=0");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Stream read error\n");
    EXPECT_EQ(ReadFile(destination), CleanTranslation);
}

// Where no thread can be started, the destination loads on the calling
// thread. As root no process limit holds, so the thread is kept out by its
// stack: with the stack limit at 256 MB a thread asks for a stack of that
// size, which an address-space limit of 200 MB cannot map; the program
// itself starts in about 60 MB.
TEST(LgbToolThreadTest, PairLoadsWhereNoThreadCanStart)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than any small limit";
#endif
    TemporaryFolder folder;
    folder.write("ex.lgb", Example);
    folder.write("de.lgb", CleanTranslation);
    const std::string command =
        "ulimit -s 262144 && exec '" + std::string(LGBTOOL_PATH) +
        Expand("' merge %D/ex.lgb %D/de.lgb -o %D/out.lgb 2>%D/stderr", folder.path().string());

    const int status = WaitFor(StartShell(command, ResourceLimit{RLIMIT_AS, 200 * 1024 * 1024}));

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(folder.file("stderr"));
    EXPECT_EQ(ReadFile(folder.file("stderr")), "");
    EXPECT_EQ(ReadFile(folder.file("out.lgb")), CleanTranslation);
}

std::vector<std::string> HiddenFiles(const fs::path& folder)
{
    std::vector<std::string> hidden = FolderEntries(folder);
    std::erase_if(hidden, [](const std::string& name) { return !name.starts_with(".lgb-"); });
    return hidden;
}

// Where the file system makes no unnamed file, a writer killed before its
// file took its name leaves a hidden file. A later write into the folder
// removes it once its process is gone and it has been left alone for an hour
// (a writer on another machine may share the folder), and keeps that of a
// process still running.
TEST(LgbToolKillTest, NextWriteRemovesWhatAKilledWriterLeft)
{
    TemporaryFolder folder;
    const std::string input = folder.write("ex.lgb", Example);
    const std::string output = folder.write("out.lgb", "old");
    const std::string command = "exec '" + std::string(LGBTOOL_PATH) +
                                Expand("' merge %D/ex.lgb %D/ex.lgb -o %D/out.lgb "
                                       ">%D/stdout 2>%D/stderr",
                                       folder.path().string());
    const auto merge = [&command](bool killAtSync) {
        return WaitFor(StartShell(command, ResourceLimit{RLIMIT_CORE, 0},
                                  [killAtSync] { return RefuseUnnamedFiles(killAtSync); }));
    };
    const auto backdate = [&folder](const std::string& name) {
        fs::last_write_time(folder.path() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(2));
    };

    const int killed = merge(true);
    if (WIFEXITED(killed) && WEXITSTATUS(killed) == 125)
        GTEST_SKIP() << "the system takes no seccomp filter";
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(ReadFile(output), "old");
    const std::vector<std::string> left = HiddenFiles(folder.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ReadFile(folder.file(left[0])), Example);

    const std::string running = ".lgb-" + std::to_string(::getpid()) + "-abcdef";
    folder.write(running, "still being written");
    backdate(running);
    for (const bool quiet : {false, true}) {
        if (quiet)
            backdate(left[0]);
        const int status = merge(false);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadFile(output), Example);
        std::vector<std::string> expected = {running};
        if (!quiet)
            expected.push_back(left[0]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(HiddenFiles(folder.path()), expected) << (quiet ? "quiet" : "just killed");
    }
}

} // namespace
