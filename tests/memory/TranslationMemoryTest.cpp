// The memory on real SQLite files: units stored once, matches ranked, words
// found, and files that are no memory set aside.
#include "MemoryFixtures.h"
#include "MemoryText.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace MemoryFixtures;
using LangFixtures::TemporaryFolder;
using namespace Qt::StringLiterals;

namespace {

// Drives a translation memory through its public calls on a database path in a temporary folder:
// units go in with add and come back through lookup, search and languagePairs. Two tests make
// thousands of units with a generator of constant seed and check the best match, once against a
// full scan and once against a single planted unit. The last two give the memory a path it cannot
// use as it stands: a foreign file, which must be moved aside unchanged, and a path below a
// regular file, which must throw. The folder is declared before the memory throughout, so it
// outlives the open database.
TEST(TranslationMemoryTest, OneRowPerUnitCountingItsUses)
{
    TemporaryFolder folder;
    const QString path = Path(folder.file("memory.sqlite"));
    {
        // The inner scope ends this memory before the path is opened again, so the checks below
        // cannot be met from what the first object still held.
        TranslationMemory memory(path);
        // Four units make three rows: the repeated Öffnen raises a use count to 2, Aufmachen is
        // another translation and gets its own row, and the French unit belongs to a second
        // language pair.
        memory.add(std::vector{Unit("Open", "Öffnen"), Unit("Open", "Öffnen"),
                               Unit("Open", "Aufmachen"), Unit("Open", "Ouvrir", "en", "fr")});
    }
    TranslationMemory memory(path); // what was added is in the file
    EXPECT_TRUE(memory.setAsideNotice().isEmpty());
    ASSERT_EQ(memory.languagePairs().size(), 2u);
    EXPECT_EQ(memory.languagePairs()[0].units, 2);
    EXPECT_EQ(memory.languagePairs()[1].units, 1);
    const std::vector<MemoryMatch> matches = memory.lookup(u"Open"_s, u"en"_s, u"de"_s);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].unit.translation, u"Öffnen"_s); // used twice
    EXPECT_EQ(matches[0].unit.useCount, 2);
    EXPECT_EQ(matches[1].unit.useCount, 1);
}

