// The XLIFF file that the export writes, to the byte, with the rows that are
// to be reviewed.
#include "XliffExport.h"

#include "FileBytes.h"
#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

// Loads an original and its translation, exports them with a fixed answer for the rows to review,
// and hands back the bytes. The four rows stand for four cases: a changed source, a match from the
// memory, a plain translation and no translation.
class XliffExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The byte \x01 after "BtnOK." is a property of the control; the expected files show it as
        // BtnOK.Caption.
        const std::string original = m_folder.write(
            "orig.lgb", Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK", ".Hint=Send",
                                                     ".Text=Empty"}));
        // .Text is left out here on purpose, so that its row has no translation.
        const std::string destination = m_folder.write(
            "de.lgb", Header("Deutsch") +
                          Section("FMain", {".Caption=Post", "BtnOK.\x01=Gut", ".Hint=Senden"}));
        // A failed ASSERT in SetUp keeps the test body from running on a half-loaded document.
        ASSERT_TRUE(m_document.OpenOriginalFile(original));
        ASSERT_TRUE(m_document.OpenDestinationFile(destination));
    }

    // .Caption's source changed since "Letters", BtnOK came from the memory.
    std::string exported(XliffExport::Version version)
    {
        const TranslationTable& table = m_document.table();
        XliffExport::Options options{version};
        // The table is captured by reference, which holds because it is only used while m_document
        // exists. Rows are told apart by the item's readable name, not by number, so added rows do
        // not shift the answers.
        options.reviewOf = [&table](int row) -> XliffExport::RowReview {
            const std::string_view item = table.cell(TranslationTable::ItemColumn, row);
            if (item == ".Caption")
                return {XliffExport::Review::SourceChanged, "Letters"};
            if (item == "BtnOK.Caption")
                return {XliffExport::Review::FromMemory};
            // An empty answer, here for .Hint and .Text, means nothing to review.
            return {};
        };
        const std::string file = (m_folder.path() / "out.xlf").string();
        XliffExport::WriteFile(file, m_document, CodePage("windows-1252"), options, m_messages);
        return ReadFile(file);
    }

    TemporaryFolder m_folder;
    // Must stay above m_document, which is given a reference to it: members are built in the order
    // of declaration and destroyed in reverse.
    RecordedMessages m_messages;
    TranslationDocument m_document{m_messages};
};

TEST_F(XliffExportTest, Version1_2MarksRowsToReviewAsNeedsReview)
{
    // The comparison covers every byte, indentation and final line break included. Only .Hint,
    // translated and not up for review, is approved="yes". The two rows to review keep their
    // translation but get another state and a note with the reason, and .Text has no target
    // element at all. The original is named without its folder, so the temporary path does not get
    // into the file.
    EXPECT_EQ(exported(XliffExport::Version::V1_2), R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
 <file original="orig.lgb" source-language="en" target-language="de" datatype="plaintext">
  <body>
   <group resname="FMain" xml:space="preserve">
    <trans-unit id="FMain|.Caption" resname="FMain|.Caption">
     <source>Mail</source>
     <target state="needs-review-translation">Post</target>
     <note>Item: .Caption</note>
     <note>The source text changed since this translation was made: review it.</note>
     <note>Old source: Letters</note>
    </trans-unit>
    <trans-unit id="FMain|BtnOK.Caption" resname="FMain|BtnOK.Caption">
     <source>OK</source>
     <target state="needs-review-translation">Gut</target>
     <note>Item: BtnOK.Caption</note>
     <note>Filled from the translation memory by a match below 100%: review it.</note>
    </trans-unit>
    <trans-unit id="FMain|.Hint" resname="FMain|.Hint" approved="yes">
     <source>Send</source>
     <target state="translated">Senden</target>
     <note>Item: .Hint</note>
    </trans-unit>
    <trans-unit id="FMain|.Text" resname="FMain|.Text">
     <source>Empty</source>
     <note>Item: .Text</note>
    </trans-unit>
   </group>
  </body>
 </file>
</xliff>
)");
    // Rows to review or without a translation are no reason for a message.
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(XliffExportTest, Version2_0MarksRowsToReviewAsInitialWithANote)
{
    // Here the ids are plain counters and the context moves to the name. The state "initial"
    // covers both the rows to review and the untranslated one, so the notes and the missing target
    // are what tells them apart: u1 has a target and a reason, u4 has neither.
    EXPECT_EQ(exported(XliffExport::Version::V2_0), R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:2.0" version="2.0" srcLang="en" trgLang="de">
 <file id="f1" original="orig.lgb" xml:space="preserve">
  <group id="g1" name="FMain">
   <unit id="u1" name="FMain|.Caption">
    <notes>
     <note>Item: .Caption</note>
     <note>The source text changed since this translation was made: review it.</note>
     <note>Old source: Letters</note>
    </notes>
    <segment state="initial">
     <source>Mail</source>
     <target>Post</target>
    </segment>
   </unit>
   <unit id="u2" name="FMain|BtnOK.Caption">
    <notes>
     <note>Item: BtnOK.Caption</note>
     <note>Filled from the translation memory by a match below 100%: review it.</note>
    </notes>
    <segment state="initial">
     <source>OK</source>
     <target>Gut</target>
    </segment>
   </unit>
   <unit id="u3" name="FMain|.Hint">
    <notes>
     <note>Item: .Hint</note>
    </notes>
    <segment state="translated">
     <source>Send</source>
     <target>Senden</target>
    </segment>
   </unit>
   <unit id="u4" name="FMain|.Text">
    <notes>
     <note>Item: .Text</note>
    </notes>
    <segment state="initial">
     <source>Empty</source>
    </segment>
   </unit>
  </group>
 </file>
</xliff>
)");
}

} // namespace
