// The reading pane above the edit line: the current row's section and item,
// its whole source text wrapped, what the translation checks found in the
// row, the source its translation was made for when that changed (the words
// that differ marked), the glossary's terms in the source with the keys that
// insert their translation (Ctrl+Alt+1 ... Ctrl+Alt+9), and the translations
// that other rows with the same source text have, each once, the most used
// first, then the one an update found for a similar source, then the
// translation memory's matches once the memory answers, with the keys that
// take them over (Ctrl+1 ... Ctrl+9). The pane keeps one height whatever the
// row holds, so that the grid above it stays still; a long source and many
// notes scroll inside it.
#pragma once

#include "DocumentUnits.h"
#include "TranslationMemory.h"

#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MemoryLookup;
class QLabel;
class QScrollArea;
class SessionGlossary;
class SessionMemory;
class TranslationSession;

class ReadingPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxSuggestions = 9;
    static constexpr int SourceLines = 3; // shown at once; a longer source scrolls
    static constexpr int BodyLines = 5;   // the source and the notes under it

    struct Suggestion
    {
        std::string translation; // the bytes for the cell; empty when there is none
        QString refusal;         // why it cannot be taken, for the status bar
    };

    // Looks up the memory's matches in `memory`, the session's, and the
    // terms in `glossary`.
    ReadingPane(const TranslationSession& session, SessionMemory& memory,
                const SessionGlossary& glossary, QWidget* parent = nullptr);

    // Shows a table row; -1 shows nothing.
    void showRow(int row);
    int row() const { return m_row; }
    // Suggestion `index` (0 for Ctrl+1).
    Suggestion suggestion(int index) const;
    // The first translation of term `index` (0 for Ctrl+Alt+1); empty when
    // there is none.
    QString termTranslation(int index) const;

    QString placeText() const;
    QString sourceText() const;
    // The part of the source the user selected in the pane.
    QString selectedSourceText() const;
    QString findingsText() const;
    QString sourceChangeText() const;
    QString termsText() const;
    QString suggestionsText() const;
    // Rich text: the words of a match's source that differ are in bold.
    QString memoryMatchesText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void keepSteadyHeight();
    void showFindings(int row);
    void showSourceChange(int row);
    void showTerms(int row);
    void showSuggestions(int row);
    void lookUpMemory(int row);
    void memoryFound(int row, const std::vector<MemoryMatch>& matches);
    void showMemoryMatches();
    QString memoryMatchLine(const MemoryMatch& match, const Suggestion& suggestion) const;
    // The memory, or its languages, changed: what it found no longer holds.
    void askMemoryAgain();
    QString shown(std::string_view bytes) const;
    QString sourceOf(int row) const;

    // What the memory was asked for the row shown.
    struct MemoryQuery
    {
        int row;
        QString source;
        DocumentUnits::Languages languages;
        bool operator==(const MemoryQuery&) const = default;
    };

    const TranslationSession& m_session;
    const SessionGlossary& m_glossary;
    MemoryLookup* m_lookup;
    int m_row = -1;
    std::vector<Suggestion> m_suggestions;
    std::size_t m_sameFileSuggestions = 0; // the first of m_suggestions; the memory's follow
    std::optional<MemoryQuery> m_memoryQuery;
    std::vector<MemoryMatch> m_memoryMatches; // its answer
    QStringList m_termTranslations;           // of the terms listed
    QLabel* m_place;
    QScrollArea* m_sourceArea;
    QLabel* m_source;
    QScrollArea* m_notesArea;
    QLabel* m_findings;
    QLabel* m_sourceChange;
    QLabel* m_terms;
    QLabel* m_reuse;
    QLabel* m_matches;
};
