#include "MemoryFileCommands.h"

#include "BusyWork.h"
#include "CellText.h"
#include "CommandRunner.h"
#include "FileCommands.h"
#include "FileNames.h"
#include "MemoryLanguageDialog.h"
#include "MemorySearchDialog.h"
#include "Navigation.h"
#include "TmxFile.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

using BusyWork::runWithProgress;

// The most units one search lists.
constexpr int MostSearchResults = 500;

QStringList tmxFileFilters()
{
    return {MemoryFileCommands::tr("TMX File(*.tmx)"), MemoryFileCommands::tr("All Files(*.*)")};
}

// Remarks on the form of the files added do not concern the memory.
class IgnoredRemarks : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

MemoryFileCommands::MemoryFileCommands(TranslationSession& session, CommandRunner& commands,
                                       FileCommands& files, const Navigation& navigation,
                                       QWidget* window)
    : QObject(window), m_session(session), m_commands(commands), m_files(files),
      m_navigation(navigation), m_window(window)
{}

// The error box is part of the test: a false result means the user has already been told which
// memory is off, so callers return without a message of their own.
bool MemoryFileCommands::memoryIsOnOrSaySo()
{
    if (m_session.memory().isOn())
        return true;
    m_commands.dialogs().showError(
        tr("The translation memory %1 is turned off. Choose a memory under Tools > Memory File.")
            .arg(QDir::toNativeSeparators(m_session.memory().path())));
    return false;
}

// A store that fails while the memory is written turns it off, as a failed
// save's does.
void MemoryFileCommands::memoryFailed(const std::exception& error)
{
    m_session.memory().turnOff(QString::fromUtf8(error.what()));
}

void MemoryFileCommands::addFiles()
{
    if (!memoryIsOnOrSaySo())
        return;
    UserDialogs& dialogs = m_commands.dialogs();
    const QStringList filters = FileCommands::languageFileFilters();
    const auto original = dialogs.openFileName({tr("Add to Memory: Original"), filters});
    if (!original)
        return;
    const auto destination = dialogs.openFileName({tr("Add to Memory: Destination"), filters});
    if (!destination || !m_files.isLanguageFileOrSaySo(*original) ||
        !m_files.isLanguageFileOrSaySo(*destination))
        return;
    IgnoredRemarks remarks;
    TranslationDocument pair(remarks);
    if (const auto refused = pair.OpenFilePair(toFileName(*original), toFileName(*destination))) {
        m_files.showNotLanguageFile(toPath(*refused));
        return;
    }
    const auto languages = languagesOf(pair);
    if (!languages)
        return;
    const std::vector<MemoryUnit> units = DocumentUnits::translatedRows(
        pair.table(), m_session.codePage(), *languages, fileNameOf(*destination));
    std::int64_t added = 0;
    try {
        added = runWithProgress(tr("Adding %1 to the memory...").arg(fileNameOf(*destination)),
                                m_window, [&units, path = m_session.memory().path()] {
                                    return TranslationMemory(path).add(units);
                                });
    } catch (const MemoryError& error) {
        memoryFailed(error);
        return;
    }
    emit statusMessage(tr("Added to the memory from %1: %2 units, %3 new.")
                           .arg(fileNameOf(*destination))
                           .arg(units.size())
                           .arg(added));
}

