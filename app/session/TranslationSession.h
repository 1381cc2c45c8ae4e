// Stands between the window and the translation document: it owns the
// document and its Qt model and is the only one that changes them. Whoever
// must follow a change (the window's title, the status bar, later panels)
// listens to its signals. It also keeps the recovery journal of the changes
// not yet saved.
#pragma once

#include "CodePage.h"
#include "DocumentUnits.h"
#include "FileStamp.h"
#include "ListedMessage.h"
#include "MemoryFill.h"
#include "PoImport.h"
#include "RecoveryJournal.h"
#include "RowStates.h"
#include "SessionMemory.h"
#include "SourceIndex.h"
#include "TranslationChecks.h"
#include "TranslationDocument.h"
#include "TranslationEdit.h"
#include "TranslationFindings.h"
#include "TranslationUpdate.h"
#include "XliffExport.h"
#include "XliffImport.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

class SessionSpelling;
class TranslationModel;

class TranslationSession : public QObject, private MessageSink
{
    Q_OBJECT

public:
    enum class OpenKind
    {
        Both,        // one file as original and destination
        Original,    // a new original; the destination's name stays
        Destination, // merged into the table of the current original
    };

    // What an update offers for a row whose source is like an old one's.
    struct SimilarSource
    {
        std::string translation;
        double similarity = 0;
        std::string oldSection;
        std::string oldItem;
    };

    struct UpdateResult
    {
        std::string notLanguageFile; // empty when the update was made
        TranslationUpdate::Counts counts;
    };

    // Where a change of the recovery journal was made.
    struct JournalPlace
    {
        QString section;
        QString key;
    };

    struct RestoreReport
    {
        int restored = 0;
        QList<JournalPlace> notPlaced; // each change that found no row
        bool damaged = false;
    };

    explicit TranslationSession(const QByteArray& codePageName, QObject* parent = nullptr);
    ~TranslationSession() override;

    const TranslationDocument& document() const { return *m_document; }
    const TranslationTable& table() const { return m_document->table(); }
    const CodePage& codePage() const { return m_codePage; }
    // Decodes the cells in another code page (their bytes stay as they are)
    // and remembers the choice for the destination file.
    void setCodePage(const QByteArray& name);
    // The code page a file opens in without a choice of its own.
    const QByteArray& defaultCodePage() const { return m_defaultCodePage; }
    TranslationModel* model() const { return m_model; }
    const RowStates& rowStates() const { return m_rowStates; }
    const TranslationFindings& findings() const { return m_findings; }
    const SourceIndex& sourceIndex() const { return m_sources; }
    SessionMemory& memory() { return m_memory; }
    const SessionMemory& memory() const { return m_memory; }
    // The languages of the memory's units for this pair: the ones the user
    // chose for it, else what the headers' Language fields name; nullopt
    // when a side is unknown, or both name one language.
    std::optional<DocumentUnits::Languages> memoryLanguages() const;
    // Remembered for the files open, as their code page is.
    void setMemoryLanguages(const DocumentUnits::Languages& languages);
    SessionSpelling& spelling() { return *m_spelling; }
    // The key under `group` of what the settings remember for the files open.
    QString fileSettingsKey(const QString& group) const;

    // Makes a further check of the findings for the code page in use.
    using RowCheckMaker = std::function<TranslationFindings::RowCheck(const CodePage&)>;
    // From now on the check that `make` makes runs under `id`, in place of
    // the one before; an empty `make` drops it. Its findings are made anew.
    void setFurtherCheck(CheckId id, RowCheckMaker make);

    // Whether the table differs from what was last opened or saved; follows
    // the undo stack, so undoing back to the saved state clears it.
    bool isModified() const { return !m_undo.isClean(); }
    const QUndoStack& undoStack() const { return m_undo; }
    void undo();
    void redo();
    // Typing goes into one undo step per visit of a row; this ends the visit.
    void endTypingStep();
    // The current row changed: typing from here on is a new visit.
    void beginRowVisit();

