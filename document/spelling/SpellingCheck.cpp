#include "SpellingCheck.h"

#include "MessageWording.h"

namespace {

constexpr int SuggestionsShown = 3;

} // namespace

SpellingCheck::SpellingCheck(const CodePage& codePage, SpellChecker& checker)
    : m_decoder(codePage), m_checker(checker)
{}

std::vector<CheckFinding> SpellingCheck::checkRow(const TranslationTable& table, int row)
{
    std::vector<CheckFinding> findings;
    checkRowInto(table, row, findings);
    return findings;
}

std::vector<CheckFinding> SpellingCheck::checkTable(const TranslationTable& table)
{
    std::vector<CheckFinding> findings;
    for (int row = 0; row < table.rowCount(); ++row)
        checkRowInto(table, row, findings);
    return findings;
}

void SpellingCheck::checkRowInto(const TranslationTable& table, int row,
                                 std::vector<CheckFinding>& findings)
{
    if (!table.hasRowKey(row))
        return;
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    if (translation.empty())
        return;
    m_decoder.decode(translation, m_translation);
    m_decoder.decode(table.cell(TranslationTable::SourceColumn, row), m_source);
    for (const SpellChecker::Misspelling& misspelling :
         m_checker.misspelled(m_translation, m_source))
        findings.push_back(finding(row, misspelling.word));
}

CheckFinding SpellingCheck::finding(int row, const QString& word)
{
    const QStringList& suggestions = suggestionsFor(word);
    const char* format =
        suggestions.isEmpty()
            ? QT_TRANSLATE_NOOP("DocumentMessages", "misspelled \"%1\" (no suggestions)")
            : QT_TRANSLATE_NOOP("DocumentMessages", "misspelled \"%1\" (suggestions: %2)");
    QStringList arguments = {word, suggestions.join(QStringLiteral(", "))};
    QString message = MessageWording::withArguments(QString::fromUtf8(format), arguments);
    return {row, CheckId::Spelling, std::move(message), {}, format, std::move(arguments)};
}

const QStringList& SpellingCheck::suggestionsFor(const QString& word)
{
    auto found = m_suggestions.find(word);
    if (found == m_suggestions.end())
        found = m_suggestions.insert(word, m_checker.suggestions(word, SuggestionsShown));
    return *found;
}
