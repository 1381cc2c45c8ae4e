// The main window: the translation table in a grid under its column header,
// the edit line, the status bar and the menu with the file commands.
#pragma once

#include "StringGrid.h"
#include "TranslationSession.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class CodePageValidator;
class CommandRunner;
class CurrentRowEditor;
class QAction;
class QHeaderView;
class QLabel;
class LineEditor;
class FindBar;
class QDockWidget;
class QListView;
class QMenu;
class QTimer;
class QToolButton;
class ReadingPane;
class RowFilterModel;
class SectionListModel;
class TextSearch;
class TF_binheader;
class TranslationModel;
class UserDialogs;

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
    enum class RowFilter
    {
        AllRows,
        Unfinished,
        SameAsSource,
        SourceChanged,
        MatchingFind,
        WithWarnings,
    };
    void undoOrRedo(bool undo);
    void useSuggestion(int index);
    void fillIdenticalClick();
    void goToUnfinished(bool forward);
    void goToWarning(bool forward);
    void acceptAndNext();
    void goToRowClick();
    void copySourceClick();
    void setRowFilter(RowFilter filter);
    void openFindBar(bool replacing);
    void findNext(bool forward);
    void replaceCurrent();
    void replaceAll();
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
    TF_binheader* F_binheader;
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
    void showRecentFiles();
    void openRecent(const QStringList& files);
    void rememberOpenedFiles();
    void restoreSettings();
    void saveSettings() const;
    void keepOnScreen();
    void showCodePage();
    void exportPoClick();
    void importPoClick();
    void updateFromOlderClick();
    void buildFormsPanel();
    void bindFindBar();
    void currentRowChanged(int row);
    void showStatusLine();
    QString hiddenWarningText() const;
    void showWrapped(bool forward);
    void goToTableRow(int row, StringGrid::Placement placement = StringGrid::Placement::Nearest);
    // Goes to the first row that `next` finds from the current one and the
    // filter shows; says so when the search went round an end.
    bool goToFoundRow(const std::function<std::optional<int>(int from, bool& wrapped)>& next,
                      bool forward, int tries);
    void searchChanged();
    void showWhetherRowsShown();
    void bindEditing();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        void (TF_LangMain::*handler)(), bool shown = true);
    QAction* addSeparator(QMenu* menu, const char* name, bool shown = true);

    void openLanguageFile(OpenKind kind, const QString& title);
    void openPath(OpenKind kind, const QString& path);
    void openPair(const QString& original, const QString& destination);
    bool mayOpen(OpenKind kind, const QString& path);
    bool isLanguageFileOrSaySo(const QString& path);
    void showNotLanguageFile(const QString& path);
    // Before the table is replaced or the window closes: the close question.
    // False when the user keeps the changes (Cancel, or a save that failed).
    bool maySetChangesAside();
    void offerRecovery();
    enum class OverwriteAnswer
    {
        Overwrite,
        SaveElsewhere,
        Cancel
    };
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
    void updateTitle();
    void saveColumnAsText(int column, const QString& title);
    void loadColumnFromText(int column, const QString& title);
    void showRefused(const QString& character);

    TranslationSession* m_session;
    CodePageValidator* m_cellValidator;
    QLabel* m_statusLine;
    RowFilterModel* m_rows;
    SectionListModel* m_sections;
    std::unique_ptr<TextSearch> m_search;
    using FixedWidths = std::array<int, TranslationTable::TranslationColumn>;
    FixedWidths m_fixedWidths{}; // the widths the user gave the fixed columns
    bool m_fittingColumns = false;
    QTimer* m_recount; // the find bar's count, after a change of the table
    RowFilter m_rowFilter = RowFilter::AllRows;
    int m_shownTableRow = -1; // the table row last made current
    QLabel* m_progress;
    QLabel* m_warnings;
    QToolButton* m_codePageField;
    CommandRunner* m_commands;
    CurrentRowEditor* m_rowEditor;
};