    static bool isLanguageFile(const std::string& path);
    // False when `path` is not a language file. A load that throws (a stream
    // error, running out of memory) leaves the document as it was. A
    // destination merges into the table once the unsaved changes are taken
    // out of it: the user gave them up.
    bool open(OpenKind kind, const std::string& path);
    // Opens an original and its destination at once, as open() of the one
    // and then of the other would; returns the path of a file that is not a
    // language file, if any.
    std::optional<std::string> openPair(const std::string& original,
                                        const std::string& destination);
    // Carries the translation of an older version over to the original that
    // is open: the table becomes the update's, shown like an open, with the
    // moved translations and the source-changed marks as one undoable step.
    // A file that is not a language file leaves everything as it was.
    UpdateResult updateFromOlderVersion(const std::string& oldOriginal,
                                        const std::string& oldDestination);
    // The source text a marked row's translation was made for, when known.
    std::optional<std::string_view> oldSourceOf(int row) const;
    const SimilarSource* similarSourceOf(int row) const;
    // Takes a marked row's translation as it is: a source-changed row's for
    // its new source, a fuzzy match of the memory as the row's own. One
    // undoable step; any edit of the row does the same.
    void acceptTranslation(int row);

    // The messages of the last open, update or PO command; those of the
    // language files decoded with the cells' code page.
    MessageList takeMessages();

    // Whether there is a destination header to write: a language file was opened.
    bool canSave() const;
    // Whether Save must ask for a name first: there is none yet, or the
    // destination is the old translation that an update read.
    bool needsDestinationName() const;
    // Whether another program changed the destination file since it was
    // opened or saved.
    bool destinationChangedOnDisk() const;
    // Which translations of the language file `fileName` a save there would
    // drop.
    TranslationDocument::LostTranslations
    translationsDroppedBySave(const std::string& fileName) const;
    // Writes the table to `fileName`, which becomes the destination; throws
    // Lang::StreamError when it cannot, and the old name stays. The rows
    // translated since the last save go to the memory.
    void saveTo(const std::string& fileName);
    // The next save asks for a name.
    void forgetDestinationName();
    // Stores a typed translation; false when the code page cannot hold it.
    bool setTranslation(int row, const QString& text);
    // The source's bytes become the translation, as one undoable step.
    void copySourceToTranslation(int row);
    // Another row's translation of the same source, as one undoable step.
    void useEarlierTranslation(int row, std::string_view translation);
    // Puts the memory's fills into their rows as one undoable step; those
    // below 100% are marked to be reviewed.
    void fillFromMemory(const std::vector<MemoryFill::Fill>& fills);
    // Fills every untranslated row whose source text has exactly one
    // translation elsewhere, as one undoable step; returns how many.
    int fillIdenticalSources();
    // Replaces the translations of several rows as one undoable step named
    // `step`; a row whose text the code page cannot hold is left out and
    // counted. Returns the rows changed and the rows left out.
    std::pair<int, int> replaceTranslations(const std::vector<std::pair<int, QString>>& texts,
                                            const QString& step);
    void loadColumn(int column, const std::string& fileName);
    void saveColumn(int column, const std::string& fileName) const;
    // The table as a UTF-8 PO file; the rows it leaves out go to the
    // messages (takeMessages()). Throws Lang::StreamError.
    void exportPo(const std::string& fileName);
    // Puts the PO file's translations into the rows its contexts name; what
    // is not taken goes to the messages (takeMessages()).
    PoImport::Result importPo(const std::string& fileName);
    // The table as an XLIFF file of `version`; rows to be reviewed (source
    // changed, from memory) are marked so. The rows it leaves out go to the
    // messages (takeMessages()). Throws Lang::StreamError.
    void exportXliff(const std::string& fileName, XliffExport::Version version);
    // Puts the XLIFF file's translations into the rows its units name, as one
    // undoable step; what is not taken goes to the messages (takeMessages()).
    XliffImport::Result importXliff(const std::string& fileName);
    void setOriginalHeader(const Lang::LangFileHeader& header);
    void setDestinationHeader(const Lang::LangFileHeader& header);

