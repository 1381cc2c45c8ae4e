// The writer: the file image, the round trip, the name rules and the safe
// replacement that never loses the old file.
#include "LangFixtures.h"
#include "MemoryFileSystem.h"
#include "SafeFileWriter.h"

#include <csignal>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace LangFixtures;
namespace fs = std::filesystem;

namespace {

std::string Image(const std::string& body)
{
    return Header() + body;
}

// A case of the writer's table test. `original` and `expected` are bodies without the header,
// which `Image` adds to both.
struct ImageCase
{
    const char* name;
    std::string original;
    // Column 3 texts to set before writing, by row.
    std::vector<std::pair<int, std::string>> translations;
    std::string expected;
};

void PrintTo(const ImageCase& test, std::ostream* out)
{
    *out << test.name;
}

class DestinationImageTest : public testing::TestWithParam<ImageCase>
{
};

TEST_P(DestinationImageTest, WritesHeaderSectionsAndKeyLines)
{
    const ImageCase& test = GetParam();
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    // Opening only an original leaves every translation empty, so just the rows listed in the case
    // get a text.
    ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", Image(test.original))));
    for (const auto& [row, text] : test.translations)
        document.table().setCell(TranslationTable::TranslationColumn, row, text);

    // An original brings no destination name with it; without this call the save would end in
    // `NoFileName`.
    document.setDestFileName(folder.file("out.lgb"));
    ASSERT_EQ(document.SB_savedestClick(), TranslationDocument::SaveOutcome::Written);

    // Comparing whole files also checks that the header was carried over and that nothing follows
    // the last section.
    EXPECT_EQ(ReadFile(document.FDestFileName()), Image(test.expected));
}

// Rows count through the whole table: with two sections `F` of one item each, row 1 is `.b` of the
// second. In `a=b.\x01=Text` the separator is the `=` after the code byte; a cut at the first one
// would give the key `a`. The line `junk` has no `=` and makes a row without a key: its typed text
// is not written, but its section is.
const ImageCase ImageCases[] = {
    {"OneRow", Section("F", {".A=1"}), {{0, "eins"}}, Section("F", {".A=eins"})},
    {"EmptyTranslationKeepsKeyAndEquals", Section("F", {".A=1"}), {}, Section("F", {".A="})},
    {"CompactKeyWrittenWithCodeByte",
     Section("F", {"BtnOK.\x01=OK"}),
     {{0, "Gut"}},
     Section("F", {"BtnOK.\x01=Gut"})},
    {"CompactKeyWithEqualsInItsComponent",
     Section("F", {"a=b.\x01=Text"}),
     {{0, "Neu"}},
     Section("F", {"a=b.\x01=Neu"})},
    {"SectionWithoutRowsIsNotWritten",
     Section("A", {".a=1"}) + Section("B", {}),
     {{0, "x"}},
     Section("A", {".a=x"})},
    {"SectionsNamedAlikeStaySeparate",
     Section("F", {".a=1"}) + Section("F", {".b=2"}),
     {{0, "x"}, {1, "y"}},
     Section("F", {".a=x"}) + Section("F", {".b=y"})},
    {"RowWithoutKeyWritesOnlyItsSectionMarkers",
     Section("A", {"junk"}),
     {{0, "typed"}},
     Section("A", {})},
    {"TranslationMayHoldEqualsAndHighBytes",
     Section(".ResStrings", {"S=1"}),
     {{0, "a=b\xE4\xFF"}},
     Section(".ResStrings", {"S=a=b\xE4\xFF"})},
};

INSTANTIATE_TEST_SUITE_P(Tables, DestinationImageTest, testing::ValuesIn(ImageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A well-formed file: distinct section names, distinct item names within a
// section, every form of item line, values with "=" and any byte but the
// line ends and NUL.
std::string RandomLangFile(std::mt19937& random)
{
    auto number = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto value = [&] {
        std::string text;
        for (int length = number(0, 12); length > 0; --length) {
            // The range starts above NUL, and a line end is turned into `=`, because it would end
            // the item's line too early.
            const int byte = number(1, 0xFC);
            text.push_back(byte == '\r' || byte == '\n' ? '=' : static_cast<char>(byte));
        }
        return text;
    };
    std::string body;
    const int sections = number(1, 6);
    for (int s = 0; s < sections; ++s) {
        // Only the first section can be `.ResStrings`, and the others carry their number, so no
        // section name comes twice.
        const bool resStrings = s == 0 && number(0, 1);
        const std::string name = resStrings ? ".ResStrings" : "Form" + std::to_string(s);
        std::string content;
        // At least one item, because a section without rows is left out when writing and the copy
        // would then differ. Counting down gives each item its own number, which keeps the names
        // distinct in all three key forms.
        for (int item = number(1, 8); item > 0; --item) {
            const std::string id = std::to_string(item);
            if (resStrings)
                content += "S" + id;
            else if (number(0, 1))
                content += ".Prop" + id;
            else
                content += "C" + id + "." + static_cast<char>(number(1, 6));
            content += "=" + value() + "\r\n";
        }
        body += RawSection(name, content);
    }
    std::string header = Header();
    // The first four bytes stay as `Header()` gives them and the rest is random, so the writer has
    // to carry over the header it read and cannot make up a fixed one.
    for (std::size_t i = 4; i < header.size(); ++i)
        header[i] = static_cast<char>(number(0, 255));
    return header + body;
}

TEST(WriterRoundTripTest, OpeningAndWritingReproducesTheFile)
{
    std::mt19937 random(2024);
    TemporaryFolder folder;
    for (int round = 0; round < 100; ++round) {
        const std::string bytes = RandomLangFile(random);
        RecordedMessages messages;
        TranslationDocument document(messages);
        // `OpenLgbFile` takes one file as source and translation at once, so a save without edits
        // must give back the same bytes.
        ASSERT_TRUE(document.OpenLgbFile(folder.write("in.lgb", bytes)));
        document.setDestFileName(folder.file("out.lgb"));
        document.SB_savedestClick();
        // From the second round on `out.lgb` already exists, so the loop covers replacing a file
        // as well as creating one.
        ASSERT_EQ(ReadFile(document.FDestFileName()), bytes) << "round " << round;
        ASSERT_TRUE(messages.texts.empty());
    }
}

TEST(WriterOutcomeTest, NothingOpenedWritesNothing)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    document.setDestFileName(folder.file("x.lgb"));
    EXPECT_EQ(document.SB_savedestClick(), TranslationDocument::SaveOutcome::NothingToSave);
    // A name alone is not enough to save. The folder must stay empty, without a leftover temporary
    // file either.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(WriterOutcomeTest, NoNameWritesNothing)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", Image(Section("F", {".A=1"})))));
    EXPECT_EQ(document.SB_savedestClick(), TranslationDocument::SaveOutcome::NoFileName);
    EXPECT_TRUE(document.FDestFileName().empty());
    // The first entry is the original and the count below is one, so the save left nothing beside
    // it.
    EXPECT_EQ(fs::directory_iterator(folder.path())->path().filename(), "orig.lgb");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(WriterOutcomeTest, ChosenNameGetsLgbOnlyWithoutExtension)
{
    // Only the last part of the path is searched for an extension, so the dot in `dir.d/name` does
    // not count. A trailing or a leading dot does, which leaves `name.` and `.hidden` as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"name", "name.lgb"},
        {"dir.d/name", "dir.d/name.lgb"},
        {"/a.b/c.d/name", "/a.b/c.d/name.lgb"},
        {"name.txt", "name.txt"},
        {"name.", "name."},
        {"dir/.hidden", "dir/.hidden"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(TranslationDocument::WithDefaultExtension(chosen), expected) << chosen;
}

// A write that fails at any step: the user gets the step's message, and the
// old file keeps its bytes.
struct WriteFailureCase
{
    const char* name;
    Lang::MemoryFileSystem::Step step;
    // For a failing write, the number of bytes that still get through first; the cases for other
    // steps set it to 0.
    std::size_t afterBytes;
    std::string error;
};

void PrintTo(const WriteFailureCase& test, std::ostream* out)
{
    *out << test.name;
}

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase>
{
};

TEST_P(WriteFailureTest, KeepsTheOldFile)
{
    const WriteFailureCase& test = GetParam();
    // Files kept in memory let the failure fall on an exact byte.
    Lang::MemoryFileSystem files;
    files.setFile("orig.lgb", Image(Section("F", {".A=1", ".B=2"})));
    files.setFile("dest.lgb", "the user's old file");
    RecordedMessages messages;
    TranslationDocument document(messages, files);
    ASSERT_TRUE(document.OpenOriginalFile("orig.lgb"));
    // Three million bytes in one cell make room for a failure deep inside a single text.
    document.table().setCell(TranslationTable::TranslationColumn, 1, std::string(3000000, 'x'));
    document.setDestFileName("dest.lgb");
    // Set only after the original has been read, so that nothing but the save meets the failure.
    files.failAt(test.step, test.afterBytes);

    try {
        document.SB_savedestClick();
        ADD_FAILURE() << "saved";
    } catch (const Lang::StreamError& error) {
        EXPECT_EQ(std::string(error.what()), test.error);
    }
    EXPECT_EQ(files.file("dest.lgb"), "the user's old file");
    // Just the two files from the start: a temporary file left behind would show up here.
    EXPECT_EQ(files.fileNames(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
    // The error travels as an exception only. A message in the sink as well would tell the user
    // twice.
    EXPECT_TRUE(messages.texts.empty());
}

using Step = Lang::MemoryFileSystem::Step;
// A failed creation names the file; write, sync and commit share one text. 3000207 is the long
// cell's 3000000 bytes plus 207 for the header, section markers, keys and line ends, one short of
// the whole file, so it must be adapted when the test's texts change.
const WriteFailureCase WriteFailureCases[] = {
    {"Create", Step::Create, 0, "Cannot create file dest.lgb"},
    {"FirstByte", Step::Write, 0, "Stream write error"},
    {"AfterTheHeader", Step::Write, Lang::LangFileHeaderSize, "Stream write error"},
    {"InTheLongCell", Step::Write, 2000000, "Stream write error"},
    {"LastByte", Step::Write, 3000207, "Stream write error"},
    {"Sync", Step::Sync, 0, "Stream write error"},
    {"Commit", Step::Commit, 0, "Stream write error"},
};

INSTANTIATE_TEST_SUITE_P(Steps, WriteFailureTest, testing::ValuesIn(WriteFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFailureTest, WriteStoppingJustPastTheEndSaves)
{
    Lang::MemoryFileSystem files;
    const std::string bytes = Image(Section("F", {".A=1", ".B=2"}));
    files.setFile("orig.lgb", bytes);
    RecordedMessages messages;
    TranslationDocument document(messages, files);
    ASSERT_TRUE(document.OpenLgbFile("orig.lgb"));
    document.setDestFileName("dest.lgb");
    // The counterpart of `LastByte`: with the limit at exactly the file's size, the last byte
    // still gets through and the save must succeed.
    files.failAt(Step::Write, bytes.size());
    EXPECT_EQ(document.SB_savedestClick(), TranslationDocument::SaveOutcome::Written);
    EXPECT_EQ(files.file("dest.lgb"), bytes);
}

// Replacing a file: every failure leaves the old file with its bytes and no
// temporary file behind.
class SafeReplacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.OpenOriginalFile(folder.write("orig.lgb", original)));
        // Longer than the 1024 bytes that the size-limit test allows, so the save there is stopped
        // part-way.
        document.table().setCell(TranslationTable::TranslationColumn, 0, std::string(4096, 'x'));
        document.setDestFileName(folder.write("dest.lgb", oldBytes));
    }

    // Turns the exception into text, so that tests and the child process can pass one string
    // around. Any return without a `StreamError` gives "saved", whatever the outcome value, which
    // is why most callers look at the files too.
    std::string saveError()
    {
        try {
            document.SB_savedestClick();
        } catch (const Lang::StreamError& error) {
            return error.what();
        }
        return "saved";
    }

    // Saves in a child process that runs as `Nobody` when the tests run as
    // root, so that the system's access rules apply to it as to any user.
    std::string saveErrorUnprivileged()
    {
        // After the fork the child works on its own copy of the document, so its result can come
        // back only through this pipe, and the parent's document stays as it was.
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            // The groups go first and the user last: once root's user id is given up, the process
            // may no longer change its groups.
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
                 ::setresuid(Nobody, Nobody, Nobody) != 0))
                ::_exit(1);
            const std::string outcome = saveError();
            // The child ends with `_exit` right after sending. Returning from here would run the
            // rest of the test, and the fixture's destructors, in a second process.
            const bool sent = ::write(pipeEnds[1], outcome.data(), outcome.size()) ==
                              static_cast<ssize_t>(outcome.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        std::string outcome;
        char buffer[256];
        // `read` reports the end only when every write end is closed, so the parent had to close
        // its own first. Reading everything before `waitpid` also keeps the child from blocking on
        // a full pipe.
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            outcome.append(buffer, static_cast<std::size_t>(got));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that could not change its user, could not send or was killed gives a text that
        // no test expects.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "child failed";
    }

    // Lets the unprivileged child into the folder and makes `file` belong to
    // it, as far as the tests' user can.
    void handToNobody(const std::string& file)
    {
        fs::permissions(folder.path(), fs::perms::all);
        // Without root the file already belongs to the user running the tests, and the child stays
        // that user.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
        }
    }

    std::string newImage() const
    {
        // The bytes that a save of the present table should write. They hold for the child's saves
        // too, as it works on a copy of the same table.
        const TranslationDocument::FileImage image = document.DestinationImage();
        return {image.begin(), image.end()};
    }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // The order of a directory listing is unspecified, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // `document` reports to `messages` and is therefore declared after it: built later, destroyed
    // earlier.
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document{messages};
    const std::string original = Image(Section("F", {".A=1"}));
    const std::string oldBytes = "the user's old file";
    static constexpr uid_t Nobody = 65534;
};

TEST_F(SafeReplacementTest, ReadOnlyDestinationIsKept)
{
    handToNobody(document.FDestFileName());
    // Renaming a new file over an old one asks for rights on the folder only, and the folder is
    // open here. The refusal must come from the write bit that the file itself lacks.
    fs::permissions(document.FDestFileName(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(saveErrorUnprivileged(), "Cannot create file " + document.FDestFileName());
    EXPECT_EQ(ReadFile(document.FDestFileName()), oldBytes);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
}

TEST_F(SafeReplacementTest, MissingFolderCreatesNothing)
{
    const std::string inMissing = folder.file("missing/dest.lgb");
    document.setDestFileName(inMissing);
    EXPECT_EQ(saveError(), "Cannot create file " + inMissing);
    EXPECT_EQ(document.FDestFileName(), inMissing); // later saves reuse the name
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
}

TEST_F(SafeReplacementTest, FolderAsDestinationIsRefused)
{
    document.setDestFileName(folder.path().string());
    EXPECT_EQ(saveError(), "Cannot create file " + folder.path().string());
}

// A file size limit makes the kernel refuse the write part-way, as a full
// disk does.
TEST_F(SafeReplacementTest, WriteStoppedPartWayKeepsTheOldFile)
{
    std::string error;
    {
        // The limit is meant for the save alone, hence the block around it.
        const FileSizeLimit limit(1024);
        error = saveError();
    }
    EXPECT_EQ(error, "Stream write error");
    EXPECT_EQ(ReadFile(document.FDestFileName()), oldBytes);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
}

TEST_F(SafeReplacementTest, NewFileKeepsPermissionBits)
{
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(document.FDestFileName(), mode);
    EXPECT_EQ(saveError(), "saved");
    EXPECT_EQ(fs::status(document.FDestFileName()).permissions(), mode);
    // Rules out that the bits are right merely because the old file is still in place.
    EXPECT_NE(ReadFile(document.FDestFileName()), oldBytes);
}

TEST_F(SafeReplacementTest, SymbolicLinkIsWrittenThrough)
{
    const std::string link = folder.file("link.lgb");
    // The target is looked up from the link's own folder, not from the working directory.
    fs::create_symlink("dest.lgb", link);
    document.setDestFileName(link);
    EXPECT_EQ(saveError(), "saved");
    // Renaming onto the link's name would put a plain file in its place. The link has to stay, and
    // the file behind it has to change.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(folder.file("dest.lgb")), newImage());
}

// What the system lets the user write decides, not the owner's bits alone:
// in a folder open to everyone, another user's file is replaced exactly when
// the user may write it.
TEST_F(SafeReplacementTest, AnotherUsersFileIsReplacedOnlyWhenWritable)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a file that another user saves over";
    fs::permissions(folder.path(), fs::perms::all);
    const std::string destination = document.FDestFileName();
    // The modes are 0644 and 0666. They differ only in the write bits of group and others, and for
    // a file of root's the child falls under others.
    const std::pair<fs::perms, bool> cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::others_read,
         false},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
         true},
    };
    for (const auto& [mode, writable] : cases) {
        // Each turn begins with the old bytes, root as owner and the case's mode, whatever the
        // turn before left there.
        WriteFile(destination, oldBytes);
        ASSERT_EQ(::chown(destination.c_str(), 0, 0), 0);
        fs::permissions(destination, mode);
        const std::string outcome = saveErrorUnprivileged();
        EXPECT_EQ(outcome, writable ? "saved" : "Cannot create file " + destination);
        EXPECT_EQ(ReadFile(destination), writable ? newImage() : oldBytes);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
    }
}

