// The PO file that the export writes, to the byte.
#include "PoExport.h"

#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

// Writes language files, opens them in a TranslationDocument and checks the text PoExport::Text
// returns, whole in the first test and by two header lines in the second. WithCreator overwrites a
// header's creator field in place and ends it with a zero byte, so the header keeps its length as
// long as the field has room for both.
std::string WithCreator(std::string header, std::string_view creator)
{
    header.replace(Lang::CreatorField.offset, creator.size(), creator);
    header[Lang::CreatorField.offset + creator.size()] = '\0';
    return header;
}

TEST(PoExportTest, WritesHeaderAndOneEntryPerItem)
{
    TemporaryFolder folder;
    const std::string original = folder.write(
        "orig.lgb", Header() + Section("FMain", {".Caption=Mail", "BtnOK.\x01=Say \"OK\"\tnow"}) +
                        Section(".ResStrings", {"SPath=C:\\x", "SBye=Bye"}));
    // The creator's line break becomes a space in Last-Translator. BtnOK is absent here, so its
    // entry gets an empty msgstr. The last literal is split before "e", which \xdf would otherwise
    // take as another hex digit.
    const std::string destination =
        folder.write("de.lgb", WithCreator(Header("Deutsch"), "Anna\nM\xfcller") +
                                   Section("FMain", {".Caption=Post"}) +
                                   Section(".ResStrings", {"SPath=C:\\y", "SBye=Gr\xfc\xdf"
                                                                          "e"}));
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(original));
    ASSERT_TRUE(document.OpenDestinationFile(destination));

    // The caller passes the time in, so both dates in the header can be compared to the byte.
    const std::string text = PoExport::Text(document, CodePage("windows-1252"),
                                            {"test 1", 1767323040}, // 2026-01-02 03:04 UTC
                                            messages);

    EXPECT_EQ(text, R"(msgid ""
msgstr ""
"Project-Id-Version: orig.lgb\n"
"POT-Creation-Date: 2026-01-02 03:04+0000\n"
"PO-Revision-Date: 2026-01-02 03:04+0000\n"
"Last-Translator: Anna Müller\n"
"Language-Team: Deutsch\n"
"Language: de\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Generator: test 1\n"

#: FMain:.Caption
msgctxt "FMain|.Caption"
msgid "Mail"
msgstr "Post"

#: FMain:BtnOK.Caption
msgctxt "FMain|BtnOK.Caption"
msgid "Say \"OK\"\tnow"
msgstr ""

#: .ResStrings:SPath
msgctxt ".ResStrings|SPath"
msgid "C:\\x"
msgstr "C:\\y"

#: .ResStrings:SBye
msgctxt ".ResStrings|SBye"
msgid "Bye"
msgstr "Grüße"
)");
}

TEST(PoExportTest, LeavesLanguageEmptyWhenTheHeaderNamesNone)
{
    TemporaryFolder folder;
    const std::string original = folder.write("orig.lgb", Header("Klingonish"));
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenLgbFile(original));

    const std::string text =
        PoExport::Text(document, CodePage("windows-1252"), {"test 1", 0}, messages);

    // A name that matches no language still goes into Language-Team, while the Language line stays
    // with an empty value.
    EXPECT_NE(text.find("\"Language-Team: Klingonish\\n\"\n\"Language: \\n\"\n"),
              std::string::npos);
}

} // namespace
