// lgbtool export-xliff and import-xliff as scripts see them, with xmllint as
// the reference for what is well-formed.
#include "LangFileBuilder.h"
#include "LangFixtures.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

namespace {

// Runs the built tool. RunProgram leaves files named stdout and stderr in `folder`, so the tests
// must not use these names for their own.
ProgramRun RunTool(const std::string& arguments, const std::string& folder)
{
    return RunProgram(LGBTOOL_PATH, arguments, folder);
}

// ---- Round trip: export, then import, gives what merge gives ----

struct PairCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // The number as --codepage takes it. Both texts below are bytes in this code page, not UTF-8.
    const char* codePage;
    std::string original;
    std::string destination;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const PairCase& test, std::ostream* out)
{
    *out << test.name;
}

struct VersionCase
{
    // Appended directly to the output path, so a value that is not empty must begin with a blank.
    const char* option;
    const char* xmlNamespace;
};

class XliffRoundTripTest : public testing::TestWithParam<std::tuple<PairCase, VersionCase>>
{
};

// The merge of the same two files is the yardstick: whatever XLIFF does to names, spaces and
// markup on the way out has to be undone on the way in, to the byte.
TEST_P(XliffRoundTripTest, ImportOfTheExportEqualsTheMerge)
{
    const auto& [test, version] = GetParam();
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", test.original);
    folder.write("dest.lgb", test.destination);
    const std::string codePage = std::string(" --codepage ") + test.codePage;

    // Done, perhaps with the merge's messages about repeated items, or the
    // import's about untranslated units (status 3).
    const auto done = [](int status) { return status == 0 || status == 3; };
    // Asserted, not expected, because the steps after it read the files that this one and the
    // export write.
    ASSERT_PRED1(done, RunTool("merge %D/orig.lgb %D/dest.lgb -o %D/merged.lgb", dir).exitStatus);
    const ProgramRun exported = RunTool(std::string("export-xliff %D/orig.lgb %D/dest.lgb ") +
                                            "-o %D/out.xlf" + version.option + codePage,
                                        dir);
    ASSERT_PRED1(done, exported.exitStatus);
    // With --noout xmllint prints nothing for a well-formed file, so an empty standard error rules
    // out warnings as well.
    const ProgramRun check = RunProgram(XMLLINT_PATH, "--noout %D/out.xlf", dir);
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_EQ(check.err, "");
    // Shows that the option really chose the version. The namespace has to be the first attribute
    // for this text to be found.
    EXPECT_NE(ReadFile(dir + "/out.xlf")
                  .find(std::string("<xliff xmlns=\"") + version.xmlNamespace + "\""),
              std::string::npos);

    // Without --header-from the output would begin with the original's header and could not equal
    // the merged file, whose header is that of dest.lgb.
    const ProgramRun import = RunTool(
        "import-xliff %D/orig.lgb %D/out.xlf -o %D/in.lgb --header-from %D/dest.lgb" + codePage,
        dir);
    EXPECT_PRED1(done, import.exitStatus);
    // Units without a translation are expected to be refused, as SEmpty has none in the first
    // pair. The messages are printed when the check fails.
    EXPECT_EQ(import.err.find("not taken:") == std::string::npos ||
                  import.err.find("it has no translation") != std::string::npos,
              true)
        << import.err;
    // A translation lost or altered on the way shows up here, whatever the messages said.
    EXPECT_EQ(ReadFile(dir + "/in.lgb"), ReadFile(dir + "/merged.lgb"));
}

