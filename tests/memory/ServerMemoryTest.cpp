// The memory on a real PostgreSQL server: the same answers as the SQLite
// file, its tables' versions, the password kept out of every message, a
// server that goes away and comes back, and many processes writing at once.
#include "MemoryFixtures.h"
#include "MemoryText.h"
#include "PostgresServer.h"
#include "ProgramRun.h"
#include "ServerLocation.h"
#include "SilentListener.h"
#include "TemporaryFolder.h"
#include "TmxFile.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace MemoryFixtures;
using namespace LangFixtures;
using namespace Qt::StringLiterals;

namespace {

// Puts TranslationMemory through its work on a PostgreSQL server that the whole suite shares:
// started once before the first test, dropped after the last, with every test skipped where none
// is installed. NewDatabase gives a test tables of its own, so rows of one test don't reach
// another, and Location turns the database's name into what the constructor takes. The helpers
// below make the units and flatten results into strings, which can be compared in order and read
// in a failure. A test that stops the server has to start it again, as the next ones use the same
// one.
class ServerMemoryTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // If this finds no server, s_server stays null, and SetUp relies on that to skip.
        if (PostgresServer::Available())
            s_server = std::make_unique<PostgresServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, so the tests use s_server without
        // checking it.
        if (!s_server)
            GTEST_SKIP() << "PostgreSQL 15 is not installed (/usr/lib/postgresql/15/bin)";
    }

    // A new database of its own for the test.
    static std::string NewDatabase()
    {
        // The count lasts as long as the process, so names run memory1, memory2 and on, and no
        // test gets a database that another has filled.
        static int count = 0;
        const std::string name = "memory" + std::to_string(++count);
        s_server->CreateDatabase(name);
        return name;
    }
    static QString Location(const std::string& database)
    {
        return QString::fromStdString(s_server->Location(database));
    }

    static std::unique_ptr<PostgresServer> s_server;
};

std::unique_ptr<PostgresServer> ServerMemoryTest::s_server;

// Texts of a mail program's kind, each with a few near relatives: a word
// changed, a mark or a letter more, another case. Most words are common, so
// that in a large memory many units share the query's pairs of pieces and
// its trigrams, past what a lookup reads.
std::vector<MemoryUnit> RelatedUnits(int count)
{
    const char* const common[] = {"open",    "save",    "file",   "folder", "message",
                                  "account", "delete",  "reply",  "all",    "new",
                                  "send",    "receive", "filter", "search", "print"};
    std::uint32_t seed = 11;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::vector<std::string> rare;
    for (int i = 0; i < 300; ++i) {
        std::string word;
        for (std::uint32_t n = 3 + next(5); n > 0; --n)
            word += static_cast<char>('a' + next(26));
        // Letters of two, three and four bytes in UTF-8, the last a pair in UTF-16.
        if (i % 10 == 0)
            word += i % 20 ? "\u00e4\u00df" : "\u20ac\U0001F600";
        rare.push_back(word);
    }
    std::vector<MemoryUnit> units;
    for (int i = 0; i < count; ++i) {
        std::string source;
        for (std::uint32_t n = 2 + next(4); n > 0; --n)
            source += std::string(source.empty() ? "" : " ") +
                      (next(4) == 0 ? rare[next(300)] : std::string(common[next(15)]));
        switch (next(5)) {
        case 0:
            source = "&" + source;
            break;
        case 1:
            source += "...";
            break;
        case 2:
            source[0] = static_cast<char>(std::toupper(source[0]));
            break;
        default:
            break;
        }
        const char* target = next(6) == 0 ? "fr" : "de";
        units.push_back(
            Unit(source.c_str(), (std::string(target) + " " + source).c_str(), "en", target));
        units.back().added = 1700000000 + i;
        units.back().useCount = 1 + static_cast<int>(next(3));
    }
    return units;
}

// Takes in the similarity and the use count as well as the texts, and keeps the order, so two
// memories agree only if they rank alike too.
std::vector<std::string> Described(const std::vector<MemoryMatch>& matches)
{
    std::vector<std::string> described;
    for (const MemoryMatch& match : matches)
        described.push_back(
            std::to_string(match.similarity) + " " + match.unit.source.toStdString() + " = " +
            match.unit.translation.toStdString() + " x" + std::to_string(match.unit.useCount));
    return described;
}

std::vector<std::string> Described(const std::vector<MemoryUnit>& units)
{
    std::vector<std::string> described;
    for (const MemoryUnit& unit : units)
        described.push_back(unit.source.toStdString() + " = " + unit.translation.toStdString());
    return described;
}