TEST_F(SafeReplacementTest, SetuidAndSetgidBitsAreNotCarriedOver)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(document.FDestFileName().c_str(), Nobody, Nobody), 0);
    }
    // Set after the owner, because changing the owner can clear these very bits. 06755 is setuid
    // 04000, setgid 02000 and 0755, and only the last may remain.
    ASSERT_EQ(::chmod(document.FDestFileName().c_str(), 06755), 0);
    EXPECT_EQ(saveError(), "saved");
    struct stat written
    {
    };
    ASSERT_EQ(::stat(document.FDestFileName().c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0755u);
}

// Root saving another user's file leaves it that user's, readable to them.
TEST_F(SafeReplacementTest, NewFileKeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another user";
    ASSERT_EQ(::chown(document.FDestFileName().c_str(), Nobody, Nobody), 0);
    // With 0600 nobody but the owner can read the file, so one left in root's hands would shut its
    // user out.
    ASSERT_EQ(::chmod(document.FDestFileName().c_str(), 0600), 0);
    EXPECT_EQ(saveError(), "saved");
    struct stat written
    {
    };
    ASSERT_EQ(::stat(document.FDestFileName().c_str(), &written), 0);
    EXPECT_EQ(written.st_uid, Nobody);
    EXPECT_EQ(written.st_gid, Nobody);
    EXPECT_EQ(written.st_mode & 07777, 0600u);
}

