// lgbtool's glossary commands and check --glossary as scripts run them.
#include "GlossaryFixtures.h"
#include "LangFileBuilder.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace GlossaryFixtures;
using namespace LangFixtures;

namespace {

// Runs the lgbtool program itself and judges it by exit status, standard output and standard
// error. Files are written into a temporary folder, which %D stands for in the arguments, and
// successive runs share state only through the database there, so imports have to come before the
// list, export or check that reads them. The statuses expected are 0 for success, 1 for findings,
// 4 for a refused file and 64 for a wrong command line. A separate environment can be passed to
// move the default data folder or change the language.
ProgramRun RunTool(const std::string& arguments, const std::string& folder,
                   const std::string& environment = {})
{
    return RunProgram(LGBTOOL_PATH, arguments, folder, environment);
}

TEST(GlossaryToolTest, ImportListAndExport)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    folder.write("terms.tbx", Tbx(FolderEntry));
    folder.write("terms.csv", "source,target,case\nDelete,Löschen,yes\n");
    const std::string memory = " --memory %D/memory.sqlite";
    ProgramRun run = RunTool("glossary import %D/terms.tbx" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "terms: 1, new: 1\n");
    // A CSV has no place for its languages, so without the two options the import is refused with
    // status 4. The listing below also shows that this attempt stored nothing twice or under a
    // wrong language.
    run = RunTool("glossary import %D/terms.csv" + memory, dir);
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.err, dir + "/terms.csv:1: the file names no languages: give the source and the "
                             "target language\n");
    run = RunTool("glossary import %D/terms.csv --source-lang en --target-lang de" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    run = RunTool("glossary list" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Six fields divided by tabs: both languages, term, translations, note and case. Empty fields
    // keep their tabs, so Delete has two in a row where its note would be, and the folder line
    // ends in a tab because it is not case-sensitive.
    EXPECT_EQ(run.out, "en\tde\tDelete\tLöschen\t\tcase\n"
                       "en\tde\tfolder\tOrdner|Verzeichnis\twhere messages are kept\t\n");
    // The memory in the same file goes on as before.
    EXPECT_EQ(RunTool("memory stats" + memory, dir).exitStatus, 0);

    run = RunTool("glossary export -o %D/out.tbx" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "terms: 2\n");
    // Reads the export into a second database and compares the two listings as the tool prints
    // them, so a field lost on the way out or in would show.
    ASSERT_EQ(RunTool("glossary import %D/out.tbx --memory %D/other.sqlite", dir).exitStatus, 0);
    EXPECT_EQ(RunTool("glossary list --memory %D/other.sqlite", dir).out,
              RunTool("glossary list" + memory, dir).out);
    // Without -o the export is a usage error, 64, and not a refused file, 4.
    EXPECT_EQ(RunTool("glossary export" + memory, dir).exitStatus, 64);
}

// Three rows with different outcomes for the term folder. SMove has Ordner with an access key
// before it and passes. SCopy uses another word and also ends in a full stop its source lacks,
// which gives two findings. SNew has Ordner only as the start of a longer compound, which does not
// count as the term.
void WritePair(const TemporaryFolder& folder)
{
    LangFileBuilder("English")
        .section(".ResStrings")
        .line("SMove=Move to &folder")
        .line("SCopy=Copy the folder")
        .line("SNew=New folder")
        .writeTo(folder.file("en.lgb"));
    LangFileBuilder("Deutsch")
        .section(".ResStrings")
        .line("SMove=In den &Ordner verschieben")
        .line("SCopy=Verzeichnis kopieren.")
        .line("SNew=Neue Ordnerstruktur")
        .writeTo(folder.file("de.lgb"));
}

TEST(GlossaryToolTest, CheckWithAGlossaryFileOrTheStoredOne)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WritePair(folder);
    // Only Ordner is allowed here. FolderEntry would also accept Verzeichnis, and the finding for
    // SCopy would vanish. The target is de-DE, yet the terms must still apply to the German file.
    folder.write("terms.tbx",
                 Tbx("<termEntry><langSet xml:lang=\"en\"><tig><term>folder</term></tig></langSet>"
                     "<langSet xml:lang=\"de-DE\"><tig><term>Ordner</term></tig></langSet>"
                     "</termEntry>\n"));
    const std::string findings =
        "2\t.ResStrings\tSCopy\tpunctuation\tfinal \".\" not in the source\n"
        "2\t.ResStrings\tSCopy\tterminology\tterm \"folder\" not translated as \"Ordner\"\n"
        "3\t.ResStrings\tSNew\tterminology\tterm \"folder\" not translated as \"Ordner\"\n";
    const std::string check = "check %D/en.lgb %D/de.lgb --codepage 1252 ";
    ProgramRun run = RunTool(check + "--glossary %D/terms.tbx", dir);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.out, findings);
    // Ignoring both kinds leaves nothing to report, and the status falls from 1 to 0; ignoring one
    // would still leave findings.
    EXPECT_EQ(
        RunTool(check + "--glossary %D/terms.tbx --ignore terminology,punctuation", dir).exitStatus,
        0);

    // The stored glossary, where the window keeps it.
    const std::string environment = "XDG_DATA_HOME=" + dir + "/data";
    // No --memory is given, so the import goes to the default place under XDG_DATA_HOME. That is
    // set inside the temporary folder, which keeps the run away from the user's own data, and the
    // check below needs the same setting to find the terms.
    ASSERT_EQ(RunTool("glossary import %D/terms.tbx", dir, environment).exitStatus, 0);
    run = RunTool(check + "--glossary memory", dir, environment);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.out, findings);

    // Terms in another language than the files': nothing is checked.
    folder.write("french.csv", "source,target\nfolder,dossier\n");
    folder.write("french.tbx",
                 Tbx("<termEntry><langSet xml:lang=\"en\"><tig><term>folder</term></tig></langSet>"
                     "<langSet xml:lang=\"fr\"><tig><term>dossier</term></tig></langSet>"
                     "</termEntry>\n"));
    run = RunTool(check + "--glossary %D/french.tbx", dir);
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, dir + "/french.tbx:5: terms in fr, which is neither en nor de\n");
    const std::string german = "LANGUAGE= LC_ALL=de_DE.UTF-8";
    // Only the sentence follows the locale; path, line and language codes stay as they are.
    EXPECT_EQ(RunTool(check + "--glossary %D/french.tbx", dir, german).err,
              dir + "/french.tbx:5: Begriffe in fr, das weder en noch de ist\n");
    EXPECT_EQ(RunTool("dump %D/en.lgb --glossary %D/terms.tbx", dir).exitStatus, 64);
}

} // namespace
