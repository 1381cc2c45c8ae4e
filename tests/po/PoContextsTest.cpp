// The context that names each row in a PO file.
#include "PoContexts.h"

#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

TEST(PoContextsTest, EscapesNamesAndNumbersRepeats)
{
    TemporaryFolder folder;
    const std::string original = folder.write(
        "orig.lgb", Header() +
                        Section("F", {".A=1", ".A=2", ".A#2=3", ".x|y\\z=4", "N.\x02=\xe4"}) +
                        Section("F", {".A=5"}) + Section("a|b\\", {".i=6"}) +
                        Section("\xc4rger", {".i=7"}) + Section(".ResStrings", {"S=8", "S=9"}));
    RecordedMessages messages;
    TranslationDocument document(messages);
    ASSERT_TRUE(document.OpenOriginalFile(original));
    const CodePage codePage("windows-1252");
    const CodePageUtf8 converter(codePage);

    const PoContexts contexts(document.table(), converter);

    std::vector<std::string> names;
    std::vector<int> rows;
    for (const PoContexts::Entry& entry : contexts.entries()) {
        names.emplace_back(entry.context);
        rows.push_back(entry.row);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "F|.A",
                         "F|.A#2",          // a repeat
                         "F|.A#2#2",        // a name that looks like a numbered repeat
                         "F|.x\\|y\\\\z",   // "|" and "\" escaped
                         "F|N.Hint",        // compact items by their shown name
                         "F|.A#3",          // a repeated section name
                         "a\\|b\\\\|.i",    // escapes in the section name
                         "\xc3\x84rger|.i", // UTF-8 of the code page's bytes
                         ".ResStrings|S",
                         ".ResStrings|S#2",
                     }));
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
