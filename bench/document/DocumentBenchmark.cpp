// Loading, merging and writing a generated pair of language files. Counters:
// rss_MB is the process's memory after the step, peak_MB the highest so far,
// and both relative to the two files' combined size (x_files).
#include "LangPairGenerator.h"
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

// The generated pair of each size, written once per run.
struct Pair
{
    std::string original;
    std::string destination;
    double megabytes = 0;
};

std::string PathStem(int items)
{
    const std::string name =
        "lgb-bench-" + std::to_string(::getpid()) + "-" + std::to_string(items);
    return (std::filesystem::temp_directory_path() / name).string();
}

const Pair& PairOf(int items)
{
    static std::map<int, Pair> pairs;
    Pair& pair = pairs[items];
    if (pair.original.empty()) {
        const auto folder = std::filesystem::temp_directory_path();
        const std::string stem =
            "lgb-bench-" + std::to_string(::getpid()) + "-" + std::to_string(items);
        pair.original = (folder / (stem + "-orig.lgb")).string();
        pair.destination = (folder / (stem + "-dest.lgb")).string();
        LangPairGenerator::WritePair(items, pair.original, pair.destination);
        pair.megabytes = double(std::filesystem::file_size(pair.original) +
                                std::filesystem::file_size(pair.destination)) /
                         1e6;
    }
    return pair;
}

void RemovePairs()
{
    for (const int items : {100000, 1000000}) {
        const std::string stem =
            (std::filesystem::temp_directory_path() /
             ("lgb-bench-" + std::to_string(::getpid()) + "-" + std::to_string(items)))
                .string();
        std::filesystem::remove(stem + "-orig.lgb");
        std::filesystem::remove(stem + "-dest.lgb");
        std::filesystem::remove(stem + "-out.lgb");
    }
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

void BM_Writer(benchmark::State& state)
{
    const Pair& pair = PairOf(static_cast<int>(state.range(0)));
    SilentMessages messages;
    TranslationDocument document(messages);
    document.OpenOriginalFile(pair.original);
    document.OpenDestinationFile(pair.destination);
    document.setDestFileName(PathStem(static_cast<int>(state.range(0))) + "-out.lgb");
    for (auto _ : state)
        document.SB_savedestClick(nullptr);
    ReportMemory(state, pair);
}

BENCHMARK(BM_LoadOriginal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDestination)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemovePairs();
    return 0;
}
