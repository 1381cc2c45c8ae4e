// The translation checks: what a tool can see of a broken translation, such
// as a lost access key or a dropped format placeholder. Free of widgets, so
// that the window and lgbtool report the same findings. Only item rows are
// checked; texts are decoded with the file's code page first.
#pragma once

#include "CellDecoder.h"
#include "CheckFinding.h"
#include "CodePage.h"
#include "TextMarks.h"
#include "TranslationTable.h"

#include <optional>
#include <string_view>
#include <vector>

struct TableSection;

class TranslationChecks
{
public:
    // The checks decode the cells as `codePage` does; another code page
    // needs other checks. Like CodePage, one object serves one thread.
    explicit TranslationChecks(const CodePage& codePage, CheckSet enabled = defaultChecks());

    // All but untranslated and same-as-source, which the window already
    // shows as row states. The spelling check is SpellingCheck's, which
    // needs a dictionary; these objects leave it out whatever its bit says.
    static CheckSet defaultChecks();
    static CheckSet allChecks();
    // The id as the command line writes it, e.g. "accelerator-clash".
    static std::string_view idName(CheckId id);
    static std::optional<CheckId> idFromName(std::string_view name);

    // The findings of every enabled check that looks at `row` alone (all but
    // accelerator-clash), in CheckId order.
    std::vector<CheckFinding> checkRow(const TranslationTable& table, int row) const;
    // The accelerator-clash findings of the section that holds `row`, one per
    // clash, on the clash's first row; none unless it is a form section.
    std::vector<CheckFinding> checkSectionClashes(const TranslationTable& table, int row) const;
    // Every finding of the table, in row order and by CheckId within a row.
    std::vector<CheckFinding> checkTable(const TranslationTable& table) const;

private:
    struct KeyedRow;
    // A row's texts, decoded into buffers that are reused from row to row.
    struct RowTexts
    {
        QString source;
        QString translation;
    };

    void checkRowInto(const TranslationTable& table, int row, RowTexts& texts,
                      std::vector<CheckFinding>& findings, std::vector<KeyedRow>* keyedRows) const;
    static void addKeys(int row, TextMarks::AccessKeys source, TextMarks::AccessKeys translation,
                        std::vector<KeyedRow>& keyedRows);
    void findClashes(const TranslationTable& table, std::vector<KeyedRow>& keyedRows,
                     std::vector<CheckFinding>& findings) const;
    CheckFinding clashFinding(const TranslationTable& table,
                              std::vector<KeyedRow>::const_iterator first,
                              std::vector<KeyedRow>::const_iterator end) const;
    bool isEnabled(CheckId id) const { return m_enabled.test(static_cast<std::size_t>(id)); }
    bool checksClashesIn(const TableSection& section) const;

    CellDecoder m_decoder;
    CheckSet m_enabled;
};
