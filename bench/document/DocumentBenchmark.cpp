// Loading, merging, checking and writing a generated pair of language files.
// Counters: rss_MB is the process's memory after the step, peak_MB the
// highest so far, and both relative to the two files' combined size
// (x_files).
#include "LangPairGenerator.h"
#include "SourceIndex.h"
#include "TemporaryFolder.h"
#include "TranslationChecks.h"
#include "TranslationDocument.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class SilentMessages : public MessageSink
{
public:
    void showError(const std::string&) override { ++count; }
    int count = 0;
};

using LangPairGenerator::Texts;

// The generated pair of each size and kind of text, written once per run.
struct Pair
{
    std::string original;
    std::string destination;
    std::string output; // what the writer benchmark writes
    double megabytes = 0;
};

const Pair& PairOf(int items, Texts texts = Texts::Plain)
{
    static const LangFixtures::TemporaryFolder folder;
    static std::map<std::pair<int, Texts>, Pair> pairs;
    Pair& pair = pairs[{items, texts}];
    if (pair.original.empty()) {
        const std::string stem =
            folder.file(std::to_string(items) + (texts == Texts::Plain ? "" : "-ui"));
        pair.original = stem + "-orig.lgb";
        pair.destination = stem + "-dest.lgb";
        pair.output = stem + "-out.lgb";
        LangPairGenerator::WritePair(items, pair.original, pair.destination, texts);
        pair.megabytes = double(std::filesystem::file_size(pair.original) +
                                std::filesystem::file_size(pair.destination)) /
                         1e6;
    }
    return pair;
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1e6;
}

double PeakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1e3;
}

void ReportMemory(benchmark::State& state, const Pair& pair)
{
    const double resident = ResidentMegabytes();
    state.counters["files_MB"] = pair.megabytes;
    state.counters["rss_MB"] = resident;
    state.counters["rss_x_files"] = resident / pair.megabytes;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["items_per_s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// A document holding a pair: the original opened, the destination merged.
struct MergedPair
{
    explicit MergedPair(const Pair& pair)
    {
        document.OpenOriginalFile(pair.original);
        document.OpenDestinationFile(pair.destination);
    }

    SilentMessages messages;
    TranslationDocument document{messages};
};

void BM_LoadOriginal(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    SilentMessages messages;
    TranslationDocument document(messages);
    document.OpenOriginalFile(pair.original);
    for (auto _ : state)
        document.LoadOriginal();
    ReportMemory(state, pair);
}

void BM_LoadDestination(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    SilentMessages messages;
    TranslationDocument document(messages);
    document.OpenOriginalFile(pair.original);
    document.setDestFileName(pair.destination);
    for (auto _ : state)
        document.LoadDestination();
    if (messages.count != 0)
        state.SkipWithError("the merge reported items it could not place");
    ReportMemory(state, pair);
}

// Both files opened as lgbtool merge opens them: the destination read on a
// second thread while the original loads, then merged. Wall time is what
// counts; the CPU time shown is the calling thread's.
void BM_OpenFilePair(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    SilentMessages messages;
    TranslationDocument document(messages);
    for (auto _ : state)
        document.OpenFilePair(pair.original, pair.destination);
    if (messages.count != 0)
        state.SkipWithError("the merge reported items it could not place");
    ReportMemory(state, pair);
}

void BM_Writer(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    MergedPair merged(pair);
    TranslationDocument& document = merged.document;
    document.setDestFileName(pair.output);
    for (auto _ : state)
        document.SB_savedestClick();
    ReportMemory(state, pair);
}

// The load that the checks are measured against: original and destination
// opened one after the other, as a translator opens them in the window.
void BM_LoadForChecks(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)), Texts(state.range(1)));
    SilentMessages messages;
    TranslationDocument document(messages);
    for (auto _ : state) {
        document.OpenOriginalFile(pair.original);
        document.OpenDestinationFile(pair.destination);
    }
    ReportMemory(state, pair);
}

// The checks of the whole merged table, as the window runs them once per load.
void BM_CheckTable(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)), Texts(state.range(1)));
    const MergedPair merged(pair);
    const CodePage codePage("windows-1252");
    const TranslationChecks checks(codePage);
    std::size_t findings = 0;
    for (auto _ : state)
        findings = checks.checkTable(merged.document.table()).size();
    state.counters["findings"] = double(findings);
    ReportMemory(state, pair);
}

// Grouping the rows by source text, once per load, against BM_LoadForChecks;
// and finding the rows that Fill Identical Sources fills.
void BM_SourceIndex(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    const MergedPair merged(pair);
    SourceIndex index;
    for (auto _ : state)
        index.rebuild(merged.document.table());
    ReportMemory(state, pair);
}

void BM_IdenticalFills(benchmark::State& state)
{
    const MergedPair merged(PairOf(static_cast<int>(state.range(0))));
    SourceIndex index;
    index.rebuild(merged.document.table());
    std::size_t fills = 0;
    for (auto _ : state)
        fills = index.identicalFills(merged.document.table()).size();
    state.counters["fills"] = double(fills);
}

BENCHMARK(BM_LoadOriginal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDestination)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFilePair)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Writer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Second argument: the kind of text, 0 plain, 1 user interface.
BENCHMARK(BM_LoadForChecks)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTable)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceIndex)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdenticalFills)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
