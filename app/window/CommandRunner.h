// What every command of the window shares: the dialogs through which it asks
// the user, and the ending of a command on a stream error or when memory runs
// out. The concerns of the window hold it, so that tests can answer their
// questions through one setting.
#pragma once

#include "ListedMessage.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;
class UserDialogs;

class CommandRunner : public QObject
{
    Q_OBJECT

public:
    // The Qt dialogs are shown over `window`, which also owns the runner.
    explicit CommandRunner(QWidget* window);
    ~CommandRunner() override;

    UserDialogs& dialogs() const { return *m_dialogs; }
    // Replaces the Qt dialogs, e.g. by scripted answers; not owned.
    void setDialogs(UserDialogs& dialogs) { m_dialogs = &dialogs; }

    // Runs a command; a stream error or running out of memory ends it and is
    // shown. False on an error.
    bool run(const std::function<void()>& command);
    // Lists a command's messages, if there are any, under `title`; choosing
    // one with a row asks to go there.
    void showMessages(const QString& title, const MessageList& messages);

signals:
    void goToRowRequested(int tableRow);

private:
    std::unique_ptr<UserDialogs> m_qtDialogs;
    UserDialogs* m_dialogs;
};
