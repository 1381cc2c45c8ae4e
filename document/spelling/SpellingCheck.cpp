/*
 * Finds misspelt words first and makes suggestions for them afterwards, so that the slow second
 * step can be shared out. Both entry points collect through misspeltInRow and build their results
 * in findings; checkTable fills m_suggestions on several threads in between, while checkRow leaves
 * each missing word to suggestionsFor. The cache lasts as long as the object, so later checks
 * reuse it.
 */
#include "SpellingCheck.h"

#include "MessageWording.h"
#include "SpellingBackend.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int SuggestionsShown = 3;

// Loading a further dictionary costs about as much as suggesting for one
// word: a thread of its own pays off from this many words on.
constexpr qsizetype WordsPerThread = 4;

// One thread per four whole words, within 1 and the number of cores: 3 words give 1 thread, 18
// give 4 on eight cores. The core count may be reported as 0, which std::max raises to 1 to keep
// the clamp's bounds in order.
int threadsFor(qsizetype words)
{
    const auto cores = static_cast<qsizetype>(std::max(1U, std::thread::hardware_concurrency()));
    return static_cast<int>(std::clamp<qsizetype>(words / WordsPerThread, 1, cores));
}

} // namespace

SpellingCheck::SpellingCheck(const CodePage& codePage, SpellChecker& checker)
    : m_decoder(codePage), m_checker(checker)
{}

std::vector<CheckFinding> SpellingCheck::checkRow(const TranslationTable& table, int row)
{
    std::vector<Misspelt> misspelt;
    misspeltInRow(table, row, misspelt);
    return findings(misspelt);
}

std::vector<CheckFinding> SpellingCheck::checkTable(const TranslationTable& table)
{
    std::vector<Misspelt> misspelt;
    for (int row = 0; row < table.rowCount(); ++row)
        misspeltInRow(table, row, misspelt);
    // Must come before findings, which would otherwise ask for each missing word in turn on this
    // thread.
    suggestInParallel(misspelt);
    return findings(misspelt);
}

void SpellingCheck::misspeltInRow(const TranslationTable& table, int row,
                                  std::vector<Misspelt>& found)
{
    if (!table.hasRowKey(row))
        return;
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    if (translation.empty())
        return;
    m_decoder.decode(translation, m_translation);
    m_decoder.decode(table.cell(TranslationTable::SourceColumn, row), m_source);
    for (SpellChecker::Misspelling& misspelling : m_checker.misspelled(m_translation, m_source))
        found.push_back({row, std::move(misspelling.word)});
}

std::vector<CheckFinding> SpellingCheck::findings(const std::vector<Misspelt>& misspelt)
{
    std::vector<CheckFinding> findings;
    findings.reserve(misspelt.size());
    for (const Misspelt& word : misspelt)
        findings.push_back(finding(word.row, word.word));
    return findings;
}

CheckFinding SpellingCheck::finding(int row, const QString& word)
{
    const QStringList& suggestions = suggestionsFor(word);
    const char* format =
        suggestions.isEmpty()
            ? QT_TRANSLATE_NOOP("DocumentMessages", "misspelled \"%1\" (no suggestions)")
            : QT_TRANSLATE_NOOP("DocumentMessages", "misspelled \"%1\" (suggestions: %2)");
    // Without suggestions the second argument is an empty string, and the format chosen has no %2
    // to show it.
    QStringList arguments = {word, suggestions.join(QStringLiteral(", "))};
    QString message = MessageWording::withArguments(QString::fromUtf8(format), arguments);
    return {row, CheckId::Spelling, std::move(message), {}, format, std::move(arguments)};
}

// The reference points into m_suggestions, so it is good only until the next insertion; finding is
// done with it before another word is looked up.
const QStringList& SpellingCheck::suggestionsFor(const QString& word)
{
    auto found = m_suggestions.find(word);
    if (found == m_suggestions.end())
        found = m_suggestions.insert(word, m_checker.suggestions(word, SuggestionsShown));
    return *found;
}

// Suggesting costs Hunspell tens of milliseconds a word, so the words are
// shared out among threads as each becomes free. A dictionary serves one
// thread; the further ones are loaded here, as Enchant's start-up is not
// known to be safe on several threads at once.
void SpellingCheck::suggestInParallel(const std::vector<Misspelt>& misspelt)
{
    QStringList words; // each once, in the order found
    QSet<QString> listed;
    for (const Misspelt& word : misspelt) {
        if (!m_suggestions.contains(word.word) && !listed.contains(word.word)) {
            listed.insert(word.word);
            words.append(word.word);
        }
    }
    std::vector<std::unique_ptr<SpellChecker>> helpers;
    // Counts from 1 because the calling thread works too, with m_checker. A helper that gets no
    // dictionary is left out, and the others take its share.
    for (int thread = 1; thread < threadsFor(words.size()); ++thread) {
        if (std::unique_ptr<SpellChecker> helper = SpellingBackend().checker(m_checker.language()))
            helpers.push_back(std::move(helper));
    }
    std::vector<QStringList> suggested(static_cast<std::size_t>(words.size()));
    std::atomic<qsizetype> next = 0;
    const auto suggestWith = [&](const SpellChecker& checker) {
        // The atomic counter hands out each index once, so no two threads write the same element,
        // and the vector, sized beforehand, needs no lock.
        for (qsizetype word = next++; word < words.size(); word = next++)
            suggested[static_cast<std::size_t>(word)] =
                checker.suggestions(words[word], SuggestionsShown);
    };
    {
        // The block's end joins the threads, so every result is written before the loop below
        // moves it into the cache, which only this thread touches.
        std::vector<std::jthread> threads;
        for (const std::unique_ptr<SpellChecker>& helper : helpers)
            threads.emplace_back([&] { suggestWith(*helper); });
        suggestWith(m_checker);
    }
    for (qsizetype word = 0; word < words.size(); ++word)
        m_suggestions.insert(words[word], std::move(suggested[static_cast<std::size_t>(word)]));
}
