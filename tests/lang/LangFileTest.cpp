// Checking and loading files: IsLangFile, LoadLangFile and the header fields.
#include "LangBytes.h"
#include "LangFileBuilder.h"
#include "MemoryFileSystem.h"
#include "TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace LangFixtures;

namespace {

// A loaded file's places, filled with values that a load must not leave
// behind when it fails.
struct LoadTarget
{
    LoadTarget() { header.fill(0x55); }
    Lang::LangFileHeader header;
    Lang::LangBody body = BodyOf("old body");
    Lang::SectionIndex sections{{"Old", Lang::SectionRef(1, 2)}};

    bool load(const std::string& fileName, Lang::FileSystem& files = Lang::RealFileSystem())
    {
        return Lang::LoadLangFile(fileName, header, body, sections, files);
    }
    void expectUntouched() const
    {
        EXPECT_EQ(body, BodyOf("old body"));
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].name, "Old");
    }
};

struct FileCase
{
    const char* name;
    std::string bytes;
    bool isLangFile;
    bool loads;
};

// A 277-byte file: the shared sample (a form section FMain of a dot line and a
// compact line, a .ResStrings section of one pair line) behind a header whose
// uninterpreted bytes all have values of their own.
std::string FormAndResourceStrings()
{
    return Header() + LangFileBuilder::sample().body();
}

std::string WithByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

const FileCase FileCases[] = {
    {"FormAndResourceStrings", FormAndResourceStrings(), true, true},
    {"HeaderOnly188Bytes", Header(), true, false},
    {"Short187Bytes", Header().substr(0, 187), false, false},
    {"OneBodyByte", Header() + "x", true, true},
    {"Empty", "", false, false},
    {"MagicLastByteWrong", WithByte(FormAndResourceStrings(), 3, '\x01'), false, false},
    {"MagicBigEndian", std::string("\x00\x0B\x25\x3D", 4) + FormAndResourceStrings().substr(4),
     false, false},
    {"MagicOnly", FormAndResourceStrings().substr(0, 4), false, false},
};

class LangFileCheck : public testing::TestWithParam<FileCase>
{
protected:
    TemporaryFolder dir;
};

