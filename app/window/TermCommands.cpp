/*
 * Runs the glossary commands as a series of questions, for languages, a term or a file name, where
 * a cancel ends the command without a change. A single term goes through m_glossary, while import
 * and export open their own Glossary on the same path inside BusyWork. Glossary errors and refused
 * files end in an error dialog, success in statusMessage.
 */
#include "TermCommands.h"

#include "AddTermDialog.h"
#include "BusyWork.h"
#include "CommandRunner.h"
#include "GlossaryFile.h"
#include "MemoryCommands.h"
#include "SessionGlossary.h"
#include "UserDialogs.h"

#include <QFileInfo>

namespace {

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

TermCommands::TermCommands(SessionGlossary& glossary, CommandRunner& commands,
                           MemoryCommands& memory, QWidget* window)
    : QObject(window), m_glossary(glossary), m_commands(commands), m_memory(memory),
      m_window(window)
{}

// Takes the pair from m_memory, so the glossary and the memory work on the same languages; no
// value means the command has to stop.
std::optional<LanguagePair> TermCommands::languagesOrAsk()
{
    const auto languages = m_memory.languagesOrAsk();
    if (!languages)
        return std::nullopt;
    return LanguagePair{languages->source, languages->target};
}

void TermCommands::showError(const std::exception& error)
{
    m_commands.dialogs().showError(QString::fromUtf8(error.what()));
}

void TermCommands::addTerm(const QString& source, const QString& translation)
{
    // Just the presence of an answer matters here: the pair itself is not passed on, and without
    // one the dialog is not opened.
    if (!languagesOrAsk())
        return;
    AddTermDialog dialog(source, translation, m_window);
    if (m_commands.dialogs().showModal(dialog) != QDialog::Accepted)
        return;
    const GlossaryTerm term = dialog.term();
    try {
        m_glossary.addTerm(term);
    } catch (const GlossaryError& error) {
        showError(error);
        return;
    }
    emit statusMessage(tr("Added the term \"%1\" to the glossary.").arg(term.source));
}

// A file refused halfway adds nothing: the import is one transaction.
void TermCommands::importGlossary()
{
    const auto name = m_commands.dialogs().openFileName(
        {tr("Import Glossary"), {tr("Glossary Files(*.tbx *.csv *.tsv)"), tr("All Files(*.*)")}});
    if (!name)
        return;
    const auto languages = languagesOrAsk();
    if (!languages)
        return;
    GlossaryFile::ImportCounts counts;
    try {
        // The work gets copies of the file name, languages and path and opens its own Glossary, so
        // it touches neither this object nor m_glossary.
        counts = BusyWork::runWithProgress(
            tr("Importing %1...").arg(fileNameOf(*name)), m_window,
            [file = *name, languages = *languages, path = m_glossary.path()] {
                Glossary glossary(path);
                return GlossaryFile::import(file, languages, glossary);
            });
    } catch (const GlossaryFile::Refused& refused) {
        showError(refused);
        return;
    } catch (const GlossaryError& error) {
        showError(error);
        return;
    }
    // The terms were written through another Glossary, so m_glossary has to load them; both error
    // paths return before this.
    m_glossary.reload();
    emit statusMessage(tr("Imported from %1: %2 terms, %3 new.")
                           .arg(fileNameOf(*name))
                           .arg(counts.terms)
                           .arg(counts.added));
}

// The terms of the files' language pair when it is known, else all.
void TermCommands::exportGlossary()
{
    const auto name = m_commands.dialogs().saveFileName(
        {tr("Export Glossary"), {tr("TBX File(*.tbx)"), tr("All Files(*.*)")}});
    if (!name)
        return;
    std::int64_t written = 0;
    try {
        // Does not ask for languages: without a known pair, a default LanguagePair tells exportTbx
        // to write all terms. The Glossary is const and no reload follows.
        written = BusyWork::runWithProgress(
            tr("Exporting to %1...").arg(fileNameOf(*name)), m_window,
            [file = *name, languages = m_glossary.languages().value_or(LanguagePair{}),
             path = m_glossary.path()] {
                const Glossary glossary(path);
                return GlossaryFile::exportTbx(glossary, file, languages);
            });
    } catch (const GlossaryError& error) {
        showError(error);
        return;
    }
    emit statusMessage(tr("Exported %1 terms to %2.").arg(written).arg(*name));
}
