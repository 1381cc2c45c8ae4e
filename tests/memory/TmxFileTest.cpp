// TMX from and for other tools: translate-toolkit's files import, ours read
// back in it, inline markup leaves its text, and a bad file adds nothing.
#include "TmxFile.h"

#include "MemoryFixtures.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace MemoryFixtures;
using namespace LangFixtures;
using namespace Qt::StringLiterals;

namespace {

// Checks the import and export of TMX files with a memory in an SQLite file at one end and
// translate-toolkit or hand-written documents at the other. Tmx and Tu put documents together from
// strings, with each unit on a line of its own, and Texts reads back what a memory holds. The
// tests compare these texts with the counts or errors that TmxFile reports, so both the result and
// the account of it are covered.
std::string Tmx(const std::string& units, const char* header = R"(<header srclang="en"/>)")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
)" + std::string(header) +
           "\n<body>\n" + units + "</body>\n</tmx>\n";
}

// The texts go in as they are, so they must already be valid XML. The test of inline markup uses
// this to put elements inside a segment.
std::string Tu(const std::string& source, const std::string& target)
{
    return R"(<tu><tuv xml:lang="en"><seg>)" + source + R"(</seg></tuv><tuv xml:lang="de"><seg>)" +
           target + "</seg></tuv></tu>\n";
}

// Source and translation of every unit, in the order added.
std::vector<std::pair<std::string, std::string>> Texts(const TranslationMemory& memory)
{
    std::vector<std::pair<std::string, std::string>> texts;
    memory.forEachUnit({}, {}, [&](const MemoryUnit& unit) {
        texts.emplace_back(unit.source.toStdString(), unit.translation.toStdString());
    });
    return texts;
}

TEST(TmxFileTest, Po2tmxFileImports)
{
    TemporaryFolder folder;
    folder.write("de.po", R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "&Open File"
msgstr "Datei ö&ffnen"

msgctxt "FMain|BtnSave"
msgid "Save <b>all</b> & close"
msgstr "Alle speichern & schließen"

msgid "Untranslated"
msgstr ""
)");
    const ProgramRun run =
        RunProgram(PO2TMX_PATH, "-l de-AT %D/de.po %D/de.tmx", folder.path().string());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    const TmxFile::ImportCounts counts = TmxFile::Import(Path(folder.file("de.tmx")), memory);
    // The entry with an empty translation makes no unit.
    EXPECT_EQ(counts.units, 2);
    EXPECT_EQ(counts.added, 2);
    // "&" and "<b>" are text in the PO file and come back as text; they are not taken for inline
    // markup.
    EXPECT_EQ(Texts(memory), (std::vector<std::pair<std::string, std::string>>{
                                 {"&Open File", "Datei ö&ffnen"},
                                 {"Save <b>all</b> & close", "Alle speichern & schließen"}}));
    ASSERT_EQ(memory.languagePairs().size(), 1u);
    EXPECT_EQ(memory.languagePairs()[0].sourceLanguage, u"en"_s);
    EXPECT_EQ(memory.languagePairs()[0].targetLanguage, u"de-AT"_s);
    // A second import only counts uses.
    EXPECT_EQ(TmxFile::Import(Path(folder.file("de.tmx")), memory).added, 0);
    EXPECT_EQ(UnitCount(memory), 2);
}

TEST(TmxFileTest, ExportReadsBackInTranslateToolkit)
{
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    MemoryUnit placed = Unit("Say \"hi\" <now> & then", "Sag \"hallo\" <jetzt> & dann");
    placed.originFile = u"Deutsch.lgb"_s;
    placed.originSection = u"FMain"_s;
    placed.originItem = u"Btn.\x01"_s; // a control character XML cannot hold
    // Of these four, two are written, one is left out for its origin, and the French one is not
    // asked for and appears in neither count.
    memory.add(std::vector{Unit("&Open", "Ö&ffnen"), placed, Unit("Tab\there", "Tab\tda"),
                           Unit("Open", "Ouvrir", "en", "fr")});
    const TmxFile::ExportCounts counts =
        TmxFile::Export(memory, Path(folder.file("out.tmx")), u"en"_s, u"de"_s);
    EXPECT_EQ(counts.written, 2);
    // The texts of this unit would fit, but its origin would make the file invalid XML, so the
    // whole unit stays out and is counted.
    EXPECT_EQ(counts.leftOut, 1);
    const ProgramRun read =
        RunProgram(PYTHON_PATH,
                   "-c 'import sys; from translate.storage import tmx\n"
                   "for unit in tmx.tmxfile.parsefile(sys.argv[1]).units:\n"
                   "    print(repr(unit.source), repr(unit.target))' %D/out.tmx",
                   folder.path().string());
    ASSERT_EQ(read.exitStatus, 0) << read.err;
    // repr shows the tab as a backslash and "t", so a tab turned into a space would be noticed.
    EXPECT_EQ(read.out, "'&Open' 'Ö&ffnen'\n'Tab\\there' 'Tab\\tda'\n");

    // And back into a memory of ours, origin and all.
    MemoryUnit origin = placed;
    // Without the control character the same unit can be written, quotes, angle brackets and all.
    origin.originItem = u"BtnSave"_s;
    TemporaryFolder other;
    TranslationMemory source(Path(other.file("source.sqlite")));
    source.add(std::vector{origin});
    TmxFile::Export(source, Path(other.file("out.tmx")), {}, {});
    TranslationMemory copy(Path(other.file("copy.sqlite")));
    TmxFile::Import(Path(other.file("out.tmx")), copy);
    const auto matches = copy.lookup(origin.source, u"en"_s, u"de"_s);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].unit.translation, origin.translation);
    EXPECT_EQ(matches[0].unit.originFile, u"Deutsch.lgb"_s);
    EXPECT_EQ(matches[0].unit.originSection, u"FMain"_s);
    EXPECT_EQ(matches[0].unit.originItem, u"BtnSave"_s);
}

