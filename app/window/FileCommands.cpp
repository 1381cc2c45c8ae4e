/*
 * Leads the user through opening, saving and recovering language files, while the session does the
 * work on them. An open first tests the files, then settles the unsaved changes, then loads, shows
 * the session's messages, and at last remembers the files and offers the recovery journal. Menu,
 * recent list and drops meet in the same open functions. Saves meet in saveTo(), which asks before
 * it overwrites and keeps offering another name until a save succeeds or the user cancels. Header
 * and column text commands pass their data between dialogs and session.
 */
#include "FileCommands.h"

#include "CommandRunner.h"
#include "Fbinhead.h"
#include "FileNames.h"
#include "RecentFiles.h"
#include "UserDialogs.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

namespace {

const QStringList TextFileFilters{QStringLiteral("*.txt")};

QString shownName(const std::string& fileName)
{
    return QFileInfo(toPath(fileName)).fileName();
}

} // namespace

FileCommands::FileCommands(TranslationSession& session, CommandRunner& commands, QMenu& recentMenu,
                           QWidget* window)
    : QObject(window), m_session(session), m_commands(commands), m_recentMenu(recentMenu),
      m_headerDialog(new TF_binheader(session.codePage(), window))
{
    connect(&m_recentMenu, &QMenu::aboutToShow, this, &FileCommands::showRecentFiles);
}

// A function, not a constant: the texts are translated once a translator is
// installed, after static initialisation.
QStringList FileCommands::languageFileFilters()
{
    return {tr("Language File(*.lgb)"), tr("All Files(*.*)")};
}

// One path is opened as original and destination at once, two as original and then destination;
// the order in the list decides the roles. An empty list or more than two paths do nothing.
void FileCommands::openFiles(const QStringList& paths)
{
    if (paths.size() == 1)
        openPath(OpenKind::Both, paths.front());
    else if (paths.size() == 2)
        openPair(paths.front(), paths.back());
}

void FileCommands::open(OpenKind kind)
{
    QString title;
    switch (kind) {
    case OpenKind::Both:
        title = tr("Open language file");
        break;
    case OpenKind::Original:
        title = tr("Open original language file");
        break;
    case OpenKind::Destination:
        title = tr("Open destination language file");
        break;
    }
    const auto path = m_commands.dialogs().openFileName({title, languageFileFilters()});
    if (path)
        openPath(kind, *path);
}

void FileCommands::openPath(OpenKind kind, const QString& path)
{
    const std::string fileName = toFileName(path);
    // The file is tested before the unsaved changes are asked about, so a refused file costs the
    // user neither a question nor the changes.
    if (!mayOpen(kind, path) || !maySetChangesAside())
        return;
    // Starts as true because a load that throws never assigns it: run() has then shown the error,
    // and the file must not also be called no language file.
    bool accepted = true;
    const bool completed = m_commands.run([&] { accepted = m_session.open(kind, fileName); });
    m_commands.showMessages(tr("Error"), m_session.takeMessages());
    if (!accepted) {
        showNotLanguageFile(path);
    } else if (completed) {
        // A new original alone keeps the last destination: no pair to remember yet.
        if (kind != OpenKind::Original)
            rememberOpenedFiles();
        // Comes last, as the journal's changes are put into rows of the table just loaded.
        offerRecovery();
    }
}

// A file that is not a language file is refused; one that another window of
// this program has open is opened only when the user says so.
bool FileCommands::mayOpen(OpenKind kind, const QString& path)
{
    if (!isLanguageFileOrSaySo(path))
        return false;
    // The question is asked only when the file is open elsewhere. Its buttons are counted from 0,
    // so 0 is Open Anyway, and both numbers after the list point to Cancel.
    return !m_session.isOpenElsewhere(kind, toFileName(path)) ||
           m_commands.dialogs().choose(
               {tr("Open"),
                tr("%1 is open in another window of this program.").arg(QFileInfo(path).fileName()),
                {tr("Open &Anyway"), tr("Cancel")},
                1,
                1}) == 0;
}

bool FileCommands::isLanguageFileOrSaySo(const QString& path)
{
    if (TranslationSession::isLanguageFile(toFileName(path)))
        return true;
    showNotLanguageFile(path);
    return false;
}

