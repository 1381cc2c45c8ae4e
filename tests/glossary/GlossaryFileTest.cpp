// The glossary's store and its files: TBX and CSV/TSV imported in one
// transaction, bad files refused with their line, TBX exported and read back,
// and the glossary's tables beside a translation memory's.
#include "GlossaryFile.h"

#include "GlossaryFixtures.h"
#include "TemporaryFolder.h"
#include "TranslationMemory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace GlossaryFixtures;
using namespace LangFixtures;
using Lines = std::vector<std::string>;

namespace {

// Drives import, export and storage with real files in a temporary folder. Most tests write a
// file, open a Glossary on an SQLite path beside it, hand both to GlossaryFile and compare the
// lines of Listed, which puts languages, translation order, note and case flag into one string per
// term. An empty language pair leaves the languages to the TBX file; the CSV and TSV files name
// none, so they are given en and de. Terms added by hand go through a Transaction that is
// committed and ended before anything reads them. The last test goes round both classes and reads
// SQLite's header fields itself.
QString Path(const std::string& path)
{
    return QString::fromStdString(path);
}

TEST(GlossaryFileTest, TbxWithNotesAndSeveralTranslations)
{
    TemporaryFolder folder;
    // The IMAP entry shows how far each piece reaches. The termNote sits inside the first tig, so
    // only IMAP becomes case-sensitive and IMAP4 does not; the note sits in the langSet, so both
    // get it. The region of en-US is dropped in the expected listing, which files the terms under
    // en. The last entry has one language only and must not be counted, which leaves folder, IMAP
    // and IMAP4: three terms.
    const std::string tbx = folder.write("terms.tbx", Tbx(FolderEntry + R"(<termEntry>
 <langSet xml:lang="en-US"><tig><term>IMAP</term>
  <termNote type="x-case-sensitive">yes</termNote></tig>
  <tig><term>IMAP4</term></tig>
  <note>the protocol</note></langSet>
 <langSet xml:lang="de"><tig><term>IMAP</term></tig></langSet>
</termEntry>
<termEntry><langSet xml:lang="en"><tig><term>alone</term></tig></langSet></termEntry>
)"));
    Glossary glossary(Path(folder.file("glossary.sqlite")));
    const GlossaryFile::ImportCounts counts = GlossaryFile::import(Path(tbx), {}, glossary);
    EXPECT_EQ(counts.terms, 3);
    EXPECT_EQ(counts.added, 3);
    // Synonyms in the source are terms of their own; an entry without a
    // translation is none.
    EXPECT_EQ(Listed(glossary),
              (Lines{"en>de IMAP=IMAP (the protocol) case", "en>de IMAP4=IMAP (the protocol)",
                     "en>de folder=Ordner|Verzeichnis (where messages are kept)"}));
    // The second import of the same file must find all three terms present, add none and leave
    // three lines rather than six.
    EXPECT_EQ(GlossaryFile::import(Path(tbx), {}, glossary).added, 0);
    EXPECT_EQ(Listed(glossary).size(), 3u);
}

TEST(GlossaryFileTest, CsvAndTsvWithTheirHeaderLine)
{
    TemporaryFolder folder;
    // Columns in any order, unknown ones ignored, several translations in a
    // field and in several target columns; rows without a translation skipped.
    const std::string csv = folder.write("terms.csv", "\xEF\xBB\xBFNote,Source,Target,Status\r\n"
                                                      "\"the \"\"inbox\"\", too\",message,"
                                                      "Nachricht | Mitteilung,ok\r\n"
                                                      "\r\n"
                                                      ",draft,,\r\n");
    // Two columns are both called target, so Delete gathers one translation from each. In the
    // message row the second target and the case field are empty: an empty target adds no
    // translation, and an empty case leaves the term insensitive.
    const std::string tsv = folder.write("terms.tsv", "source\ttarget\ttarget\tcase\n"
                                                      "Delete\tLöschen\tEntfernen\tyes\n"
                                                      "message\tMeldung\t\t\n");
    Glossary glossary(Path(folder.file("glossary.sqlite")));
    const LanguagePair pair{QStringLiteral("en"), QStringLiteral("de")};
    EXPECT_EQ(GlossaryFile::import(Path(csv), pair, glossary).terms, 1);
    // Imports into the glossary the CSV has already filled. Both rows count as terms, but message
    // is there already, so only Delete is new: terms 2, added 1.
    const GlossaryFile::ImportCounts counts = GlossaryFile::import(Path(tsv), pair, glossary);
    EXPECT_EQ(counts.terms, 2);
    EXPECT_EQ(counts.added, 1);
    // A term met again gets the translations it lacks and keeps its note.
    EXPECT_EQ(Listed(glossary),
              (Lines{"en>de Delete=Löschen|Entfernen () case",
                     "en>de message=Nachricht|Mitteilung|Meldung (the \"inbox\", too)"}));
}

// One refused file and the place and reason expected for it. The test joins them as path:line:
// reason, so the whole message is compared and not just the fact of a refusal.
struct BadFile
{
    const char* name;
    std::string content;
    int line;
    const char* reason;
};

TEST(GlossaryFileTest, BadFilesAreRefusedWithTheirLineAndAddNothing)
{
    // Several files begin with content that is valid, such as the folder entry or the row
    // file,Datei, so an import that stored terms as it read them would leave traces. In binary.csv
    // the literal is split after \x7f because a hex escape takes every hex digit that follows and
    // would swallow the E. For quote.csv the line is the one where the quote opens, although the
    // field runs on to the end of the file.
    const BadFile badFiles[] = {
        {"damaged.tbx", Tbx(FolderEntry + "<termEntry>\n<langSet xml:lang=\"de\">\n</termEntry>\n"),
         13, "Opening and ending tag mismatch."},
        {"html.tbx", "<html><body/></html>", 1, "not a TBX file: the document is <html>"},
        {"french.tbx",
         Tbx(FolderEntry + "<termEntry><langSet xml:lang=\"de\"><tig><term>Datei</term></tig>"
                           "</langSet>\n<langSet xml:lang=\"fr\"><tig><term>fichier</term>"
                           "</tig></langSet></termEntry>\n"),
         12, "terms in fr, which is neither en nor de"},
        {"binary.csv",
         std::string("\x7f"
                     "ELF\x02\x01\x01",
                     7),
         1, "not a glossary: the first line does not name the columns \"source\" and \"target\""},
        {"columns.csv", "source,target\nfile,Datei\nfile,Datei,Akte\n", 3,
         "3 fields where the first line names 2"},
        {"latin1.csv", "source,target\nfile,Datei\nmenu,Men\xFC\n", 3, "not UTF-8 text"},
        {"quote.csv", "source,target\n\"file,Datei\n", 2, "a quoted field is not closed"},
    };
    TemporaryFolder folder;
    Glossary glossary(Path(folder.file("glossary.sqlite")));
    const LanguagePair pair{QStringLiteral("en"), QStringLiteral("de")};
    {
        // The translation Mappe is in none of the bad files. Had damaged.tbx been stored up to its
        // error, the term would read Mappe|Ordner|Verzeichnis. The inner block ends the
        // transaction before the imports start.
        Glossary::Transaction transaction(glossary);
        transaction.add(pair, {QStringLiteral("folder"), {QStringLiteral("Mappe")}, {}, false});
        transaction.commit();
    }
    for (const BadFile& bad : badFiles) {
        const std::string path = folder.write(bad.name, bad.content);
        try {
            GlossaryFile::import(Path(path), pair, glossary);
            // Records the failure without leaving the loop, so the remaining files are still
            // tried.
            ADD_FAILURE() << bad.name << " was taken";
        } catch (const GlossaryFile::Refused& refused) {
            EXPECT_EQ(refused.what(), path + ':' + std::to_string(bad.line) + ": " + bad.reason);
        }
        // Stands after the catch, so it runs whether or not the file was refused. The same
        // glossary serves the whole loop, and the file name in the message tells which import left
        // something behind.
        EXPECT_EQ(Listed(glossary), Lines{"en>de folder=Mappe ()"}) << bad.name;
    }
}

TEST(GlossaryFileTest, ExportReadsBackTheSame)
{
    TemporaryFolder folder;
    Glossary glossary(Path(folder.file("glossary.sqlite")));
    const LanguagePair pair{QStringLiteral("en"), QStringLiteral("pt-BR")};
    {
        // The first term carries the characters XML must escape, <, > and &, and quotes as well,
        // in both source and note, with two translations whose order matters. The second has no
        // note and no case flag, so absent values make the round trip too.
        Glossary::Transaction transaction(glossary);
        transaction.add(pair, {QStringLiteral("Save <all> & quit"),
                               {QStringLiteral("Salvar tudo"), QStringLiteral("Gravar")},
                               QStringLiteral("\"menu\" <item> & more"),
                               true});
        transaction.add(pair, {QStringLiteral("folder"), {QStringLiteral("pasta")}, {}, false});
        transaction.commit();
    }
    const std::string tbx = folder.file("out.tbx");
    EXPECT_EQ(GlossaryFile::exportTbx(glossary, Path(tbx), pair), 2);
    // A fresh database, so whatever is listed from it can only have come through the exported
    // file. The empty pair makes the import rely on the languages written there, pt-BR with its
    // region included.
    Glossary reread(Path(folder.file("reread.sqlite")));
    EXPECT_EQ(GlossaryFile::import(Path(tbx), {}, reread).added, 2);
    EXPECT_EQ(Listed(reread), Listed(glossary));
    // Two equal listings could both have lost the same thing, so one line is also compared with
    // fixed text. Save comes first although folder is lowercase and earlier in the alphabet: the
    // listing puts capitals before small letters.
    EXPECT_EQ(Listed(reread).front(),
              "en>pt-BR Save <all> & quit=Salvar tudo|Gravar (\"menu\" <item> & more) case");
}

std::int64_t Pragma(const std::string& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr);
    sqlite3_step(statement);
    const std::int64_t value = sqlite3_column_int64(statement, 0);
    // Must come before the close: sqlite3_close refuses with SQLITE_BUSY and keeps the connection
    // open while a statement is not finalized.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

TEST(GlossaryFileTest, KeptInTheMemorysFileOrItsOwn)
{
    TemporaryFolder folder;
    const std::string memoryPath = folder.file("memory.sqlite");
    MemoryUnit unit;
    unit.source = QStringLiteral("Open the folder");
    unit.translation = QStringLiteral("Den Ordner öffnen");
    unit.sourceLanguage = QStringLiteral("en");
    unit.targetLanguage = QStringLiteral("de");
    // The memory is a temporary and is gone at the end of this statement, so the file is written
    // and closed before its version is read. That version is taken before any glossary touches the
    // file, for the comparison further down.
    TranslationMemory(Path(memoryPath)).add(std::span(&unit, 1));
    const std::int64_t version = Pragma(memoryPath, "user_version");
    {
        TranslationMemory memory(Path(memoryPath)); // open beside the glossary
        Glossary glossary(Path(memoryPath));
        GlossaryFile::import(Path(folder.write("terms.tbx", Tbx(FolderEntry))), {}, glossary);
        EXPECT_EQ(memory.lookup(unit.source, unit.sourceLanguage, unit.targetLanguage).size(), 1u);
    }
    // The memory is as it was, and the glossary is found in it again.
    const TranslationMemory memory(Path(memoryPath));
    EXPECT_TRUE(memory.setAsideNotice().isEmpty());
    EXPECT_EQ(Pragma(memoryPath, "user_version"), version);
    EXPECT_EQ(memory.lookup(unit.source, unit.sourceLanguage, unit.targetLanguage).size(), 1u);
    EXPECT_EQ(Listed(Glossary(Path(memoryPath))).size(), 1u);

    // A glossary of its own is a file of its own kind; another database is
    // no glossary and stays as it was.
    const std::string own = folder.file("glossary.sqlite");
    Glossary(Path(own));
    EXPECT_EQ(Pragma(own, "application_id"), 0x4c474731);
    const std::string other = folder.file("other.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The table makes this a database with content of its own. It must be refused before it is
    // marked: its application_id is still 0, SQLite's default.
    EXPECT_THROW(Glossary(Path(other)), GlossaryError);
    EXPECT_EQ(Pragma(other, "application_id"), 0);
}

} // namespace