TEST(TmxFileTest, InlineMarkupDroppedWithItsNativeCode)
{
    TemporaryFolder folder;
    folder.write(
        "markup.tmx",
        Tmx(Tu(R"(Click <bpt i="1" x="1">&lt;b&gt;</bpt>here<ept i="1">&lt;/b&gt;</ept> to <hi type="x-em">open</hi> it<ph x="2">&lt;br/&gt;</ph>.)",
               R"(<it pos="begin" x="3">&lt;i&gt;</it>Hier <hi>klicken<ph>{<sub>Fußnote</sub>}</ph></hi>.)") +
                // TMX 1.1: the language in "lang", the source given per unit
                R"(<tu srclang="EN-US"><tuv lang="de-DE"><seg>Datei</seg></tuv><tuv lang="en-us"><seg>File<ut>\b</ut></seg></tuv></tu>)"
                "\n",
            R"(<header srclang="*all*"/>)"));
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    TmxFile::Import(Path(folder.file("markup.tmx")), memory);
    // The content of bpt, ept, ph, it and ut goes with the element, even a sub inside it, while hi
    // loses just its tags. In the second unit German comes first, yet "File" is the source: the
    // unit's own srclang decides, whatever its case.
    EXPECT_EQ(Texts(memory), (std::vector<std::pair<std::string, std::string>>{
                                 {"Click here to open it.", "Hier klicken."}, {"File", "Datei"}}));
    EXPECT_EQ(memory.lookup(u"File"_s, u"en-US"_s, u"de-DE"_s).size(), 1u);
}

TEST(TmxFileTest, BadFileRefusedWithLineAndNothingAdded)
{
    const std::string twoUnits = Tu("One", "Eins") + Tu("Two", "Zwei");
    const struct
    {
        const char* name;
        std::string content;
        int line;
        const char* reason;
    } cases[] = {
        {"not XML", "Source\tTranslation\n", 1, "not a TMX file"},
        {"another XML document", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", 2,
         "not a TMX file"},
        {"tags crossed halfway", Tmx(twoUnits + "<tu><tuv xml:lang=\"en\"><seg>Three</tuv></tu>\n"),
         7, "Opening and ending tag mismatch"},
        {"cut off", Tmx(twoUnits).substr(0, Tmx(twoUnits).size() - 14), 7,
         "Premature end of document"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        const std::string tmx = folder.write("bad.tmx", test.content);
        TranslationMemory memory(Path(folder.file("memory.sqlite")));
        // A unit from before shows that a refused file takes nothing away either.
        memory.add(std::vector{Unit("Zero", "Null")});
        try {
            TmxFile::Import(Path(tmx), memory);
            // Unlike FAIL, this doesn't leave the function, so the remaining cases still run.
            ADD_FAILURE() << "imported";
        } catch (const TmxFile::Refused& refused) {
            const std::string where = tmx + ":" + std::to_string(test.line) + ": ";
            EXPECT_TRUE(std::string(refused.what()).starts_with(where)) << refused.what();
            EXPECT_NE(std::string(refused.what()).find(test.reason), std::string::npos)
                << refused.what();
        }
        // In the last two cases "One" and "Two" are complete before the fault is met, so an import
        // that kept what it had read so far would show here.
        EXPECT_EQ(Texts(memory),
                  (std::vector<std::pair<std::string, std::string>>{{"Zero", "Null"}}));
    }
}

} // namespace
