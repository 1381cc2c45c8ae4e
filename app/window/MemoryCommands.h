// The window's hold on the translation memory: the file or server it uses (a
// setting of its own, the program's data folder by default), the languages of the
// files open, and the one message that says when the memory went off.
#pragma once

#include "DocumentUnits.h"

#include <QObject>
#include <optional>

class CommandRunner;
class QWidget;
class TranslationSession;

class MemoryCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* FileSetting = "memory/file";

    MemoryCommands(TranslationSession& session, CommandRunner& commands, QWidget* window);

    // Opens the memory the settings name, or the default one.
    void openChosenMemory();
    // Tools > Memory File...: another file, new or existing.
    void chooseMemoryFile();
    // Tools > Memory Server...: a team's memory on a PostgreSQL server.
    void chooseMemoryServer();
    // Tools > Memory Languages...: the languages of the files open.
    void chooseLanguages();
    // The memory's languages for the files open; asks when the headers do
    // not name them. nullopt when the user gave none.
    std::optional<DocumentUnits::Languages> languagesOrAsk();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    std::optional<DocumentUnits::Languages> askLanguages();

    TranslationSession& m_session;
    CommandRunner& m_commands;
    QWidget* m_window;
};
