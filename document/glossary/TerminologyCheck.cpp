/*
 * Reports the rows whose source holds a glossary term while the translation holds none of that
 * term's translations. Both cells are split into words, the index finds the terms in the source
 * words, and missingFrom keeps those that the translation words do not cover. The word buffers and
 * the found terms are mutable members, overwritten from row to row even in const methods, so the
 * translation must be read before missingFrom runs. A large table is cut into runs of rows, and
 * each run has a check object of its own.
 */
#include "TerminologyCheck.h"

#include "MessageWording.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>

namespace {

// A thread's start costs about as much as checking this many rows a few
// times over; fewer rows are checked on the calling thread.
constexpr int RowsPerThread = 20000;

// Rounds down, so each thread gets at least RowsPerThread rows: 19999 rows stay on one thread,
// 50000 take two if there are as many cores.
int threadsFor(int rows)
{
    // hardware_concurrency() may return 0 when the number is unknown; clamp needs an upper bound
    // no lower than 1.
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    return std::clamp(rows / RowsPerThread, 1, cores);
}

} // namespace

TerminologyCheck::TerminologyCheck(const CodePage& codePage, const TermIndex& terms)
    : m_codePage(codePage), m_decoder(codePage), m_terms(terms)
{
    if (m_decoder.isSingleByte()) {
        // Every byte value is decoded once, in order, so that the character at index n is that of
        // byte n, as ByteCharacters expects.
        std::string allBytes(256, '\0');
        for (std::size_t byte = 0; byte < allBytes.size(); ++byte)
            allBytes[byte] = static_cast<char>(byte);
        QString characters;
        m_decoder.decode(allBytes, characters);
        m_byteCharacters.emplace(characters);
    }
}

std::vector<int> TerminologyCheck::missingTerms(QStringView source, QStringView translation) const
{
    m_sourceWords.read(source);
    m_terms.find(m_sourceWords, m_found);
    m_translationWords.read(translation);
    return missingFrom(m_found);
}

// On the byte table's route `text` is left as it was, so it may still hold an earlier row; only
// `words` counts afterwards.
void TerminologyCheck::readWords(std::string_view cell, QString& text, TextWords& words) const
{
    if (m_byteCharacters) {
        words.read(cell, *m_byteCharacters);
        return;
    }
    m_decoder.decode(cell, text);
    words.read(text);
}

// Compares against m_translationWords as last read. One match in the translation covers a term
// however often the source has it, and a term found three times but never translated is listed
// once.
std::vector<int> TerminologyCheck::missingFrom(const std::vector<TermIndex::Found>& found) const
{
    std::vector<int> missing;
    for (const TermIndex::Found& term : found) {
        if (!m_terms.translatedIn(term.term, m_translationWords) &&
            std::find(missing.begin(), missing.end(), term.term) == missing.end())
            missing.push_back(term.term);
    }
    return missing;
}

CheckFinding TerminologyCheck::finding(int row, const GlossaryTerm& term) const
{
    const char* format =
        QT_TRANSLATE_NOOP("DocumentMessages", "term \"%1\" not translated as \"%2\"");
    // With the translations "Ordner" and "Verzeichnis", the second argument is "Ordner /
    // Verzeichnis".
    QStringList arguments{term.source, term.translations.join(QStringLiteral(" / "))};
    QString message = MessageWording::withArguments(QString::fromUtf8(format), arguments);
    // The untranslated format and its arguments go along with the finished message. The arguments
    // are moved only here, after the message has used them.
    return {row, CheckId::Terminology, std::move(message), {}, format, std::move(arguments)};
}

void TerminologyCheck::checkRowInto(const TranslationTable& table, int row,
                                    std::vector<CheckFinding>& findings) const
{
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    if (!table.hasRowKey(row) || translation.empty())
        return;
    readWords(table.cell(TranslationTable::SourceColumn, row), m_source, m_sourceWords);
    m_terms.find(m_sourceWords, m_found);
    // Rows without a term end here, before their translation is split into words.
    if (m_found.empty())
        return;
    readWords(translation, m_translation, m_translationWords);
    for (const int term : missingFrom(m_found))
        findings.push_back(finding(row, m_terms.terms()[static_cast<std::size_t>(term)]));
}

std::vector<CheckFinding> TerminologyCheck::checkRow(const TranslationTable& table, int row) const
{
    std::vector<CheckFinding> findings;
    checkRowInto(table, row, findings);
    return findings;
}

void TerminologyCheck::checkRows(const TranslationTable& table, int first, int end,
                                 std::vector<CheckFinding>& findings) const
{
    for (int row = first; row < end; ++row)
        checkRowInto(table, row, findings);
}

std::vector<CheckFinding> TerminologyCheck::checkTable(const TranslationTable& table) const
{
    if (m_terms.isEmpty())
        return {};
    const int parts = threadsFor(table.rowCount());
    // Part p covers the rows from rowAt(p) up to, not including, rowAt(p + 1), so the parts meet
    // without gap or overlap: 70000 rows in 3 parts split at 23333 and 46666. The product is taken
    // in 64 bits because rows times part may exceed an int.
    const auto rowAt = [&](int part) {
        return static_cast<int>(std::int64_t{table.rowCount()} * part / parts);
    };
    // Sized before a thread starts and never resized while they run, so each thread fills its own
    // element without a lock.
    std::vector<std::vector<CheckFinding>> found(static_cast<std::size_t>(parts));
    {
        std::vector<std::unique_ptr<TerminologyCheck>> helpers;
        std::vector<std::jthread> threads; // joined before the helpers go
        for (int part = 1; part < parts; ++part) {
            // Made here: a code page decodes through a converter that
            // serves one thread.
            helpers.push_back(std::make_unique<TerminologyCheck>(m_codePage, m_terms));
            // `part` and the helper's pointer are captured by value, since the loop goes on while
            // the thread runs. The pointer stays valid when `helpers` grows, as only the
            // unique_ptrs move.
            threads.emplace_back([&, part, helper = helpers.back().get()] {
                helper->checkRows(table, rowAt(part), rowAt(part + 1),
                                  found[static_cast<std::size_t>(part)]);
            });
        }
        checkRows(table, 0, rowAt(1), found[0]);
    }
    // The threads were joined at the end of the block above, so the results are complete. Joining
    // the parts by number keeps the findings in row order.
    std::vector<CheckFinding> findings = std::move(found[0]);
    for (std::size_t part = 1; part < found.size(); ++part)
        findings.insert(findings.end(), std::make_move_iterator(found[part].begin()),
                        std::make_move_iterator(found[part].end()));
    return findings;
}
