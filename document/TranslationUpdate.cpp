/*
 * Carries an existing translation over to a new original and records for each row where its
 * translation came from. run() loads the old files into a document of their own and lets the given
 * document merge the old translations by key. It then matches old items to rows, classifies the
 * rows, moves translations whose source text turned up under another key, and looks for similar
 * texts for the rows still without one. These steps share m_kinds, m_oldRows and m_similarities,
 * all indexed by row, and each relies on what the earlier ones left there. The accessors read the
 * same vectors afterwards.
 */
#include "TranslationUpdate.h"

#include "SimilarTextIndex.h"
#include "TextSimilarity.h"

#include <algorithm>
#include <unordered_map>

namespace {

// How many of the filter's candidates are compared in full per row.
constexpr std::size_t ComparedCandidates = 16;

// The old items of one source text that may give their translation to a row.
struct OldItems
{
    // The row whose translation is used for a move; -1 until the first item is added.
    int firstRow = -1;
    int count = 0;
    bool agree = true; // all on the first one's translation

    // Comparing with the first item is enough to tell whether all agree. Once two differ, `agree`
    // stays false, since there is no telling which translation to take.
    void add(const TranslationTable& old, int row, std::string_view translation)
    {
        if (firstRow < 0)
            firstRow = row;
        else if (agree && old.cell(TranslationTable::TranslationColumn, firstRow) != translation)
            agree = false;
        ++count;
    }
    bool canMove() const { return count > 0 && agree; }
};

struct SourceGroup
{
    // Dropped and placed items are counted apart because classifyRows() prefers the dropped ones,
    // and only those affect the dropped count.
    OldItems dropped; // whose key found no row in the new original
    OldItems placed;
    // Set once a row has taken the translation of the dropped items, which then no longer count as
    // lost.
    bool droppedMoved = false;
};

} // namespace

// The groups of old items by source text, for the source texts of the rows
// that the merge left untranslated.
struct TranslationUpdate::SourceGroups
{
    // The keys are views into the cells of the new table, so the groups may only be used until
    // that table is written to.
    std::unordered_map<std::string_view, SourceGroup> bySource;
};

TranslationUpdate::TranslationUpdate(const CodePage& codePage) : m_codePage(codePage) {}

TranslationUpdate::~TranslationUpdate() = default;

// Returns the path of the file that could not be used, or no value on success. The new original's
// header and both old files are checked before `document` is touched.
std::optional<std::string> TranslationUpdate::run(TranslationDocument& document,
                                                  const std::string& newOriginal,
                                                  const std::string& oldOriginal,
                                                  const std::string& oldDestination)
{
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(newOriginal, header))
        return newOriginal;
    auto old = std::make_unique<TranslationDocument>(m_oldMessages);
    if (!old->OpenOriginalFile(oldOriginal))
        return oldOriginal;
    if (!old->OpenDestinationFile(oldDestination))
        return oldDestination;
    if (!document.OpenOriginalFile(newOriginal))
        return newOriginal;
    if (!document.OpenDestinationFile(oldDestination))
        return oldDestination;
    // Replaced only after all files have opened, so a failed run keeps the old table that
    // m_oldRows refers to.
    m_old = std::move(old);

    TranslationTable& table = document.table();
    const auto rows = static_cast<std::size_t>(table.rowCount());
    m_kinds.assign(rows, RowKind::None);
    m_oldRows.assign(rows, -1);
    m_similarities.assign(rows, 0.0F);
    m_counts = {};
    m_droppedOld = 0;

    SourceGroups groups;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
        // Only sources of rows that still lack a translation get a group, which leaves
        // matchOldItems() nothing to file for the others.
        if (table.hasRowKey(row) && !source.empty() &&
            table.cell(TranslationTable::TranslationColumn, row).empty())
            groups.bySource.try_emplace(source);
    }
    // The order matters: matching fills m_oldRows and the groups, classifying turns them into
    // kinds, and writing and suggesting go by those kinds.
    matchOldItems(document, groups);
    classifyRows(table, groups);
    // Views into the table are not used past this point: writing may move them.
    writeMoves(table);
    findSuggestions(table);
    return std::nullopt;
}

