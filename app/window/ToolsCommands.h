// The Tools menu's commands: the translations to and from PO and XLIFF files, and the
// update of a translation made for an older version of the original.
#pragma once

#include <QObject>

class CommandRunner;
class FileCommands;
class TranslationSession;

class ToolsCommands : public QObject
{
    Q_OBJECT

public:
    // `files` asks before unsaved changes are set aside and checks the files
    // chosen; the commands belong to `parent`.
    ToolsCommands(TranslationSession& session, CommandRunner& commands, FileCommands& files,
                  QObject* parent);

    void exportPo();
    void importPo();
    void exportXliff();
    void importXliff();
    void updateFromOlder();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    TranslationSession& m_session;
    CommandRunner& m_commands;
    FileCommands& m_files;
};
