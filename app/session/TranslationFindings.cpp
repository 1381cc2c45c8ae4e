/*
 * Keeps the findings of the checks in a map from row to findings, sorted by check within a row.
 * Findings enter through add() and, apart from the clearing in rebuild(), leave through
 * removeWhere(). These two keep m_count equal to the number of findings stored and leave no row
 * with an empty list, which hasFindings() and findRow() rely on. An edit replaces the findings of
 * its own row, then the clashes of the whole section.
 */
#include "TranslationFindings.h"

#include "MessageWording.h"
#include "TableSections.h"
#include "TranslationChecks.h"

#include <algorithm>
#include <iterator>

namespace {

// The checks that TranslationChecks does not run, whose findings their own
// check sets (setCheckFindings).
bool isRunApart(CheckId check)
{
    return check == CheckId::Spelling;
}

} // namespace

void TranslationFindings::rebuild(const TranslationChecks& checks, const TranslationTable& table,
                                  const RowChecks& further)
{
    m_byRow.clear();
    m_count = 0;
    for (const CheckFinding& finding : checks.checkTable(table))
        add(finding);
    if (!further.empty()) {
        for (int row = 0; row < table.rowCount(); ++row)
            addFurther(further, table, row);
    }
}

void TranslationFindings::updateRow(const TranslationChecks& checks, const TranslationTable& table,
                                    int row, const RowChecks& further)
{
    // Takes out what the two steps below make again, the further checks' findings included. The
    // row's spelling findings stay, since nothing here would bring them back, and its clashes wait
    // for the section's turn.
    removeIf(row, row + 1, false);
    for (const CheckFinding& finding : checks.checkRow(table, row))
        add(finding);
    addFurther(further, table, row);
    // A clash is listed on its first row, which may be another row of the section.
    const TableSection section = TableSections::of(table, row);
    // The edit may end or start a clash between other rows too, so the section's clashes are all
    // dropped before they are looked for again.
    removeIf(section.first, section.end, true);
    for (const CheckFinding& finding : checks.checkSectionClashes(table, row))
        add(finding);
}

void TranslationFindings::addFurther(const RowChecks& further, const TranslationTable& table,
                                     int row)
{
    for (const RowCheck& check : further) {
        for (const CheckFinding& finding : check(table, row))
            add(finding);
    }
}

void TranslationFindings::add(const CheckFinding& finding)
{
    std::vector<CheckFinding>& row = m_byRow[finding.row];
    // A row's findings stay in check order, as checkTable gives them.
    const auto at = std::upper_bound(
        row.begin(), row.end(), finding,
        [](const CheckFinding& a, const CheckFinding& b) { return a.check < b.check; });
    row.insert(at, finding);
    ++m_count;
}

void TranslationFindings::setCheckFindings(CheckId check, int row,
                                           const std::vector<CheckFinding>& findings)
{
    removeCheckIn(check, row, row + 1);
    for (const CheckFinding& finding : findings)
        add(finding);
}

void TranslationFindings::removeCheck(CheckId check)
{
    // An empty map has no first or last row to read the range from.
    if (!m_byRow.empty())
        removeCheckIn(check, m_byRow.begin()->first, m_byRow.rbegin()->first + 1);
}

// Removes the clash findings (or the others of TranslationChecks) of rows first..end-1.
void TranslationFindings::removeIf(int first, int end, bool clashes)
{
    // With `clashes` set only access-key clashes go; without it everything else goes except what
    // isRunApart() names.
    removeWhere(first, end, [clashes](const CheckFinding& f) {
        if (f.check == CheckId::AcceleratorClash)
            return clashes;
        return !clashes && !isRunApart(f.check);
    });
}

void TranslationFindings::removeCheckIn(CheckId check, int first, int end)
{
    removeWhere(first, end, [check](const CheckFinding& f) { return f.check == check; });
}

template <typename Test> void TranslationFindings::removeWhere(int first, int end, Test test)
{
    // The loop head has no step because erasing a row already gives the next one. A row of three
    // findings that loses one lowers m_count by 1 and stays; a row that loses its last finding
    // leaves the map.
    for (auto it = m_byRow.lower_bound(first); it != m_byRow.end() && it->first < end;) {
        std::vector<CheckFinding>& row = it->second;
        const auto kept = std::remove_if(row.begin(), row.end(), test);
        m_count -= int(std::distance(kept, row.end()));
        row.erase(kept, row.end());
        it = row.empty() ? m_byRow.erase(it) : std::next(it);
    }
}

std::vector<CheckFinding> TranslationFindings::findings(int row) const
{
    const auto found = m_byRow.find(row);
    return found == m_byRow.end() ? std::vector<CheckFinding>() : found->second;
}

QStringList TranslationFindings::messages(int row) const
{
    QStringList lines;
    if (const auto found = m_byRow.find(row); found != m_byRow.end()) {
        // A finding with a format is worded now, from its arguments; one without brings its
        // finished message.
        for (const CheckFinding& finding : found->second)
            lines << (finding.format ? MessageWording::translated(finding.format, finding.arguments)
                                     : finding.message);
    }
    return lines;
}

// `from` need not have findings itself. With findings in rows 2, 5 and 9, forward from 5 gives 9,
// and forward from 9 gives 2 with `wrapped` set; backward from 2 gives 9, also wrapped. If 5 is
// the only such row, searching from 5 gives 5 again, wrapped.
std::optional<int> TranslationFindings::findRow(int from, bool forward, bool* wrapped) const
{
    if (wrapped)
        *wrapped = false;
    if (m_byRow.empty())
        return std::nullopt;
    if (forward) {
        const auto next = m_byRow.upper_bound(from);
        if (next != m_byRow.end())
            return next->first;
    } else {
        const auto next = m_byRow.lower_bound(from);
        if (next != m_byRow.begin())
            return std::prev(next)->first;
    }
    if (wrapped)
        *wrapped = true;
    return forward ? m_byRow.begin()->first : m_byRow.rbegin()->first;
}
