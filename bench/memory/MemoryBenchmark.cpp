// The translation memory at a million units: a TMX import by lgbtool beside
// xmllint reading the same file, the memory's size beside the same units as
// TSV, lookups of UI-length texts with their latency and how often the best
// match equals the best of a full scan, lgbtool's lookups beside those of
// translate-toolkit's tmdb on the same units, and Fill from Memory over a file
// of 100,000 rows beside the time the document takes to load it.
// Set LGB_MEMORY_UNITS for another count than 1,000,000. tmdb compares each
// unit its full-text search finds in Python, seconds a query: it holds 10,000
// units (LGB_TMDB_UNITS) and answers the first 50 queries (LGB_TMDB_QUERIES);
// lgbtool holds the same units and answers all 1,000.
#include "CodePage.h"
#include "LangFileBuilder.h"
#include "MemoryFill.h"
#include "MemoryText.h"
#include "PostgresServer.h"
#include "TemporaryFolder.h"
#include "TranslationDocument.h"
#include "TranslationMemory.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

int UnitCount()
{
    const char* count = std::getenv("LGB_MEMORY_UNITS");
    return count ? std::atoi(count) : 1000000;
}

// The first units of the corpus, the same in both memories compared.
int ComparedUnitCount()
{
    const char* count = std::getenv("LGB_TMDB_UNITS");
    return std::min(count ? std::atoi(count) : 10000, UnitCount());
}

int TmdbQueryCount()
{
    const char* count = std::getenv("LGB_TMDB_QUERIES");
    return std::min(count ? std::atoi(count) : 50, 1000);
}

// Made-up languages of UI texts: a vocabulary used as real texts use words,
// a few very often and most seldom.
class TextMaker
{
public:
    TextMaker() : m_random(20261214)
    {
        for (int i = 0; i < 6000; ++i) {
            m_words.push_back(word());
            m_translations.push_back(word() + (i % 3 == 0 ? "en" : ""));
        }
    }

    std::string word()
    {
        std::string w;
        for (std::size_t n = 2 + m_random() % 8; n > 0; --n)
            w += static_cast<char>('a' + m_random() % 26);
        return w;
    }

    std::size_t wordIndex()
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        return static_cast<std::size_t>(u * u * u * static_cast<double>(m_words.size()));
    }

    std::pair<std::string, std::string> unit()
    {
        std::vector<std::size_t> words(2 + m_random() % 5);
        for (std::size_t& w : words)
            w = wordIndex();
        std::string source;
        std::string translation;
        for (std::size_t i = 0; i < words.size(); ++i) {
            source += (i ? " " : "") + m_words[words[i]];
            translation += (i ? " " : "") + m_translations[words[words.size() - 1 - i]];
        }
        source[0] = static_cast<char>(std::toupper(source[0]));
        translation[0] = static_cast<char>(std::toupper(translation[0]));
        switch (m_random() % 8) {
        case 0:
            source.insert(0, "&");
            translation.insert(0, "&");
            break;
        case 1:
            source += "...";
            translation += "...";
            break;
        case 2:
            source += " %s";
            translation += " %s";
            break;
        default:
            break;
        }
        return {source, translation};
    }

    std::mt19937& random() { return m_random; }

private:
    std::mt19937 m_random;
    std::vector<std::string> m_words;
    std::vector<std::string> m_translations;
};

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

void WriteTmxHeader(std::ostream& tmx)
{
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
           "<header srclang=\"en\" segtype=\"sentence\" datatype=\"plaintext\" "
           "adminlang=\"en\" creationtool=\"bench\" creationtoolversion=\"1\" "
           "o-tmf=\"none\"/>\n<body>\n";
}

void WriteTmxUnit(std::ostream& tmx, const std::string& source, const std::string& translation,
                  const std::string& section, const std::string& item)
{
    tmx << "<tu creationdate=\"20261201T120000Z\" changedate=\"20261201T120000Z\" "
           "usagecount=\"1\"><prop type=\"x-origin-file\">Deutsch.lgb</prop>"
           "<prop type=\"x-origin-section\">"
        << section << "</prop><prop type=\"x-origin-item\">" << item
        << "</prop>\n<tuv xml:lang=\"en\"><seg>" << Escaped(source)
        << "</seg></tuv><tuv xml:lang=\"de\"><seg>" << Escaped(translation)
        << "</seg></tuv></tu>\n";
}

struct Corpus
{
    LangFixtures::TemporaryFolder folder;
    std::string tmx = folder.file("units.tmx");
    std::string tsv = folder.file("units.tsv");
    std::string memory = folder.file("memory.sqlite");
    // The first units alone, for the comparison with tmdb.
    std::string comparedTmx = folder.file("compared.tmx");
    std::string comparedTsv = folder.file("compared.tsv");
    std::vector<QString> sources;
    std::vector<QString> comparableSources; // for the full scans
    TextMaker maker;

