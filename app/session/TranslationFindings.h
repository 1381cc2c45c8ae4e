// What the translation checks found in the table, by row, kept up to date
// per edit: a changed translation reruns its row's checks and the access-key
// clash check of its section.
#pragma once

#include "CheckFinding.h"

#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class TranslationChecks;
class TranslationTable;

class TranslationFindings
{
public:
    void rebuild(const TranslationChecks& checks, const TranslationTable& table);
    void updateRow(const TranslationChecks& checks, const TranslationTable& table, int row);

    int count() const { return m_count; }
    bool hasFindings(int row) const { return m_byRow.contains(row); }
    // Empty when the row has none.
    std::vector<CheckFinding> findings(int row) const;
    // The findings' messages, in check order.
    QStringList messages(int row) const;
    // The nearest row with findings after `from` (before it, when not
    // forward), wrapping; `from` itself comes last.
    std::optional<int> findRow(int from, bool forward, bool* wrapped = nullptr) const;

private:
    void add(const CheckFinding& finding);
    void removeIf(int first, int end, bool clashes);

    std::map<int, std::vector<CheckFinding>> m_byRow;
    int m_count = 0;
};