    // Whether this window holds a journal with changes of an earlier session.
    bool hasRecoveryJournal() const;
    // Whether the file was written after the journal's last change.
    bool recoveryJournalIsOlderThanFile() const;
    // Whether a destination file that is not the open one has unsaved
    // changes from an earlier session.
    bool hasEarlierChanges(const std::string& destination) const;
    // Whether another process of the program has open the file that opening
    // `path` this way would make this window's.
    bool isOpenElsewhere(OpenKind kind, const std::string& path) const;
    // Puts the journal's changes into the rows they name and keeps the
    // journal, which goes on collecting.
    RestoreReport restoreRecoveryJournal();
    void discardRecoveryJournal();
    // Writes the changes still waiting; runs by itself shortly after each change.
    void flushRecoveryJournal();

signals:
    void modifiedChanged(bool modified);
    void fileNamesChanged();
    void codePageChanged();
    void memoryLanguagesChanged();
    // The row states and their counts, or the findings, changed.
    void statsChanged();
    // Changes can no longer be written to the journal; said once until a
    // write succeeds again, then recoveryJournalResumed().
    void recoveryJournalFailed(const QString& reason);
    void recoveryJournalResumed();
    // An undo or redo changed this row: the window shows it.
    void rowRestored(int row);

private:
    void showError(const std::string& text) override;
    void showMessage(const DocumentMessage& message) override;
    MessageSink& messageSink() { return *this; }

    // An edit clears the marks of the rows it touches.
    void pushEdit(const QString& step, std::vector<std::pair<int, std::string>> rows,
                  int visit = -1);
    void pushRowTexts(const QString& step,
                      std::vector<std::pair<int, TranslationEdit::RowText>> rows, int visit = -1);
    // Runs a change of many translations that writes the table directly, and
    // makes it one undoable step.
    template <typename Change> void recordTableChange(const QString& step, Change change);
    // What the undo steps do: puts the texts into the rows; `show` asks the
    // window to go to the first of them.
    void applyTranslations(const TranslationEdit::RowTexts& rows, bool show);
    void translationsChanged(int row);
    // Swaps in a complete new document with its states, findings and index.
    void replaceDocument(std::unique_ptr<TranslationDocument> fresh);
    void documentReplaced();
    void keepUpdateNotes(const TranslationUpdate& update);
    int findJournalRow(const RecoveryJournal::Change& change) const;
    void forgetUnjournaledRows();
    // Takes the journal named `name` (none when empty) for this window.
    void useJournal(const QString& name);
    // After a change to many rows: the states and findings read it all again.
    void reviewTable();
    void useCodePage(const QByteArray& name);
    void makeFurtherChecks();
    QString codePageKey() const;
    QString memoryLanguagesKey() const;
    // The rows translated since the last save, for the memory.
    void addSavedRowsToMemory();
    // The destination file as the table was last taken from or written to
    // it; `unplaced` is how many of its translations have no row, if known.
    void rememberDestinationOnDisk(std::optional<int> unplaced);
    bool mergeDestination(const std::string& path);
    // Takes the changes made since the last open or save out of the table,
    // as far as the undo steps reach.
    void revertUnsavedChanges();
    void discardJournalWhenSaved();
    // A typed text that is what the row held before the last step of this
    // visit: that step is undone rather than a new one made.
    bool undoesVisitStep(int row, const std::string& bytes) const;

    QByteArray m_defaultCodePage;
    CodePage m_codePage;
    TranslationChecks m_checks;
    std::map<CheckId, RowCheckMaker> m_furtherCheckMakers;
    TranslationFindings::RowChecks m_furtherChecks; // made by those, for m_codePage
    std::unique_ptr<TranslationDocument> m_document;
    TranslationModel* m_model;
    RowStates m_rowStates;
    TranslationFindings m_findings;
    SourceIndex m_sources;
    QUndoStack m_undo;
    int m_visit = 0;
    int m_rowVisitStart = 0; // the undo index when the current row's visit began
    std::string m_savedName; // the destination file below
    std::optional<FileStamp> m_savedStamp;
    std::optional<int> m_unplacedOnDisk;
    bool m_destinationNameToConfirm = false;
    MessageList m_messages;
    // What the last update knew of the rows it marked or could only suggest for.
    std::unordered_map<int, std::string> m_oldSources;
    std::unordered_map<int, SimilarSource> m_similarSources;

    SessionMemory m_memory;
    // The rows whose translations the memory has yet to get; after an open,
    // all of them.
    std::set<int> m_rowsForMemory;
    bool m_allRowsForMemory = true;

    SessionSpelling* m_spelling;

    std::unique_ptr<RecoveryJournal> m_journal;
    std::set<int> m_unjournaledRows;
    QTimer m_journalTimer;
    bool m_journalFailing = false;
};