TEST(TranslationMemoryTest, RanksBySimilarityThenByMarks)
{
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    MemoryUnit often = Unit("Save files", "Dateien speichern");
    // "Save files" and "Save file." are both one character longer than the query, so both score
    // 90. The tie must go to the difference in marks, even against nine uses.
    often.useCount = 9; // more used, still after the one that differs in marks only
    memory.add(std::vector{
        often, Unit("Save file.", "Datei speichern."), Unit("Save the file", "Die Datei speichern"),
        Unit("&Save File", "Datei &speichern"), Unit("Save file", "Datei speichern"),
        Unit("Load file", "Datei laden"), Unit("Something else", "Etwas anderes")});
    const struct
    {
        const char* query;
        int minimum;
        std::vector<std::string> sources;
        // Left empty where the sources alone are checked; the loop over the figures then does
        // nothing.
        std::vector<int> similarities;
    } cases[] = {
        {"Save file",
         75,
         {"Save file", "&Save File", "Save file.", "Save files"},
         {100, 100, 90, 90}},
        {"Save file",
         60,
         {"Save file", "&Save File", "Save file.", "Save files", "Save the file"},
         {}},
        {"Print", 75, {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.query);
        const auto matches =
            memory.lookup(QString::fromUtf8(test.query), u"en"_s, u"de"_s, test.minimum);
        EXPECT_EQ(Sources(matches), test.sources);
        // The second bound keeps a result that is too short from being read past its end; the
        // comparison of sources has already failed by then.
        for (std::size_t i = 0; i < test.similarities.size() && i < matches.size(); ++i)
            EXPECT_EQ(matches[i].similarity, test.similarities[i]) << i;
    }
    EXPECT_EQ(memory.lookup(u"Save file"_s, u"en"_s, u"fr"_s).size(), 0u);
    // At least five units qualify with a minimum of 0, so the size of 2 comes from the limit.
    EXPECT_EQ(memory.lookup(u"Save file"_s, u"en"_s, u"de"_s, 0, 2).size(), 2u);
}

// The lookup reads only part of the trigram index; over a memory of many
// similar texts its best match must still be the best a full scan finds.
TEST(TranslationMemoryTest, BestMatchAsAFullScanFindsIt)
{
    const char* const words[] = {"open",   "save",   "file",  "folder", "message", "account",
                                 "delete", "reply",  "all",   "new",    "send",    "receive",
                                 "filter", "search", "print", "copy",   "move",    "mark"};
    std::vector<MemoryUnit> units;
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the upper sixteen are
        // taken. The result lies between 0 and range - 1; a range of 0 would divide by zero.
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string source;
        // A source has 2 to 4 words, drawn with repetition, so equal sources can occur.
        for (std::uint32_t n = 2 + next(3); n > 0; --n)
            source += std::string(source.empty() ? "" : " ") + words[next(std::size(words))];
        units.push_back(Unit(source.c_str(), ("de " + source).c_str()));
    }
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    memory.add(units);
    for (int q = 0; q < 200; ++q) {
        QString query = units[next(units.size())].source;
        // The new letter may equal the old one, and the place may be a space between words; at
        // most one position differs from the stored source.
        query[next(query.size())] = QChar(u'a' + next(26)); // one letter changed
        const QString wanted = MemoryText::comparable(query);
        // Below any real score, as is the fallback for a unit without a result, so such a unit
        // cannot raise the best.
        int best = -1;
        for (const MemoryUnit& unit : units)
            best = std::max(best,
                            MemoryText::similarity(wanted, MemoryText::comparable(unit.source), 0)
                                .value_or(-1));
        const auto matches = memory.lookup(query, u"en"_s, u"de"_s, 75, 1);
        // The shortest source, such as "all new", has 7 characters. One change leaves 6 of 7,
        // about 85, so the minimum of 75 lets at least the query's own unit through.
        ASSERT_FALSE(matches.empty()) << query.toStdString();
        // Scores are compared and not units, since several units may share the best score.
        EXPECT_EQ(matches[0].similarity, best) << query.toStdString();
    }
}

// The query's rarest trigrams are those of its changed letters, held by
// thousands of other units, and every other trigram is more common still:
// only the words taken together single out the unit one letter away.
TEST(TranslationMemoryTest, BestMatchWhereTheChangedLettersAreRarest)
{
    std::uint32_t seed = 5;
    const auto letters = [&seed](int count) {
        std::string text;
        while (std::ssize(text) < count) {
            seed = seed * 1103515245u + 12345u;
            const char letter = static_cast<char>('a' + (seed >> 16) % 26);
            if (letter != 'y') // "yodel x" must not run into "xylo"
                text += letter;
        }
        return text;
    };
    std::vector<MemoryUnit> units;
    const auto addUnits = [&](int count, const auto& source) {
        for (int i = 0; i < count; ++i)
            units.push_back(Unit(source().c_str(), "x"));
    };
    // The first three groups hold "yodel x", " xylo" and "lo ze", which together cover the
    // trigrams the query shares with the wanted unit. Each of these therefore points to 6000 units
    // or more.
    addUnits(6000, [&] { return "yodel x" + letters(4); });
    addUnits(6000, [&] { return letters(4) + " xylo"; });
    addUnits(6000, [&] { return letters(3) + "lo zebr" + letters(2); });
    // No filler can reach 75 against the query's 16 characters: the longest has 12, one of them a
    // "b" that the query lacks, so at most 11 of 16 fit, about 68.
    addUnits(4500, [&] { return letters(4) + "zeqra"; }); // the changed letters' trigrams
    units.push_back(Unit("yodel xylo zebra", "Jodler Xylo Zebra"));
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    memory.add(units);
    const auto matches = memory.lookup(u"yodel xylo zeqra"_s, u"en"_s, u"de"_s, 75, 1);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].unit.source, u"yodel xylo zebra"_s);
    // One letter of 16 differs: 15 of 16 is 93.75, cut to 93.
    EXPECT_EQ(matches[0].similarity, 93);
}

