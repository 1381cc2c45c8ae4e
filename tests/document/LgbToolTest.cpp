// lgbtool as scripts see it: standard output, standard error, exit status and
// the files it writes.
#include "LangFixtures.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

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
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    for (const auto& [name, bytes] : test.files)
        folder.write(name, bytes);

    const ProgramRun run = RunProgram(LGBTOOL_PATH, test.arguments, dir);

    EXPECT_EQ(run.exitStatus, test.exitStatus);
    EXPECT_EQ(run.out, test.out);
    EXPECT_EQ(run.err, Expand(test.err, dir));
    if (test.written.empty())
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
    else
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
}

const std::string Example = Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK"}) +
                            Section(".ResStrings", {"SHello=Hello"});
const std::string Translation = Header("Deutsch") +
                                Section("FMain", {"BtnOK.\x01=Gut", ".Nope", "X.\x02=h"}) +
                                Section("Other", {"a=b"});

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
