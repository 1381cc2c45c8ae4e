/*
 * Runs the window's commands and puts their outcome before the user. A command goes through run(),
 * which turns a stream error or exhausted memory into an error dialog and a false result, while
 * showMessages() lists what a command left to say. Both speak through one dialogs pointer.
 */
#include "CommandRunner.h"

#include "Lang.h"
#include "MessageWording.h"
#include "QtUserDialogs.h"

#include <QFile>
#include <QStringList>
#include <QWidget>
#include <new>

namespace {

// In the user's language; the file names it quotes are the system's bytes.
QString wordingOf(const Lang::StreamError& error)
{
    // Without a format there is nothing to translate, so the error's own text is shown, read in
    // the system's encoding.
    const MessageText& wording = error.wording();
    if (!wording.format)
        return QString::fromLocal8Bit(error.what());
    QStringList arguments;
    for (const std::string& argument : wording.arguments)
        arguments.append(QFile::decodeName(QByteArray::fromStdString(argument)));
    return MessageWording::translated(wording.format, arguments);
}

} // namespace

CommandRunner::CommandRunner(QWidget* window)
    : QObject(window), m_qtDialogs(std::make_unique<QtUserDialogs>(window)),
      m_dialogs(m_qtDialogs.get())
{}

CommandRunner::~CommandRunner() = default;

bool CommandRunner::run(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const Lang::StreamError& error) {
        m_dialogs->showError(wordingOf(error));
    } catch (const std::bad_alloc&) {
        // Other exceptions are not caught here and pass on to the caller.
        m_dialogs->showError(tr("Out of memory"));
    }
    return false;
}

void CommandRunner::showMessages(const QString& title, const MessageList& messages)
{
    if (!messages.isEmpty())
        m_dialogs->showMessages(title, messages, [this](int row) { emit goToRowRequested(row); });
}