std::vector<MemoryUnit> AllUnits(const TranslationMemory& memory)
{
    std::vector<MemoryUnit> units;
    // Empty languages set no limit on the pair.
    memory.forEachUnit({}, {}, [&units](const MemoryUnit& unit) { units.push_back(unit); });
    return units;
}

// The same units in a file and on the server: the same matches in the same
// order at every minimum, from a small memory added a few units at a time
// (as saves add them) and from one large enough that lookups reach their
// bounds of reads and comparisons.
TEST_F(ServerMemoryTest, AnswersAsTheFileDoes)
{
    for (const auto& [count, perAdd] : {std::pair{400, 10}, std::pair{6000, 6000}}) {
        SCOPED_TRACE(std::to_string(count) + " units");
        const std::vector<MemoryUnit> units = RelatedUnits(count);
        TemporaryFolder folder;
        TranslationMemory file(Path(folder.file("memory.sqlite")));
        const std::string database = NewDatabase();
        TranslationMemory server(Location(database));
        for (TranslationMemory* memory : {&file, &server}) {
            for (std::size_t first = 0; first < units.size(); first += perAdd)
                memory->add(std::span(units).subspan(first, perAdd));
            memory->add(std::span(units).first(50)); // only counts uses
        }
        // The ids of a trigram that many adds share are kept in a few rows.
        EXPECT_NO_THROW(s_server->RunSql(
            database, "DO $$ BEGIN IF (SELECT max(n) FROM (SELECT count(*) AS n FROM "
                      "memory_posting GROUP BY gram) AS chunks) > 17 THEN RAISE 'scattered'; "
                      "END IF; END $$"));
        std::size_t matched = 0;
        for (std::size_t i = 0; i < units.size(); i += units.size() / 60) {
            for (const int minimum : {60, 75, 85, 100}) {
                const QString query = units[i].source + (i % 2 ? u" all"_s : u""_s);
                SCOPED_TRACE(query.toStdString() + " " + std::to_string(minimum));
                const auto fromFile = Described(file.lookup(query, u"en"_s, u"de"_s, minimum));
                EXPECT_EQ(Described(server.lookup(query, u"en"_s, u"de"_s, minimum)), fromFile);
                matched += fromFile.size();
            }
        }
        EXPECT_GT(matched, 200u); // the queries have matches to compare
        for (const QString& words :
             {u"save file"_s, u"\"reply all\""_s, u"de print"_s, u"xyz"_s, u"e"_s})
            EXPECT_EQ(Described(server.search(words, 20)), Described(file.search(words, 20)))
                << words.toStdString();
        EXPECT_EQ(Described(AllUnits(server)), Described(AllUnits(file)));
        const auto pairs = [](const TranslationMemory& memory) {
            std::vector<std::string> described;
            for (const LanguagePairCount& pair : memory.languagePairs())
                described.push_back(pair.sourceLanguage.toStdString() + "-" +
                                    pair.targetLanguage.toStdString() + " " +
                                    std::to_string(pair.units));
            return described;
        };
        EXPECT_EQ(pairs(server), pairs(file));
    }
}

TEST_F(ServerMemoryTest, RefusesTablesOfANewerVersion)
{
    const std::string database = NewDatabase();
    // The temporary object creates the tables and is gone at the end of the statement, so the
    // version is changed with no memory open on them.
    TranslationMemory(Location(database)).add(std::vector{Unit("Open", "Öffnen")});
    s_server->RunSql(database, "UPDATE memory_schema SET version = 99");
    try {
        // The refusal has to come from the constructor, before anything could be read from or
        // written to tables of unknown layout.
        TranslationMemory memory(Location(database));
        FAIL() << "opened";
    } catch (const MemoryError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("version 99, newer than this program knows"), std::string::npos)
            << message;
        EXPECT_EQ(message.find(PostgresServer::Password()), std::string::npos) << message;
    }
}

// The tables as the version before this one made them: no trigrams of
// their own.
const char* const TablesOfVersion2 =
    "DROP TABLE memory_trigram, memory_posting; UPDATE memory_schema SET version = 2";

