// The glossary on a real PostgreSQL server, beside the memory there: the
// same terms and findings as from a file, and the tables of an older
// version upgraded in place.
#include "GlossaryFixtures.h"
#include "LangFileBuilder.h"
#include "PostgresServer.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace GlossaryFixtures;
using namespace LangFixtures;

namespace {

// Sends the same tool commands to an SQLite file and to a PostgreSQL database and expects the same
// answers. Each test starts a PostgresServer, creates the database team in it and passes its
// location where a file path would otherwise stand, in single quotes so that it stays one
// argument. The first test compares listings and check results of the two stores; the second takes
// a current database back to the older layout with SQL and lets an ordinary import bring it
// forward. Both are skipped where the server programs are not installed.
ProgramRun RunTool(const std::string& arguments, const std::string& folder)
{
    return RunProgram(LGBTOOL_PATH, arguments, folder);
}

TEST(ServerGlossaryTest, TermsAndFindingsAsFromAFile)
{
    if (!PostgresServer::Available())
        GTEST_SKIP() << "PostgreSQL 15 is not installed (/usr/lib/postgresql/15/bin)";
    PostgresServer server;
    server.CreateDatabase("team");
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // The first translation, Den Katalog kopieren, has none of the words allowed for folder and
    // must give a finding; the second has Ordner and must not. The check therefore has both
    // something to report and something to leave alone.
    LangFileBuilder("English")
        .section(".ResStrings")
        .line("SCopy=Copy the folder")
        .line("SNew=New folder")
        .writeTo(folder.file("en.lgb"));
    LangFileBuilder("Deutsch")
        .section(".ResStrings")
        .line("SCopy=Den Katalog kopieren")
        .line("SNew=Neuer Ordner")
        .writeTo(folder.file("de.lgb"));
    folder.write("terms.tbx", Tbx(FolderEntry));
    // Gives the term folder a further translation. Imported after the TBX file, it must join the
    // two already stored, in the order Ordner|Verzeichnis|Mappe, on both stores.
    folder.write("more.csv", "source,target,case\nDelete,Löschen,yes\nfolder,Mappe,no\n");
    // Both stores get the same imports in the same order, since the order decides how the
    // translations are listed. The first element is spelled as a std::string because the elements
    // of a braced list in a range loop must have one type.
    for (const std::string& memory : {std::string(" --memory %D/memory.sqlite"),
                                      " --memory '" + server.Location("team") + "'"}) {
        ASSERT_EQ(RunTool("glossary import %D/terms.tbx" + memory, dir).exitStatus, 0);
        ASSERT_EQ(
            RunTool("glossary import %D/more.csv --source-lang en --target-lang de" + memory, dir)
                .exitStatus,
            0);
    }
    const ProgramRun fromFile = RunTool("glossary list --memory %D/memory.sqlite", dir);
    const ProgramRun fromServer =
        RunTool("glossary list --memory '" + server.Location("team") + "'", dir);
    ASSERT_EQ(fromServer.exitStatus, 0) << fromServer.err;
    EXPECT_EQ(fromServer.out, fromFile.out);
    // Equal outputs could both be empty or lack the added word, so the content is checked once as
    // well.
    EXPECT_NE(fromFile.out.find("Ordner|Verzeichnis|Mappe"), std::string::npos) << fromFile.out;

    ASSERT_EQ(RunTool("glossary export -o %D/out.tbx --memory %D/memory.sqlite", dir).exitStatus,
              0);
    const std::string check = "check %D/en.lgb %D/de.lgb --codepage 1252 --glossary ";
    const ProgramRun checkedByFile = RunTool(check + "%D/out.tbx", dir);
    // The server's location goes straight to --glossary, while the other run reads a TBX file
    // exported from the SQLite store. Status and output must agree however the terms arrive.
    const ProgramRun checkedByServer = RunTool(check + "'" + server.Location("team") + "'", dir);
    EXPECT_EQ(checkedByServer.exitStatus, checkedByFile.exitStatus) << checkedByServer.err;
    EXPECT_EQ(checkedByServer.out, checkedByFile.out);
    // Makes sure that the agreement above is about a real finding and not about two empty reports.
    EXPECT_NE(checkedByFile.out.find("terminology"), std::string::npos) << checkedByFile.out;
}

// Tables of the version before the glossary: the memory's units stay, the
// glossary's tables are added, in one go.
TEST(ServerGlossaryTest, UpgradesOlderTables)
{
    if (!PostgresServer::Available())
        GTEST_SKIP() << "PostgreSQL 15 is not installed (/usr/lib/postgresql/15/bin)";
    PostgresServer server;
    server.CreateDatabase("team");
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    const std::string memory = " --memory '" + server.Location("team") + "'";
    folder.write("units.tmx", "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header srclang=\"en\"/>"
                              "<body><tu><tuv xml:lang=\"en\"><seg>Open</seg></tuv>"
                              "<tuv xml:lang=\"de\"><seg>Öffnen</seg></tuv></tu></body></tmx>");
    ASSERT_EQ(RunTool("memory import %D/units.tmx" + memory, dir).exitStatus, 0);
    // Back to the tables of version 1, which had no glossary.
    server.RunSql("team", "DROP TABLE glossary_translation, glossary_term, memory_trigram, "
                          "memory_posting; UPDATE memory_schema SET version = 1");

    folder.write("terms.tbx", Tbx(FolderEntry));
    const ProgramRun run = RunTool("glossary import %D/terms.tbx" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(RunTool("memory stats" + memory, dir).out, "en\tde\t1\n");
    EXPECT_NO_THROW(server.RunSql("team", "DO $$ BEGIN IF (SELECT version FROM memory_schema) "
                                          "<> 3 THEN RAISE 'not upgraded'; END IF; END $$"));
}

} // namespace