TEST_P(LangFileCheck, IsLangFileAndLoadLangFile)
{
    const FileCase& c = GetParam();
    const std::string file = dir.write("file.lgb", c.bytes);

    Lang::LangFileHeader header{};
    EXPECT_EQ(Lang::IsLangFile(file, header), c.isLangFile);
    // The header buffer holds what was read, whatever the result.
    const std::size_t read = std::min(c.bytes.size(), Lang::LangFileHeaderSize);
    EXPECT_EQ(std::string(header.begin(), header.begin() + read), c.bytes.substr(0, read));

    LoadTarget target;
    EXPECT_EQ(target.load(file), c.loads);
    if (c.loads) {
        EXPECT_EQ(target.body, BodyOf(std::string_view(c.bytes).substr(188)));
        EXPECT_EQ(std::string(target.header.begin(), target.header.end()), c.bytes.substr(0, 188));
    } else {
        target.expectUntouched();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LangFileCheck, testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangFile, MissingFileAndFolderAreNoLanguageFiles)
{
    TemporaryFolder dir;
    std::filesystem::create_directory(dir.file("folder.lgb"));
    for (const std::string& name : {dir.file("missing.lgb"), dir.file("folder.lgb")}) {
        SCOPED_TRACE(name);
        Lang::LangFileHeader header{};
        EXPECT_FALSE(Lang::IsLangFile(name, header));
        LoadTarget target;
        EXPECT_FALSE(target.load(name));
        target.expectUntouched();
        EXPECT_EQ(target.header[0], 0x55);
    }
}

// Keeps the process from opening any further file: for root, whom permissions
// do not stop, the one reliable way to make an existing file unopenable.
class NoFreeFileDescriptors
{
public:
    NoFreeFileDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        m_active = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~NoFreeFileDescriptors()
    {
        if (m_active)
            ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
    NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

TEST(LangFile, ExistingFileThatCannotBeOpened)
{
    TemporaryFolder dir;
    const std::string file = dir.write("locked.lgb", FormAndResourceStrings());
    LoadTarget target;
    bool isLangFile = true;
    std::exception_ptr raised;
    // The sanitizers check a kind of virtual call the first time it is made,
    // which needs a descriptor, too: each is made once beforehand.
    Lang::LangFileHeader unused{};
    Lang::IsLangFile(file, unused);
    LoadTarget().load(dir.file("missing.lgb"));
    {
        NoFreeFileDescriptors limit;
        if (!limit.active())
            GTEST_SKIP() << "cannot lower the open file limit";
        Lang::LangFileHeader header{};
        isLangFile = Lang::IsLangFile(file, header);
        // Only caught here: the sanitizers' own checks need free descriptors.
        try {
            target.load(file);
        } catch (...) {
            raised = std::current_exception();
        }
    }
    EXPECT_FALSE(isLangFile);
    ASSERT_TRUE(raised);
    try {
        std::rethrow_exception(raised);
    } catch (const Lang::StreamError& e) {
        EXPECT_STREQ(e.what(), ("Cannot open file " + file).c_str());
    }
    target.expectUntouched();
    EXPECT_EQ(target.header[0], 0x55);
}

// A file whose header cannot be read fails the check; a load that cannot
// read the header or the body is an error, never a file without items or a
// shorter one. Either way a failed load leaves the places of the last good
// one as they were.
struct ReadFailureCase
{
    const char* name;
    Lang::MemoryFileSystem::Step step;
    std::size_t afterBytes;
    bool isLangFile;
    bool loads;
    std::string error = {};
};

class ReadFailure : public testing::TestWithParam<ReadFailureCase>
{
};

TEST_P(ReadFailure, LeavesTheLoadedPlacesAlone)
{
    const ReadFailureCase& c = GetParam();
    Lang::MemoryFileSystem files;
    files.setFile("x.lgb", FormAndResourceStrings());
    files.failAt(c.step, c.afterBytes);

    Lang::LangFileHeader header{};
    EXPECT_EQ(Lang::IsLangFile("x.lgb", header, files), c.isLangFile);
    LoadTarget target;
    std::string error;
    bool loaded = false;
    try {
        loaded = target.load("x.lgb", files);
    } catch (const Lang::StreamError& e) {
        error = e.what();
    }
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(error, c.error);
    if (c.loads)
        EXPECT_EQ(target.body, BodyOf(std::string_view(FormAndResourceStrings()).substr(188)));
    else
        target.expectUntouched();
}

using Step = Lang::MemoryFileSystem::Step;
const ReadFailureCase ReadFailureCases[] = {
    {"Open", Step::Open, 0, false, false, "Cannot open file x.lgb"},
    {"FirstByte", Step::Read, 0, false, false, "Stream read error"},
    {"InTheHeader", Step::Read, 187, false, false, "Stream read error"},
    {"FirstBodyByte", Step::Read, 188, true, false, "Stream read error"},
    {"LastBodyByte", Step::Read, 276, true, false, "Stream read error"},
    {"PastTheEnd", Step::Read, 277, true, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, ReadFailure, testing::ValuesIn(ReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangFile, FormAndResourceStringsLoadBothSections)
{
    TemporaryFolder dir;
    const std::string file = dir.write("example.lgb", FormAndResourceStrings());
    ASSERT_EQ(FormAndResourceStrings().size(), 277u);
    LoadTarget target;
    ASSERT_TRUE(target.load(file));

    EXPECT_EQ(Lang::ReadHeaderField(target.header, Lang::LanguageField), "English");
    ASSERT_EQ(target.body.size(), 277u - 188u + 1u);
    ASSERT_EQ(target.sections.size(), 2u);
    EXPECT_EQ(target.sections[0].name, "FMain");
    EXPECT_EQ(target.sections[0].ref.start, 197u - 188u);
    EXPECT_EQ(target.sections[0].ref.length, 27u);
    EXPECT_EQ(target.sections[1].name, ".ResStrings");
    EXPECT_EQ(target.sections[1].ref.start, 248u - 188u);
    EXPECT_EQ(target.sections[1].ref.length, 14u);

    Lang::LineList lines;
    ASSERT_TRUE(Lang::GetFormSection("FMain", &target.body, target.sections, lines));
    EXPECT_EQ(lines, (Lang::LineList{".Caption=Mail", "BtnOK.\x01=OK"}));
    ASSERT_TRUE(Lang::GetResStrings(&target.body, target.sections, lines));
    EXPECT_EQ(lines, (Lang::LineList{"SHello=Hello"}));
}

TEST(LangFile, MagicIsReadLittleEndian)
{
    Lang::LangFileHeader header{};
    header[0] = 0x3D;
    header[1] = 0x25;
    header[2] = 0x0B;
    EXPECT_EQ(Lang::HeaderMagic(header), Lang::LangFileMagic);
    header[3] = 0x80;
    EXPECT_EQ(Lang::HeaderMagic(header), 0x800B253Du);
}

struct HeaderFieldCase
{
    const char* name;
    Lang::HeaderField field;
    std::string text;
    std::string stored;
};

const HeaderFieldCase HeaderFieldCases[] = {
    {"ShortLanguage", Lang::LanguageField, "Deutsch", "Deutsch"},
    {"LongLanguageKeeps15", Lang::LanguageField, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
    {"EmptyCreator", Lang::CreatorField, "", ""},
    {"Creator15", Lang::CreatorField, "123456789012345", "123456789012345"},
    {"Creator16Keeps15", Lang::CreatorField, "1234567890123456", "123456789012345"},
    {"LongDescriptionKeeps63", Lang::DescriptionField, std::string(70, 'd'), std::string(63, 'd')},
    {"HighBytesStayBytes", Lang::DescriptionField, "\xC4\xD6\xDC\xE9", "\xC4\xD6\xDC\xE9"},
};

class HeaderFieldWrite : public testing::TestWithParam<HeaderFieldCase>
{
};

TEST_P(HeaderFieldWrite, StoresAtMostWidthMinusOneBytesAndANul)
{
    const HeaderFieldCase& c = GetParam();
    Lang::LangFileHeader header;
    header.fill(0x7E);
    Lang::WriteHeaderField(header, c.field, c.text);
    EXPECT_EQ(Lang::ReadHeaderField(header, c.field), c.stored);

    // Only the stored bytes and their NUL change; every other byte keeps its value.
    Lang::LangFileHeader expected;
    expected.fill(0x7E);
    std::copy(c.stored.begin(), c.stored.end(), expected.begin() + c.field.offset);
    expected[c.field.offset + c.stored.size()] = 0;
    EXPECT_EQ(header, expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderFieldWrite, testing::ValuesIn(HeaderFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderField, ReadsUpToNulOrTheWholeField)
{
    Lang::LangFileHeader header;
    header.fill('x');
    // No NUL in Language: all 16 bytes, and not one byte of what follows.
    EXPECT_EQ(Lang::ReadHeaderField(header, Lang::LanguageField), std::string(16, 'x'));
    EXPECT_EQ(Lang::ReadHeaderField(header, Lang::DescriptionField), std::string(64, 'x'));
    header[44 + 3] = 0;
    EXPECT_EQ(Lang::ReadHeaderField(header, Lang::CreatorField), "xxx");
    header[60] = 0;
    EXPECT_EQ(Lang::ReadHeaderField(header, Lang::DescriptionField), "");
}

} // namespace
