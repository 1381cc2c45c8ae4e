/*
 * Fills untranslated rows in two stages: a worker thread looks up matches without changing the
 * table, then the window's thread applies them all at once. The user first settles the languages
 * and the lowest match to accept. While the worker runs, a modal progress dialog shows its
 * progress and offers to cancel. The result or the error comes back as one Outcome, and only a
 * finished run without an error reaches the session.
 */
#include "MemoryFillCommand.h"

#include "ActivationKeeper.h"
#include "CodePage.h"
#include "CommandRunner.h"
#include "FillFromMemoryDialog.h"
#include "MemoryCommands.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Carries both endings of a lookup through the future as an ordinary value, so the waiting side
// needs no exception handling.
struct Outcome
{
    MemoryFill::Result result;
    QString error; // why the memory failed; empty when it did not
};

// Runs on a thread of its own: a memory connection must not be shared
// between threads, nor a code page's converters.
void lookUpRows(QPromise<Outcome>& promise, const TranslationTable& table,
                const QString& memoryPath, const QByteArray& codePageName,
                const DocumentUnits::Languages& languages, int minimum)
{
    promise.setProgressRange(0, table.rowCount());
    try {
        const TranslationMemory memory(memoryPath);
        const CodePage codePage(codePageName);
        // The callback runs after progress in the rows and does two jobs: it reports how many are
        // done, and it returns false once the future was cancelled, which tells the fill to stop.
        promise.addResult(Outcome{MemoryFill::fill(table, memory, codePage, languages, minimum,
                                                   [&promise](int rowsDone) {
                                                       promise.setProgressValue(rowsDone);
                                                       return !promise.isCanceled();
                                                   }),
                                  {}});
    } catch (const MemoryError& error) {
        // The error only travels as text from here. Turning the memory off touches the session, so
        // that is left to lookUp() on the window's thread.
        promise.addResult(Outcome{{}, QString::fromUtf8(error.what())});
    }
}

} // namespace

MemoryFillCommand::MemoryFillCommand(TranslationSession& session, CommandRunner& commands,
                                     MemoryCommands& memory, QWidget* window)
    : QObject(window), m_session(session), m_commands(commands), m_memory(memory), m_window(window)
{}

void MemoryFillCommand::fillFromMemory()
{
    if (!m_session.memory().isOn()) {
        m_commands.dialogs().showError(tr("The translation memory is off."));
        return;
    }
    // An empty answer means there is no language pair to look up, so the command ends before its
    // own dialog opens.
    const auto languages = m_memory.languagesOrAsk();
    if (!languages)
        return;
    FillFromMemoryDialog dialog(m_window);
    if (m_commands.dialogs().showModal(dialog) != QDialog::Accepted)
        return;
    const std::optional<MemoryFill::Result> result = lookUp(*languages, dialog.minimum());
    if (!result)
        return;
    m_session.fillFromMemory(result->fills);
    emit statusMessage(summary(*result));
}

std::optional<MemoryFill::Result>
MemoryFillCommand::lookUp(const DocumentUnits::Languages& languages, int minimum)
{
    // What the last save added is to be found too.
    m_session.memory().waitForWrites();
    const TranslationTable& table = m_session.table();
    QFutureWatcher<Outcome> watcher;
    // Declared first, it acts once the progress dialog is gone.
    const ActivationKeeper activation(m_window);
    QProgressDialog progress(tr("Looking up the untranslated rows in the memory..."), tr("Cancel"),
                             0, table.rowCount(), m_window);
    progress.setWindowTitle(tr("Fill from Memory"));
    // By default a QProgressDialog resets and hides itself when its value reaches the maximum.
    // With both switched off it stays until the finished signal accepts it, so reaching the last
    // row is not mistaken for the end of the work.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Both connections are made before the future is set, so that even a very short run cannot
    // finish unnoticed and leave the dialog open.
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress,
            &QProgressDialog::setValue);
    connect(&watcher, &QFutureWatcherBase::finished, &progress, &QDialog::accept);
    // The dialog is modal: nothing changes the table while the lookups read it.
    watcher.setFuture(QtConcurrent::run(lookUpRows, std::cref(table), m_session.memory().path(),
                                        m_session.codePage().name(), languages, minimum));
    const bool done = m_commands.dialogs().showModal(progress) == QDialog::Accepted;
    if (!done)
        watcher.cancel();
    // Cancelling only asks the worker to stop. It still holds a reference to the table until it
    // returns, so the wait is needed before the table may change again.
    watcher.waitForFinished();
    if (!done) {
        emit statusMessage(tr("Fill from Memory cancelled."));
        return std::nullopt;
    }
    // Read only after the cancelled case has left: a cancelled future may hold no result to take.
    Outcome outcome = watcher.result();
    if (!outcome.error.isEmpty()) {
        m_session.memory().turnOff(outcome.error);
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return, so without std::move the whole list of
    // fills would be copied.
    return std::move(outcome.result);
}

QString MemoryFillCommand::summary(const MemoryFill::Result& result)
{
    QString text = tr("Filled from memory: %1 at 100%, %2 below 100%.")
                       .arg(result.identical)
                       .arg(result.similar);
    // Rows without a usable match are mentioned only when there are some. With 12 identical, 3
    // similar and 0 unencodable, the text ends after "3 below 100%."
    if (result.unencodable > 0)
        text += tr(" %1 row(s) had only matches that the code page cannot hold.")
                    .arg(result.unencodable);
    return text;
}