void FileCommands::showNotLanguageFile(const QString& path)
{
    m_commands.dialogs().showError(tr("%1 is not a valid language file.").arg(path));
}

void FileCommands::openPair(const QString& original, const QString& destination)
{
    // Only the destination is checked for being open in another window, the original just for
    // being a language file. Both tests run before the changes are set aside, so a bad second file
    // leaves the open document alone.
    if (!isLanguageFileOrSaySo(original) || !mayOpen(OpenKind::Destination, destination) ||
        !maySetChangesAside())
        return;
    std::optional<std::string> refused;
    const bool completed = m_commands.run(
        [&] { refused = m_session.openPair(toFileName(original), toFileName(destination)); });
    m_commands.showMessages(tr("Error"), m_session.takeMessages());
    // The session returns the name of the file it refused, which tells the user which of the two
    // it was. When the load throws, this stays empty and completed is false, so neither branch
    // runs.
    if (refused) {
        showNotLanguageFile(toPath(*refused));
    } else if (completed) {
        rememberOpenedFiles();
        offerRecovery();
    }
}

// Asks about the journal of the files just opened. A no discards it for good; a yes puts its
// changes into their rows and reports those that found none. The session keeps the journal after
// restoring, since the restored changes are still unsaved.
void FileCommands::offerRecovery()
{
    if (!m_session.hasRecoveryJournal())
        return;
    QString question = tr("This file has unsaved changes from an earlier session. ");
    if (m_session.recoveryJournalIsOlderThanFile())
        question += tr("These changes are older than the file. ");
    question += tr("Do you want to restore them?");
    if (!m_commands.dialogs().askYesNo(tr("Recover"), question)) {
        m_session.discardRecoveryJournal();
        return;
    }
    const TranslationSession::RestoreReport report = m_session.restoreRecoveryJournal();
    emit statusMessage(tr("Restored unsaved changes in %1 row(s).").arg(report.restored));
    MessageList notes;
    // Each note carries section and key besides its text, naming the place the change was made
    // for.
    for (const TranslationSession::JournalPlace& change : report.notPlaced)
        notes.append({tr("The change of %1 / %2 no longer has a row to go to.")
                          .arg(change.section, change.key),
                      change.section, change.key});
    if (report.damaged)
        notes.append({tr("The rest of the recovery journal is damaged and was ignored.")});
    m_commands.showMessages(tr("Changes not restored"), notes);
}

// True when the caller may replace the document: nothing was modified, the changes were saved, or
// the user gave them up. Cancel, or a save that did not happen, gives false and the caller must
// stop.
bool FileCommands::maySetChangesAside()
{
    if (!m_session.isModified())
        return true;
    switch (m_commands.dialogs().askYesNoCancel(tr("Confirm"),
                                                tr("Do you want to save the changes?"))) {
    case UserDialogs::Answer::Yes:
        // Going on after a save that wrote nothing would lose the changes.
        return saveOrSaveElsewhere();
    case UserDialogs::Answer::No:
        // The journal goes with the changes; otherwise the next open of this file would offer
        // again what the user has just turned down.
        m_session.discardRecoveryJournal();
        return true;
    case UserDialogs::Answer::Cancel:
        break;
    }
    return false;
}

// ---- recent files and drops

// A file opened as original and destination at once, or the pair.
void FileCommands::rememberOpenedFiles()
{
    const auto name = [](const std::string& fileName) {
        return QFileInfo(toPath(fileName)).absoluteFilePath();
    };
    const TranslationDocument& opened = m_session.document();
    // Without a destination there is no complete entry to remember.
    if (opened.FDestFileName().empty())
        return;
    // An entry has one name or two, the original first and the destination last. openFiles() and
    // the menu captions rely on this order.
    if (opened.FOrigFileName() == opened.FDestFileName())
        RecentFiles::add({name(opened.FOrigFileName())});
    else
        RecentFiles::add({name(opened.FOrigFileName()), name(opened.FDestFileName())});
}