// Finds each old item's row by key, as the merge placed its translation, and
// files the translated ones under their source text.
void TranslationUpdate::matchOldItems(const TranslationDocument& document, SourceGroups& groups)
{
    const TranslationTable& old = oldTable();
    const std::vector<int>& sectionRows = old.sectionRows();
    std::size_t nextSection = 0;
    int sectionRow = 0;
    bool sectionFound = document.FindSectionRow({}, sectionRow);
    for (int oldRow = 0; oldRow < old.rowCount(); ++oldRow) {
        // Section starts are in row order, so one cursor follows the loop and each section is
        // looked up once, not once per item. Items ahead of the first section use the lookup of
        // the empty name made above.
        if (nextSection < sectionRows.size() && sectionRows[nextSection] == oldRow) {
            ++nextSection;
            sectionFound = document.FindSectionRow(
                old.cell(TranslationTable::SectionColumn, oldRow), sectionRow);
        }
        if (!old.hasRowKey(oldRow))
            continue;
        int row = -1;
        // Either a missing section or a missing item leaves `row` at -1, which marks the old item
        // as dropped below.
        if (!sectionFound ||
            !document.FindItemRow(old.cell(TranslationTable::ItemColumn, oldRow), sectionRow, row))
            row = -1;
        else if (m_oldRows[static_cast<std::size_t>(row)] < 0)
            m_oldRows[static_cast<std::size_t>(row)] = oldRow; // the first match, as the merge's
        const std::string_view translation = old.cell(TranslationTable::TranslationColumn, oldRow);
        if (translation.empty())
            continue;
        const bool dropped = row < 0;
        // Only translated old items get this far, so an item that had no translation is not
        // counted as lost.
        m_droppedOld += dropped ? 1 : 0;
        const auto group = groups.bySource.find(old.cell(TranslationTable::SourceColumn, oldRow));
        if (group != groups.bySource.end())
            (dropped ? group->second.dropped : group->second.placed).add(old, oldRow, translation);
    }
}

void TranslationUpdate::classifyRows(const TranslationTable& table, SourceGroups& groups)
{
    const TextSimilarity compare(m_codePage);
    std::u16string newText;
    std::u16string oldText;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.hasRowKey(row))
            continue;
        const auto at = static_cast<std::size_t>(row);
        const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
        if (!table.cell(TranslationTable::TranslationColumn, row).empty()) {
            const int old = m_oldRows[at];
            // A translated row with no matching old item is compared with itself and so counts as
            // kept.
            const std::string_view oldSource =
                old < 0 ? source : oldTable().cell(TranslationTable::SourceColumn, old);
            if (oldSource == source) {
                m_kinds[at] = RowKind::Kept;
                m_similarities[at] = 1.0F;
                ++m_counts.kept;
            } else {
                compare.normalise(source, newText);
                compare.normalise(oldSource, oldText);
                m_kinds[at] = RowKind::SourceChanged;
                // The result is used without a test, which relies on a minimum of 0.0 turning no
                // pair away.
                m_similarities[at] =
                    static_cast<float>(*TextSimilarity::similarity(newText, oldText, 0.0));
                ++m_counts.sourceChanged;
            }
            continue;
        }
        // The row may have matched an old item by key that had no translation; it is cleared so
        // that only a move or a suggestion sets it again.
        m_oldRows[at] = -1;
        const auto found = groups.bySource.find(source);
        if (found == groups.bySource.end())
            continue;
        SourceGroup& group = found->second;
        // Old items that lost their place come first: a renamed item is the
        // likeliest owner of its source text.
        const bool fromDropped = group.dropped.count > 0;
        const OldItems& items = fromDropped ? group.dropped : group.placed;
        // Dropped items that disagree block the move even when the placed ones agree. Such a row
        // stays at None and may still get a suggestion.
        if (!items.canMove())
            continue;
        m_kinds[at] = RowKind::Moved;
        m_oldRows[at] = items.firstRow;
        m_similarities[at] = 1.0F;
        ++m_counts.moved;
        // Several rows can take the same translation, so the flag must survive later rows of the
        // group.
        group.droppedMoved = group.droppedMoved || fromDropped;
    }
    m_counts.dropped = m_droppedOld;
    for (const auto& [source, group] : groups.bySource) {
        // The whole group is taken off, however many rows used it: with 5 dropped items, 3 of them
        // sharing a moved source, 2 remain.
        if (group.droppedMoved)
            m_counts.dropped -= group.dropped.count;
    }
}

void TranslationUpdate::writeMoves(TranslationTable& table) const
{
    for (int row = 0; row < table.rowCount(); ++row) {
        // The text comes from the old table, so writing to this one does not disturb it.
        if (kind(row) == RowKind::Moved)
            table.setCell(TranslationTable::TranslationColumn, row, oldTranslation(row));
    }
}

