// The spelling check: one finding per word of a translation that the
// dictionary does not know, with up to three suggestions. Apart from the
// other checks, as it needs a dictionary; it looks at the same rows, item
// rows with a translation, decoded with the file's code page.
#pragma once

#include "CellDecoder.h"
#include "CheckFinding.h"
#include "SpellChecker.h"
#include "TranslationTable.h"

#include <QHash>
#include <vector>

class SpellingCheck
{
public:
    // Uses `checker`, which must outlive this object.
    SpellingCheck(const CodePage& codePage, SpellChecker& checker);

    std::vector<CheckFinding> checkRow(const TranslationTable& table, int row);
    // Every finding of the table, in row order and by place within a row.
    // The suggestions for its distinct words are made on as many threads as
    // the processor runs at once, each with a dictionary of its own.
    std::vector<CheckFinding> checkTable(const TranslationTable& table);

private:
    struct Misspelt
    {
        int row;
        QString word;
    };
    void misspeltInRow(const TranslationTable& table, int row, std::vector<Misspelt>& found);
    std::vector<CheckFinding> findings(const std::vector<Misspelt>& misspelt);
    CheckFinding finding(int row, const QString& word);
    const QStringList& suggestionsFor(const QString& word);
    void suggestInParallel(const std::vector<Misspelt>& misspelt);

    CellDecoder m_decoder;
    SpellChecker& m_checker;
    // Reused from row to row.
    QString m_source;
    QString m_translation;
    // A typo made once is often made again; suggesting costs the most.
    QHash<QString, QStringList> m_suggestions;
};
