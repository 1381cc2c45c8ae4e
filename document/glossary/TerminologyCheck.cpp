#include "TerminologyCheck.h"

#include "MessageWording.h"

TerminologyCheck::TerminologyCheck(const CodePage& codePage, const TermIndex& terms)
    : m_decoder(codePage), m_terms(terms)
{}

std::vector<int> TerminologyCheck::missingTerms(QStringView source, QStringView translation) const
{
    m_sourceWords.read(source);
    return missingFrom(m_terms.find(m_sourceWords), translation);
}

std::vector<int> TerminologyCheck::missingFrom(const std::vector<TermIndex::Found>& found,
                                               QStringView translation) const
{
    std::vector<int> missing;
    if (found.empty())
        return missing;
    m_translationWords.read(translation);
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
    QStringList arguments{term.source, term.translations.join(QStringLiteral(" / "))};
    QString message = MessageWording::withArguments(QString::fromUtf8(format), arguments);
    return {row, CheckId::Terminology, std::move(message), {}, format, std::move(arguments)};
}

void TerminologyCheck::checkRowInto(const TranslationTable& table, int row,
                                    std::vector<CheckFinding>& findings) const
{
    const std::string_view translation = table.cell(TranslationTable::TranslationColumn, row);
    if (!table.hasRowKey(row) || translation.empty())
        return;
    m_decoder.decode(table.cell(TranslationTable::SourceColumn, row), m_source);
    m_sourceWords.read(m_source);
    m_terms.find(m_sourceWords, m_found);
    if (m_found.empty())
        return;
    m_decoder.decode(translation, m_translation);
    for (const int term : missingFrom(m_found, m_translation))
        findings.push_back(finding(row, m_terms.terms()[static_cast<std::size_t>(term)]));
}

std::vector<CheckFinding> TerminologyCheck::checkRow(const TranslationTable& table, int row) const
{
    std::vector<CheckFinding> findings;
    checkRowInto(table, row, findings);
    return findings;
}

std::vector<CheckFinding> TerminologyCheck::checkTable(const TranslationTable& table) const
{
    std::vector<CheckFinding> findings;
    if (m_terms.isEmpty())
        return findings;
    for (int row = 0; row < table.rowCount(); ++row)
        checkRowInto(table, row, findings);
    return findings;
}