// In a sticky folder such as /tmp, a file that everyone may write can still
// be replaced only by its owner: found out before anything is written.
TEST_F(SafeReplacementTest, StickyFolderKeepsAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a file that another user saves over";
    fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
    const std::string destination = document.FDestFileName();
    // The file's owner is all that differs between the turns. The folder is not given to the
    // child, since the sticky rule would let the folder's owner replace files as well.
    const std::pair<uid_t, std::string> cases[] = {
        {0, "Cannot create file " + destination +
                ": in this folder, only the file's owner may replace it"},
        {Nobody, "saved"},
    };
    for (const auto& [owner, outcome] : cases) {
        WriteFile(destination, oldBytes);
        ASSERT_EQ(::chown(destination.c_str(), owner, owner), 0);
        // This comes to 0666: everyone may write the file, so a refusal can only be due to the
        // sticky folder.
        fs::permissions(destination, fs::perms::all & ~fs::perms::owner_exec &
                                         ~fs::perms::group_exec & ~fs::perms::others_exec);
        EXPECT_EQ(saveErrorUnprivileged(), outcome);
        EXPECT_EQ(ReadFile(destination), outcome == "saved" ? newImage() : oldBytes);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"dest.lgb", "orig.lgb"}));
    }
}

TEST_F(SafeReplacementTest, DanglingSymbolicLinkCreatesItsTarget)
{
    const std::string link = folder.file("link.lgb");
    fs::create_symlink("missing.lgb", link);
    document.setDestFileName(link);
    EXPECT_EQ(saveError(), "saved");
    EXPECT_TRUE(fs::is_symlink(link));
    // The new file appears under the name the link points to, beside the link.
    EXPECT_EQ(ReadFile(folder.file("missing.lgb")), newImage());
}

