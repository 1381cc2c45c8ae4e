#include "CommandRunner.h"

#include "Lang.h"
#include "QtUserDialogs.h"

#include <QWidget>
#include <new>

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
        m_dialogs->showError(QString::fromLocal8Bit(error.what()));
    } catch (const std::bad_alloc&) {
        m_dialogs->showError(tr("Out of memory"));
    }
    return false;
}

void CommandRunner::showMessages(const QString& title, const MessageList& messages)
{
    if (!messages.isEmpty())
        m_dialogs->showMessages(title, messages, [this](int row) { emit goToRowRequested(row); });
}
