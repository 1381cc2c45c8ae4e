/*
 * Moves translations between the open session and other files: PO and XLIFF in both directions,
 * and the pair of files of an older version. Each command first collects its answers from the
 * dialogs and returns on a cancel before changing the session; then the session does the work, its
 * messages are taken and shown, and a status note gives the result. An import that finds an
 * invalid file ends with an error instead. updateFromOlder adds checks beforehand and runs its
 * work through m_commands.
 */
#include "ToolsCommands.h"

#include "CommandRunner.h"
#include "FileCommands.h"
#include "FileNames.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

namespace {

// Calls tr through ToolsCommands so that a free function's texts are looked up in that class's
// translation context.
QStringList poFileFilters()
{
    return {ToolsCommands::tr("PO File(*.po)"), ToolsCommands::tr("All Files(*.*)")};
}

QStringList xliffFileFilters()
{
    return {ToolsCommands::tr("XLIFF File(*.xlf *.xliff)"), ToolsCommands::tr("All Files(*.*)")};
}

} // namespace

ToolsCommands::ToolsCommands(TranslationSession& session, CommandRunner& commands,
                             FileCommands& files, QObject* parent)
    : QObject(parent), m_session(session), m_commands(commands), m_files(files)
{}

void ToolsCommands::exportPo()
{
    const auto name = m_commands.dialogs().saveFileName({tr("Export to PO"), poFileFilters()});
    if (!name)
        return;
    m_session.exportPo(toFileName(*name));
    m_commands.showMessages(tr("Rows not exported"), m_session.takeMessages());
    emit statusMessage(tr("Exported to %1.").arg(*name));
}

void ToolsCommands::importPo()
{
    const auto name = m_commands.dialogs().openFileName({tr("Import from PO"), poFileFilters()});
    if (!name)
        return;
    const PoImport::Result result = m_session.importPo(toFileName(*name));
    // An invalid file is reported by itself; the note with the number taken is for a file that
    // could be read.
    if (!result.validPo) {
        m_commands.dialogs().showError(
            QString::fromStdString(PoImport::ErrorText(name->toStdString(), result)));
        return;
    }
    m_commands.showMessages(tr("Entries not imported"), m_session.takeMessages());
    emit statusMessage(tr("%1 translation(s) taken from %2.").arg(result.taken).arg(*name));
}

void ToolsCommands::exportXliff()
{
    const int version = m_commands.dialogs().choose(
        {tr("Export to XLIFF"),
         tr("Which version of XLIFF? Every tool reads 1.2; choose 2.0 for a tool that asks "
            "for it."),
         {tr("XLIFF &1.2"), tr("XLIFF &2.0"), tr("Cancel")},
         0,
         2});
    // The answer is the button's place in the list: 0 for 1.2, 1 for 2.0, 2 for Cancel. Changing
    // their order means changing this test and the version picked below.
    if (version == 2)
        return;
    const auto name =
        m_commands.dialogs().saveFileName({tr("Export to XLIFF"), xliffFileFilters()});
    if (!name)
        return;
    m_session.exportXliff(toFileName(*name),
                          version == 0 ? XliffExport::Version::V1_2 : XliffExport::Version::V2_0);
    m_commands.showMessages(tr("Rows not exported"), m_session.takeMessages());
    emit statusMessage(tr("Exported to %1.").arg(*name));
}

void ToolsCommands::importXliff()
{
    const auto name =
        m_commands.dialogs().openFileName({tr("Import from XLIFF"), xliffFileFilters()});
    if (!name)
        return;
    const XliffImport::Result result = m_session.importXliff(toFileName(*name));
    if (!result.validXliff) {
        m_commands.dialogs().showError(
            QString::fromStdString(XliffImport::ErrorText(name->toStdString(), result)));
        return;
    }
    m_commands.showMessages(tr("Units not imported"), m_session.takeMessages());
    emit statusMessage(tr("%1 translation(s) taken from %2.").arg(result.taken).arg(*name));
}

// The original open is the new version; the translation of the old one
// moves over to it.
void ToolsCommands::updateFromOlder()
{
    // The new version must be open already, as the dialogs below ask for the old files alone.
    if (m_session.document().FOrigFileName().empty()) {
        m_commands.dialogs().showError(tr("Open the original of the new version first."));
        return;
    }
    const QStringList filters = FileCommands::languageFileFilters();
    const auto oldOriginal = m_commands.dialogs().openFileName({tr("Open Old Original"), filters});
    if (!oldOriginal)
        return;
    const auto oldDestination =
        m_commands.dialogs().openFileName({tr("Open Old Destination"), filters});
    if (!oldDestination)
        return;
    // The check tells the user itself, and || stops at the first refusal, so two bad files give
    // one message.
    if (!m_files.isLanguageFileOrSaySo(*oldOriginal) ||
        !m_files.isLanguageFileOrSaySo(*oldDestination))
        return;
    // The update reads the file as it is on the disk: changes in a journal
    // would be left behind, and then lost with the journal at the next save.
    if (m_session.hasEarlierChanges(toFileName(*oldDestination))) {
        m_commands.dialogs().showError(
            tr("%1 has unsaved changes from an earlier session. Open it and "
               "restore or discard them first.")
                .arg(*oldDestination));
        return;
    }
    // Asked last, once the files have passed the checks, so that the open work is not put in
    // question for an update that cannot start.
    if (!m_files.maySetChangesAside())
        return;
    // Keeps its default values if the update ends before the assignment, which is why the counts
    // below are shown just when completed is true.
    TranslationSession::UpdateResult result;
    const bool completed = m_commands.run([&] {
        result =
            m_session.updateFromOlderVersion(toFileName(*oldOriginal), toFileName(*oldDestination));
    });
    m_commands.showMessages(tr("Messages from the update"), m_session.takeMessages());
    // Tested before completed, so that a refused file gets its own message and no counts are
    // reported for it.
    if (!result.notLanguageFile.empty()) {
        m_files.showNotLanguageFile(toPath(result.notLanguageFile));
    } else if (completed) {
        m_files.rememberOpenedFiles();
        const TranslationUpdate::Counts& counts = result.counts;
        emit statusMessage(tr("Updated: %1 kept, %2 moved, %3 source changed, "
                              "%4 suggestions, %5 dropped.")
                               .arg(counts.kept)
                               .arg(counts.moved)
                               .arg(counts.sourceChanged)
                               .arg(counts.suggestions)
                               .arg(counts.dropped));
    }
}