TEST_F(ServerMemoryTest, UpgradesTablesOfTheVersionBefore)
{
    const std::vector<MemoryUnit> units = RelatedUnits(400);
    TemporaryFolder folder;
    TranslationMemory file(Path(folder.file("memory.sqlite")));
    file.add(units);
    const std::string database = NewDatabase();
    TranslationMemory(Location(database)).add(units);
    s_server->RunSql(database, TablesOfVersion2);

    const TranslationMemory server(Location(database));
    for (std::size_t i = 0; i < units.size(); i += 40) {
        SCOPED_TRACE(units[i].source.toStdString());
        EXPECT_EQ(Described(server.lookup(units[i].source, u"en"_s, u"de"_s, 60)),
                  Described(file.lookup(units[i].source, u"en"_s, u"de"_s, 60)));
    }
    EXPECT_NO_THROW(s_server->RunSql(database, "DO $$ BEGIN IF (SELECT version FROM "
                                               "memory_schema) <> 3 THEN RAISE 'not upgraded'; "
                                               "END IF; END $$"));
}

// The password is given in the location (or through PGPASSWORD) and shown
// nowhere: not in errors, not by lgbtool.
TEST_F(ServerMemoryTest, NeverShowsThePassword)
{
    const std::string password = PostgresServer::Password();
    // The password stands in each place a location can have it: after the user in a URL, as a
    // plain key, as a URL parameter and in quotes.
    for (const std::string& location :
         {"postgresql://lgbtest:" + password + "@localhost:1/none?sslmode=disable",
          "host=/nonexistent user=lgbtest password=" + password,
          "postgres://lgbtest@localhost/db?password=" + password,
          "host=/tmp password='" + password + "' dbname=x"}) {
        SCOPED_TRACE(location);
        const QString shown = ServerLocation::shown(QString::fromStdString(location));
        EXPECT_FALSE(shown.contains(QString::fromStdString(password))) << shown.toStdString();
        // Something must remain to recognize the server by: the user, or in the last form, which
        // names none, the folder.
        EXPECT_TRUE(shown.contains(u"lgbtest"_s) || shown.contains(u"/tmp"_s))
            << shown.toStdString();
        // None of these is expected to connect, so each gives an error message to look through.
        try {
            TranslationMemory memory(QString::fromStdString(location));
            FAIL() << "connected";
        } catch (const MemoryError& error) {
            EXPECT_EQ(std::string(error.what()).find(password), std::string::npos) << error.what();
        }
    }
    TemporaryFolder folder;
    const std::string database = NewDatabase();
    // The list is read before the loop's own variable exists, so "database" in it is the new
    // database from above. The second entry is one the server doesn't have.
    for (const std::string& database : {database, std::string("missing")}) {
        // Here the password comes from the environment alone. Status 0 for the existing database
        // shows that it was used, and status 1 for the missing one brings out an error text to
        // check.
        const ProgramRun run = RunProgram(LGBTOOL_PATH,
                                          "memory stats --memory '" +
                                              s_server->LocationWithoutPassword(database) + "'",
                                          folder.path().string(), "PGPASSWORD=" + password);
        EXPECT_EQ(run.exitStatus, database == "missing" ? 1 : 0) << run.err;
        EXPECT_EQ((run.out + run.err).find(password), std::string::npos) << run.out << run.err;
    }
}

TEST_F(ServerMemoryTest, ComesBackWithTheServer)
{
    TranslationMemory memory(Location(NewDatabase()));
    memory.add(std::vector{Unit("Open the file", "Datei öffnen")});
    s_server->Stop();
    // The object stays the same through the stop and the start. Losing the server has its own
    // exception type, which callers can tell from other errors.
    EXPECT_THROW(memory.lookup(u"Open the file"_s, u"en"_s, u"de"_s), MemoryUnreachable);
    EXPECT_THROW(memory.add(std::vector{Unit("Open", "Öffnen")}), MemoryUnreachable);
    s_server->Start();
    // The first call after the restart must connect again without help.
    memory.add(std::vector{Unit("Open", "Öffnen")});
    // What was stored before the stop is still there. "Open" is too unlike the query to reach the
    // default minimum.
    EXPECT_EQ(Sources(memory.lookup(u"Open the files"_s, u"en"_s, u"de"_s)),
              std::vector<std::string>{"Open the file"});
    EXPECT_EQ(UnitCount(memory), 2);
}

