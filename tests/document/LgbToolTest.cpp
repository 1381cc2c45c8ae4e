// lgbtool as scripts see it: standard output, standard error, exit status and
// the files it writes.
#include "LangFixtures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace LangFixtures;

namespace {

struct ToolCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written before the run
    std::string arguments;                                  // "%D" stands for the test's folder
    int exitStatus;
    std::string out;
    std::string err;
    std::string written = {}; // expected content of %D/out.lgb, if any
    std::string report = {};  // expected content of %D/report.tsv, if any
};

void PrintTo(const ToolCase& test, std::ostream* out)
{
    *out << test.name;
}

std::string Expand(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("%D"); at != std::string::npos; at = text.find("%D", at))
        text.replace(at, 2, folder);
    return text;
}

class LgbToolTest : public testing::TestWithParam<ToolCase>
{
};

TEST_P(LgbToolTest, PrintsWritesAndExitsAsDocumented)
{
    const ToolCase& test = GetParam();
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    for (const auto& [name, bytes] : test.files)
        folder.write(name, bytes);

    const std::string command = std::string("'") + LGBTOOL_PATH + "' " +
                                Expand(test.arguments, dir) + " >'" + dir + "/stdout' 2>'" + dir +
                                "/stderr'";
    const int status = std::system(command.c_str());

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), test.exitStatus);
    EXPECT_EQ(ReadFile(dir + "/stdout"), test.out);
    EXPECT_EQ(ReadFile(dir + "/stderr"), Expand(test.err, dir));
    if (test.written.empty())
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
    else
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
    if (test.report.empty())
        EXPECT_FALSE(std::filesystem::exists(dir + "/report.tsv"));
    else
        EXPECT_EQ(ReadFile(dir + "/report.tsv"), test.report);
}

const std::string Example = Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK"}) +
                            Section(".ResStrings", {"SHello=Hello"});
const std::string Translation = Header("Deutsch") +
                                Section("FMain", {"BtnOK.\x01=Gut", ".Nope", "X.\x02=h"}) +
                                Section("Other", {"a=b"});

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
const std::string UpdateMessages =
    "Can not find original item: BtnOK.Caption\n"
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
     0,
     ".ResStrings\tS\ta\\\\b\\tc\\x1b\\x7f\xe4\ta\\\\b\\tc\\x1b\\x7f\xe4\tS\n",
     "Invalid lang file item: \\r\\nIn: \\r\\nF\\r\\n.D\n"
     "Can not find \"F\" in original file\n"},
    {"DumpMergedWithMessagesInOrder",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "dump %D/ex.lgb %D/de.lgb",
     0,
     "FMain\t.Caption\tMail\t\t.Caption\n"
     "\tBtnOK.Caption\tOK\tGut\tBtnOK.\\x01\n"
     ".ResStrings\tSHello\tHello\t\tSHello\n",
     "Can not find original item: \n"
     "Can not find original item: X.Hint\n"
     "Can not find \"Other\" in original file\n"},
    {"MergeWritesDestinationHeaderAndTranslations",
     {{"ex.lgb", Example}, {"de.lgb", Translation}},
     "merge %D/ex.lgb %D/de.lgb -o %D/out.lgb",
     0,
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
    {"UpdateWritesReportAndSummary",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb --report %D/report.tsv --codepage 932",
     0,
     "",
     UpdateMessages,
     Updated,
     WithSimilarity(UpdateReport, "0.80")},
    // Read as single bytes, the double-byte strings differ in one of ten.
    {"UpdateComparesInTheGivenCodePage",
     {{"new.lgb", NewOriginal}, {"old.lgb", OldOriginal}, {"de.lgb", OldTranslation}},
     "update --codepage=1252 --report=%D/report.tsv %D/new.lgb %D/old.lgb %D/de.lgb -o %D/out.lgb",
     0,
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
     "lgbtool: unknown code page 65001\nTry 'lgbtool --help' for more information.\n"},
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
     "lgbtool: --report and --codepage belong to update\nTry 'lgbtool --help' for more "
     "information.\n"},
    {"WrongUsage",
     {},
     "merge a b",
     64,
     "",
     "lgbtool: merge needs -o OUTPUT\nTry 'lgbtool --help' for more information.\n"},
};

INSTANTIATE_TEST_SUITE_P(Commands, LgbToolTest, testing::ValuesIn(ToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
