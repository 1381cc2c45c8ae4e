// The spelling check of a whole table against the load of the same pair,
// as lgbtool check --spell de_DE runs it: a fresh checker each time, so that
// the dictionary's load and every first look-up of a word are counted.
// The texts are words of the installed dictionaries (Debian's Hunspell
// en_US and de_DE), a few used very often and most seldom, with an access
// key or a placeholder here and there and a given share of typos.
// A translation that its translator wrote with misspelt words underlined
// keeps few: the realistic rate here is 2 in 100,000 words, about nine
// typos in the table's 450,000 words; 10 and 100 show where the time goes
// when many are left.
#include "CodePage.h"
#include "LangFileBuilder.h"
#include "SpellingBackend.h"
#include "SpellingCheck.h"
#include "TemporaryFolder.h"
#include "TranslationDocument.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int VocabularySize = 8000;

class SilentMessages : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

// Words of the dictionary's own list that it takes as they stand (many are
// stems for its affixes), spread over the whole list.
QStringList Vocabulary(const QString& language)
{
    QFile file(u"/usr/share/hunspell/"_s + language + u".dic"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::unique_ptr<SpellChecker> checker = SpellingBackend().checker(language);
    QStringList all;
    file.readLine(); // the count
    while (!file.atEnd()) {
        const QString word = QString::fromUtf8(file.readLine()).section(u'/', 0, 0).trimmed();
        if (!word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
                return c.isLetter() && c.unicode() < 0x100;
            }))
            all.append(word);
    }
    QStringList words;
    const qsizetype step = std::max<qsizetype>(1, all.size() / (VocabularySize * 2));
    for (qsizetype i = 0; i < all.size() && words.size() < VocabularySize; i += step) {
        if (checker && checker->isCorrect(all[i]))
            words.append(all[i]);
    }
    return words;
}

class TextMaker
{
public:
    TextMaker(const QString& language, int typosPerHundredThousand)
        : m_words(Vocabulary(language)), m_typos(typosPerHundredThousand)
    {}

    bool isEmpty() const { return m_words.isEmpty(); }

    QString text()
    {
        QStringList words;
        for (std::size_t n = 2 + m_random() % 6; n > 0; --n)
            words.append(maybeMisspelt(m_words[wordIndex()]));
        QString text = words.join(u' ');
        switch (m_random() % 8) {
        case 0:
            text.insert(int(m_random() % 3), u'&');
            break;
        case 1:
            text += u" %s"_s;
            break;
        case 2:
            text.prepend(u"%d "_s);
            break;
        default:
            break;
        }
        return text;
    }

private:
    qsizetype wordIndex()
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        return qsizetype(u * u * u * double(m_words.size()));
    }

    // Two inner letters swapped.
    QString maybeMisspelt(QString word)
    {
        if (int(m_random() % 100000) >= m_typos || word.size() < 4)
            return word;
        const qsizetype at = 1 + qsizetype(m_random() % std::size_t(word.size() - 2));
        std::swap(word[at], word[at - 1 == 0 ? at + 1 : at - 1]);
        return word;
    }

    QStringList m_words;
    int m_typos;
    std::mt19937 m_random{20261215};
};

struct Pair
{
    std::string original;
    std::string destination;
};

// Sections of fifty labels, English beside German, in code page 1252.
const Pair& PairOf(int items, int typosPerHundredThousand)
{
    static const LangFixtures::TemporaryFolder folder;
    static std::map<std::pair<int, int>, Pair> pairs;
    Pair& pair = pairs[{items, typosPerHundredThousand}];
    if (!pair.original.empty())
        return pair;
    const CodePage codePage("windows-1252");
    TextMaker english(u"en_US"_s, 0);
    TextMaker german(u"de_DE"_s, typosPerHundredThousand);
    if (english.isEmpty() || german.isEmpty())
        return pair;
    LangFileBuilder original;
    LangFileBuilder destination("Deutsch");
    for (int item = 0; item < items; ++item) {
        if (item % 50 == 0) {
            const std::string section = "Form" + std::to_string(item / 50);
            original.section(section);
            destination.section(section);
        }
        const std::string key = "Label" + std::to_string(item) + ".\x01=";
        original.line(key + codePage.encode(english.text()).value_or(""));
        destination.line(key + codePage.encode(german.text()).value_or(""));
    }
    const std::string stem =
        folder.file(std::to_string(items) + "-" + std::to_string(typosPerHundredThousand));
    pair.original = stem + "-en.lgb";
    pair.destination = stem + "-de.lgb";
    original.writeTo(pair.original);
    destination.writeTo(pair.destination);
    return pair;
}

// The load that the check follows: original, then destination, as the
// window and lgbtool open them.
void BM_LoadPair(benchmark::State& state)
{
    const Pair& pair = PairOf(int(state.range(0)), int(state.range(1)));
    if (pair.original.empty())
        return state.SkipWithError("no en_US or de_DE dictionary");
    SilentMessages messages;
    TranslationDocument document(messages);
    for (auto _ : state) {
        document.OpenOriginalFile(pair.original);
        document.OpenDestinationFile(pair.destination);
    }
}

void BM_SpellingCheck(benchmark::State& state)
{
    const Pair& pair = PairOf(int(state.range(0)), int(state.range(1)));
    if (pair.original.empty())
        return state.SkipWithError("no en_US or de_DE dictionary");
    SilentMessages messages;
    TranslationDocument document(messages);
    document.OpenOriginalFile(pair.original);
    document.OpenDestinationFile(pair.destination);
    const CodePage codePage("windows-1252");
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::unique_ptr<SpellChecker> checker = SpellingBackend().checker(u"de_DE"_s);
        findings = SpellingCheck(codePage, *checker).checkTable(document.table()).size();
    }
    state.counters["findings"] = double(findings);
}

// Items, and typos per 100,000 words of the translation.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int typos : {0, 2, 10, 100})
        benchmark->Args({100000, typos});
    // CPU time of every thread: the check suggests on several.
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(BM_LoadPair)->Apply(Sizes);
BENCHMARK(BM_SpellingCheck)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
