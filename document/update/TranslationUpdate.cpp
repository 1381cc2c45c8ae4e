#include "TranslationUpdate.h"

#include "SimilarTextIndex.h"
#include "TableSections.h"
#include "TextSimilarity.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// How many of the filter's candidates are compared in full per row.
constexpr std::size_t ComparedCandidates = 16;

// The old items of one source text that may give their translation to a row.
struct OldItems
{
    int firstRow = -1;
    int count = 0;
    bool agree = true; // all on the first one's translation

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

class SilentMessages : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

// Keeps messages back until the update knows which of them still apply.
class HeldMessages : public MessageSink
{
public:
    void showError(const std::string& text) override { held.push_back({text}); }
    void showMessage(const DocumentMessage& message) override { held.push_back(message); }

    std::vector<DocumentMessage> held;
};

struct SourceGroup
{
    OldItems dropped; // whose key found no row in the new original
    OldItems placed;
    bool droppedMoved = false;
};

} // namespace

// The groups of old items by source text, for the source texts of the rows
// that the merge left untranslated.
struct TranslationUpdate::SourceGroups
{
    void add(std::string_view source)
    {
        bySource.try_emplace(source);
        m_mayHave[Fingerprint(source)] = true;
    }
    SourceGroup* find(std::string_view source)
    {
        if (!m_mayHave[Fingerprint(source)]) // spares most old items a full hash
            return nullptr;
        const auto found = bySource.find(source);
        return found == bySource.end() ? nullptr : &found->second;
    }

    std::unordered_map<std::string_view, SourceGroup> bySource;

private:
    static constexpr int FingerprintBits = 20;
    // The length and the last eight bytes, where texts of one form differ.
    static std::size_t Fingerprint(std::string_view text)
    {
        std::uint64_t tail = 0;
        const std::size_t size = std::min<std::size_t>(text.size(), sizeof tail);
        if (size > 0) // an empty view may have no data at all
            std::memcpy(&tail, text.data() + text.size() - size, size);
        const std::uint64_t mixed = (tail ^ text.size()) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> (64 - FingerprintBits));
    }
    std::vector<bool> m_mayHave = std::vector<bool>(std::size_t(1) << FingerprintBits);
};

TranslationUpdate::TranslationUpdate(const CodePage& codePage) : m_codePage(codePage) {}

TranslationUpdate::~TranslationUpdate() = default;

std::optional<std::string> TranslationUpdate::run(TranslationDocument& document,
                                                  const std::string& newOriginal,
                                                  const std::string& oldOriginal,
                                                  const std::string& oldDestination)
{
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(newOriginal, header))
        return newOriginal;
    // The old original merged with the old destination: each old item with
    // its source text and translation.
    SilentMessages oldMessages;
    TranslationDocument oldDocument(oldMessages);
    if (!oldDocument.OpenOriginalFile(oldOriginal))
        return oldOriginal;
    if (!oldDocument.OpenDestinationFile(oldDestination))
        return oldDestination;
    if (!document.OpenOriginalFile(newOriginal))
        return newOriginal;
    // Read once, for the old items and for the merge.
    HeldMessages mergeMessages;
    document.OpenDestinationOf(oldDocument, mergeMessages);

    TranslationTable& table = document.table();
    const TranslationTable& old = oldDocument.table();
    const auto rows = static_cast<std::size_t>(table.rowCount());
    m_kinds.assign(rows, RowKind::None);
    m_oldRows.assign(rows, -1);
    m_similarities.assign(rows, 0.0F);
    m_oldItems.clear();
    m_counts = {};
    m_droppedOld = 0;

    {
        SourceGroups groups;
        for (int row = 0; row < table.rowCount(); ++row) {
            const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
            if (table.hasRowKey(row) && !source.empty() &&
                table.cell(TranslationTable::TranslationColumn, row).empty())
                groups.add(source);
        }
        matchOldItems(document, old, groups);
        classifyRows(table, old, groups);
        for (const DocumentMessage& message : mergeMessages.held) {
            if (!translationMoved(message, oldDocument, groups))
                document.messageSink().showMessage(message);
        }
    }
    findSuggestions(table, old);
    keepOldItems(old);
    // The only change to the table, last: views into it may not outlive it.
    writeMoves(table);
    return std::nullopt;
}