// Units go to the server many at a time: a TMX that breaks off after
// hundreds of them adds none, and the memory takes the next import whole.
TEST_F(ServerMemoryTest, ABrokenImportAddsNothing)
{
    TemporaryFolder folder;
    std::string units;
    for (int i = 0; i < 1234; ++i)
        units += "<tu><tuv xml:lang=\"en\"><seg>Message " + std::to_string(i) +
                 "</seg></tuv><tuv xml:lang=\"de\"><seg>Nachricht " + std::to_string(i) +
                 "</seg></tuv></tu>\n";
    const std::string head = "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header "
                             "srclang=\"en\"/><body>\n";
    folder.write("broken.tmx", head + units + "<tu><tuv xml:lang=\"en\"><seg>Cut");
    folder.write("whole.tmx", head + units + "</body></tmx>\n");
    TranslationMemory memory(Location(NewDatabase()));
    EXPECT_THROW(TmxFile::Import(Path(folder.file("broken.tmx")), memory), TmxFile::Refused);
    EXPECT_EQ(UnitCount(memory), 0);
    EXPECT_TRUE(memory.lookup(u"Message 7"_s, u"en"_s, u"de"_s).empty());

    const TmxFile::ImportCounts counts = TmxFile::Import(Path(folder.file("whole.tmx")), memory);
    EXPECT_EQ(counts.added, 1234);
    EXPECT_EQ(UnitCount(memory), 1234);
    EXPECT_EQ(Sources(memory.lookup(u"Message 1233"_s, u"en"_s, u"de"_s, 100)),
              std::vector<std::string>{"Message 1233"});
}

// Connecting gives up after a while, the location's own while when it
// gives one, instead of holding the window for ever.
TEST(ServerConnectTest, GivesUpOnAServerThatNeverAnswers)
{
    qunsetenv("PGCONNECT_TIMEOUT");
    const SilentListener listener;
    const auto secondsToGiveUp = [&listener](const std::string& more) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(TranslationMemory(QString::fromStdString(
                         "hostaddr=127.0.0.1 port=" + std::to_string(listener.port()) +
                         " user=lgbtest dbname=none sslmode=disable" + more)),
                     MemoryUnreachable);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    EXPECT_LT(secondsToGiveUp(" connect_timeout=2"), 8);
    const double byDefault = secondsToGiveUp("");
    EXPECT_GE(byDefault, 8);
    EXPECT_LT(byDefault, 60);
}

// How long the writers and readers run: a minute, or LGB_PG_WRITERS_SECONDS.
int StressSeconds()
{
    const char* seconds = std::getenv("LGB_PG_WRITERS_SECONDS");
    return seconds ? std::atoi(seconds) : 60;
}

// Runs `work` in a child process and returns its id; the child exits with 0
// when it returned true.
pid_t StartChild(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        bool done = false;
        // An exception must not leave the child, or it would go on as a second copy of the test
        // program.
        try {
            done = work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child %d: %s\n", ::getpid(), error.what());
        }
        // _exit writes out no buffers, hence the flush. It also runs no destructors of static
        // objects, so the child doesn't take down its copy of s_server and with it the server that
        // all share.
        std::fflush(stderr);
        ::_exit(done ? 0 : 1);
    }
    return child;
}

// A unit as another writer inserts it with SQL of its own.
std::string InsertSql(const MemoryUnit& unit)
{
    const QString comparable = MemoryText::comparable(unit.source);
    return "INSERT INTO memory_unit(source_key, source, translation, source_lang, target_lang, "
           "origin_file, origin_section, origin_item, added, changed, use_count, "
           "comparable_source, comparable_translation) VALUES(" +
           std::to_string(
               MemoryText::sourceKey(unit.sourceLanguage, unit.targetLanguage, comparable)) +
           ", '" + unit.source.toStdString() + "', '" + unit.translation.toStdString() + "', '" +
           unit.sourceLanguage.toStdString() + "', '" + unit.targetLanguage.toStdString() +
           "', '', '', '', 1, 1, 1, '" + comparable.toStdString() + "', '" +
           MemoryText::comparable(unit.translation).toStdString() + "')";
}

