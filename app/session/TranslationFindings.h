// What the translation checks found in the table, by row, kept up to date
// per edit: a changed translation reruns its row's checks and the access-key
// clash check of its section. Further checks that look at one row at a time
// (the glossary's, say) run beside them.
#pragma once

#include "CheckFinding.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TranslationChecks;
class TranslationTable;

class TranslationFindings
{
public:
    // A further check: the findings of one row.
    using RowCheck = std::function<std::vector<CheckFinding>(const TranslationTable&, int row)>;
    using RowChecks = std::vector<RowCheck>;

    void rebuild(const TranslationChecks& checks, const TranslationTable& table,
                 const RowChecks& further = {});
    void updateRow(const TranslationChecks& checks, const TranslationTable& table, int row,
                   const RowChecks& further = {});
    // For a check run apart from TranslationChecks (one that needs a
    // dictionary, say): its findings of `row` become `findings`. Updating
    // the row keeps them, rebuilding drops them; their check sets them again.
    void setCheckFindings(CheckId check, int row, const std::vector<CheckFinding>& findings);
    void removeCheck(CheckId check);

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
    void addFurther(const RowChecks& further, const TranslationTable& table, int row);
    void removeIf(int first, int end, bool clashes);
    void removeCheckIn(CheckId check, int first, int end);
    template <typename Test> void removeWhere(int first, int end, Test test);

    std::map<int, std::vector<CheckFinding>> m_byRow;
    int m_count = 0;
};