// Finds each old item's row by key, as the merge placed its translation, and
// files the translated ones under their source text.
void TranslationUpdate::matchOldItems(const TranslationDocument& document,
                                      const TranslationTable& old, SourceGroups& groups)
{
    // Keys resolve to the first section of a name, in the old original as in
    // the new: the items of a later one of the same name have no key.
    std::unordered_set<std::string_view> seenSections;
    TableSections::forEach(old, [&](const TableSection& section) {
        if (!seenSections.insert(section.name).second)
            return;
        int sectionRow = 0;
        const bool sectionFound = document.FindSectionRow(section.name, sectionRow);
        for (int oldRow = section.first; oldRow < section.end; ++oldRow) {
            if (!old.hasRowKey(oldRow))
                continue;
            int row = 0;
            const bool placed =
                sectionFound && document.FindItemRow(old.cell(TranslationTable::ItemColumn, oldRow),
                                                     sectionRow, row);
            // The first match, as the merge's.
            if (placed && m_oldRows[static_cast<std::size_t>(row)] < 0)
                m_oldRows[static_cast<std::size_t>(row)] = oldRow;
            const std::string_view translation =
                old.cell(TranslationTable::TranslationColumn, oldRow);
            if (translation.empty())
                continue;
            const bool dropped = !placed;
            m_droppedOld += dropped ? 1 : 0;
            if (SourceGroup* group = groups.find(old.cell(TranslationTable::SourceColumn, oldRow)))
                (dropped ? group->dropped : group->placed).add(old, oldRow, translation);
        }
    });
}

void TranslationUpdate::classifyRows(const TranslationTable& table, const TranslationTable& old,
                                     SourceGroups& groups)
{
    const TextSimilarity compare(m_codePage);
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.hasRowKey(row))
            continue;
        if (table.cell(TranslationTable::TranslationColumn, row).empty())
            classifyUntranslated(row, table.cell(TranslationTable::SourceColumn, row), groups);
        else
            classifyTranslated(row, table.cell(TranslationTable::SourceColumn, row), old, compare);
    }
    m_counts.dropped = m_droppedOld;
    for (const auto& [source, group] : groups.bySource) {
        if (group.droppedMoved)
            m_counts.dropped -= group.dropped.count;
    }
}

// Whether `message` is the merge's note of an old item without a row whose
// translation a row took as a move: not lost, so not worth a word. The old
// document finds the item as the merge of the old files placed it.
bool TranslationUpdate::translationMoved(const DocumentMessage& message,
                                         const TranslationDocument& oldDocument,
                                         SourceGroups& groups)
{
    int sectionRow = 0;
    int oldRow = 0;
    if (message.item.empty() || !oldDocument.FindSectionRow(message.section, sectionRow) ||
        !oldDocument.FindItemRow(message.item, sectionRow, oldRow))
        return false;
    const TranslationTable& old = oldDocument.table();
    if (old.cell(TranslationTable::TranslationColumn, oldRow).empty())
        return false;
    const SourceGroup* group = groups.find(old.cell(TranslationTable::SourceColumn, oldRow));
    return group && group->droppedMoved;
}

// Kept, or marked when the old item of the same key had another source.
void TranslationUpdate::classifyTranslated(int row, std::string_view source,
                                           const TranslationTable& old,
                                           const TextSimilarity& compare)
{
    const auto at = static_cast<std::size_t>(row);
    const int oldRow = m_oldRows[at];
    const std::string_view oldSource =
        oldRow < 0 ? source : old.cell(TranslationTable::SourceColumn, oldRow);
    if (oldSource == source) {
        m_kinds[at] = RowKind::Kept;
        m_oldRows[at] = -1;
        m_similarities[at] = 1.0F;
        ++m_counts.kept;
        return;
    }
    std::u16string newText;
    std::u16string oldText;
    compare.normalise(source, newText);
    compare.normalise(oldSource, oldText);
    m_kinds[at] = RowKind::SourceChanged;
    m_similarities[at] = static_cast<float>(*TextSimilarity::similarity(newText, oldText, 0.0));
    ++m_counts.sourceChanged;
}

// Moved, when the old items of the same source agree on a translation.
void TranslationUpdate::classifyUntranslated(int row, std::string_view source, SourceGroups& groups)
{
    const auto at = static_cast<std::size_t>(row);
    m_oldRows[at] = -1;
    SourceGroup* group = groups.find(source);
    if (!group)
        return;
    // Old items that lost their place come first: a renamed item is the
    // likeliest owner of its source text.
    const bool fromDropped = group->dropped.count > 0;
    const OldItems& items = fromDropped ? group->dropped : group->placed;
    if (!items.canMove())
        return;
    m_kinds[at] = RowKind::Moved;
    m_oldRows[at] = items.firstRow;
    m_similarities[at] = 1.0F;
    ++m_counts.moved;
    group->droppedMoved = group->droppedMoved || fromDropped;
}

