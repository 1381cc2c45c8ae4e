// Carries a translation over to a new version of its original. The merge by
// section and item name comes first, exactly as when a destination is opened;
// a row it leaves untranslated takes the translation of old items with the
// same source text, when they agree on one ("moved"), or else is offered that
// of an old item with a similar source ("suggestion", never written into the
// table). A row that kept its translation under a changed source text is
// marked for review ("source changed").
#pragma once

#include "TranslationDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CodePage;
class TextSimilarity;

class TranslationUpdate
{
public:
    enum class RowKind : std::uint8_t
    {
        None,
        Kept,
        Moved,
        SourceChanged,
        Suggestion
    };

    // "none", "kept", "moved", "source-changed", "suggestion".
    static std::string_view KindName(RowKind kind);

    struct Counts
    {
        int kept = 0;
        int moved = 0;
        int sourceChanged = 0;
        int suggestions = 0;
        // Old translations whose key is gone and that no row took as a move.
        int dropped = 0;

        bool operator==(const Counts&) const = default;
    };

    // Texts are decoded in `codePage` to be compared for similarity.
    explicit TranslationUpdate(const CodePage& codePage);
    ~TranslationUpdate();
    TranslationUpdate(const TranslationUpdate&) = delete;
    TranslationUpdate& operator=(const TranslationUpdate&) = delete;

    // Opens `newOriginal` into `document` and `oldDestination` after it, as
    // the open commands do, with their messages going to the document's sink,
    // but for the items of `oldDestination` that find no row and whose
    // translation is moved; then moves translations and finds suggestions. Returns the path of a
    // file that is not a language file, in which case `document` is left as
    // it was. Lang::StreamError passes through.
    std::optional<std::string> run(TranslationDocument& document, const std::string& newOriginal,
                                   const std::string& oldOriginal,
                                   const std::string& oldDestination);

    // Per row of the updated table.
    RowKind kind(int row) const;
    // The old item behind a moved, source-changed or suggested row: the one
    // whose translation it took or is offered, or for a changed source the
    // one of the same key. A kept row's old item is the row itself.
    bool hasOldItem(int row) const;
    std::string_view oldSection(int row) const;
    std::string_view oldItem(int row) const;
    std::string_view oldSource(int row) const;
    // What a moved row took, what a suggestion offers, what a source-changed
    // row kept.
    std::string_view oldTranslation(int row) const;
    // How alike the row's source is to the old item's, from 0 to 1; 1 for a
    // kept row.
    double similarity(int row) const;

    const Counts& counts() const { return m_counts; }

private:
    struct SourceGroups;
    struct OldItem
    {
        std::string section;
        std::string item;
        std::string source;
        std::string translation;
    };

    void matchOldItems(const TranslationDocument& document, const TranslationTable& old,
                       SourceGroups& groups);
    void classifyRows(const TranslationTable& table, const TranslationTable& old,
                      SourceGroups& groups);
    void classifyTranslated(int row, std::string_view source, const TranslationTable& old,
                            const TextSimilarity& compare);
    void classifyUntranslated(int row, std::string_view source, SourceGroups& groups);
    static bool translationMoved(const DocumentMessage& message,
                                 const TranslationDocument& oldDocument, SourceGroups& groups);
    void findSuggestions(const TranslationTable& table, const TranslationTable& old);
    void keepOldItems(const TranslationTable& old);
    void writeMoves(TranslationTable& table) const;
    const OldItem* oldItemOf(int row) const;

    const CodePage& m_codePage;
    std::vector<RowKind> m_kinds;
    // While updating, the row of the old table behind a row; then the index
    // of its entry in m_oldItems. -1 for none.
    std::vector<int> m_oldRows;
    std::vector<float> m_similarities;
    std::vector<OldItem> m_oldItems;
    int m_droppedOld = 0; // old translations whose key found no row
    Counts m_counts;
};