    Corpus()
    {
        std::ofstream tmxOut(tmx);
        std::ofstream tsvOut(tsv);
        std::ofstream comparedTmxOut(comparedTmx);
        std::ofstream comparedTsvOut(comparedTsv);
        WriteTmxHeader(tmxOut);
        WriteTmxHeader(comparedTmxOut);
        const int count = UnitCount();
        sources.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto [source, translation] = maker.unit();
            const std::string section = "Section" + std::to_string(i % 500);
            const std::string item = "Item" + std::to_string(i);
            WriteTmxUnit(tmxOut, source, translation, section, item);
            // The same fields a unit holds.
            tsvOut << source << '\t' << translation << "\ten\tde\tDeutsch.lgb\t" << section << '\t'
                   << item << "\t1764590400\t1764590400\t1\n";
            if (i < ComparedUnitCount()) {
                WriteTmxUnit(comparedTmxOut, source, translation, section, item);
                comparedTsvOut << source << '\t' << translation << '\n';
            }
            sources.push_back(QString::fromStdString(source));
            comparableSources.push_back(MemoryText::comparable(sources.back()));
        }
        tmxOut << "</body>\n</tmx>\n";
        comparedTmxOut << "</body>\n</tmx>\n";
    }
};

Corpus& TheCorpus()
{
    static Corpus corpus;
    return corpus;
}

struct ChildRun
{
    double seconds;
    double cpuSeconds;
    double peakMegabytes;
};

// Runs a program to its end; its input is read from `input` when given.
ChildRun Run(std::vector<std::string> arguments, const std::string& input = {})
{
    const std::string peakFile = TheCorpus().folder.file("peak-kilobytes.txt");
    arguments.insert(arguments.begin(), {TIME_PATH, "--format=%M", "--output=" + peakFile});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    if (!input.empty()) {
        ::posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return {-1, -1, -1};
    int status = 0;
    struct rusage usage
    {
    };
    ::wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    double peakKilobytes = -1;
    std::ifstream(peakFile) >> peakKilobytes;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1, cpu,
            peakKilobytes / 1024.0};
}

// lgbtool memory import beside xmllint --stream --noout, and the memory's
// file beside the TSV; the import also makes the memory the lookups use.
void BM_ImportTmx(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        std::filesystem::remove(corpus.memory);
        const ChildRun xmllint = Run({XMLLINT_PATH, "--stream", "--noout", corpus.tmx});
        const ChildRun import =
            Run({LGBTOOL_PATH, "memory", "import", corpus.tmx, "--memory", corpus.memory});
        state.counters["xmllint_s"] = xmllint.seconds;
        state.counters["import_s"] = import.seconds;
        state.counters["x_xmllint"] = import.seconds / xmllint.seconds;
        state.counters["import_cpu_s"] = import.cpuSeconds;
        state.counters["xmllint_cpu_s"] = xmllint.cpuSeconds;
        state.counters["x_xmllint_cpu"] = import.cpuSeconds / xmllint.cpuSeconds;
        state.counters["import_peak_MB"] = import.peakMegabytes;
        state.counters["tmx_MB"] =
            static_cast<double>(std::filesystem::file_size(corpus.tmx)) / 1048576.0;
    }
    const auto memorySize = static_cast<double>(std::filesystem::file_size(corpus.memory));
    const auto tsvSize = static_cast<double>(std::filesystem::file_size(corpus.tsv));
    state.counters["memory_MB"] = memorySize / 1048576.0;
    state.counters["tsv_MB"] = tsvSize / 1048576.0;
    state.counters["x_tsv"] = memorySize / tsvSize;
}
BENCHMARK(BM_ImportTmx)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A query made of a unit's source: the same, one letter changed, one word
// replaced, or a text of new words.
// The unit is one of the first `within`, all of them when 0.
QString Query(Corpus& corpus, int kind, std::size_t within = 0)
{
    std::mt19937& random = corpus.maker.random();
    QString text = corpus.sources[random() % (within ? within : corpus.sources.size())];
    if (kind == 1) {
        text[static_cast<qsizetype>(random() % static_cast<unsigned>(text.size()))] =
            QChar(u'a' + static_cast<char16_t>(random() % 26));
    } else if (kind == 2) {
        QStringList words = text.split(u' ');
        words[static_cast<qsizetype>(random() % static_cast<unsigned>(words.size()))] =
            QString::fromStdString(corpus.maker.word());
        text = words.join(u' ');
    } else if (kind == 3) {
        text = QString::fromStdString(corpus.maker.unit().first);
    }
    return text;
}