void TranslationUpdate::findSuggestions(const TranslationTable& table, const TranslationTable& old)
{
    std::vector<int> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.hasRowKey(row) && kind(row) == RowKind::None)
            rows.push_back(row);
    }
    if (rows.empty())
        return;

    const TextSimilarity compare(m_codePage);
    std::u16string text;
    // Every `step`-th old item with a translation, with its source as compared.
    const auto forEachOldText = [&](int step, auto visit) {
        int translated = 0;
        for (int oldRow = 0; oldRow < old.rowCount(); ++oldRow) {
            if (!old.hasRowKey(oldRow) ||
                old.cell(TranslationTable::TranslationColumn, oldRow).empty() ||
                translated++ % step != 0)
                continue;
            compare.normalise(old.cell(TranslationTable::SourceColumn, oldRow), text);
            if (!text.empty())
                visit(oldRow, text);
        }
    };
    SimilarTextIndex index;
    forEachOldText(SimilarTextIndex::SampleInterval,
                   [&index](int, std::u16string_view oldText) { index.sample(oldText); });
    for (const int row : rows) {
        compare.normalise(table.cell(TranslationTable::SourceColumn, row), text);
        index.expect(text);
    }
    forEachOldText(
        1, [&index](int oldRow, std::u16string_view oldText) { index.add(oldRow, oldText); });

    std::u16string oldText;
    for (const int row : rows) {
        compare.normalise(table.cell(TranslationTable::SourceColumn, row), text);
        if (text.empty())
            continue;
        int best = -1;
        double bestSimilarity = TextSimilarity::SuggestionThreshold;
        for (const int candidate : index.candidates(text, ComparedCandidates)) {
            compare.normalise(old.cell(TranslationTable::SourceColumn, candidate), oldText);
            const std::optional<double> similarity =
                TextSimilarity::similarity(text, oldText, bestSimilarity);
            if (similarity && (best < 0 || *similarity > bestSimilarity)) {
                best = candidate;
                bestSimilarity = *similarity;
            }
        }
        if (best < 0)
            continue;
        const auto at = static_cast<std::size_t>(row);
        m_kinds[at] = RowKind::Suggestion;
        m_oldRows[at] = best;
        m_similarities[at] = static_cast<float>(bestSimilarity);
        ++m_counts.suggestions;
    }
}

// Copies what the window and the report show of the old items behind the
// marked rows, so that the old files need not stay in memory.
void TranslationUpdate::keepOldItems(const TranslationTable& old)
{
    for (std::size_t row = 0; row < m_oldRows.size(); ++row) {
        const int oldRow = m_oldRows[row];
        if (oldRow < 0)
            continue;
        m_oldRows[row] = static_cast<int>(m_oldItems.size());
        m_oldItems.push_back({std::string(TableSections::of(old, oldRow).name),
                              std::string(old.cell(TranslationTable::ItemColumn, oldRow)),
                              std::string(old.cell(TranslationTable::SourceColumn, oldRow)),
                              std::string(old.cell(TranslationTable::TranslationColumn, oldRow))});
    }
}

void TranslationUpdate::writeMoves(TranslationTable& table) const
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (kind(row) == RowKind::Moved)
            table.setCell(TranslationTable::TranslationColumn, row, oldTranslation(row));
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

TranslationUpdate::RowKind TranslationUpdate::kind(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_kinds.size()
               ? m_kinds[static_cast<std::size_t>(row)]
               : RowKind::None;
}

const TranslationUpdate::OldItem* TranslationUpdate::oldItemOf(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_oldRows.size())
        return nullptr;
    const int index = m_oldRows[static_cast<std::size_t>(row)];
    return index < 0 ? nullptr : &m_oldItems[static_cast<std::size_t>(index)];
}

bool TranslationUpdate::hasOldItem(int row) const
{
    return oldItemOf(row) != nullptr;
}

std::string_view TranslationUpdate::oldSection(int row) const
{
    const OldItem* old = oldItemOf(row);
    return old ? std::string_view(old->section) : std::string_view();
}

std::string_view TranslationUpdate::oldItem(int row) const
{
    const OldItem* old = oldItemOf(row);
    return old ? std::string_view(old->item) : std::string_view();
}

std::string_view TranslationUpdate::oldSource(int row) const
{
    const OldItem* old = oldItemOf(row);
    return old ? std::string_view(old->source) : std::string_view();
}

std::string_view TranslationUpdate::oldTranslation(int row) const
{
    const OldItem* old = oldItemOf(row);
    return old ? std::string_view(old->translation) : std::string_view();
}

double TranslationUpdate::similarity(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_similarities.size()
               ? m_similarities[static_cast<std::size_t>(row)]
               : 0.0;
}