TEST_F(SafeReplacementTest, HardLinkKeepsTheOldContent)
{
    fs::create_hard_link(document.FDestFileName(), folder.file("other.lgb"));
    EXPECT_EQ(saveError(), "saved");
    EXPECT_EQ(ReadFile(document.FDestFileName()), newImage());
    // A hard link is a second name for the same file. The save puts a new file under `dest.lgb`,
    // so this name still leads to the old one; writing in place would have changed both.
    EXPECT_EQ(ReadFile(folder.file("other.lgb")), oldBytes);
}

// The longest name a folder entry may have, new and replaced.
TEST_F(SafeReplacementTest, LongestFileNameIsWritten)
{
    // With `NAME_MAX` at 255 this is 251 letters and the four characters of `.lgb`. A temporary
    // name made by adding to it would be too long for the system.
    const std::string longest = folder.file(std::string(NAME_MAX - 4, 'n') + ".lgb");
    document.setDestFileName(longest);
    // The first save creates the file and the second replaces it.
    for (int save = 0; save < 2; ++save) {
        EXPECT_EQ(saveError(), "saved") << "save " << save;
        EXPECT_EQ(ReadFile(longest), newImage());
    }
    // `orig.lgb` and `dest.lgb` from `SetUp`, and the long name; nothing temporary.
    EXPECT_EQ(folderEntries().size(), 3u);
}

} // namespace