void TranslationUpdate::findSuggestions(const TranslationTable& table)
{
    // Collected first, so that the index over all old texts is not built when no row needs it.
    std::vector<int> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.hasRowKey(row) && kind(row) == RowKind::None)
            rows.push_back(row);
    }
    if (rows.empty())
        return;

    const TextSimilarity compare(m_codePage);
    std::u16string text;
    const TranslationTable& old = oldTable();
    const auto forEachOldText = [&](auto visit) {
        for (int oldRow = 0; oldRow < old.rowCount(); ++oldRow) {
            if (!old.hasRowKey(oldRow) ||
                old.cell(TranslationTable::TranslationColumn, oldRow).empty())
                continue;
            // The buffer is reused for each item, so `visit` must not keep the view it is given.
            compare.normalise(old.cell(TranslationTable::SourceColumn, oldRow), text);
            if (!text.empty())
                visit(oldRow, text);
        }
    };
    SimilarTextIndex index;
    // This pass has to finish before the first add, as texts are filed by how rare their trigrams
    // are.
    forEachOldText([&index](int, std::u16string_view oldText) { index.countTrigrams(oldText); });
    forEachOldText(
        [&index](int oldRow, std::u16string_view oldText) { index.add(oldRow, oldText); });
    index.build();

    // A second buffer, because `text` holds the row's own source while the candidates are compared
    // with it.
    std::u16string oldText;
    for (const int row : rows) {
        compare.normalise(table.cell(TranslationTable::SourceColumn, row), text);
        if (text.empty())
            continue;
        int best = -1;
        double bestSimilarity = TextSimilarity::SuggestionThreshold;
        for (const int candidate : index.candidates(text, ComparedCandidates)) {
            compare.normalise(old.cell(TranslationTable::SourceColumn, candidate), oldText);
            // The best value so far is passed as the minimum, so the bar rises with each better
            // candidate.
            const std::optional<double> similarity =
                TextSimilarity::similarity(text, oldText, bestSimilarity);
            // The first candidate may equal the threshold; later ones must be strictly better, so
            // ties go to the earlier one. If 0.8, 0.8 and 0.9 all pass the threshold, the first is
            // taken, the second is not and the third replaces it.
            if (similarity && (best < 0 || *similarity > bestSimilarity)) {
                best = candidate;
                bestSimilarity = *similarity;
            }
        }
        if (best < 0)
            continue;
        const auto at = static_cast<std::size_t>(row);
        // A suggestion is only recorded, while a move is also written to the table.
        m_kinds[at] = RowKind::Suggestion;
        m_oldRows[at] = best;
        m_similarities[at] = static_cast<float>(bestSimilarity);
        ++m_counts.suggestions;
    }
}

std::string_view TranslationUpdate::KindName(RowKind kind)
{
    switch (kind) {
    case RowKind::Kept:
        return "kept";
    case RowKind::Moved:
        return "moved";
    case RowKind::SourceChanged:
        return "source-changed";
    case RowKind::Suggestion:
        return "suggestion";
    case RowKind::None:
        break;
    }
    return "none";
}

// A row out of range, or asked for before any run, is answered with None instead of failing;
// oldRow() and similarity() do likewise.
TranslationUpdate::RowKind TranslationUpdate::kind(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_kinds.size()
               ? m_kinds[static_cast<std::size_t>(row)]
               : RowKind::None;
}

int TranslationUpdate::oldRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_oldRows.size()
               ? m_oldRows[static_cast<std::size_t>(row)]
               : -1;
}

bool TranslationUpdate::hasOldItem(int row) const
{
    return oldRow(row) >= 0;
}

std::string_view TranslationUpdate::oldSection(int row) const
{
    // The test comes first because the old table exists only after a successful run, and until
    // then no row has an old item. The views returned here and below point into that table, so the
    // next successful run ends their use.
    return hasOldItem(row) ? SectionOf(oldTable(), oldRow(row)) : std::string_view();
}

std::string_view TranslationUpdate::oldItem(int row) const
{
    return hasOldItem(row) ? oldTable().cell(TranslationTable::ItemColumn, oldRow(row))
                           : std::string_view();
}

std::string_view TranslationUpdate::oldSource(int row) const
{
    return hasOldItem(row) ? oldTable().cell(TranslationTable::SourceColumn, oldRow(row))
                           : std::string_view();
}

std::string_view TranslationUpdate::oldTranslation(int row) const
{
    return hasOldItem(row) ? oldTable().cell(TranslationTable::TranslationColumn, oldRow(row))
                           : std::string_view();
}

double TranslationUpdate::similarity(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_similarities.size()
               ? m_similarities[static_cast<std::size_t>(row)]
               : 0.0;
}

std::string_view TranslationUpdate::SectionOf(const TranslationTable& table, int row)
{
    const std::vector<int>& sectionRows = table.sectionRows();
    // The last section start at or before `row` holds the name; a row ahead of the first section
    // has none and gives an empty view.
    const auto after = std::upper_bound(sectionRows.begin(), sectionRows.end(), row);
    return after == sectionRows.begin() ? std::string_view()
                                        : table.cell(TranslationTable::SectionColumn, *(after - 1));
}
