// Loading, indexing and decoding a large language file, beside a plain read
// of the same file into one buffer.
#include "Lang.h"
#include "LangFileBuilder.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ItemCount = 1'000'000;
constexpr int FormSections = 18'000;
constexpr int ItemsPerForm = 50;
constexpr int ResStringItems = ItemCount - FormSections * ItemsPerForm;

// Form sections of dot and compact lines, then one large resource-string
// section: a million items, about 40 MB.
std::string GenerateFile()
{
    LangFileBuilder file;
    for (int form = 0; form < FormSections; ++form) {
        file.section("TForm" + std::to_string(form));
        for (int item = 0; item < ItemsPerForm; ++item) {
            const std::string number = std::to_string(form * ItemsPerForm + item);
            if (item % 10 == 0)
                file.line(".Caption=Window caption number " + number);
            else
                file.line("Component" + std::to_string(item) + "." +
                          static_cast<char>(1 + item % 6) + "=Text of the component, item " +
                          number);
        }
    }
    file.section(Lang::ResStringsName());
    for (int item = 0; item < ResStringItems; ++item) {
        const std::string number = std::to_string(item);
        file.line("SResourceString" + number + "=Message text " + number + " with a=sign");
    }
    return std::move(file).bytes();
}

// The generated file in a private temporary folder, made once per run.
class GeneratedFile
{
public:
    static const GeneratedFile& instance()
    {
        static const GeneratedFile file;
        return file;
    }
    const std::string& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    GeneratedFile()
    {
        const std::string bytes = GenerateFile();
        m_path = m_folder.write("large.lgb", bytes);
        m_size = bytes.size();
    }

    LangFixtures::TemporaryFolder m_folder;
    std::string m_path;
    std::size_t m_size = 0;
};

// Reads the whole file with one read into `buffer`, sized to the file.
// Reads into the loader's own buffer type, so both pay the same for fresh memory.
bool ReadWholeFile(const std::string& path, Lang::LangBody& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status = {};
    ::fstat(fd, &status);
    buffer.resize(static_cast<std::size_t>(status.st_size));
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return count == status.st_size;
}

// A fresh buffer on every read, as a loader needs one for every file.
void BM_PlainRead(benchmark::State& state)
{
    const GeneratedFile& file = GeneratedFile::instance();
    for (auto _ : state) {
        Lang::LangBody buffer;
        if (!ReadWholeFile(file.path(), buffer))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.SetLabel(std::to_string(file.size()) + " bytes");
}

// The same read into a buffer whose pages are already mapped: the copy alone.
void BM_PlainReadReusedBuffer(benchmark::State& state)
{
    const GeneratedFile& file = GeneratedFile::instance();
    Lang::LangBody buffer;
    ReadWholeFile(file.path(), buffer);
    for (auto _ : state) {
        if (!ReadWholeFile(file.path(), buffer))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// Every section's lines, each line decoded; returns the count of items.
std::int64_t DecodeAll(const Lang::LangBody& body, const Lang::SectionIndex& sections)
{
    Lang::LineList lines;
    std::string itemName;
    std::string_view value;
    bool hasEquals = false;
    std::int64_t items = 0;
    for (const Lang::SectionEntry& entry : sections) {
        Lang::GetSectionLines(entry, body, lines);
        for (const std::string_view line : lines)
            items += Lang::DecodeItemLine(entry.name, line, itemName, value, hasEquals);
    }
    return items;
}

void BM_LoadIndexDecode(benchmark::State& state)
{
    const GeneratedFile& file = GeneratedFile::instance();
    std::int64_t items = 0;
    for (auto _ : state) {
        Lang::LangFileHeader header;
        Lang::LangBody body;
        Lang::SectionIndex sections;
        if (!Lang::LoadLangFile(file.path(), header, body, sections))
            state.SkipWithError("not loaded");
        items = DecodeAll(body, sections);
        benchmark::DoNotOptimize(items);
    }
    if (items != ItemCount)
        state.SkipWithError("wrong item count");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// Indexing and decoding alone, on a body that is already loaded.
void BM_IndexDecodeLoadedBody(benchmark::State& state)
{
    const GeneratedFile& file = GeneratedFile::instance();
    Lang::LangFileHeader header;
    Lang::LangBody body;
    Lang::SectionIndex loaded;
    if (!Lang::LoadLangFile(file.path(), header, body, loaded))
        state.SkipWithError("not loaded");
    std::int64_t items = 0;
    for (auto _ : state) {
        Lang::SectionIndex sections;
        Lang::BuildSectionIndex(body, sections);
        items = DecodeAll(body, sections);
        benchmark::DoNotOptimize(items);
    }
    if (items != ItemCount)
        state.SkipWithError("wrong item count");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// The marker scan alone, on a body that is already loaded.
void BM_IndexLoadedBody(benchmark::State& state)
{
    const GeneratedFile& file = GeneratedFile::instance();
    Lang::LangFileHeader header;
    Lang::LangBody body;
    Lang::SectionIndex loaded;
    if (!Lang::LoadLangFile(file.path(), header, body, loaded))
        state.SkipWithError("not loaded");
    for (auto _ : state) {
        Lang::SectionIndex sections;
        Lang::BuildSectionIndex(body, sections);
        benchmark::DoNotOptimize(sections.data());
        if (sections.size() != loaded.size())
            state.SkipWithError("wrong section count");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// Wall-clock time: mapping fresh pages is part of what a load costs.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadIndexDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadReusedBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexDecodeLoadedBody)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexLoadedBody)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