// Characters outside the BMP are two UTF-16 units: a lookup cuts the text
// into pieces by characters, never between the two.
TEST(TranslationMemoryTest, TextOfSurrogatePairs)
{
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    memory.add(std::vector{Unit("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600y", "z")});
    const auto matches = memory.lookup(
        QString::fromUtf8("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600x"), u"en"_s, u"de"_s);
    ASSERT_EQ(matches.size(), 1u);
    // Similarity counts UTF-16 units: five pairs and a letter make 11, of which 10 agree, giving
    // 90. Counted by characters it would be 5 of 6, or 83.
    EXPECT_EQ(matches[0].similarity, 90);
}

TEST(TranslationMemoryTest, ConcordanceOfWordsAndPhrases)
{
    TemporaryFolder folder;
    TranslationMemory memory(Path(folder.file("memory.sqlite")));
    memory.add(std::vector{Unit("Empty the &trash folder", "Papierkorb leeren"),
                           Unit("Move to trash", "In den Papierkorb verschieben"),
                           Unit("Trash settings", "Einstellungen"),
                           Unit("Folder of trash", "Ordner"), Unit("Go", "Los")});
    const auto sources = [&](const char* words) {
        std::vector<std::string> found;
        for (const MemoryUnit& unit : memory.search(QString::fromUtf8(words), 100))
            found.push_back(unit.source.toStdString());
        return found;
    };
    // Both words must occur, in either order and whatever their case. "Move to trash" lacks the
    // second.
    EXPECT_EQ(sources("TRASH folder"),
              (std::vector<std::string>{"Empty the &trash folder", "Folder of trash"}));
    // Quotes ask for the words side by side in this order, which "Folder of trash" does not offer.
    EXPECT_EQ(sources("\"trash folder\""), std::vector<std::string>{"Empty the &trash folder"});
    // The word stands in translations only, so the search covers both sides of a unit.
    EXPECT_EQ(sources("papierkorb"),
              (std::vector<std::string>{"Empty the &trash folder", "Move to trash"}));
    EXPECT_EQ(sources("go"), std::vector<std::string>{"Go"}); // too short for a trigram
    EXPECT_EQ(sources("trashcan"), std::vector<std::string>{});
}

// A failed ASSERT returns from this function only, which must be void for that; the calling test
// goes on.
void WriteForeignDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep me')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(TranslationMemoryTest, FileThatIsNoMemorySetAside)
{
    for (const bool sqlite : {false, true}) {
        SCOPED_TRACE(sqlite ? "another program's database" : "a text file");
        TemporaryFolder folder;
        const std::string path = folder.file("memory.sqlite");
        if (sqlite)
            WriteForeignDatabase(path);
        else
            folder.write("memory.sqlite", "no database at all, but long enough to be read\n");
        std::ifstream in(path, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(in), {}};

        TranslationMemory memory(Path(path));
        EXPECT_TRUE(memory.setAsideNotice().contains(Path(path)))
            << memory.setAsideNotice().toStdString();
        memory.add(std::vector{Unit("Open", "Öffnen")});
        EXPECT_EQ(UnitCount(memory), 1);
        // The old file is kept whole under the name the notice gives.
        const std::vector<std::string> names = LangFixtures::FolderEntries(folder.path());
        const auto aside = std::find_if(names.begin(), names.end(), [](const std::string& name) {
            // A write-ahead log moved along with the database would share its prefix, so it is
            // passed over.
            return name.starts_with("memory.sqlite.damaged-") && !name.ends_with("-wal");
        });
        ASSERT_NE(aside, names.end());
        EXPECT_TRUE(memory.setAsideNotice().contains(QString::fromStdString(*aside)));
        std::ifstream kept(folder.file(*aside), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), before);
    }
}

TEST(TranslationMemoryTest, PlaceWithoutAMemoryIsAnError)
{
    TemporaryFolder folder;
    // The path leads through a regular file, so no database can be created there.
    const std::string path = folder.write("file", "a file, no folder") + "/memory.sqlite";
    try {
        TranslationMemory memory(Path(path));
        FAIL() << "opened";
    } catch (const MemoryError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(path + ": ")) << error.what();
    }
}

} // namespace
