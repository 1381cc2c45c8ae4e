// The commands that fill the translation memory from files and take units
// out of it: pairs of language files, TMX in and out, and its concordance.
#pragma once

#include "DocumentUnits.h"

#include <QObject>
#include <optional>
#include <vector>

class CommandRunner;
class FileCommands;
class MemorySearchDialog;
class Navigation;
class QWidget;
class TranslationDocument;
class TranslationSession;

class MemoryFileCommands : public QObject
{
    Q_OBJECT

public:
    // `files` checks the files chosen; the search takes translations into the
    // current row of `navigation`. The commands belong to `window`.
    MemoryFileCommands(TranslationSession& session, CommandRunner& commands, FileCommands& files,
                       const Navigation& navigation, QWidget* window);

    // Tools > Add Files to Memory...: the translated rows of an original and
    // its destination, not the files open.
    void addFiles();
    // Tools > Import TMX... and Export TMX...
    void importTmx();
    void exportTmx();
    // Edit > Search Memory...
    void searchMemory();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    bool memoryIsOnOrSaySo();
    std::optional<DocumentUnits::Languages> languagesOf(const TranslationDocument& pair);
    std::vector<MemoryUnit> search(const QString& words);
    void useTranslation(const QString& translation);
    void memoryFailed(const std::exception& error);

    TranslationSession& m_session;
    CommandRunner& m_commands;
    FileCommands& m_files;
    const Navigation& m_navigation;
    QWidget* m_window;
    MemorySearchDialog* m_searchDialog = nullptr;
};
