// The terminology check: a term of the glossary in a row's source whose
// translation uses none of the term's translations. Item rows with a
// translation are checked, decoded with the file's code page, as the other
// translation checks do; the findings carry CheckId::Terminology.
#pragma once

#include "CellDecoder.h"
#include "CheckFinding.h"
#include "TermIndex.h"
#include "TranslationTable.h"

#include <QStringView>
#include <optional>

class TerminologyCheck
{
public:
    // Both must outlive the check. Like CodePage, one object serves one thread.
    TerminologyCheck(const CodePage& codePage, const TermIndex& terms);

    // The terms of `source` whose translations `translation` lacks, in the
    // order found.
    std::vector<int> missingTerms(QStringView source, QStringView translation) const;

    std::vector<CheckFinding> checkRow(const TranslationTable& table, int row) const;
    // Every finding of the table, in row order. A large table is checked in
    // parts on as many threads as the processor runs at once.
    std::vector<CheckFinding> checkTable(const TranslationTable& table) const;

private:
    void checkRowInto(const TranslationTable& table, int row,
                      std::vector<CheckFinding>& findings) const;
    void checkRows(const TranslationTable& table, int first, int end,
                   std::vector<CheckFinding>& findings) const;
    // Reads `cell`'s words into `words`, by way of `text` unless the code
    // page's characters are at hand.
    void readWords(std::string_view cell, QString& text, TextWords& words) const;
    std::vector<int> missingFrom(const std::vector<TermIndex::Found>& found) const;
    CheckFinding finding(int row, const GlossaryTerm& term) const;

    const CodePage& m_codePage;
    CellDecoder m_decoder;
    std::optional<TextWords::ByteCharacters> m_byteCharacters; // of a single-byte code page
    const TermIndex& m_terms;
    // Reused from row to row.
    mutable QString m_source;
    mutable QString m_translation;
    mutable TextWords m_sourceWords;
    mutable TextWords m_translationWords;
    mutable std::vector<TermIndex::Found> m_found;
};
