// translate-toolkit stands in for a translator's tool: it reads the XLIFF 1.2
// file that export-xliff writes, and writes one that import-xliff reads.
#include "LangFixtures.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

// Five rows in all: three in FMain and two in .ResStrings. The expected entries of the first test
// follow these rows.
const std::string Original =
    Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=&OK", ".Hint=Send %s now"}) +
    Section(".ResStrings", {"SHello=Hello", "SBye=Bye"});
// Leaves out .Hint and SBye, so that the export also holds units without a translation beside the
// three translated ones.
const std::string Destination = Header("Deutsch") +
                                Section("FMain", {".Caption=Post", "BtnOK.\x01=&Gut"}) +
                                Section(".ResStrings", {"SHello=Hallo"});

class XliffToolkitTest : public testing::Test
{
protected:
    // Every test starts from a fresh out.xlf. A fatal failure here keeps the test body from
    // running, so no test works on a file that was not written.
    void SetUp() override
    {
        m_folder.write("orig.lgb", Original);
        m_folder.write("dest.lgb", Destination);
        ASSERT_EQ(run(LGBTOOL_PATH, "export-xliff %D/orig.lgb %D/dest.lgb -o %D/out.xlf "
                                    "--codepage 1252")
                      .exitStatus,
                  0);
    }

    ProgramRun run(const std::string& program, const std::string& arguments) const
    {
        return RunProgram(program, arguments, m_dir);
    }

    TemporaryFolder m_folder;
    // Initialised from m_folder, which must therefore stay declared above it.
    const std::string m_dir = m_folder.path().string();
};

TEST_F(XliffToolkitTest, Xliff2poFindsEveryUnitWithItsTranslation)
{
    ASSERT_EQ(run(XLIFF2PO_PATH, "--progress=none %D/out.xlf %D/out.po").exitStatus, 0);

    const std::string po = ReadFile(m_dir + "/out.po");
    const std::pair<std::string, std::string> entries[] = {
        {"Mail", "Post"}, {"&OK", "&Gut"}, {"Send %s now", ""}, {"Hello", "Hallo"}, {"Bye", ""},
    };
    for (const auto& [source, translation] : entries) {
        SCOPED_TRACE(source);
        const std::string entry = "msgid \"" + source + "\"\nmsgstr \"" + translation + "\"\n";
        // The msgid and msgstr lines are sought as one text, so a source paired with the wrong
        // translation is not found.
        const std::size_t at = po.find(entry);
        ASSERT_NE(at, std::string::npos) << po;
        // A finished translation is no draft to the tool.
        EXPECT_NE(po.rfind("#, fuzzy\n", at), at - 9);
    }
    // Counts the lines that begin with msgid, so that units beyond the expected ones fail the test
    // too: five entries and the header make six.
    std::size_t count = 0;
    for (std::size_t at = po.find("\nmsgid "); at != std::string::npos;
         at = po.find("\nmsgid ", at + 1))
        ++count;
    EXPECT_EQ(count, std::size(entries) + 1); // and the header
}

TEST_F(XliffToolkitTest, TargetsTheToolChangedComeBackIntoTheirRows)
{
    // Each argument names a row as section|item and gives its new target. They cover a changed
    // translation with XML's special characters, and two rows that had no translation before.
    const ProgramRun changed =
        run(TOOLKIT_PYTHON,
            std::string(TOOLKIT_SCRIPT) +
                " %D/out.xlf %D/changed.xlf 'FMain|.Caption=Brief & <Post>' "
                "'FMain|.Hint=%s jetzt senden' '.ResStrings|SBye=Tsch\xc3\xbc\xc3\x9f'");
    ASSERT_EQ(changed.exitStatus, 0) << changed.err;

    const ProgramRun imported = run(LGBTOOL_PATH, "import-xliff %D/orig.lgb %D/changed.xlf -o "
                                                  "%D/in.lgb --header-from %D/dest.lgb "
                                                  "--codepage 1252");

    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // BtnOK and SHello keep the targets they were exported with. The UTF-8 bytes c3 bc and c3 9f
    // come back as fc and df, their single bytes in code page 1252.
    EXPECT_EQ(ReadFile(m_dir + "/in.lgb"),
              Header("Deutsch") +
                  Section("FMain",
                          {".Caption=Brief & <Post>", "BtnOK.\x01=&Gut", ".Hint=%s jetzt senden"}) +
                  Section(".ResStrings", {"SHello=Hallo", "SBye=Tsch\xfc\xdf"}));
}

} // namespace