// Another writer holds the second unit and then asks for the first, while
// this program holds the first and asks for the second: the server undoes
// this program's transaction, which is sent again and then counts a use of
// each unit the other stored.
TEST_F(ServerMemoryTest, AnAddThatAnotherCrossedIsSentAgain)
{
    const std::string database = NewDatabase();
    TranslationMemory(Location(database)).languagePairs(); // the tables
    // This program's sessions find the crossing after 3 s, the other's never.
    s_server->RunSql(database, "ALTER DATABASE " + database + " SET deadlock_timeout = '3s'");
    TranslationMemory memory(Location(database));
    const MemoryUnit first = Unit("Open the file", "Datei öffnen");
    const MemoryUnit second = Unit("Save the file", "Datei speichern");
    const pid_t other = StartChild([&] {
        s_server->RunSql(database, "SET deadlock_timeout = '1h'; BEGIN; " + InsertSql(second) +
                                       "; SELECT pg_sleep(1.5); " + InsertSql(first) + "; COMMIT");
        return true;
    });
    for (;;) { // until the other sleeps with the second unit
        try {
            s_server->RunSql(database, "DO $$ BEGIN IF NOT EXISTS (SELECT FROM "
                                       "pg_stat_activity WHERE wait_event = 'PgSleep') THEN "
                                       "RAISE 'not yet'; END IF; END $$");
            break;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    EXPECT_EQ(memory.add(std::vector{first, second}), 0);
    const int status = WaitFor(other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::map<std::string, int> uses;
    for (const MemoryUnit& unit : AllUnits(memory))
        uses[unit.source.toStdString()] = unit.useCount;
    EXPECT_EQ(uses, (std::map<std::string, int>{{"Open the file", 2}, {"Save the file", 2}}));
}

// 8 processes add units, each its own and some that all of them add, while
// 8 others look them up: every unit is there once, every use counted.
TEST_F(ServerMemoryTest, ManyProcessesAddAndLookUpAtOnce)
{
    constexpr int Writers = 8;
    constexpr int Readers = 8;
    constexpr int Shared = 5;
    const QString location = Location(NewDatabase());
    // The temporary object is also closed before the first fork, so no child inherits a
    // connection; two processes using one would mix up its traffic.
    TranslationMemory(location).languagePairs(); // the tables, before the rush
    TemporaryFolder folder;
    // Set once before the forks: the children compare the same clock with the same end and stop
    // together.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(StressSeconds());
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        children.push_back(StartChild([&, writer] {
            TranslationMemory memory(location);
            int batches = 0;
            // Counts a batch only after add has returned. If add throws, the child ends with
            // status 1 and writes no count.
            for (; std::chrono::steady_clock::now() < until; ++batches) {
                std::vector<MemoryUnit> units;
                for (int i = 0; i < 10; ++i)
                    units.push_back(Unit(("Message " + std::to_string(writer) + " of batch " +
                                          std::to_string(batches) + " line " + std::to_string(i))
                                             .c_str(),
                                         "Nachricht"));
                for (int i = 0; i < Shared; ++i)
                    units.push_back(Unit(("Shared text " + std::to_string(i)).c_str(), "Geteilt"));
                memory.add(units);
            }
            // Parent and child share no variables after the fork, so the count goes through a
            // file. The stream is a temporary and closes here, which writes it out before _exit.
            std::ofstream(folder.file("writer" + std::to_string(writer))) << batches;
            return true;
        }));
    }
    for (int reader = 0; reader < Readers; ++reader) {
        // The text is one that writer 3 adds in its second batch. The answers aren't compared, as
        // they depend on timing; a lookup that throws makes the child fail.
        children.push_back(StartChild([&] {
            TranslationMemory memory(location);
            while (std::chrono::steady_clock::now() < until)
                memory.lookup(u"Message 3 of batch 1 line 2"_s, u"en"_s, u"de"_s);
            return true;
        }));
    }
    // All children must have ended before the counts are read and the memory is compared.
    for (const pid_t child : children) {
        const int status = WaitFor(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::map<std::string, int> expected; // source: uses
    int allBatches = 0;
    for (int writer = 0; writer < Writers; ++writer) {
        int batches = 0;
        // If the file is missing, batches stays 0 and the next check reports it.
        std::ifstream(folder.file("writer" + std::to_string(writer))) >> batches;
        EXPECT_GT(batches, 0) << writer;
        allBatches += batches;
        for (int batch = 0; batch < batches; ++batch)
            for (int i = 0; i < 10; ++i)
                expected["Message " + std::to_string(writer) + " of batch " +
                         std::to_string(batch) + " line " + std::to_string(i)] = 1;
    }
    // Every batch of every writer adds each shared text once: 8 writers with 100 batches each
    // would give 800 uses.
    for (int i = 0; i < Shared; ++i)
        expected["Shared text " + std::to_string(i)] = allBatches;
    std::map<std::string, int> found;
    for (const MemoryUnit& unit : AllUnits(TranslationMemory(location)))
        found[unit.source.toStdString()] += unit.useCount;
    // The sizes are compared first for a short message; the maps are compared as a plain truth
    // value, since printing thousands of entries would help nobody.
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_TRUE(found == expected);
}

} // namespace
