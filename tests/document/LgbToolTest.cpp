// lgbtool as scripts see it: standard output, standard error, exit status and
// the files it writes.
#include "LangFixtures.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace LangFixtures;
namespace fs = std::filesystem;

namespace {

// A resource limit for the tool's process, as `ulimit` sets one.
struct Limit
{
    int resource;
    rlim_t value;
};

struct ToolCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written before the run
    std::string arguments;                                  // "%D" stands for the test's folder
    int exitStatus;
    std::string out;
    std::string err;
    std::string written = {}; // expected content of %D/out.lgb, if any
    std::optional<Limit> limit = {};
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

// Starts `command` through the shell, under `limit` if one is given.
pid_t StartShell(const std::string& command, const std::optional<Limit>& limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit value{limit ? limit->value : 0, limit ? limit->value : 0};
        if (limit && ::setrlimit(limit->resource, &value) != 0)
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

int WaitFor(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LgbToolTest : public testing::TestWithParam<ToolCase>
{
};

TEST_P(LgbToolTest, PrintsWritesAndExitsAsDocumented)
{
    const ToolCase& test = GetParam();
#ifdef __SANITIZE_ADDRESS__
    if (test.limit && test.limit->resource == RLIMIT_AS)
        GTEST_SKIP() << "AddressSanitizer needs more address space than any small limit";
#endif
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    for (const auto& [name, bytes] : test.files)
        folder.write(name, bytes);

    const std::string command = std::string("'") + LGBTOOL_PATH + "' " +
                                Expand(test.arguments, dir) + " >'" + dir + "/stdout' 2>'" + dir +
                                "/stderr'";
    const int status = WaitFor(StartShell(command, test.limit));

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), test.exitStatus);
    EXPECT_EQ(ReadFile(dir + "/stdout"), test.out);
    EXPECT_EQ(ReadFile(dir + "/stderr"), Expand(test.err, dir));
    if (!test.written.empty()) {
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
    }
    // Nothing else is left behind, no temporary file in particular.
    std::vector<std::string> expected = {"stderr", "stdout"};
    for (const auto& file : test.files)
        expected.push_back(file.first);
    if (!test.written.empty())
        expected.push_back("out.lgb");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir), expected);
}

const std::string Example = Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK"}) +
                            Section(".ResStrings", {"SHello=Hello"});
const std::string Translation = Header("Deutsch") +
                                Section("FMain", {"BtnOK.\x01=Gut", ".Nope", "X.\x02=h"}) +
                                Section("Other", {"a=b"});

// A .ResStrings section of `count` items "a=", 4 bytes each.
std::string ManyItems(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "a=\r\n";
    return Header() + Lang::MakeSectionStart(".ResStrings") + lines +
           Lang::MakeSectionEnd(".ResStrings");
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
     Limit{RLIMIT_FSIZE, 16 * 1024}},
    // 500,000 rows need far more than the limit; the file itself is 2 MB.
    {"OutOfMemoryWritesNothing",
     {{"many.lgb", ManyItems(500000)}},
     "merge %D/many.lgb %D/many.lgb -o %D/out.lgb",
     1,
     "",
     "Out of memory\n",
     "",
     Limit{RLIMIT_AS, 24 * 1024 * 1024}},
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
    const std::string big =
        Header() + Lang::MakeSectionStart("F") + lines + Lang::MakeSectionEnd("F");
    const std::string input = folder.write("big.lgb", big);
    const std::string output = folder.write("out.lgb", "old");
    const std::vector<std::string> known = {"big.lgb", "out.lgb", "stderr", "stdout"};
    const std::string command = std::string("exec '") + LGBTOOL_PATH + "' merge '" + input + "' '" +
                                input + "' -o '" + output + "' >'" + folder.file("stdout") +
                                "' 2>'" + folder.file("stderr") + "'";
    int killed = 0;
    for (int round = 0; round < 5; ++round) {
        const pid_t child = StartShell(command, std::nullopt);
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

} // namespace
