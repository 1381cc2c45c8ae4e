// The reading pane above the edit line: the current row's section and item,
// its whole source text wrapped, what the translation checks found in the
// row, the source its translation was made for when that changed, and the
// translations that other rows with the same source text have, each once,
// the most used first, then the one an update found for a similar source,
// with the keys that take them over (Ctrl+1 ... Ctrl+9). The pane keeps one
// height whatever the row holds, so that the grid above it stays still; a
// long source and many notes scroll inside it.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QScrollArea;
class TranslationSession;

class ReadingPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxSuggestions = 9;
    static constexpr int SourceLines = 3; // shown at once; a longer source scrolls
    static constexpr int BodyLines = 5;   // the source and the notes under it

    ReadingPane(const TranslationSession& session, QWidget* parent = nullptr);

    // Shows a table row; -1 shows nothing.
    void showRow(int row);
    int row() const { return m_row; }
    // The bytes of suggestion `index` (0 for Ctrl+1); empty when there is none.
    std::string suggestion(int index) const;

    QString placeText() const;
    QString sourceText() const;
    QString findingsText() const;
    QString sourceChangeText() const;
    QString suggestionsText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void keepSteadyHeight();
    void showFindings(int row);
    void showSourceChange(int row);
    void showSuggestions(int row);
    QString shown(std::string_view bytes) const;

    const TranslationSession& m_session;
    int m_row = -1;
    std::vector<std::string> m_suggestions;
    QLabel* m_place;
    QScrollArea* m_sourceArea;
    QLabel* m_source;
    QScrollArea* m_notesArea;
    QLabel* m_findings;
    QLabel* m_sourceChange;
    QLabel* m_reuse;
};