// What the headers name, else what the user gives; a destination that still
// has the original's header names no language of its own.
std::optional<DocumentUnits::Languages>
MemoryFileCommands::languagesOf(const TranslationDocument& pair)
{
    const CodePage& codePage = m_session.codePage();
    const auto source = DocumentUnits::headerLanguage(pair.FOrigHeader(), codePage);
    auto target = DocumentUnits::headerLanguage(pair.FDestHeader(), codePage);
    // Two headers that both give "German" leave the source as German and the target empty, so the
    // dialog below opens with only the source filled in. Two headers without a language also
    // compare equal, and both fields start blank.
    if (target == source)
        target.reset();
    if (source && target)
        return DocumentUnits::Languages{*source, *target};
    MemoryLanguageDialog dialog({source.value_or(QString()), target.value_or(QString())}, m_window);
    if (m_commands.dialogs().showModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Reached only after the dialog was accepted. Cancelling gives nullopt instead, on which
    // addFiles() ends without touching the memory.
    return dialog.languages();
}

void MemoryFileCommands::importTmx()
{
    if (!memoryIsOnOrSaySo())
        return;
    const auto name = m_commands.dialogs().openFileName({tr("Import TMX"), tmxFileFilters()});
    if (!name)
        return;
    TmxFile::ImportCounts counts;
    try {
        // The two exceptions have different consequences. Refused concerns the chosen file, so its
        // reason is shown and the memory stays on; MemoryError concerns the store and turns the
        // memory off.
        counts = runWithProgress(tr("Importing %1...").arg(fileNameOf(*name)), m_window,
                                 [file = *name, path = m_session.memory().path()] {
                                     TranslationMemory memory(path);
                                     return TmxFile::Import(file, memory);
                                 });
    } catch (const TmxFile::Refused& refused) {
        m_commands.dialogs().showError(QString::fromUtf8(refused.what()));
        return;
    } catch (const MemoryError& error) {
        memoryFailed(error);
        return;
    }
    emit statusMessage(tr("Imported from %1: %2 units, %3 new.")
                           .arg(fileNameOf(*name))
                           .arg(counts.units)
                           .arg(counts.added));
}

// The units of the files' language pair when it is known, else all.
void MemoryFileCommands::exportTmx()
{
    if (!memoryIsOnOrSaySo())
        return;
    const auto name = m_commands.dialogs().saveFileName({tr("Export TMX"), tmxFileFilters()});
    if (!name)
        return;
    const auto pair = m_session.memoryLanguages();
    // Without a known pair both languages are empty strings, which Export receives in place of a
    // filter. `pair` itself is kept, because the closing message depends on whether it was known.
    const DocumentUnits::Languages languages = pair.value_or(DocumentUnits::Languages{});
    m_session.memory().waitForWrites(); // the last save's rows go along
    TmxFile::ExportCounts counts;
    try {
        counts = runWithProgress(tr("Exporting to %1...").arg(fileNameOf(*name)), m_window,
                                 [file = *name, languages, path = m_session.memory().path()] {
                                     // This connection is separate from the one that saves rows,
                                     // which is why pending writes must be finished before it
                                     // starts to read.
                                     const TranslationMemory memory(path);
                                     return TmxFile::Export(memory, file, languages.source,
                                                            languages.target);
                                 });
    } catch (const MemoryError& error) {
        // Unlike a failed import, this does not go through memoryFailed(): the session keeps its
        // memory on after an export that did not succeed.
        m_commands.dialogs().showError(QString::fromUtf8(error.what()));
        return;
    }
    // Units left out do not make the export fail. The user gets this message first and then the
    // usual note with the number of units written.
    if (counts.leftOut > 0)
        m_commands.dialogs().showError(
            tr("%1 units hold characters that XML cannot hold and were left out.")
                .arg(counts.leftOut));
    emit statusMessage(
        pair ? tr("Exported %1 units (%2 to %3) to %4.")
                   .arg(counts.written)
                   .arg(pair->source, pair->target, *name)
             : tr("Exported all %1 units of the memory to %2.").arg(counts.written).arg(*name));
}

void MemoryFileCommands::searchMemory()
{
    if (!memoryIsOnOrSaySo())
        return;
    // Created at the first search and kept for later ones. The window is its parent and deletes
    // it, so the pointer is not released here. Creating it once also keeps translationChosen
    // connected once; a second connection would take each chosen translation twice.
    if (!m_searchDialog) {
        m_searchDialog = new MemorySearchDialog(
            [this](const QString& words) { return search(words); }, m_window);
        connect(m_searchDialog, &MemorySearchDialog::translationChosen, this,
                &MemoryFileCommands::useTranslation);
    }
    m_searchDialog->showForSearch();
}

std::vector<MemoryUnit> MemoryFileCommands::search(const QString& words)
{
    // The dialog stays usable between commands, so the memory can have been turned off since
    // searchMemory() checked it. The pointer is therefore fetched anew for each search and not
    // kept.
    const TranslationMemory* memory = m_session.memory().memory();
    if (!memory) {
        // Called for its message alone; the search then lists nothing.
        memoryIsOnOrSaySo();
        return {};
    }
    try {
        return memory->search(words, MostSearchResults);
    } catch (const MemoryError& error) {
        memoryFailed(error);
        // An empty list lets the dialog carry on after the failure. The next search finds the
        // memory off and says so.
        return {};
    }
}

// As a suggestion of the reading pane is taken: one undoable step.
void MemoryFileCommands::useTranslation(const QString& translation)
{
    const int row = m_navigation.currentTableRow();
    // The current row is -1 when the filter shows none, and a row without a key has no item to
    // translate. Both are turned away before anything is encoded.
    if (row < 0 || !m_session.table().hasRowKey(row)) {
        m_commands.dialogs().showError(tr("Go to a row with an item to take the translation."));
        return;
    }
    // Line breaks are turned into their one-line form before encoding, since a cell holds one
    // line. An empty result means that some character has no place in the code page; the row is
    // then left as it was.
    const auto bytes = m_session.codePage().encode(CellText::toOneLine(translation));
    if (!bytes) {
        m_commands.dialogs().showError(
            tr("The code page %1 cannot hold the translation \"%2\".")
                .arg(QString::fromLatin1(m_session.codePage().name()), translation));
        return;
    }
    m_session.useEarlierTranslation(row, *bytes);
    emit statusMessage(tr("Translation taken from the memory."));
}