// Rebuilds the menu each time it is about to show, so it follows changes of the list made since.
void FileCommands::showRecentFiles()
{
    m_recentMenu.clear();
    const QList<QStringList> entries = RecentFiles::entries();
    for (int index = 0; index < entries.size(); ++index) {
        const QStringList& files = entries[index];
        // The access key is the last digit of the position: the first entry gets 1, the tenth gets
        // 0, and an eleventh would get 1 again. The caption shows the last name, which is the
        // destination of a pair.
        QString caption = QStringLiteral("&%1 %2").arg((index + 1) % 10).arg(files.back());
        if (files.size() == 2)
            caption += tr(" (original: %1)").arg(QFileInfo(files.front()).fileName());
        // The names are captured by value, because the list they come from is gone by the time the
        // action is chosen.
        m_recentMenu.addAction(caption, this, [this, files] { openRecent(files); });
    }
    m_recentMenu.setEnabled(!entries.isEmpty());
}

// Every file of the entry must still exist. The first one missing takes the whole entry off the
// list, and nothing is opened.
void FileCommands::openRecent(const QStringList& files)
{
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) {
            RecentFiles::remove(files);
            emit statusMessage(
                tr("%1 no longer exists; it was taken off the recent files.").arg(file));
            return;
        }
    }
    openFiles(files);
}

void FileCommands::dragEnter(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileCommands::drop(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && TranslationSession::isLanguageFile(toFileName(url.toLocalFile())))
            files << url.toLocalFile();
    }
    event->acceptProposedAction();
    // The drop is taken whole or not at all: one language file dropped with a picture gives one
    // usable file for two URLs and is refused. With two files, the first in the drop becomes the
    // original.
    if (files.isEmpty() || files.size() != event->mimeData()->urls().size() || files.size() > 2) {
        m_commands.dialogs().showError(
            tr("Drop one language file, or an original and its destination language file."));
        return;
    }
    openFiles(files);
}

// ---- saving

void FileCommands::save()
{
    // An unmodified table is not written here, whereas saveDestination() writes it regardless.
    if (m_session.isModified())
        saveOrSaveElsewhere();
}

void FileCommands::saveDestination()
{
    saveOrSaveElsewhere();
}

void FileCommands::saveDestinationAs()
{
    if (!hasSomethingToSave())
        return;
    const std::optional<std::string> fileName = askDestinationName();
    // Cancelled, the next save asks for a name again.
    if (!fileName)
        m_session.forgetDestinationName();
    // With no name the loop in saveTo() is never entered, so a cancelled dialog writes nothing.
    saveTo(fileName);
}

bool FileCommands::saveOrSaveElsewhere()
{
    if (!hasSomethingToSave())
        return false;
    return saveTo(m_session.needsDestinationName() ? askDestinationName()
                                                   : m_session.document().FDestFileName());
}

// True only once the file is written. An empty name, given at the start or by a cancelled dialog,
// ends the loop with false, which maySetChangesAside() takes as a reason not to go on.
bool FileCommands::saveTo(std::optional<std::string> fileName)
{
    while (fileName) {
        switch (confirmOverwrite(*fileName)) {
        case OverwriteAnswer::Overwrite:
            // Leaves only the switch and goes on to the write, while the continue below restarts
            // the loop, so that a newly chosen name is checked for overwriting too.
            break;
        case OverwriteAnswer::SaveElsewhere:
            fileName = askDestinationName();
            continue;
        case OverwriteAnswer::Cancel:
            return false;
        }
        if (m_commands.run([&] { m_session.saveTo(*fileName); }))
            return true;
        // The error is shown; the work may still go somewhere else.
        fileName = askDestinationName();
    }
    return false;
}

std::optional<std::string> FileCommands::askDestinationName()
{
    UserDialogs::FileDialog dialog{QString(), languageFileFilters()};
    // After an update, a new name beside the old translation, which stays as it is.
    const std::string& destination = m_session.document().FDestFileName();
    if (m_session.needsDestinationName() && !destination.empty()) {
        const QFileInfo old(toPath(destination));
        // Only the last suffix is split off: app.de.lgb becomes app.de-updated.lgb in the same
        // folder.
        dialog.proposedName =
            old.dir().filePath(old.completeBaseName() + QStringLiteral("-updated.") + old.suffix());
    }
    const auto name = m_commands.dialogs().saveFileName(dialog);
    if (!name || name->isEmpty())
        return std::nullopt;
    return TranslationDocument::WithDefaultExtension(toFileName(*name));
}