const PairCase PairCases[] = {
    {"FormsResStringsAndMarkupCharacters", "1252",
     Header() +
         Section("FMain", {".Caption=Mail client", "BtnOK.\x01=&OK", "Edit.\x04=<b>%s</b> & \"q\"",
                           "Memo.\x05=  two spaces around  ", "Tab.\x05=a\tb"}) +
         Section(".ResStrings", {"SHello=Hello %1!", "SEmpty=", "SApos=it's ]]> done"}),
     Header("Deutsch") +
         Section("FMain", {".Caption=E-Mail-Programm", "BtnOK.\x01=", "Edit.\x04=<i>%s</i> &amp;",
                           "Memo.\x05=  zwei Leerzeichen  ", "Tab.\x05=a\tb"}) +
         Section(".ResStrings", {"SHello=Gr\xfc\xdf dich %1!", "SApos=es ist ]]> fertig"})},
    {"RepeatedItemsAndSectionsAndControlBytesInNames", "1252",
     Header() + Section("F", {".A=one", ".A=two", ".A#2=three"}) +
         Section("F", {".A=four", "B.\x01=five"}) + Section("G|H\\", {".i=six"}) +
         Section("EOT\x04\x1f", {".i=seven"}) + Section(".ResStrings", {"S=1", "S=2"}),
     Header("Deutsch") + Section("F", {".A=eins", "B.\x01=fuenf"}) +
         Section("G|H\\", {".i=sechs"}) + Section("EOT\x04\x1f", {".i=sieben"}) +
         Section(".ResStrings", {"S=eins"})},
    {"Cyrillic", "1251",
     Header() + Section("FMain", {".Caption=Mail", "L.\x01=\xcf\xee\xf7\xf2\xe0"}),
     Header("Russian") + Section("FMain", {".Caption=\xcf\xee\xf7\xf2\xe0", "L.\x01=\xdf"})},
    {"JapaneseWithBackslashTrailBytes", "932",
     Header() + Section("FMain", {".Caption=Show", "\x95\x5c.\x01=\x95\x5c\x8e\xa6"}),
     Header("Japanese") +
         Section("FMain", {".Caption=\x95\x5c\x8e\xa6", "\x95\x5c.\x01=\x83\x81"})},
};

// The first entry passes no option, which makes the test also check that 1.2 is the default.
const VersionCase VersionCases[] = {
    {"", "urn:oasis:names:tc:xliff:document:1.2"},
    {" --xliff 2.0", "urn:oasis:names:tc:xliff:document:2.0"},
};

INSTANTIATE_TEST_SUITE_P(Pairs, XliffRoundTripTest,
                         testing::Combine(testing::ValuesIn(PairCases),
                                          testing::ValuesIn(VersionCases)),
                         [](const auto& info) {
                             // Only the entry for 1.2 has an empty option. The suffix keeps the
                             // names apart: Cyrillic_1_2 and Cyrillic_2_0.
                             const bool v2 = std::get<1>(info.param).option[0] != '\0';
                             return std::string(std::get<0>(info.param).name) +
                                    (v2 ? "_2_0" : "_1_2");
                         });

// ---- import-xliff: what is taken, what is reported, what is refused ----

// .Caption=Mail and BtnOK.\x01=OK in FMain, SHello=Hello in .ResStrings.
const std::string Original = Header() + LangFileBuilder::sample().body();

std::string Xliff12(const std::string& files)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n" +
           files + "</xliff>\n";
}

std::string File12(const std::string& units, const std::string& original = "orig.lgb")
{
    return "<file original=\"" + original +
           "\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">"
           "<body><group resname=\"FMain\">\n" +
           units + "</group></body></file>\n";
}

// A unit with `target` as XML, or without a target when it is empty.
std::string Unit12(const std::string& id, const std::string& source, const std::string& target,
                   const std::string& state = "translated")
{
    // The texts go in as they are, so the caller escapes them: Post &amp; &lt;Brief&gt; stands for
    // Post & <Brief>. Without a target the state is dropped too, which is why the case with an
    // empty target in state "new" spells its unit out.
    return "<trans-unit id=\"" + id + "\"><source>" + source + "</source>" +
           (target.empty() ? "" : "<target state=\"" + state + "\">" + target + "</target>") +
           "<note>Item</note></trans-unit>\n";
}

// The 2.0 counterpart of Xliff12 and File12 in one, with a single file element and no group.
std::string Xliff20(const std::string& units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" "
           "srcLang=\"en\" trgLang=\"de\">\n<file id=\"f1\" original=\"orig.lgb\">\n" +
           units + "</file></xliff>\n";
}

// A unit whose segments are given as XML.
std::string Unit20(const std::string& id, const std::string& name, const std::string& segments)
{
    // An XLIFF 2.0 id may not contain |, so the context that finds the item is in the name and the
    // id can be anything.
    return "<unit id=\"" + id + "\" name=\"" + name + "\"><notes><note>Item</note></notes>\n" +
           segments + "</unit>\n";
}