int BestByFullScan(const Corpus& corpus, const QString& query)
{
    const QString wanted = MemoryText::comparable(query);
    int best = -1;
    for (const QString& source : corpus.comparableSources)
        best =
            std::max(best, MemoryText::similarity(wanted, source, std::max(best, 75)).value_or(-1));
    return best;
}

// Times 1000 lookups in `memory` and compares their best matches with a
// full scan's.
void TimeLookups(benchmark::State& state, const TranslationMemory& memory)
{
    Corpus& corpus = TheCorpus();
    // The same queries for every memory timed, so that their figures compare.
    static const std::vector<QString> queries = [&corpus] {
        std::vector<QString> made;
        for (int i = 0; i < 1000; ++i)
            made.push_back(Query(corpus, i % 4));
        return made;
    }();
    std::vector<double> milliseconds;
    std::vector<int> bestFound;
    for (auto _ : state) {
        for (const QString& query : queries) {
            const auto start = std::chrono::steady_clock::now();
            const auto matches = memory.lookup(query, u"en"_s, u"de"_s);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            bestFound.push_back(matches.empty() ? -1 : matches.front().similarity);
        }
    }
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    state.counters["p95_ms"] = sorted[sorted.size() * 95 / 100];
    state.counters["max_ms"] = sorted.back();
    state.counters["units"] = static_cast<double>(corpus.sources.size());

    // Quality against a full scan, on the first queries that have a unit
    // at 75% or above.
    int checked = 0;
    int same = 0;
    int identicalMissed = 0;
    for (std::size_t i = 0; i < queries.size() && checked < 100; ++i) {
        const int best = BestByFullScan(corpus, queries[i]);
        if (best < 75)
            continue;
        ++checked;
        same += bestFound[i] == best ? 1 : 0;
        identicalMissed += best == 100 && bestFound[i] != 100 ? 1 : 0;
    }
    state.counters["quality_checked"] = checked;
    state.counters["quality_pct"] = checked ? 100.0 * same / checked : 0;
    state.counters["identical_missed"] = identicalMissed;
}

