// What the window does with files: opening them (from a dialog, the recent
// files, a drop or the command line), the question before unsaved changes
// are set aside, the offer to restore changes from an earlier session,
// saving, the header dialogs and the column text files.
#pragma once

#include "TranslationSession.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <string>

class CommandRunner;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QWidget;
class TF_binheader;

class FileCommands : public QObject
{
    Q_OBJECT

public:
    using OpenKind = TranslationSession::OpenKind;

    // The dialogs are shown over `window`, which owns the commands; the
    // recent files are listed in `recentMenu` whenever it opens.
    FileCommands(TranslationSession& session, CommandRunner& commands, QMenu& recentMenu,
                 QWidget* window);

    static QStringList languageFileFilters();

    // One file opens as original and destination, two as original and then
    // destination.
    void openFiles(const QStringList& paths);
    // Asks for a file to open as `kind`.
    void open(OpenKind kind);

    void dragEnter(QDragEnterEvent* event);
    void drop(QDropEvent* event);

    // Before the table is replaced or the window closes: the close question.
    // False when the user keeps the changes (Cancel, or a save that failed).
    bool maySetChangesAside();
    bool isLanguageFileOrSaySo(const QString& path);
    void showNotLanguageFile(const QString& path);
    // Keeps the files just opened among the recent ones.
    void rememberOpenedFiles();

    // Saves when there are changes.
    void save();
    // Saves whether or not there are changes.
    void saveDestination();
    void saveDestinationAs();

    void showOriginalHeader();
    void editDestinationHeader();
    void showHeader(Lang::LangFileHeader& header, bool readOnly);

    void saveOriginalAsText();
    void saveDestinationAsText();
    void loadOriginalFromText();
    void loadDestinationFromText();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);
    // The destination's header was edited; its language may have changed.
    void destinationHeaderEdited();

private:
    enum class OverwriteAnswer
    {
        Overwrite,
        SaveElsewhere,
        Cancel
    };

    void openPath(OpenKind kind, const QString& path);
    void openPair(const QString& original, const QString& destination);
    bool mayOpen(OpenKind kind, const QString& path);
    void offerRecovery();
    void showRecentFiles();
    void openRecent(const QStringList& files);
    // Saves where the table belongs, asking for a name when it has none (or
    // an update made it an old translation); says why when there is nothing
    // to save. True when the file was written.
    bool saveOrSaveElsewhere();
    // Saves to `fileName` once the user agreed to what it overwrites; when
    // that fails, says why and asks for another name until a save succeeds
    // or the user cancels. True when the file was written.
    bool saveTo(std::optional<std::string> fileName);
    std::optional<std::string> askDestinationName();
    // Says so when no language file was opened.
    bool hasSomethingToSave();
    OverwriteAnswer confirmOverwrite(const std::string& fileName);
    void saveColumnAsText(int column, const QString& title);
    void loadColumnFromText(int column, const QString& title);

    TranslationSession& m_session;
    CommandRunner& m_commands;
    QMenu& m_recentMenu;
    TF_binheader* m_headerDialog;
};
