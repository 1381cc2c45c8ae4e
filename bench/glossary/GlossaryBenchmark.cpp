// The terminology check of a million rows against a glossary of 10,000 terms,
// beside the load of the same pair of files, which it is to take at most as
// long as. Rows are UI texts made of a vocabulary used as real texts use
// words, a few very often and most seldom; the terms are words and two-word
// phrases of it, and one translation in twenty uses another word for one.
// Set LGB_GLOSSARY_ROWS for another count than 1,000,000.
#include "CodePage.h"
#include "LangFileBuilder.h"
#include "TemporaryFolder.h"
#include "TermIndex.h"
#include "TerminologyCheck.h"
#include "TranslationDocument.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

constexpr int TermCount = 10000;
constexpr int Vocabulary = 20000;

int RowCount()
{
    const char* count = std::getenv("LGB_GLOSSARY_ROWS");
    return count ? std::atoi(count) : 1000000;
}

class SilentMessages : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

class TextMaker
{
public:
    TextMaker() : m_random(20261215)
    {
        for (int i = 0; i < Vocabulary; ++i) {
            m_words.push_back(word());
            m_translations.push_back(word());
        }
    }

    std::size_t wordIndex()
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        return static_cast<std::size_t>(u * u * u * Vocabulary);
    }

    // A source text and its translation, word for word in reverse order.
    std::pair<std::string, std::string> row()
    {
        std::vector<std::size_t> words(3 + m_random() % 6);
        for (std::size_t& w : words)
            w = wordIndex();
        if (m_random() % 20 == 0)
            m_translationSwap = words[0];
        std::string source;
        std::string translation;
        for (std::size_t i = 0; i < words.size(); ++i) {
            source += (i ? " " : "") + m_words[words[i]];
            const std::size_t translated = words[words.size() - 1 - i];
            translation += (i ? " " : "") + (translated == m_translationSwap
                                                 ? m_translations[(translated + 1) % Vocabulary]
                                                 : m_translations[translated]);
        }
        m_translationSwap = Vocabulary;
        source[0] = static_cast<char>(std::toupper(source[0]));
        if (m_random() % 4 == 0) {
            source.insert(0, "&");
            translation.insert(0, "&");
        }
        return {source + ":", translation + ":"};
    }

    // Single words, and one term in four the two words of a phrase.
    std::vector<GlossaryTerm> terms()
    {
        std::vector<GlossaryTerm> terms;
        for (int i = 0; i < TermCount; ++i) {
            const std::size_t first = m_random() % Vocabulary;
            GlossaryTerm term;
            term.source = QString::fromStdString(m_words[first]);
            QString translation = QString::fromStdString(m_translations[first]);
            if (i % 4 == 0) {
                const std::size_t second = m_random() % Vocabulary;
                term.source += u' ' + QString::fromStdString(m_words[second]);
                translation.prepend(QString::fromStdString(m_translations[second]) + u' ');
            }
            term.translations = {translation};
            terms.push_back(std::move(term));
        }
        return terms;
    }

private:
    std::string word()
    {
        std::string w;
        for (std::size_t n = 3 + m_random() % 8; n > 0; --n)
            w += static_cast<char>('a' + m_random() % 26);
        return w;
    }

    std::mt19937 m_random;
    std::vector<std::string> m_words;
    std::vector<std::string> m_translations;
    std::size_t m_translationSwap = Vocabulary;
};

struct Corpus
{
    LangFixtures::TemporaryFolder folder;
    std::string original = folder.file("English.lgb");
    std::string destination = folder.file("Deutsch.lgb");
    std::vector<GlossaryTerm> terms;

    Corpus()
    {
        TextMaker maker;
        LangFileBuilder english("English");
        LangFileBuilder german("Deutsch");
        english.section(".ResStrings");
        german.section(".ResStrings");
        const int rows = RowCount();
        for (int i = 0; i < rows; ++i) {
            const auto [source, translation] = maker.row();
            const std::string key = "SText" + std::to_string(i) + "=";
            english.line(key + source);
            german.line(key + translation);
        }
        english.writeTo(original);
        german.writeTo(destination);
        terms = maker.terms();
    }
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

void Load(TranslationDocument& document, const Corpus& corpus)
{
    document.OpenOriginalFile(corpus.original);
    document.OpenDestinationFile(corpus.destination);
}

// Original and destination opened one after the other, as in the window.
void BM_Load(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    SilentMessages messages;
    TranslationDocument document(messages);
    for (auto _ : state)
        Load(document, corpus);
    state.counters["rows"] = document.table().rowCount();
}

void BM_TerminologyCheck(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    SilentMessages messages;
    TranslationDocument document(messages);
    Load(document, corpus);
    const CodePage codePage("windows-1252");
    const TermIndex index(corpus.terms);
    std::size_t findings = 0;
    for (auto _ : state)
        findings = TerminologyCheck(codePage, index).checkTable(document.table()).size();
    state.counters["findings"] = static_cast<double>(findings);
}

// Building the index of the terms, once per glossary loaded.
void BM_TermIndex(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(TermIndex(corpus.terms));
}

} // namespace

// CPU time of every thread: the check runs on several.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TerminologyCheck)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TermIndex)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
