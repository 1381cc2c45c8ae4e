// The import as the window drives it: the document's table, messages through
// its sink, and a result that tells an invalid file from reported entries.
#include "PoImport.h"

#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

// Applies PO text to the table of an open document and compares the result's counts, the recorded
// messages and the table's rows. The fixture opens the original and then the destination; import
// writes the text to a file and hands it to PoImport::Apply with the same table and message sink,
// so its effects stay visible in the members.
const std::string PoHeader = "msgid \"\"\n"
                             "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

class PoImportTest : public testing::Test
{
protected:
    // Leaves two rows: .Caption already translated as "Post", and BtnOK without a translation. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        const std::string original = m_folder.write(
            "orig.lgb", Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK"}));
        const std::string destination =
            m_folder.write("de.lgb", Header() + Section("FMain", {".Caption=Post"}));
        ASSERT_TRUE(m_document.OpenOriginalFile(original));
        ASSERT_TRUE(m_document.OpenDestinationFile(destination));
    }

    PoImport::Result import(const std::string& po)
    {
        return PoImport::Apply(m_folder.write("in.po", po), m_document.table(), m_codePage,
                               m_messages);
    }

    TemporaryFolder m_folder;
    RecordedMessages m_messages;
    // Members are built in the order of declaration, so the messages must stand above the document
    // that is given them.
    TranslationDocument m_document{m_messages};
    const CodePage m_codePage{"windows-1252"};
};

TEST_F(PoImportTest, TakesIntoTheOpenTableAndCountsWhatItReports)
{
    // One entry for each outcome: taken, refused as fuzzy, and without a row. That makes 1 taken
    // and 2 reported.
    const PoImport::Result result =
        import(PoHeader + "msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"OK\"\nmsgstr \"Gut\"\n\n"
                          "#, fuzzy\nmsgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"P\"\n\n"
                          "msgctxt \"FMain|Gone\"\nmsgid \"x\"\nmsgstr \"y\"\n");

    EXPECT_TRUE(result.validPo);
    EXPECT_EQ(result.taken, 1);
    EXPECT_EQ(result.reported, 2);
    // An entry of a row names it; one of no row names nothing.
    EXPECT_EQ(m_messages.details,
              (std::vector<DocumentMessage>{
                  {"Fuzzy translation of \"FMain|.Caption\" not taken", "FMain", ".Caption", 0},
                  {"No item for context \"FMain|Gone\" in the original file"}}));
    // A row without an entry keeps what the merge put there.
    EXPECT_EQ(Rows(m_document.table()),
              (std::vector<std::string>{"FMain|.Caption|Mail|Post|.Caption",
                                        "|BtnOK.Caption|OK|Gut|BtnOK.\x01"}));
}

TEST_F(PoImportTest, InvalidFileLeavesTheTableAsItWas)
{
    const std::vector<std::string> before = Rows(m_document.table());

    const PoImport::Result result =
        import(PoHeader + "msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"OK\"\nmsgstr \"Gut\"\n\n"
                          "msgctxt \"FMain|.Caption\"\nmsgid \"Mail\"\nmsgstr \"Post\"\n"
                          "msgstr \"twice\"\n");

    EXPECT_FALSE(result.validPo);
    EXPECT_EQ(result.errorLine, 11u);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.reported, 0);
    EXPECT_TRUE(m_messages.texts.empty());
    // The valid entry before the error must not have reached the table either: BtnOK still lacks
    // "Gut".
    EXPECT_EQ(Rows(m_document.table()), before);
}

} // namespace
