// Tools > Fill from Memory...: fills the untranslated rows from the memory.
// The lookups run off the window's thread, on a connection of their own,
// while a modal progress dialog keeps the table as it is; the fills then
// become one undoable step.
#pragma once

#include "DocumentUnits.h"
#include "MemoryFill.h"

#include <QObject>
#include <optional>

class CommandRunner;
class MemoryCommands;
class QWidget;
class TranslationSession;

class MemoryFillCommand : public QObject
{
    Q_OBJECT

public:
    MemoryFillCommand(TranslationSession& session, CommandRunner& commands, MemoryCommands& memory,
                      QWidget* window);

    void fillFromMemory();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    // nullopt when the user cancelled, or the memory failed.
    std::optional<MemoryFill::Result> lookUp(const DocumentUnits::Languages& languages,
                                             int minimum);
    static QString summary(const MemoryFill::Result& result);

    TranslationSession& m_session;
    CommandRunner& m_commands;
    MemoryCommands& m_memory;
    QWidget* m_window;
};
