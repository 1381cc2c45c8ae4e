// The spelling of the session's translations: which dictionary they are
// checked with, and the spelling findings of the rows, kept with the other
// findings. The dictionary is the one for the destination header's language
// unless the user chose another for the file. The whole table is checked in
// slices while the event loop is idle, so that a large file opens at once;
// a changed row once the typing pauses, so that a word being typed is not
// reported at each key.
#pragma once

#include "SpellChecker.h"
#include "SpellingBackend.h"
#include "SpellingCheck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>
#include <set>

class TranslationFindings;
class TranslationSession;

class SessionSpelling : public QObject
{
    Q_OBJECT

public:
    SessionSpelling(const TranslationSession& session, TranslationFindings& findings,
                    QObject* parent);
    ~SessionSpelling() override;

    QStringList availableLanguages() const { return m_backend.availableLanguages(); }
    // The dictionary's tag in use; empty when there is none.
    QString language() const { return m_checker ? m_checker->language() : QString(); }
    // The language chosen for the destination file; nullopt when it follows the header.
    std::optional<QString> chosenLanguage() const;
    // nullopt goes back to the header's language.
    void chooseLanguage(const std::optional<QString>& language);

    // The misspelled words of a translation of `source`; none without a dictionary.
    QList<SpellChecker::Misspelling> misspelled(QStringView text, QStringView source);
    QStringList suggestions(const QString& word) const;
    void addToDictionary(const QString& word);
    void ignore(const QString& word);
    // Whether the dictionary is being loaded; the language() until then is none.
    bool isLoadingDictionary() const { return m_loading != nullptr; }
    // Whether rows of the table are still waiting to be checked.
    bool isCheckingTable() const { return m_nextRow < m_rowsToCheck; }
    // Checks the rows changed since the typing last paused, now.
    void checkChangedRows();

    // Told by the session.
    void filesChanged();
    void rowChanged(int row);
    void tableChanged();
    // Keeps `choice` for the destination file (after Save As, for its new name).
    void rememberChoice(const std::optional<QString>& choice) const;

signals:
    // Another dictionary, or the same knowing other words: what is shown
    // underlined must be asked again.
    void wordsChanged();
    // The table's spelling findings are all there.
    void findingsChanged();
    // Said once per file and language, or once at all for the back end.
    void notice(const QString& text);

private:
    void useDictionary();
    void loadDictionary(const QString& tag);
    std::optional<QString> headerDictionary(QString* field) const;
    void sayNoDictionary(const QString& language);
    QString settingsKey() const;
    void checkSlice();
    void checkRow(int row);

    const TranslationSession& m_session;
    TranslationFindings& m_findings;
    SpellingBackend m_backend;
    std::optional<QString> m_wanted; // the dictionary's tag, loaded or not
    std::shared_ptr<SpellChecker> m_checker;
    QObject* m_loading = nullptr; // the watcher of the load under way
    std::unique_ptr<SpellingCheck> m_check;
    QSet<QString> m_noticed; // the file and language pairs already said to have no dictionary
    QTimer m_slices;
    std::set<int> m_changedRows;
    QTimer m_typingPause;
    int m_nextRow = 0;
    int m_rowsToCheck = 0;
};