// One import: the document given to the tool, and the status, messages and file expected from it.
struct ImportCase
{
    const char* name;
    std::string xliff;
    // In the cases below 0 means that all was taken without remark, 3 that something was reported
    // but a file was written, and 4 that the document could not be used.
    int exitStatus;
    // The whole of standard error, in order. "%D" stands for the test's folder, whose name differs
    // from run to run.
    std::string err;
    std::string written = {}; // expected content of %D/out.lgb; empty: none written
    // A case that sets this replaces the default, so it has to repeat --codepage if it needs it.
    std::string arguments = "--codepage 1252";
};

void PrintTo(const ImportCase& test, std::ostream* out)
{
    *out << test.name;
}

class XliffImportToolTest : public testing::TestWithParam<ImportCase>
{
};

// Runs one import in a folder of its own and compares everything a script could see: status, both
// outputs and the written file.
TEST_P(XliffImportToolTest, TakesReportsAndExitsAsDocumented)
{
    const ImportCase& test = GetParam();
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", Original);
    // Used only by the case that passes --header-from; the others show that the header then comes
    // from the original.
    folder.write("de.lgb", Header("Deutsch"));
    folder.write("in.xlf", test.xliff);

    const ProgramRun run =
        RunTool("import-xliff %D/orig.lgb %D/in.xlf -o %D/out.lgb " + test.arguments, dir);

    // These are EXPECTs so that one failing run shows the status, the messages and the file
    // together.
    EXPECT_EQ(run.exitStatus, test.exitStatus);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Expand(test.err, dir));
    // A document that is refused must not leave an output behind, not even an empty one.
    if (test.written.empty())
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.lgb"));
    else
        EXPECT_EQ(ReadFile(dir + "/out.lgb"), test.written);
}

// The result when no unit is taken: the original's header, sections and items, with empty values
// rather than the source texts.
const std::string Untouched =
    Header() + Section("FMain", {".Caption=", "BtnOK.\x01="}) + Section(".ResStrings", {"SHello="});

