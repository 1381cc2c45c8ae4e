// The main window: the translation table in a grid under its column header,
// the edit line, the status bar and the menu with the file commands.
#pragma once

#include "StringGrid.h"
#include "TranslationSession.h"

#include <QMainWindow>
#include <QStringList>
#include <array>

class CodePageValidator;
class CommandRunner;
class CurrentRowEditor;
class FileCommands;
class QAction;
class QHeaderView;
class QLabel;
class LineEditor;
class FindBar;
class FindReplace;
class QDockWidget;
class QListView;
class Navigation;
class QMenu;
class QToolButton;
class ReadingPane;
class RowFilterModel;
class SectionListModel;
class SessionGlossary;
class TermCommands;
class SpellingCommands;
class MemoryCommands;
class MemoryFileCommands;
class MemoryFillCommand;
class ToolsCommands;
class TranslationModel;
class UserDialogs;
class WindowSettings;

class TF_LangMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_LangMain(QWidget* parent = nullptr);
    ~TF_LangMain() override;

    // The window's editing flags, for tests and benchmarks.
    struct TypingFlags
    {
        bool gridTyping;
        bool editTyping;
        bool modified;
    };
    TypingFlags typingFlags() const;

    TranslationSession& session() const { return *m_session; }
    const TranslationDocument& document() const { return m_session->document(); }
    TranslationModel* model() const { return m_session->model(); }
    StringGrid* grid() const { return Grid; }
    LineEditor* editLine() const { return Edit1; }
    QString statusText() const;
    const CodePage& codePage() const { return m_session->codePage(); }
    // Replaces the Qt dialogs, e.g. by scripted answers; not owned.
    void setUserDialogs(UserDialogs& dialogs);

    // The command line: one file opens as "&Open lgb File" does, two as
    // original and then destination.
    void openFiles(const QStringList& paths);

    // Window events.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void HeaderSectionResize();
    void stretchTranslationColumn();
    void fitColumns();

    // Menu commands.
    void OpenlgbFile1Click();
    void Save1Click();
    void TBopenfileClick();
    void SB_showheaderClick();
    void MU_OriginalFileHeader1Click();
    void SaveDestinationFile1Click();
    void SaveOriginalFileasText1Click();
    void SaveDestinationFileastext1Click();
    void SB_opendestClick();
    void SB_destheadClick();
    void SB_savedestClick();
    void M_savedestasClick();
    void M_exitClick();
    void M_aboutClick();

    // The workbench: moving to the rows that need work, finding, filtering.
    Navigation& navigation() const { return *m_navigation; }
    FindReplace& findReplace() const { return *m_findReplace; }
    void undoOrRedo(bool undo);
    void useSuggestion(int index);
    // Inserts the reading pane's term `index` (0 for Ctrl+Alt+1) at the caret.
    void insertTermTranslation(int index);
    void addTermClick();
    void fillIdenticalClick();
    void goToRowClick();
    void copySourceClick();
    // The table row of the current row; -1 when there is none.
    int currentTableRow() const;
    QString progressText() const;
    QString warningsText() const;

    void ShowHeader(Lang::LangFileHeader& header, bool readOnly);

    // Cell editing: the events of the grid and the edit line, handed to the
    // current row's editor.
    void GridGetEditText(int ARow, const QString& Value);
    void GridSetEditText(int ARow, const QString& Value);
    void GridKeyDown();
    void Edit1Change(const QString& Value);
    // True when the key is used up: Enter, Up and Down move between rows.
    bool Edit1KeyDown(int Key);

private:
    // Built with the layout and the menus; tests find them by type and object name.
    QWidget* Panel1;
    QStatusBar* StatusBar1;
    StringGrid* Grid;
    QHeaderView* Header;
    QMenu* M_file;
    QAction* M_openorig;
    QAction* M_origheader;
    QAction* N1;
    QAction* M_opendest;
    QMenu* M_recent;
    QAction* M_destheader;
    QAction* M_savedest;
    QAction* M_savedestas;
    QAction* N2;
    QMenu* M_help;
    QAction* M_about;
    QAction* N3;
    QAction* MU_OriginalFileHeader1;
    QAction* SaveDestinationFile1;
    QAction* SaveOriginalFileasText1;
    QAction* SaveDestinationFileastext1;
    QAction* N4;
    LineEditor* Edit1;
    QAction* OpenlgbFile1;
    QAction* Save1;
    QMenu* M_edit;
    QAction* Undo1;
    QAction* Redo1;
    QAction* CopySource1;
    QAction* FillIdentical1;
    QAction* Find1;
    QAction* Replace1;
    QAction* FindNext1;
    QAction* FindPrevious1;
    QMenu* M_go;
    QAction* NextUnfinished1;
    QAction* PreviousUnfinished1;
    QAction* AcceptAndNext1;
    QAction* GoToRow1;
    QAction* NextWarning1;
    QAction* PreviousWarning1;
    QMenu* M_view;
    QAction* AllRows1;
    QAction* UnfinishedRows1;
    QAction* SameAsSourceRows1;
    QAction* SourceChangedRows1;
    QAction* MatchingRows1;
    QAction* WarningRows1;
    QMenu* M_codePage;
    QMenu* M_tools;
    QAction* ExportPo1;
    QAction* ImportPo1;
    QAction* UpdateFromOlder1;
    FindBar* FindBar1;
    ReadingPane* ReadingPane1;
    QAction* ReadingPaneShown1;
    QDockWidget* FormsPanel;
    QListView* FormsList;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using OpenKind = TranslationSession::OpenKind;

    void buildLayout();
    void buildMenu();
    void buildEditMenu();
    void buildGoMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void showCodePage();
    void buildFormsPanel();
    void currentRowChanged(int row);
    void bindEditing();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        void (TF_LangMain::*handler)(), bool shown = true);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        const std::function<void()>& command, bool shown = true);
    QAction* addSeparator(QMenu* menu, const char* name, bool shown = true);

    void updateTitle();
    void showRefused(const QString& character);
    // The translation field that typing goes to: the edit line while it has
    // the focus, else the grid's cell editor.
    LineEditor* editedField() const;

    TranslationSession* m_session;
    CodePageValidator* m_cellValidator;
    QLabel* m_statusLine;
    RowFilterModel* m_rows;
    SectionListModel* m_sections;
    using FixedWidths = std::array<int, TranslationTable::TranslationColumn>;
    FixedWidths m_fixedWidths{}; // the widths the user gave the fixed columns
    bool m_fittingColumns = false;
    QLabel* m_progress;
    QLabel* m_warnings;
    QToolButton* m_codePageField;
    CommandRunner* m_commands;
    FileCommands* m_files;
    ToolsCommands* m_tools;
    SpellingCommands* m_spelling;
    MemoryCommands* m_memory;
    MemoryFileCommands* m_memoryFiles;
    MemoryFillCommand* m_memoryFill;
    SessionGlossary* m_glossary;
    TermCommands* m_terms;
    WindowSettings* m_settings;
    Navigation* m_navigation;
    FindReplace* m_findReplace;
    CurrentRowEditor* m_rowEditor;
};