// What a save to `fileName` would lose: the changes another program made to
// the file, or translations the table has no row for.
FileCommands::OverwriteAnswer FileCommands::confirmOverwrite(const std::string& fileName)
{
    const QString name = shownName(fileName);
    const auto ask = [this](const QString& text, const QString& goOn) {
        const int answer = m_commands.dialogs().choose(
            {tr("Confirm"), text, {goOn, tr("Save &As..."), tr("Cancel")}, 2, 2});
        // The button's index becomes the answer directly, so the buttons must stay in the order of
        // the enumerators: overwrite, save elsewhere, cancel.
        return OverwriteAnswer(answer);
    };
    // Another program's changes matter only when saving over the open destination. Agreeing to
    // overwrite them does not end the check: the question about dropped translations may still
    // follow.
    if (fileName == m_session.document().FDestFileName() && m_session.destinationChangedOnDisk()) {
        const OverwriteAnswer answer =
            ask(tr("%1 was changed by another program since you opened it.").arg(name),
                tr("&Overwrite"));
        if (answer != OverwriteAnswer::Overwrite)
            return answer;
    }
    const TranslationDocument::LostTranslations lost =
        m_session.translationsDroppedBySave(fileName);
    if (lost.total() == 0)
        return OverwriteAnswer::Overwrite;
    // The shorter text serves when no translation is lost by being empty in the table. With 3
    // lacking a row and 2 emptied, the longer one names both numbers after the total.
    const QString text = lost.emptied == 0
                             ? tr("Saving will drop %1 translations of %2 that the original does "
                                  "not have.")
                                   .arg(lost.withoutRow)
                                   .arg(name)
                             : tr("Saving will drop %1 translations of %2: %3 that the original "
                                  "does not have, and %4 that are empty in the table.")
                                   .arg(lost.total())
                                   .arg(name)
                                   .arg(lost.withoutRow)
                                   .arg(lost.emptied);
    return ask(text, tr("Save A&nyway"));
}

bool FileCommands::hasSomethingToSave()
{
    if (m_session.canSave())
        return true;
    m_commands.dialogs().showError(tr("There is nothing to save: open a language file first."));
    return false;
}

// ---- header dialog

void FileCommands::showOriginalHeader()
{
    Lang::LangFileHeader header = m_session.document().FOrigHeader();
    showHeader(header, true);
    m_session.setOriginalHeader(header);
}

void FileCommands::editDestinationHeader()
{
    // The dialog works on a copy, and the session gets the header only after the dialog has
    // closed.
    Lang::LangFileHeader header = m_session.document().FDestHeader();
    showHeader(header, false);
    m_session.setDestinationHeader(header);
    emit destinationHeaderEdited();
}

void FileCommands::showHeader(Lang::LangFileHeader& header, bool readOnly)
{
    // The dialog gets a pointer to the caller's local header, so it is set anew before each
    // showing. The caller's variable must outlive the modal run.
    m_headerDialog->FHeader = &header;
    m_headerDialog->FEditable = !readOnly;
    m_commands.dialogs().showModal(*m_headerDialog);
}

// ---- column text

void FileCommands::saveOriginalAsText()
{
    saveColumnAsText(TranslationTable::SourceColumn, tr("Save Original File as Text"));
}

void FileCommands::saveDestinationAsText()
{
    saveColumnAsText(TranslationTable::TranslationColumn, tr("Save Destination File as Text"));
}

void FileCommands::loadOriginalFromText()
{
    loadColumnFromText(TranslationTable::SourceColumn, tr("Load  Original File from Text"));
}

void FileCommands::loadDestinationFromText()
{
    loadColumnFromText(TranslationTable::TranslationColumn, tr("Load  Destination File from Text"));
}

void FileCommands::saveColumnAsText(int column, const QString& title)
{
    const auto name = m_commands.dialogs().saveFileName({title, TextFileFilters});
    if (name)
        m_session.saveColumn(column, toFileName(*name));
}

void FileCommands::loadColumnFromText(int column, const QString& title)
{
    const auto name = m_commands.dialogs().openFileName({title, TextFileFilters});
    // A cancelled dialog leaves the column as it is.
    if (!name)
        return;
    m_session.loadColumn(column, toFileName(*name));
}
