/*
 * Holds one translation session: the table, the marks, findings and source index derived from it,
 * the undo stack and the recovery journal, all kept in step. Edits of translations end in
 * pushRowTexts, which drops rows that stay the same and pushes a TranslationEdit; that step calls
 * back applyTranslations, which writes the cells and refreshes what depends on them. Opening a
 * file fills a new document beside the old one and swaps it in, while a destination merges into
 * the open table; both then run documentReplaced, which picks code page and journal and empties
 * the undo stack. The stack's clean mark stands for the saved file, and the journal keeps the
 * changes since then recoverable.
 */
#include "TranslationSession.h"

#include "CellText.h"
#include "ColumnText.h"
#include "PoExport.h"
#include "SessionSpelling.h"
#include "TableSections.h"
#include "TranslationEdit.h"
#include "TranslationModel.h"

#include <QFileInfo>
#include <QSettings>
#include <map>

namespace {

// Changes reach the journal this long after they were made at the latest,
// gathered so that typing never waits for the disk.
constexpr int JournalDelayMilliseconds = 500;

// A journal that cannot be written is tried again this often.
constexpr int JournalRetryMilliseconds = 2000;

// File names are bytes in the system's local encoding, so they are decoded that way and not with
// the session's code page.
QString fileKey(const std::string& fileName)
{
    return RecoveryJournal::fileKey(QString::fromLocal8Bit(fileName));
}

// What a journal belongs to: the destination file, or for a table that has
// none yet, its original.
QString journalName(const std::string& destination, const std::string& original)
{
    if (!destination.empty())
        return fileKey(destination);
    // The prefix keeps the journal of an original apart from that of a destination with the same
    // path.
    if (!original.empty())
        return QStringLiteral("original:") + fileKey(original);
    // An empty name means there is no file a journal could belong to: useJournal then holds none,
    // and setCodePage stores no choice.
    return {};
}

// The per-file settings keys are built on this name too, so they change as soon as the
// destination's name does.
QString journalName(const TranslationDocument& document)
{
    return journalName(document.FDestFileName(), document.FOrigFileName());
}

// The PO messages quote the PO file, which is UTF-8.
class Utf8Messages : public MessageSink
{
public:
    // Keeps a reference, so the list must outlive the sink. The session's own showMessage decodes
    // with the code page instead.
    explicit Utf8Messages(MessageList& messages) : m_messages(messages) {}
    void showError(const std::string& text) override { showMessage({text}); }
    void showMessage(const DocumentMessage& message) override
    {
        m_messages.append(listedMessage(
            message, [](const std::string& bytes) { return QString::fromStdString(bytes); }));
    }

private:
    MessageList& m_messages;
};

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// m_checks is given m_codePage, so the code page has to be declared before it.
TranslationSession::TranslationSession(const QByteArray& codePageName, QObject* parent)
    : QObject(parent), m_defaultCodePage(codePageName), m_codePage(codePageName),
      m_checks(m_codePage), m_document(std::make_unique<TranslationDocument>(messageSink())),
      m_model(new TranslationModel(*this, this)),
      m_spelling(new SessionSpelling(*this, m_findings, this))
{
    // One run per batch of changes: translationsChanged starts the timer, and so does a write that
    // failed.
    m_journalTimer.setSingleShot(true);
    connect(&m_journalTimer, &QTimer::timeout, this, &TranslationSession::flushRecoveryJournal);
    // Clean means equal to the saved file, so the modified flag is its opposite.
    connect(&m_undo, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
    // These findings come without an edit, so no row change announces them; marks and counts have
    // to be refreshed from here.
    connect(m_spelling, &SessionSpelling::findingsChanged, this, [this] {
        m_model->findingsChanged();
        emit statsChanged();
    });
}

TranslationSession::~TranslationSession()
{
    // Whatever the way out, changes not saved stay recoverable.
    if (isModified())
        flushRecoveryJournal();
}

void TranslationSession::undo()
{
    // Without a new visit number, text typed after the undo could merge into the step that is now
    // on top.
    endTypingStep();
    m_undo.undo();
    // The start of the visit moves back with the undo. Say the visit began at index 5 and the undo
    // leads to 4: the next step ends at index 5, and a start still at 5 would make undoesVisitStep
    // pass it over.
    m_rowVisitStart = std::min(m_rowVisitStart, m_undo.index());
    discardJournalWhenSaved();
}

void TranslationSession::redo()
{
    endTypingStep();
    m_undo.redo();
}

void TranslationSession::endTypingStep()
{
    // Typing merges into the step before it only while both carry the same visit number, so a new
    // number closes the open step.
    ++m_visit;
}

void TranslationSession::beginRowVisit()
{
    endTypingStep();
    // undoesVisitStep looks only at steps above this index, so typing a text back never undoes
    // what was done before the row was entered.
    m_rowVisitStart = m_undo.index();
}

void TranslationSession::revertUnsavedChanges()
{
    endTypingStep();
    // setIndex undoes or redoes as needed: from index 7 with the clean mark at 3 it undoes four
    // steps, from 3 with the mark at 7 it redoes four. cleanIndex() is -1 when no step leads to
    // the saved state, as after resetClean(); the bottom of the stack is then as far back as it
    // goes.
    m_undo.setIndex(std::max(0, m_undo.cleanIndex()));
    discardJournalWhenSaved();
}

// Back at the saved state, the journal has nothing left to restore.
void TranslationSession::discardJournalWhenSaved()
{
    if (m_undo.isClean())
        discardRecoveryJournal();
}

bool TranslationSession::isLanguageFile(const std::string& path)
{
    Lang::LangFileHeader header{};
    return Lang::IsLangFile(path, header);
}

bool TranslationSession::open(OpenKind kind, const std::string& path)
{
    m_messages.clear();
    // A destination goes into the table that is already open, so it takes a path of its own and
    // needs the unsaved changes out of the way first.
    if (kind == OpenKind::Destination)
        return mergeDestination(path);
    const bool keepsDestination =
        kind == OpenKind::Original && !m_document->FDestFileName().empty();
    // A new table is built beside the old one, which stays whole until the
    // new one is complete.
    auto fresh = std::make_unique<TranslationDocument>(messageSink());
    // Handed over before loading, so that an original opened beside an existing destination still
    // belongs to that destination.
    fresh->setDestFileName(m_document->FDestFileName());
    const bool accepted =
        kind == OpenKind::Both ? fresh->OpenLgbFile(path) : fresh->OpenOriginalFile(path);
    if (!accepted)
        return false;
    // The swap comes first: documentReplaced takes the journal's name and the settings keys from
    // m_document.
    replaceDocument(std::move(fresh));
    documentReplaced();
    if (keepsDestination) {
        // The table is another original's now, not what the destination
        // file holds: a save would change that file, so it is unsaved, and
        // no undo step leads back to the file.
        m_undo.resetClean();
        // With no count, translationsDroppedBySave has the document count against the file itself.
        // The name and stamp remembered from the last load or save stay, so a change of that file
        // on disk is still noticed.
        m_unplacedOnDisk.reset();
    } else {
        // Zero says that nothing in the file was left unplaced; nullopt says that there is no
        // count at all.
        rememberDestinationOnDisk(kind == OpenKind::Both ? std::optional<int>(0) : std::nullopt);
    }
    return true;
}

// Returns nothing on success. Otherwise it returns what OpenFilePair refused, and the open table
// has not been touched.
std::optional<std::string> TranslationSession::openPair(const std::string& original,
                                                        const std::string& destination)
{
    m_messages.clear();
    auto fresh = std::make_unique<TranslationDocument>(messageSink());
    if (const auto refused = fresh->OpenFilePair(original, destination))
        return refused;
    // Read now, because fresh is empty after the move.
    const int unplaced = fresh->UnplacedTranslations();
    replaceDocument(std::move(fresh));
    documentReplaced();
    rememberDestinationOnDisk(unplaced);
    return std::nullopt;
}

bool TranslationSession::mergeDestination(const std::string& path)
{
    // The unsaved changes were given up: none may stay behind in the table
    // the destination merges into. A merge that fails brings them back.
    const int stepsDone = m_undo.index();
    // The steps stay on the undo stack, so stepsDone is enough to bring them back if the merge
    // fails.
    revertUnsavedChanges();
    bool accepted = false;
    try {
        // The merge itself leaves the table as it was when it fails.
        m_model->changeTable([&] {
            accepted = m_document->OpenDestinationFile(path);
            // Other translations: the marks of an earlier update no longer apply.
            if (accepted)
                m_rowStates.clearMarks();
            // The merge changes the table in place, so everything derived from it is made anew
            // before the reset ends and the views ask again.
            reviewTable();
        });
    } catch (...) {
        // Going back to this index sends the rows through translationsChanged again, which also
        // puts them back on the list for the journal that the revert may have discarded.
        m_undo.setIndex(stepsDone);
        throw;
    }
    if (!accepted) {
        m_undo.setIndex(stepsDone);
        return false;
    }
    // This empties the undo stack, so it may run only after the last point where the reverted
    // steps could still be needed.
    documentReplaced();
    rememberDestinationOnDisk(m_document->UnplacedTranslations());
    return true;
}

// Name, stamp and count describe the same file at the same moment: the stamp serves
// destinationChangedOnDisk, the count translationsDroppedBySave. Call it once the document carries
// its final name.
void TranslationSession::rememberDestinationOnDisk(std::optional<int> unplaced)
{
    m_savedName = m_document->FDestFileName();
    m_savedStamp = FileStamp::Of(m_savedName);
    m_unplacedOnDisk = unplaced;
    m_destinationNameToConfirm = false;
}

// Everything for the new table is built outside the reset, so a rebuild that throws leaves the
// session with its old table and the states that fit it. After the swaps, fresh and the local
// variables hold the old ones and free them on return.
void TranslationSession::replaceDocument(std::unique_ptr<TranslationDocument> fresh)
{
    // Views ask for rows as soon as the reset ends: the states must be the
    // new table's by then.
    RowStates states;
    states.rebuild(fresh->table());
    TranslationFindings findings;
    // Made with the code page in use at this moment; if documentReplaced then switches to another
    // one, useCodePage makes the findings again.
    findings.rebuild(m_checks, fresh->table(), m_furtherChecks);
    SourceIndex sources;
    sources.rebuild(fresh->table());
    m_model->changeTable([&] {
        m_document.swap(fresh);
        std::swap(m_rowStates, states);
        std::swap(m_findings, findings);
        std::swap(m_sources, sources);
    });
}

// Opens the merge of the current original with an older pair, then pushes the moved texts and the
// changed-source marks as one undo step. Undoing that step leaves a moved row empty and a
// changed-source row with its old translation but no mark.
TranslationSession::UpdateResult
TranslationSession::updateFromOlderVersion(const std::string& oldOriginal,
                                           const std::string& oldDestination)
{
    m_messages.clear();
    UpdateResult result;
    auto fresh = std::make_unique<TranslationDocument>(messageSink());
    TranslationUpdate update(m_codePage);
    if (const auto refused =
            update.run(*fresh, m_document->FOrigFileName(), oldOriginal, oldDestination)) {
        // Nothing has been replaced yet, so the open table stays as it was.
        result.notLanguageFile = *refused;
        return result;
    }
    // What opens is the plain merge; the moves and marks come on top of it as
    // one step, so that they show as unsaved changes and can be undone.
    TranslationTable& table = fresh->table();
    std::vector<std::pair<int, TranslationEdit::RowText>> step;
    for (int row = 0; row < table.rowCount(); ++row) {
        const TranslationUpdate::RowKind kind = update.kind(row);
        if (kind != TranslationUpdate::RowKind::Moved &&
            kind != TranslationUpdate::RowKind::SourceChanged)
            continue;
        const bool moved = kind == TranslationUpdate::RowKind::Moved;
        // A moved row carries its text and no mark. A row with a changed source carries the text
        // it already has plus the mark, and the mark alone is enough to make it a change.
        step.push_back(
            {row, {std::string(table.cell(TranslationTable::TranslationColumn, row)), !moved}});
        // The text was copied just above. It has to leave the table, because pushRowTexts drops a
        // row that already holds its new text.
        if (moved)
            table.setCell(TranslationTable::TranslationColumn, row, {});
    }
    replaceDocument(std::move(fresh));
    documentReplaced();
    result.counts = update.counts();
    // This also clears the flag that asks for the name to be confirmed, so the flag can be set
    // only afterwards.
    rememberDestinationOnDisk(result.counts.dropped);
    // The old translation stays as it is unless the user saves over it.
    m_destinationNameToConfirm = true;
    // After documentReplaced, which clears both maps, and before the step, whose signals may lead
    // listeners to ask for these notes.
    keepUpdateNotes(update);
    pushRowTexts(tr("Update from Older Version"), std::move(step));
    return result;
}

void TranslationSession::keepUpdateNotes(const TranslationUpdate& update)
{
    for (int row = 0; row < table().rowCount(); ++row) {
        switch (update.kind(row)) {
        case TranslationUpdate::RowKind::SourceChanged:
            m_oldSources.emplace(row, update.oldSource(row));
            break;
        case TranslationUpdate::RowKind::Suggestion:
            // The texts are copied, since update lives only as long as updateFromOlderVersion
            // runs.
            m_similarSources.emplace(row, SimilarSource{std::string(update.oldTranslation(row)),
                                                        update.similarity(row),
                                                        std::string(update.oldSection(row)),
                                                        std::string(update.oldItem(row))});
            break;
        default:
            break;
        }
    }
}

std::optional<std::string_view> TranslationSession::oldSourceOf(int row) const
{
    const auto found = m_oldSources.find(row);
    // The note outlives the mark: once a row is accepted or edited its old source is no longer
    // given out, but an undo that restores the mark finds it again.
    if (found == m_oldSources.end() || !m_rowStates.isSourceChanged(row))
        return std::nullopt;
    return found->second;
}

const TranslationSession::SimilarSource* TranslationSession::similarSourceOf(int row) const
{
    // The pointer leads into the map, so it is good only until documentReplaced clears it.
    const auto found = m_similarSources.find(row);
    return found == m_similarSources.end() ? nullptr : &found->second;
}

void TranslationSession::acceptTranslation(int row)
{
    // The same bytes are pushed without marks. As pushRowTexts compares marks as well as text,
    // this makes a real step, and undoing it brings the mark back.
    if (m_rowStates.isSourceChanged(row) || m_rowStates.isFromMemory(row))
        pushEdit(tr("Accept Translation"),
                 {{row, std::string(table().cell(TranslationTable::TranslationColumn, row))}});
}

void TranslationSession::documentReplaced()
{
    m_rowsForMemory.clear();
    // All rows of a newly opened table are due for the memory at the next save; single rows are
    // noted only after that.
    m_allRowsForMemory = true;
    m_oldSources.clear();
    m_similarSources.clear();
    // A file opens in the code page chosen for it, else in the default one.
    const QVariant chosen = QSettings().value(codePageKey());
    // The key is already that of the new files, because m_document was replaced or merged before
    // this call.
    useCodePage(chosen.isValid() ? chosen.toByteArray() : m_defaultCodePage);
    // The waiting row numbers belong to the state before. Left in place, they would be written as
    // changes into the journal taken next.
    forgetUnjournaledRows();
    useJournal(journalName(*m_document));
    m_undo.clear();
    m_undo.setClean(); // clear() leaves a stack without steps as it was
    m_rowVisitStart = 0;
    m_spelling->filesChanged();
    emit fileNamesChanged();
    emit statsChanged();
}

MessageList TranslationSession::takeMessages()
{
    return std::exchange(m_messages, {});
}

void TranslationSession::showError(const std::string& text)
{
    showMessage({text});
}

void TranslationSession::showMessage(const DocumentMessage& message)
{
    m_messages.append(listedMessage(
        message, [this](const std::string& bytes) { return m_codePage.decode(bytes); }));
}

bool TranslationSession::canSave() const
{
    return Lang::HeaderMagic(m_document->FDestHeader()) == Lang::LangFileMagic;
}

bool TranslationSession::needsDestinationName() const
{
    return m_document->FDestFileName().empty() || m_destinationNameToConfirm;
}

bool TranslationSession::destinationChangedOnDisk() const
{
    // Without a stamp, or under another name, there is nothing to compare with. If no stamp can be
    // had now either, the answer is also no.
    if (!m_savedStamp || m_savedName != m_document->FDestFileName())
        return false;
    const std::optional<FileStamp> now = FileStamp::Of(m_savedName);
    return now && *now != *m_savedStamp;
}

TranslationDocument::LostTranslations
TranslationSession::translationsDroppedBySave(const std::string& fileName) const
{
    // The merge counted what it could not place; typed edits are not losses.
    if (fileName == m_savedName && m_unplacedOnDisk)
        return {*m_unplacedOnDisk, 0};
    // Reached for a file other than the remembered one, or when its count is unknown, as after
    // another original was opened beside the destination.
    return m_document->CountLostTranslations(fileName);
}

void TranslationSession::forgetDestinationName()
{
    m_document->setDestFileName({});
}

void TranslationSession::saveTo(const std::string& fileName)
{
    const std::string nameBefore = m_document->FDestFileName();
    // Read before the name changes: memoryLanguagesKey() is built from it and would afterwards
    // look under the new file.
    const QVariant chosenLanguages = QSettings().value(memoryLanguagesKey());
    const std::optional<QString> chosenSpelling = m_spelling->chosenLanguage();
    m_document->setDestFileName(fileName);
    try {
        m_document->SB_savedestClick();
    } catch (...) {
        // The save writes under the document's own name, so the name had to be set first. A failed
        // save puts it back, and the journal and the clean mark stay as they were.
        m_document->setDestFileName(nameBefore);
        throw;
    }
    // Only after the write has succeeded, and before useJournal lets go of m_journal: the journal
    // to remove is the one under the old name.
    discardRecoveryJournal();
    if (fileName != nameBefore) {
        useJournal(journalName(*m_document));
        // The languages chosen for the files go with them to the new name.
        if (chosenLanguages.isValid())
            QSettings().setValue(memoryLanguagesKey(), chosenLanguages);
        m_spelling->rememberChoice(chosenSpelling);
        emit fileNamesChanged();
    }
    // The file was just written from this table, so nothing in it is unplaced.
    rememberDestinationOnDisk(0);
    // This can emit modifiedChanged, so it comes after the new name and stamp are in place for
    // whoever listens.
    m_undo.setClean();
    addSavedRowsToMemory();
}

void TranslationSession::addSavedRowsToMemory()
{
    const auto languages = memoryLanguages();
    if (!languages || !m_memory.isOn()) {
        m_memory.retryIfDue(); // the rows wait for a server that went away
        return;
    }
    const QString origin =
        QFileInfo(QString::fromLocal8Bit(m_document->FDestFileName())).fileName();
    std::vector<MemoryUnit> units;
    const auto addRow = [&](int row) {
        if (auto unit = DocumentUnits::translatedRow(table(), m_codePage, *languages, origin, row))
            units.push_back(std::move(*unit));
    };
    // With 3 of 500 rows edited since the last save, only those 3 are looked at; on the first save
    // after opening, all 500 are.
    if (m_allRowsForMemory) {
        for (int row = 0; row < table().rowCount(); ++row)
            addRow(row);
    } else {
        for (int row : m_rowsForMemory)
            addRow(row);
    }
    m_memory.add(std::move(units));
    m_rowsForMemory.clear();
    m_allRowsForMemory = false;
}

std::optional<DocumentUnits::Languages> TranslationSession::memoryLanguages() const
{
    const QStringList chosen = QSettings().value(memoryLanguagesKey()).toStringList();
    // Anything but a pair, such as the empty list of a key never set, counts as no choice, and the
    // file headers decide.
    if (chosen.size() == 2)
        return DocumentUnits::Languages{chosen[0], chosen[1]};
    const auto source = DocumentUnits::headerLanguage(m_document->FOrigHeader(), m_codePage);
    const auto target = DocumentUnits::headerLanguage(m_document->FDestHeader(), m_codePage);
    // A new translation starts with the original's header: its language is
    // not yet the translation's.
    if (!source || !target || *source == *target)
        return std::nullopt;
    return DocumentUnits::Languages{*source, *target};
}

void TranslationSession::setMemoryLanguages(const DocumentUnits::Languages& languages)
{
    QSettings().setValue(memoryLanguagesKey(), QStringList{languages.source, languages.target});
    emit memoryLanguagesChanged();
}

QString TranslationSession::fileSettingsKey(const QString& group) const
{
    // The name may contain slashes, which QSettings reads as nested groups. The URL form of Base64
    // has none, so each file stays a single key under its group.
    return group + u'/' +
           QString::fromLatin1(
               journalName(*m_document).toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

QString TranslationSession::memoryLanguagesKey() const
{
    // The same key that fileSettingsKey gives for this group. Another form here would lose sight
    // of the choices already stored.
    return QStringLiteral("memoryLanguages/") +
           QString::fromLatin1(
               journalName(*m_document).toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

bool TranslationSession::setTranslation(int row, const QString& text)
{
    const auto bytes = m_codePage.encode(CellText::toOneLine(text));
    // The code page cannot hold the text; the table and the undo stack are untouched.
    if (!bytes)
        return false;
    // Typing back what the last step replaced undoes that step and adds none. If a row held A, the
    // source was copied over it and A is typed again in the same visit, the copy is undone, and a
    // table that was saved before the copy counts as saved again.
    if (undoesVisitStep(row, *bytes))
        undo();
    else
        pushEdit(tr("Typing"), {{row, *bytes}}, m_visit);
    return true;
}

bool TranslationSession::undoesVisitStep(int row, const std::string& bytes) const
{
    // Nothing has been done since the visit began. The test also keeps index() - 1 from going
    // below zero.
    if (m_undo.index() <= m_rowVisitStart)
        return false;
    // index() counts the steps done, so the last one done is at index() - 1; steps waiting for a
    // redo lie above it.
    const auto* last = dynamic_cast<const TranslationEdit*>(m_undo.command(m_undo.index() - 1));
    // Typing of this very visit merges into its step, which then goes away.
    return last && last->visit() != m_visit && last->restores(row, bytes);
}

void TranslationSession::copySourceToTranslation(int row)
{
    // The bytes go across as they are, without decoding, so the code page cannot refuse them.
    pushEdit(tr("Copy Source"),
             {{row, std::string(table().cell(TranslationTable::SourceColumn, row))}});
}

void TranslationSession::useEarlierTranslation(int row, std::string_view translation)
{
    pushEdit(tr("Use Earlier Translation"), {{row, std::string(translation)}});
}

int TranslationSession::fillIdenticalSources()
{
    std::vector<std::pair<int, std::string>> rows;
    // The texts are copied here, before the step writes its first cell.
    for (const auto& [row, translation] : m_sources.identicalFills(table()))
        rows.emplace_back(row, std::string(translation));
    // Counted before the move, which takes the rows away.
    const int filled = int(rows.size());
    pushEdit(tr("Fill Identical Sources"), std::move(rows));
    return filled;
}

void TranslationSession::fillFromMemory(const std::vector<MemoryFill::Fill>& fills)
{
    std::vector<std::pair<int, TranslationEdit::RowText>> rows;
    rows.reserve(fills.size());
    // A match of 100 goes in without a mark. One of 99 or less is marked as from memory until the
    // row is edited or accepted.
    for (const MemoryFill::Fill& fill : fills)
        rows.push_back({fill.row, {fill.translation, false, fill.match.similarity < 100}});
    pushRowTexts(tr("Fill from Memory"), std::move(rows));
}

std::pair<int, int>
TranslationSession::replaceTranslations(const std::vector<std::pair<int, QString>>& texts,
                                        const QString& step)
{
    std::vector<std::pair<int, std::string>> rows;
    int refused = 0;
    for (const auto& [row, text] : texts) {
        const auto bytes = m_codePage.encode(CellText::toOneLine(text));
        if (bytes)
            rows.emplace_back(row, *bytes);
        else
            ++refused;
    }
    // The number of rows whose text could be encoded, taken before the list is moved away.
    const int changed = int(rows.size());
    pushEdit(step, std::move(rows));
    return {changed, refused};
}

// Rows whose bytes would not change are left out; nothing at all changing
// makes no step.
void TranslationSession::pushEdit(const QString& step,
                                  std::vector<std::pair<int, std::string>> rows, int visit)
{
    std::vector<std::pair<int, TranslationEdit::RowText>> texts;
    texts.reserve(rows.size());
    // The new texts carry no marks, so typing into a marked row also takes its mark away.
    for (auto& [row, bytes] : rows)
        texts.push_back({row, {std::move(bytes), false}});
    pushRowTexts(step, std::move(texts), visit);
}

void TranslationSession::pushRowTexts(const QString& step,
                                      std::vector<std::pair<int, TranslationEdit::RowText>> rows,
                                      int visit)
{
    std::vector<TranslationEdit::Change> changes;
    for (auto& [row, after] : rows) {
        // Text and both marks are kept together, so an undo restores the marks along with the
        // bytes.
        TranslationEdit::RowText before{
            std::string(table().cell(TranslationTable::TranslationColumn, row)),
            m_rowStates.isSourceChanged(row), m_rowStates.isFromMemory(row)};
        if (before != after)
            changes.push_back({row, std::move(before), std::move(after)});
    }
    if (changes.empty())
        return;
    if (visit < 0)
        endTypingStep(); // typing after this starts a step of its own
    const auto apply = [this](const TranslationEdit::RowTexts& texts, bool show) {
        applyTranslations(texts, show);
    };
    // The stack takes ownership and runs the step's redo at once, so the table is already changed
    // when push returns. Undone steps still waiting for a redo are deleted by it.
    m_undo.push(new TranslationEdit(apply, step, std::move(changes), visit));
}

void TranslationSession::applyTranslations(const TranslationEdit::RowTexts& rows, bool show)
{
    for (const auto& [row, text] : rows) {
        // The text goes in first, because the mark setters and translationsChanged are handed the
        // table and must find the new text there.
        m_document->table().setCell(TranslationTable::TranslationColumn, row, text.translation);
        m_rowStates.setSourceChanged(table(), row, text.sourceChanged);
        m_rowStates.setFromMemory(table(), row, text.fromMemory);
        translationsChanged(row);
    }
    if (rows.empty())
        return;
    // Once per step: whoever follows the counts reads them once, however many rows.
    emit statsChanged();
    // A step over many rows names only its first row, which gives a view a single place to go to.
    if (show)
        emit rowRestored(rows.front().first);
}

// Lets change write straight into the translation column, then takes each difference back and
// pushes them all as one step. If a load alters rows 4 and 9, both get their old text back and the
// step sets the two new ones, so undo, journal and checks work as for typing. The number of rows
// must stay the same, since the old texts are looked up by row.
template <typename Change>
void TranslationSession::recordTableChange(const QString& step, Change change)
{
    const TranslationTable& rows = table();
    std::vector<std::string> before;
    before.reserve(std::size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row)
        before.emplace_back(rows.cell(TranslationTable::TranslationColumn, row));
    change();
    std::vector<std::pair<int, std::string>> after;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::string_view now = rows.cell(TranslationTable::TranslationColumn, row);
        if (now != before[std::size_t(row)]) {
            // now is a view of the cell that is overwritten next, so its text is copied first.
            after.emplace_back(row, std::string(now));
            // Back as it was, so that the step itself makes the change.
            m_document->table().setCell(TranslationTable::TranslationColumn, row,
                                        before[std::size_t(row)]);
        }
    }
    pushEdit(step, std::move(after));
}

void TranslationSession::translationsChanged(int row)
{
    m_rowStates.update(table(), row);
    m_findings.updateRow(m_checks, table(), row, m_furtherChecks);
    m_spelling->rowChanged(row);
    // Comes after states, findings and spelling, because a view that repaints the row asks for
    // them.
    m_model->rowChanged(row);
    m_unjournaledRows.insert(row);
    if (!m_allRowsForMemory)
        m_rowsForMemory.insert(row);
    // Started only when idle: changes at 0, 200 and 400 ms are all written at 500 ms. Restarting
    // it with each change would put the write off for as long as the typing goes on. A retry delay
    // already running is left alone too.
    if (!m_journalTimer.isActive())
        m_journalTimer.start(JournalDelayMilliseconds);
}

void TranslationSession::loadColumn(int column, const std::string& fileName)
{
    // The loaded translations are what the next save writes.
    if (column == TranslationTable::TranslationColumn) {
        recordTableChange(tr("Load Translations"),
                          [&] { ColumnText::LoadColumn(m_document->table(), column, fileName); });
        return;
    }
    // The other columns are written in place, without an undo step or journal entry, so everything
    // derived from the table is rebuilt at once.
    ColumnText::LoadColumn(m_document->table(), column, fileName);
    reviewTable();
    m_model->columnReplaced(column);
    emit statsChanged();
}

void TranslationSession::reviewTable()
{
    m_rowStates.rebuild(table());
    m_findings.rebuild(m_checks, table(), m_furtherChecks);
    m_spelling->tableChanged();
    m_sources.rebuild(table());
}

QString TranslationSession::codePageKey() const
{
    return QStringLiteral("codePages/") +
           QString::fromLatin1(
               journalName(*m_document).toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

void TranslationSession::setCodePage(const QByteArray& name)
{
    // Without a file, all unnamed tables would share one key, so the choice is then used but not
    // stored.
    if (!journalName(*m_document).isEmpty())
        QSettings().setValue(codePageKey(), name);
    useCodePage(name);
}

void TranslationSession::useCodePage(const QByteArray& name)
{
    // An unknown name leaves the present code page in use. The same name is passed over, which
    // spares a reset and a check of all rows.
    if (name == m_codePage.name() || !CodePage::knownNamed(name))
        return;
    // The bytes in the table stay, but how they read changes on every row, hence a full reset. The
    // order inside matters: the checks are made from the new code page, and the findings from the
    // new checks.
    m_model->changeTable([&] {
        m_codePage = CodePage(name);
        m_checks = TranslationChecks(m_codePage);
        makeFurtherChecks();
        m_findings.rebuild(m_checks, table(), m_furtherChecks);
    });
    m_spelling->tableChanged();
    emit codePageChanged();
    emit statsChanged();
}

// An empty maker takes the check away, together with its findings.
void TranslationSession::setFurtherCheck(CheckId id, RowCheckMaker make)
{
    if (make)
        m_furtherCheckMakers[id] = std::move(make);
    else
        m_furtherCheckMakers.erase(id);
    // These serve the row updates still to come; the findings of the rows as they are now follow
    // below.
    makeFurtherChecks();
    // Only this check's findings are made anew; the others, the spelling's
    // among them, still hold.
    m_findings.removeCheck(id);
    if (const auto found = m_furtherCheckMakers.find(id); found != m_furtherCheckMakers.end()) {
        // Made once more from its maker, because the entries of m_furtherChecks do not tell which
        // id they belong to.
        const TranslationFindings::RowCheck check = found->second(m_codePage);
        for (int row = 0; row < table().rowCount(); ++row)
            m_findings.setCheckFindings(id, row, check(table(), row));
    }
    m_model->columnReplaced(TranslationTable::TranslationColumn); // the rows' warning marks
    emit statsChanged();
}

void TranslationSession::makeFurtherChecks()
{
    m_furtherChecks.clear();
    // A check is made for one code page. Keeping the makers allows all of them to be made again
    // when it changes.
    for (const auto& idAndMaker : m_furtherCheckMakers)
        m_furtherChecks.push_back(idAndMaker.second(m_codePage));
}

void TranslationSession::exportPo(const std::string& fileName)
{
    m_messages.clear();
    Utf8Messages messages(m_messages);
    PoExport::WriteFile(fileName, document(), m_codePage,
                        {"lgbtranslate " LGB_VERSION, std::time(nullptr)}, messages);
}

PoImport::Result TranslationSession::importPo(const std::string& fileName)
{
    m_messages.clear();
    Utf8Messages messages(m_messages);
    PoImport::Result result;
    recordTableChange(tr("Import from PO"), [&] {
        result = PoImport::Apply(fileName, m_document->table(), m_codePage, messages);
    });
    return result;
}

void TranslationSession::exportXliff(const std::string& fileName, XliffExport::Version version)
{
    m_messages.clear();
    Utf8Messages messages(m_messages);
    XliffExport::Options options{version};
    options.reviewOf = [this](int row) -> XliffExport::RowReview {
        // If a row has both marks, the changed source wins, and its old source goes along when one
        // is known.
        if (m_rowStates.isSourceChanged(row))
            return {XliffExport::Review::SourceChanged, oldSourceOf(row)};
        if (m_rowStates.isFromMemory(row))
            return {XliffExport::Review::FromMemory};
        return {};
    };
    XliffExport::WriteFile(fileName, document(), m_codePage, options, messages);
}

XliffImport::Result TranslationSession::importXliff(const std::string& fileName)
{
    m_messages.clear();
    Utf8Messages messages(m_messages);
    XliffImport::Result result;
    recordTableChange(tr("Import from XLIFF"), [&] {
        result = XliffImport::Apply(fileName, m_document->FOrigFileName(), m_document->table(),
                                    m_codePage, messages);
    });
    return result;
}

void TranslationSession::saveColumn(int column, const std::string& fileName) const
{
    ColumnText::SaveColumn(table(), column, fileName);
}

void TranslationSession::setOriginalHeader(const Lang::LangFileHeader& header)
{
    m_document->setOrigHeader(header);
}

void TranslationSession::setDestinationHeader(const Lang::LangFileHeader& header)
{
    m_document->setDestHeader(header);
    // The language of the translation can be read from this header, so the spelling has to hear of
    // the change.
    m_spelling->filesChanged();
}

// ---- recovery journal

void TranslationSession::flushRecoveryJournal()
{
    // The destructor calls this directly as well, so a timer still running is stopped before it
    // can fire for the same rows.
    m_journalTimer.stop();
    if (!m_journal || m_unjournaledRows.empty())
        return;
    std::vector<RecoveryJournal::Change> changes;
    changes.reserve(m_unjournaledRows.size());
    for (const int row : m_unjournaledRows) {
        // A row without a key could not be found again: findJournalRow goes by section and key.
        if (!table().hasRowKey(row))
            continue;
        const std::optional<std::string_view> oldSource = oldSourceOf(row);
        // Section and key are written beside the row number, because the row may stand elsewhere
        // in the table the journal is restored into.
        changes.push_back({row, std::string(TableSections::of(table(), row).name),
                           std::string(table().rowKey(row)),
                           std::string(table().cell(TranslationTable::TranslationColumn, row)),
                           m_rowStates.isSourceChanged(row), std::string(oldSource.value_or("")),
                           m_rowStates.isFromMemory(row)});
    }
    if (m_journal->append(changes)) {
        m_unjournaledRows.clear();
        // Only the turn is reported: three failures in a row emit recoveryJournalFailed once, and
        // the first success after them emits recoveryJournalResumed once.
        if (std::exchange(m_journalFailing, false))
            emit recoveryJournalResumed();
        return;
    }
    // The rows stay waiting: a journal that missed them would restore older texts.
    m_journalTimer.start(JournalRetryMilliseconds);
    if (!std::exchange(m_journalFailing, true))
        emit recoveryJournalFailed(m_journal->errorString());
}

void TranslationSession::forgetUnjournaledRows()
{
    m_journalTimer.stop();
    m_unjournaledRows.clear();
    m_journalFailing = false;
}

void TranslationSession::useJournal(const QString& name)
{
    // The old one goes first: letting go of it frees the same file to be taken again.
    m_journal.reset();
    if (name.isEmpty())
        return;
    m_journal = std::make_unique<RecoveryJournal>(name);
    // The result shows later through isOwned(): a journal this window does not own is not reported
    // by hasRecoveryJournal.
    m_journal->takeOwnership();
}

bool TranslationSession::hasRecoveryJournal() const
{
    return m_journal && m_journal->isOwned() && m_journal->exists();
}

bool TranslationSession::recoveryJournalIsOlderThanFile() const
{
    // The same choice as in journalName, so the journal is compared with the file it was named
    // after.
    const std::string& file = m_document->FDestFileName().empty() ? m_document->FOrigFileName()
                                                                  : m_document->FDestFileName();
    return m_journal &&
           QFileInfo(QString::fromLocal8Bit(file)).lastModified() > m_journal->lastWritten();
}

bool TranslationSession::hasEarlierChanges(const std::string& destination) const
{
    // Only for looking: takeOwnership is not called, so asking does not claim the file.
    const RecoveryJournal journal(fileKey(destination));
    return journal.exists() && !(m_journal && m_journal->filePath() == journal.filePath());
}

bool TranslationSession::isOpenElsewhere(OpenKind kind, const std::string& path) const
{
    // Opening an original keeps the present destination, and a journal goes by the destination
    // first. The question is then about that destination, or about the original if there is none;
    // for the other kinds, path is the destination.
    const std::string& destination =
        kind == OpenKind::Original ? m_document->FDestFileName() : path;
    const RecoveryJournal journal(journalName(destination, path));
    // This window's own file is not another's, though it holds it too.
    const bool ours = m_journal && m_journal->filePath() == journal.filePath();
    return !ours && journal.isOwnedElsewhere();
}

// The row a change was made in when it still has the same section and key;
// otherwise the first row of that key in that section, if any.
int TranslationSession::findJournalRow(const RecoveryJournal::Change& change) const
{
    const TranslationTable& rows = table();
    // The range is tested first, since the journal may come from a table with more rows than this
    // one.
    if (change.row < rows.rowCount() && rows.hasRowKey(change.row) &&
        rows.rowKey(change.row) == change.key &&
        TableSections::of(rows, change.row).name == change.section)
        return change.row;
    int sectionRow = 0;
    if (!m_document->FindSectionRow(change.section, sectionRow))
        return -1;
    // The search stops at the section's end, because the same key in another section would be a
    // different text.
    const int end = TableSections::of(rows, sectionRow).end;
    for (int row = sectionRow; row < end; ++row) {
        if (rows.hasRowKey(row) && rows.rowKey(row) == change.key)
            return row;
    }
    return -1;
}

TranslationSession::RestoreReport TranslationSession::restoreRecoveryJournal()
{
    RestoreReport report;
    if (!m_journal)
        return report;
    const RecoveryJournal::Contents contents = m_journal->read();
    report.damaged = contents.damaged;
    // The journal goes on collecting: nothing may be appended behind damage.
    if (contents.damaged)
        m_journal->cutBack(contents.intactSize);
    // Later changes of a row replace earlier ones.
    std::map<int, TranslationEdit::RowText> restored;
    for (const RecoveryJournal::Change& change : contents.changes) {
        const int row = findJournalRow(change);
        if (row < 0) {
            report.notPlaced.append(
                {m_codePage.decode(change.section), m_codePage.decode(change.key)});
            continue;
        }
        restored[row] = {change.translation, change.sourceChanged, change.fromMemory};
        // Noted before the step is pushed, so the old source is there when the mark appears. If a
        // later entry drops the mark, the note does no harm, as oldSourceOf asks for the mark too.
        if (change.sourceChanged)
            m_oldSources[row] = change.oldSource;
    }
    // Counts rows, not journal entries: three entries for two rows give 2.
    report.restored = int(restored.size());
    // As a single step the restored texts show as unsaved, can be undone together, and pass
    // through translationsChanged into the journal again.
    pushRowTexts(tr("Restore Unsaved Changes"), {restored.begin(), restored.end()});
    return report;
}

void TranslationSession::discardRecoveryJournal()
{
    // The waiting rows go first, so the timer cannot write the journal anew after it was removed.
    // m_journal itself stays, ready for later changes.
    forgetUnjournaledRows();
    if (m_journal)
        m_journal->remove();
}