const ImportCase ImportCases[] = {
    {"TakesById12InAnyOrder",
     Xliff12(File12(Unit12(".ResStrings|SHello", "Hello", "Hallo") +
                    Unit12("FMain|.Caption", "Mail", "Post &amp; &lt;Brief&gt;"))),
     0, "",
     Header() + Section("FMain", {".Caption=Post & <Brief>", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello=Hallo"})},
    {"TakesByName20WithSegmentsJoined",
     Xliff20(Unit20("u7", "FMain|BtnOK.Caption",
                    "<segment state=\"reviewed\"><source>O</source><target>G</target></segment>"
                    "<segment><source>K</source><target>ut</target></segment>")),
     0, "",
     Header() + Section("FMain", {".Caption=", "BtnOK.\x01=Gut"}) +
         Section(".ResStrings", {"SHello="})},
    {"ReportsEachUnitNotTakenAsItIs",
     Xliff12(File12(Unit12("FMain|Gone", "x", "y") + Unit12("FMain|.Caption", "Mail", "") +
                    Unit12("FMain|BtnOK.Caption", "OK", "\xd0\xa5\xd0\xbe") +
                    Unit12(".ResStrings|SHello", "Hello!", "Hallo!")) +
             File12(Unit12("FMain|.Caption", "Mail", "Brief"), "other.lgb")),
     3,
     "No item for context \"FMain|Gone\" in the original file\n"
     "Unit \"FMain|.Caption\" not taken: it has no translation\n"
     "Translation of \"FMain|BtnOK.Caption\" not taken: code page windows-1252 cannot hold "
     "\"\xd0\xa5\"\n"
     "Source text of \".ResStrings|SHello\" changed since the export; translation taken\n"
     "Unit \"FMain|.Caption\" not taken: it belongs to another file, \"other.lgb\"\n",
     Header() + Section("FMain", {".Caption=", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello=Hallo!"})},
    {"UntranslatedStatesReported",
     Xliff12(File12(Unit12("FMain|.Caption", "Mail", "", "needs-translation") +
                    "<trans-unit id=\"FMain|BtnOK.Caption\"><source>OK</source>"
                    "<target state=\"new\"/></trans-unit>")),
     3,
     "Unit \"FMain|.Caption\" not taken: it has no translation\n"
     "Unit \"FMain|BtnOK.Caption\" not taken: it has no translation\n",
     Untouched},
    {"InitialWithoutTarget20Reported",
     Xliff20(Unit20("u1", ".ResStrings|SHello",
                    "<segment state=\"initial\"><source>Hello</source></segment>")),
     3, "Unit \".ResStrings|SHello\" not taken: it has no translation\n", Untouched},
    {"LineBreakReported",
     Xliff12(File12(Unit12("FMain|.Caption", "Mail", "Po&#10;st") +
                    Unit12("FMain|BtnOK.Caption", "OK", "O\r\nK"))),
     3,
     "Translation of \"FMain|.Caption\" not taken: a language file line cannot hold a line "
     "break\n"
     "Translation of \"FMain|BtnOK.Caption\" not taken: a language file line cannot hold a line "
     "break\n",
     Untouched},
    {"MarkupDroppedTextKept12",
     Xliff12(File12(Unit12("FMain|.Caption", "Mail",
                           "<g id=\"1\">Po</g>s<x id=\"2\"/><mrk mtype=\"x\">t</mrk>"
                           "<ph id=\"3\">%s</ph>"))),
     3, "Markup dropped from the translation of \"FMain|.Caption\"; its text taken\n",
     Header() + Section("FMain", {".Caption=Post%s", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"MarkupDroppedTextKept20",
     Xliff20(Unit20("u1", "FMain|.Caption",
                    "<segment><source>Mail</source><target><pc id=\"1\">Po</pc><sc id=\"2\"/>s"
                    "<ec startRef=\"2\"/><mrk id=\"m\">t</mrk><ph id=\"3\"/></target></segment>")),
     3, "Markup dropped from the translation of \"FMain|.Caption\"; its text taken\n",
     Header() + Section("FMain", {".Caption=Post", "BtnOK.\x01="}) +
         Section(".ResStrings", {"SHello="})},
    {"HeaderFromTheDestination", Xliff12(File12(Unit12("FMain|BtnOK.Caption", "OK", "Gut"))), 0, "",
     Header("Deutsch") + Section("FMain", {".Caption=", "BtnOK.\x01=Gut"}) +
         Section(".ResStrings", {"SHello="}),
     "--header-from %D/de.lgb --codepage 1252"},
    {"NotXliff", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", 4,
     "%D/in.xlf:2: not an XLIFF 1.2 or 2.0 document\n"},
    {"XliffWithoutItsNamespace",
     "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file/></xliff>\n", 4,
     "%D/in.xlf:2: not an XLIFF 1.2 or 2.0 document\n"},
    {"NotXmlAtAll", "msgid \"\"\nmsgstr \"\"\n", 4, "%D/in.xlf:1: Start tag expected.\n"},
    // The error comes after units that would be taken: none is.
    {"NotWellFormedAfterGoodUnits",
     Xliff12(File12(Unit12("FMain|.Caption", "Mail", "Post") +
                    Unit12("FMain|BtnOK.Caption", "OK", "Gut</source>"))),
     4, "%D/in.xlf:5: Opening and ending tag mismatch.\n"},
    {"CutShort", Xliff12(File12(Unit12("FMain|.Caption", "Mail", "Post"))).substr(0, 300), 4,
     "%D/in.xlf:4: Premature end of document.\n"},
};

// The case name alone is the test's name, so it must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Imports, XliffImportToolTest, testing::ValuesIn(ImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- export-xliff: what the file holds ----

TEST(XliffExportToolTest, LanguagesFromTheHeadersOrTheOptions)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", Original);
    folder.write("dest.lgb", Header("Deutsch") + Section("FMain", {".Caption=Post"}));

    // No language is given, so "en" and "de" have to come from the headers of the two files.
    // Status 0 also shows that the export does not report rows left untranslated.
    ASSERT_EQ(RunTool("export-xliff %D/orig.lgb %D/dest.lgb -o %D/a.xlf", dir).exitStatus, 0);
    // The codes are given in lower case, one with an underscore, and have to come out as en-US and
    // de-AT.
    ASSERT_EQ(RunTool("export-xliff %D/orig.lgb %D/dest.lgb -o %D/b.xlf --xliff 2.0 "
                      "--source-lang en_us --target-lang de-at",
                      dir)
                  .exitStatus,
              0);

    EXPECT_NE(ReadFile(dir + "/a.xlf")
                  .find("<file original=\"orig.lgb\" source-language=\"en\" "
                        "target-language=\"de\" datatype=\"plaintext\">"),
              std::string::npos);
    EXPECT_NE(ReadFile(dir + "/b.xlf").find("version=\"2.0\" srcLang=\"en-US\" trgLang=\"de-AT\""),
              std::string::npos);
}

// XML 1.0 cannot hold most control characters, not even as character references, so such a row
// cannot be written in any form.
TEST(XliffExportToolTest, RowsWithControlCharactersLeftOutAndReported)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // .Hint has the control character in its source text. .Text has a clean source here and the
    // character in its translation below: one side is enough to leave the row out.
    folder.write("orig.lgb",
                 Header() + Section("FMain", {".Caption=Mail", ".Hint=a\x1bz", ".Text=Esc"}));
    folder.write("dest.lgb", Header("Deutsch") + Section("FMain", {".Text=\x01"}));

    // Both versions write over the same out.xlf; the trace names the version in a failure.
    for (const std::string version : {"1.2", "2.0"}) {
        SCOPED_TRACE(version);
        const ProgramRun exported =
            RunTool("export-xliff %D/orig.lgb %D/dest.lgb -o %D/out.xlf --xliff " + version, dir);

        EXPECT_EQ(exported.exitStatus, 3);
        EXPECT_EQ(exported.err,
                  "Item \"FMain|.Hint\" left out: XML cannot hold its control characters\n"
                  "Item \"FMain|.Text\" left out: XML cannot hold its control characters\n");
        // The reported rows must not leave a broken file behind, and .Caption has to be still
        // there.
        EXPECT_EQ(RunProgram(XMLLINT_PATH, "--noout %D/out.xlf", dir).exitStatus, 0);
        EXPECT_NE(ReadFile(dir + "/out.xlf").find("FMain|.Caption"), std::string::npos);
    }
}

// Each command line is wrong in one way and has to be refused with a message that names the
// mistake.
TEST(XliffUsageTest, OptionsBelongToTheirCommands)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("orig.lgb", Original);
    // Ends each of the messages, so the table holds only the part that differs.
    const std::string more = "\nTry 'lgbtool --help' for more information.\n";

    // No in.xlf is ever written in this test: the two cases that would overwrite an input have to
    // be refused before the tool tries to read it.
    const std::pair<std::string, std::string> cases[] = {
        {"export-xliff %D/orig.lgb -o %D/o.xlf --xliff 1.1",
         "lgbtool: unknown XLIFF version 1.1 (known: 1.2, 2.0)"},
        {"export-po %D/orig.lgb -o %D/o.po --xliff 2.0",
         "lgbtool: --xliff belongs to export-xliff"},
        {"import-xliff %D/orig.lgb %D/orig.lgb -o %D/o.lgb --xliff 2.0",
         "lgbtool: --xliff belongs to export-xliff"},
        {"export-xliff %D/orig.lgb -o %D/o.xlf --source-lang xx-",
         "lgbtool: unknown language code xx-"},
        {"import-xliff %D/orig.lgb %D/in.xlf -o %D/orig.lgb",
         "lgbtool: OUTPUT would overwrite ORIGINAL"},
        {"import-xliff %D/orig.lgb %D/in.xlf -o %D/in.xlf",
         "lgbtool: OUTPUT would overwrite FILE.xlf"},
        {"export-xliff %D/orig.lgb --header-from %D/orig.lgb -o %D/o.xlf",
         "lgbtool: --header-from belongs to import-po and import-xliff"},
        {"export-xliff %D/orig.lgb", "lgbtool: export-xliff needs -o OUTPUT"},
    };
    for (const auto& [arguments, error] : cases) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunTool(arguments, dir);
        // 64 is EX_USAGE from sysexits.h, which lets a script tell a wrong command line from the
        // statuses 3 and 4 above.
        EXPECT_EQ(run.exitStatus, 64);
        EXPECT_EQ(run.err, error + more);
    }
}

} // namespace