void BM_Lookup(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    if (!std::filesystem::exists(corpus.memory)) {
        state.SkipWithError("run BM_ImportTmx first");
        return;
    }
    TimeLookups(state, TranslationMemory(QString::fromStdString(corpus.memory)));
}
BENCHMARK(BM_Lookup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A PostgreSQL server of the benchmark's own, on this machine, with one
// database for the memory.
LangFixtures::PostgresServer& TheServer()
{
    static LangFixtures::PostgresServer server;
    static const bool made = (server.CreateDatabase("bench"), true);
    (void)made;
    return server;
}

// lgbtool memory import into the server beside the same into a new file.
void BM_ServerImportTmx(benchmark::State& state)
{
    if (!LangFixtures::PostgresServer::Available()) {
        state.SkipWithError("PostgreSQL 15 is not installed");
        return;
    }
    Corpus& corpus = TheCorpus();
    const std::string file = corpus.folder.file("again.sqlite");
    for (auto _ : state) {
        const ChildRun server = Run({LGBTOOL_PATH, "memory", "import", corpus.tmx, "--memory",
                                     TheServer().Location("bench")});
        const ChildRun sqlite =
            Run({LGBTOOL_PATH, "memory", "import", corpus.tmx, "--memory", file});
        state.counters["server_import_s"] = server.seconds;
        state.counters["file_import_s"] = sqlite.seconds;
        state.counters["x_file"] = server.seconds / sqlite.seconds;
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ServerImportTmx)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ServerLookup(benchmark::State& state)
{
    if (!LangFixtures::PostgresServer::Available()) {
        state.SkipWithError("PostgreSQL 15 is not installed");
        return;
    }
    TimeLookups(state, TranslationMemory(QString::fromStdString(TheServer().Location("bench"))));
}
BENCHMARK(BM_ServerLookup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new version's original: of its 100,000 rows half have a unit's source
// as it is, a quarter one changed a little, and a quarter new texts; the
// translation is still empty.
struct NewVersion
{
    std::string original;
    std::string destination;

    explicit NewVersion(Corpus& corpus)
        : original(corpus.folder.file("new-en.lgb")), destination(corpus.folder.file("new-de.lgb"))
    {
        constexpr int Rows = 100000;
        constexpr int RowsPerSection = 200;
        LangFileBuilder file("English");
        file.reserve(std::size_t(Rows) * 40);
        for (int row = 0; row < Rows; ++row) {
            if (row % RowsPerSection == 0)
                file.section("Form" + std::to_string(row / RowsPerSection));
            const int kind = row % 4 < 2 ? 0 : row % 4 == 2 ? 1 + row / 4 % 2 : 3;
            file.line("Control" + std::to_string(row) +
                      ".\x01=" + Query(corpus, kind).toStdString());
        }
        std::move(file).writeTo(original);
        LangFileBuilder("Deutsch").writeTo(destination);
    }
};

class NoMessages : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

// The first fill of a new version's translation, at the window's default
// minimum (100) and at the lowest (75), beside the load of the same pair.
void BM_FillFromMemory(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    if (!std::filesystem::exists(corpus.memory)) {
        state.SkipWithError("run BM_ImportTmx first");
        return;
    }
    static const NewVersion files(corpus);
    const int minimum = static_cast<int>(state.range(0));
    const CodePage codePage("windows-1252");
    for (auto _ : state) {
        NoMessages messages;
        TranslationDocument document(messages);
        const auto loadStart = std::chrono::steady_clock::now();
        if (const auto refused = document.OpenFilePair(files.original, files.destination)) {
            state.SkipWithError(("not a language file: " + *refused).c_str());
            return;
        }
        const auto fillStart = std::chrono::steady_clock::now();
        const TranslationMemory memory(QString::fromStdString(corpus.memory));
        const MemoryFill::Result result =
            MemoryFill::fill(document.table(), memory, codePage, {u"en"_s, u"de"_s}, minimum);
        const auto end = std::chrono::steady_clock::now();
        const double load = std::chrono::duration<double>(fillStart - loadStart).count();
        const double fill = std::chrono::duration<double>(end - fillStart).count();
        state.counters["load_s"] = load;
        state.counters["fill_s"] = fill;
        state.counters["x_load"] = fill / load;
        state.counters["rows"] = document.table().rowCount();
        state.counters["filled_100"] = result.identical;
        state.counters["filled_below"] = result.similar;
    }
    state.counters["units"] = static_cast<double>(corpus.sources.size());
}
BENCHMARK(BM_FillFromMemory)
    ->Arg(100)
    ->Arg(75)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// 1,000 queries to one `lgbtool memory lookup` (start and opening included)
// beside the first of them to translate-toolkit's tmdb (its lookups alone),
// both holding the first units of the corpus and asked for at least 75%.
void BM_LookupBesideTmdb(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    const std::string queries = corpus.folder.file("queries.txt");
    const std::string tmdbQueries = corpus.folder.file("tmdb-queries.txt");
    {
        std::ofstream out(queries);
        std::ofstream tmdbOut(tmdbQueries);
        for (int i = 0; i < 1000; ++i) {
            const std::string query =
                Query(corpus, i % 4, static_cast<std::size_t>(ComparedUnitCount())).toStdString();
            out << query << '\n';
            if (i < TmdbQueryCount())
                tmdbOut << query << '\n';
        }
    }
    const std::string memory = corpus.folder.file("compared.sqlite");
    const std::string tmdb = corpus.folder.file("tmdb.sqlite");
    const std::string tmdbSeconds = corpus.folder.file("tmdb-seconds.txt");
    for (auto _ : state) {
        std::filesystem::remove(memory);
        std::filesystem::remove(tmdb);
        Run({LGBTOOL_PATH, "memory", "import", corpus.comparedTmx, "--memory", memory});
        const ChildRun lookups = Run({LGBTOOL_PATH, "memory", "lookup", "--memory", memory,
                                      "--source-lang", "en", "--target-lang", "de"},
                                     queries);
        const ChildRun filled = Run(
            {PYTHON_PATH, TMDB_SCRIPT_PATH, tmdb, corpus.comparedTsv, tmdbQueries, tmdbSeconds});
        double tmdbLookups = -1;
        std::ifstream(tmdbSeconds) >> tmdbLookups;
        if (lookups.seconds < 0 || filled.seconds < 0 || tmdbLookups < 0) {
            state.SkipWithError("a lookup run failed");
            return;
        }
        const double lgbtoolPerQuery = lookups.seconds / 1000;
        const double tmdbPerQuery = tmdbLookups / TmdbQueryCount();
        state.counters["units"] = ComparedUnitCount();
        state.counters["tmdb_queries"] = TmdbQueryCount();
        state.counters["lgbtool_ms_per_query"] = 1000 * lgbtoolPerQuery;
        state.counters["tmdb_ms_per_query"] = 1000 * tmdbPerQuery;
        state.counters["x_faster_than_tmdb"] = tmdbPerQuery / lgbtoolPerQuery;
    }
}
BENCHMARK(BM_LookupBesideTmdb)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
