/*
 * Builds the main window and joins its parts. The session holds the document and its undo steps,
 * while separate command objects for files, memory, terms, finding and navigation do the work
 * behind the menus. Changes come back as session signals, which refresh the title, the code page
 * field, the counts and the reading pane. Typing in the grid and in the edit line meets in one row
 * editor. The widths the user gave the columns are kept apart from the widths in use, so a narrow
 * window can shrink columns and later give them back.
 */
#include "langmain.h"

#include "CodePageValidator.h"
#include "CommandRunner.h"
#include "CurrentRowEditor.h"
#include "FileCommands.h"
#include "FindBar.h"
#include "FindReplace.h"
#include "FrozenHeader.h"
#include "HeaderLanguage.h"
#include "LangAbout.h"
#include "LineEditor.h"
#include "MemoryCommands.h"
#include "MemoryFileCommands.h"
#include "MemoryFillCommand.h"
#include "Navigation.h"
#include "ReadingPane.h"
#include "RowFilterModel.h"
#include "SectionListModel.h"
#include "SessionGlossary.h"
#include "SpellingCommands.h"
#include "StringGrid.h"
#include "TermCommands.h"
#include "ToolsCommands.h"
#include "TranslationModel.h"
#include "UserDialogs.h"
#include "WindowSettings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

const QString Caption = QStringLiteral("Nolvane Language Translate Tool");

// The widths of Forms, Items, Original Text and Translate To, in that order. Those before the
// translation also start off m_fixedWidths; the last gives way to stretchTranslationColumn().
constexpr int HeaderSectionWidths[TranslationTable::ColumnCount] = {100, 128, 250, 300};
constexpr int InitialColumnWidth = 128;
constexpr int HeaderHeight = 17;
constexpr int StatusMessageMilliseconds = 5000;
constexpr int MinimumTranslationWidth = 120;

} // namespace

// The order of the steps matters. The reading pane made in buildLayout() needs the glossary,
// buildMenu() connects actions to m_navigation and m_findReplace, and buildFormsPanel(),
// FileCommands and SpellingCommands use menus that buildMenu() has made. The command objects
// created after the menu are reached through lambdas that read the members when an entry is
// chosen.
TF_LangMain::TF_LangMain(QWidget* parent)
    : QMainWindow(parent),
      m_session(new TranslationSession(CodePage::nameForLocale(QLocale()), this)),
      m_commands(new CommandRunner(this))
{
    setWindowTitle(Caption);
    // 810 x 602 with the window frame.
    resize(802, 575);
    move(207, 100);

    m_glossary = new SessionGlossary(*m_session, this);
    buildLayout();
    m_navigation =
        new Navigation(*m_session, *m_commands,
                       {*Grid, *m_rows, *Edit1, *StatusBar1, *m_statusLine, *ReadingPane1}, this);
    m_findReplace = new FindReplace(*m_session, *m_commands, *m_navigation, *FindBar1, *Grid, this);
    buildMenu();
    buildFormsPanel();
    bindEditing();
    m_files = new FileCommands(*m_session, *m_commands, *M_recent, this);
    m_tools = new ToolsCommands(*m_session, *m_commands, *m_files, this);
    m_memory = new MemoryCommands(*m_session, *m_commands, this);
    m_memory->openChosenMemory();
    m_memoryFiles = new MemoryFileCommands(*m_session, *m_commands, *m_files, *m_navigation, this);
    m_memoryFill = new MemoryFillCommand(*m_session, *m_commands, *m_memory, this);
    m_terms = new TermCommands(*m_glossary, *m_commands, *m_memory, this);
    m_spelling = new SpellingCommands(*m_session, *Grid, *Edit1, *M_view, this);
    FormCreate();
    showCodePage();
    m_settings = new WindowSettings(*this, *Header, *ReadingPaneShown1);
    // Restoring has to follow buildFormsPanel(), as restoreState() can place only docks that
    // exist. It also follows the connection to sectionResized, through which the restored widths
    // reach m_fixedWidths.
    m_settings->restore();
    setAcceptDrops(true);

    connect(m_session, &TranslationSession::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_session, &TranslationSession::fileNamesChanged, this, &TF_LangMain::updateTitle);
    connect(m_session, &TranslationSession::fileNamesChanged, this, &TF_LangMain::showCodePage);
    connect(m_session, &TranslationSession::codePageChanged, this, &TF_LangMain::showCodePage);
    connect(m_session, &TranslationSession::rowRestored, m_navigation,
            [this](int row) { m_navigation->goToTableRow(row); });
    connect(m_commands, &CommandRunner::goToRowRequested, m_navigation,
            [this](int row) { m_navigation->goToTableRow(row); });
    connect(m_navigation, &Navigation::currentRowChanged, this, &TF_LangMain::currentRowChanged);
    // One lambda serves the command objects, so their notes share the same stay of five seconds.
    const auto showNote = [this](const QString& text) {
        StatusBar1->showMessage(text, StatusMessageMilliseconds);
    };
    connect(m_files, &FileCommands::statusMessage, this, showNote);
    connect(m_tools, &ToolsCommands::statusMessage, this, showNote);
    connect(m_memory, &MemoryCommands::statusMessage, this, showNote);
    connect(m_memoryFiles, &MemoryFileCommands::statusMessage, this, showNote);
    connect(m_memoryFill, &MemoryFillCommand::statusMessage, this, showNote);
    connect(m_terms, &TermCommands::statusMessage, this, showNote);
    connect(m_glossary, &SessionGlossary::failed, this, showNote);
    connect(m_spelling, &SpellingCommands::statusMessage, this, showNote);
    // The Language field may now name another language.
    connect(m_files, &FileCommands::destinationHeaderEdited, this, &TF_LangMain::showCodePage);
    connect(m_files, &FileCommands::destinationHeaderEdited, m_glossary, &SessionGlossary::reload);
    // The counts and the reading pane are read afresh from the session at this signal. The pane is
    // given a table row, which a filter does not change.
    connect(m_session, &TranslationSession::statsChanged, this, [this] {
        m_progress->setText(progressText());
        m_warnings->setText(warningsText());
        ReadingPane1->showRow(currentTableRow());
        m_navigation->showStatusLine();
    });
    connect(ReadingPaneShown1, &QAction::toggled, m_navigation, &Navigation::showStatusLine);
    connect(m_session, &TranslationSession::recoveryJournalFailed, this,
            [this](const QString& reason) {
                // Without a time limit the warning stays until another message replaces it, as the
                // one below does once the journal works again.
                StatusBar1->showMessage(tr("Unsaved changes are not protected: %1.").arg(reason));
            });
    connect(m_session, &TranslationSession::recoveryJournalResumed, this, [this] {
        StatusBar1->showMessage(tr("Unsaved changes are protected again."),
                                StatusMessageMilliseconds);
    });
}

// The session, a child of the window, frees the files with the document.
TF_LangMain::~TF_LangMain() = default;

void TF_LangMain::setUserDialogs(UserDialogs& dialogs)
{
    m_commands->setDialogs(dialogs);
}

TF_LangMain::TypingFlags TF_LangMain::typingFlags() const
{
    return {m_rowEditor->gridTyping(), m_rowEditor->editTyping(), m_session->isModified()};
}

QString TF_LangMain::statusText() const
{
    return m_statusLine->text();
}

// Stacks the header, grid, find bar and reading pane in one column without gaps. Edit1 is created
// here, so that it can take its place in the tab order, but enters the layout in FormCreate().
void TF_LangMain::buildLayout()
{
    Panel1 = new QWidget(this);
    setCentralWidget(Panel1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Header = new FrozenHeader(TranslationTable::TranslationColumn, Panel1);
    // The model has no rows: it exists for the captions, while the strings are shown by the grid
    // below.
    auto* captions = new QStandardItemModel(0, TranslationTable::ColumnCount, Header);
    captions->setHorizontalHeaderLabels(
        {tr("Forms"), tr("Items"), tr("Original Text"), tr("Translate To")});
    Header->setModel(captions);
    Header->setSectionsMovable(false);
    Header->setSectionsClickable(false);
    Header->setHighlightSections(false);
    Header->setStretchLastSection(false);
    // With a minimum of 0 a section can shrink to nothing. HeaderSectionResize() then stops the
    // grid's column at 0 instead of passing on a negative width.
    Header->setMinimumSectionSize(0);
    Header->setMaximumSectionSize(10000);
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header->setSectionResizeMode(QHeaderView::Interactive);
    for (int section = 0; section < TranslationTable::ColumnCount; ++section)
        Header->resizeSection(section, HeaderSectionWidths[section]);
    // The handler that records widths is connected further down and does not see the resizing
    // above, so the first widths are copied by hand.
    std::copy_n(HeaderSectionWidths, m_fixedWidths.size(), m_fixedWidths.begin());
    // Standing alone, the header would take a share of the panel's height.
    Header->setFixedHeight(qMax(HeaderHeight, Header->fontMetrics().height() + 4));
    layout->addWidget(Header);

    Grid = new StringGrid(Panel1);
    m_rows = new RowFilterModel(this);
    // The grid shows the session's table through this filter, so a row's number in the grid can
    // differ from its number in the table. Code that talks to the session needs the table's
    // number, as currentTableRow() gives it.
    m_rows->setSourceModel(m_session->model());
    Grid->setModel(m_rows);
    for (int column = 0; column < TranslationTable::ColumnCount; ++column)
        Grid->setColumnWidth(column, InitialColumnWidth);
    layout->addWidget(Grid, 1);

    Edit1 = new LineEditor(Panel1);
    setTabOrder(Grid, Edit1);

    StatusBar1 = statusBar();
    m_statusLine = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_statusLine, 1);
    m_codePageField = new QToolButton(StatusBar1);
    m_codePageField->setObjectName(QStringLiteral("CodePageField"));
    m_codePageField->setAutoRaise(true);
    StatusBar1->addPermanentWidget(m_codePageField);
    // The field carries its suggestion in a property set by showCodePage(). A name there switches
    // the session to that code page at once; an empty value opens the menu of code pages instead.
    connect(m_codePageField, &QToolButton::clicked, this, [this] {
        const QByteArray suggested = m_codePageField->property("suggested").toByteArray();
        if (suggested.isEmpty())
            M_codePage->popup(m_codePageField->mapToGlobal(QPoint(0, 0)));
        else
            m_session->setCodePage(suggested);
    });
    m_warnings = new QLabel(warningsText(), StatusBar1);
    StatusBar1->addPermanentWidget(m_warnings);
    m_progress = new QLabel(progressText(), StatusBar1);
    StatusBar1->addPermanentWidget(m_progress);

    FindBar1 = new FindBar(Panel1);
    layout->addWidget(FindBar1);
    ReadingPane1 = new ReadingPane(*m_session, m_session->memory(), *m_glossary, Panel1);
    layout->addWidget(ReadingPane1);

    // The header scrolls sideways with the grid.
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, Header,
            &QHeaderView::setOffset);
    // Resizing a column before the translation changes the room left, so the translation column is
    // stretched again. A resize of the translation column itself skips that branch, which keeps
    // stretchTranslationColumn() from being called again through its own signal. Both cases end by
    // passing the widths on to the grid.
    connect(Header, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section != TranslationTable::TranslationColumn) {
            // A width the user gives a column is the one it returns to.
            if (!m_fittingColumns)
                m_fixedWidths[std::size_t(section)] = width;
            stretchTranslationColumn();
        }
        HeaderSectionResize();
    });
    // The viewport is watched rather than the window, because a dock or a vertical scroll bar that
    // appears also changes the room for the columns.
    Grid->viewport()->installEventFilter(this);
}

// Wraps a member function in a lambda, so that both kinds of menu entry are built by the overload
// below.
QAction* TF_LangMain::addCommand(QMenu* menu, const char* name, const QString& caption,
                                 void (TF_LangMain::*handler)(), bool shown)
{
    return addCommand(
        menu, name, caption, [this, handler] { (this->*handler)(); }, shown);
}

// The command is copied into the connection, so the caller's function need not outlive this call.
// It runs through CommandRunner instead of directly. An entry that is not shown is still created,
// named and connected.
QAction* TF_LangMain::addCommand(QMenu* menu, const char* name, const QString& caption,
                                 const std::function<void()>& command, bool shown)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    connect(action, &QAction::triggered, this, [this, command] { m_commands->run(command); });
    return action;
}

QAction* TF_LangMain::addSeparator(QMenu* menu, const char* name, bool shown)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    separator->setVisible(shown);
    return separator;
}

void TF_LangMain::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Gives the `shown` argument a readable name in the calls below. Entries made with it are
    // complete actions that the menu leaves out.
    constexpr bool hidden = false;

    M_file = menuBar()->addMenu(tr("&File"));
    M_file->setObjectName(QStringLiteral("M_file"));
    OpenlgbFile1 =
        addCommand(M_file, "OpenlgbFile1", tr("&Open lgb File"), &TF_LangMain::OpenlgbFile1Click);
    Save1 = addCommand(M_file, "Save1", tr("&Save"), &TF_LangMain::Save1Click);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = addSeparator(M_file, "N1");
    M_openorig = addCommand(M_file, "M_openorig", tr("&Open Original File..."),
                            &TF_LangMain::TBopenfileClick);
    M_origheader = addCommand(M_file, "M_origheader", tr("O&riginal File Header..."),
                              &TF_LangMain::SB_showheaderClick, hidden);
    MU_OriginalFileHeader1 =
        addCommand(M_file, "MU_OriginalFileHeader1", tr("Save Original File as Text"),
                   &TF_LangMain::MU_OriginalFileHeader1Click, hidden);
    SaveDestinationFile1 =
        addCommand(M_file, "SaveDestinationFile1", tr("&Save Destination File as text"),
                   &TF_LangMain::SaveDestinationFile1Click, hidden);
    N4 = addSeparator(M_file, "N4", hidden);
    SaveOriginalFileasText1 =
        addCommand(M_file, "SaveOriginalFileasText1", tr("Load Original File from Text"),
                   &TF_LangMain::SaveOriginalFileasText1Click, hidden);
    SaveDestinationFileastext1 =
        addCommand(M_file, "SaveDestinationFileastext1", tr("Load Destination File from text"),
                   &TF_LangMain::SaveDestinationFileastext1Click, hidden);
    N3 = addSeparator(M_file, "N3", hidden);
    M_opendest = addCommand(M_file, "M_opendest", tr("Open &Destination File..."),
                            &TF_LangMain::SB_opendestClick);
    M_recent = M_file->addMenu(tr("Open &Recent"));
    M_recent->setObjectName(QStringLiteral("M_recent"));
    M_destheader = addCommand(M_file, "M_destheader", tr("D&estination File Header..."),
                              &TF_LangMain::SB_destheadClick, hidden);
    M_savedest = addCommand(M_file, "M_savedest", tr("&Save Destination File..."),
                            &TF_LangMain::SB_savedestClick, hidden);
    M_savedestas = addCommand(M_file, "M_savedestas", tr("Save Destination File &As..."),
                              &TF_LangMain::M_savedestasClick, hidden);
    N2 = addSeparator(M_file, "N2");
    addCommand(M_file, "M_exit", tr("E&xit"), &TF_LangMain::M_exitClick);

    buildEditMenu();
    buildGoMenu();
    buildViewMenu();
    buildToolsMenu();

    M_help = menuBar()->addMenu(tr("&Help"));
    M_help->setObjectName(QStringLiteral("M_help"));
    M_about = addCommand(M_help, "M_about", tr("&About..."), &TF_LangMain::M_aboutClick);
}

// Joins the two places where a translation is typed, the grid's cell editor and Edit1. Signals
// from both go into m_rowEditor through the small handlers at the end, and its textChanged brings
// the row's text back to Edit1. The cell editor exists as soon as the grid does, so filter and
// validator can be set here once.
void TF_LangMain::bindEditing()
{
    m_rowEditor = new CurrentRowEditor(*Grid, this);
    connect(Grid, &StringGrid::editTextLoaded, this, &TF_LangMain::GridGetEditText);
    connect(Grid, &StringGrid::editTextSet, this, &TF_LangMain::GridSetEditText);
    connect(Grid, &StringGrid::keyPressed, this, &TF_LangMain::GridKeyDown);
    connect(Edit1, &LineEditor::textEdited, this, &TF_LangMain::Edit1Change);
    // The edit line follows the row's text; the cell editor follows the cell
    // itself, through the grid's model.
    const auto showInEdit1 = [this](const QString& text) {
        // Typed in the edit line, the text is there already: its caret stays.
        if (Edit1->text() != text)
            Edit1->setText(text);
    };
    connect(m_rowEditor, &CurrentRowEditor::textChanged, Edit1, showInEdit1);
    // The signal reports later changes; the text the row editor holds now needs this call.
    showInEdit1(m_rowEditor->text());
    Edit1->installEventFilter(this);
    Grid->cellEditor()->installEventFilter(this);

    // One validator serves both fields, so a character is refused alike in the cell and in the
    // line, with the same note from showRefused().
    m_cellValidator = new CodePageValidator(codePage(), 0, this);
    m_cellValidator->onRefused = [this](const QString& character) { showRefused(character); };
    Edit1->setValidator(m_cellValidator);
    Grid->cellEditor()->setValidator(m_cellValidator);
}

// Sees the events of the grid's viewport, Edit1 and the cell editor before they do. Returning true
// ends an event here, as for undo and redo; a paste is noted and goes on to its field.
bool TF_LangMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::Resize) {
        // A change of height alone leaves the room for the columns as it was, so the fit is
        // skipped.
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            fitColumns();
    }
    const bool inField = watched == Edit1 || watched == Grid->cellEditor();
    if (inField && event->type() == QEvent::KeyPress) {
        // The fields would keep Ctrl+Z to themselves; the table's steps come after theirs.
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is tested by hand because the platform's own Redo sequence need not include it.
        const bool redo = keyEvent->matches(QKeySequence::Redo) ||
                          keyEvent->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if (redo || keyEvent->matches(QKeySequence::Undo)) {
            undoOrRedo(!redo);
            return true;
        }
        // A paste is a step of its own, apart from the typing around it.
        if (keyEvent->matches(QKeySequence::Paste)) {
            // The first call closes the step typed before the paste. The zero timer makes the
            // second call once the event loop runs again, after the field has taken the pasted
            // text, so that typing afterwards starts a new step.
            m_session->endTypingStep();
            QTimer::singleShot(0, m_session, &TranslationSession::endTypingStep);
        }
    }
    // Keys typed in the line are offered to the row editor first; a false answer lets the key go
    // on to Edit1.
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

// Runs whenever the window is shown, not just the first time, so the placement is checked and the
// grid's widths are taken from the header again after a hide.
void TF_LangMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_settings->keepOnScreenWhenShown();
    FormShow();
}

// FormCloseQuery() replaces canClose with the answer about unsaved changes. A refusal keeps the
// window open and leaves the stored settings untouched. What is saved is m_fixedWidths, since the
// header may hold widths that fitColumns() has narrowed.
void TF_LangMain::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
    if (canClose)
        m_settings->save(m_fixedWidths);
}

void TF_LangMain::updateTitle()
{
    // With de.lng as the destination and en.lng as the original the title reads "de.lng[*]
    // (original: en.lng) - " and then the caption. An original without a destination reads
    // "Untitled[*] (original: en.lng)", and one file in both roles is named once.
    const TranslationDocument& opened = document();
    if (opened.FOrigFileName().empty() && opened.FDestFileName().empty()) {
        setWindowTitle(Caption);
        return;
    }
    const auto shownName = [](const std::string& fileName) {
        // The document keeps names as the bytes the file system uses, so they are decoded before
        // the last part of the path is cut out for display.
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName();
    };
    QString title =
        opened.FDestFileName().empty() ? tr("Untitled") : shownName(opened.FDestFileName());
    // Qt shows its modified mark at [*] while setWindowModified() is on and nothing there
    // otherwise. Without the placeholder, the connection to modifiedChanged would have no place to
    // show the mark.
    title += QStringLiteral("[*]");
    if (opened.FOrigFileName() != opened.FDestFileName())
        title += tr(" (original: %1)").arg(shownName(opened.FOrigFileName()));
    setWindowTitle(title + QStringLiteral(" - ") + Caption);
}

// ---- the workbench's menus

void TF_LangMain::buildEditMenu()
{
    M_edit = menuBar()->addMenu(tr("&Edit"));
    M_edit->setObjectName(QStringLiteral("M_edit"));
    Undo1 = M_edit->addAction(tr("&Undo"), this, [this] { undoOrRedo(true); });
    Undo1->setShortcut(QKeySequence::Undo);
    Redo1 = M_edit->addAction(tr("&Redo"), this, [this] { undoOrRedo(false); });
    Redo1->setObjectName(QStringLiteral("Redo1"));
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const QUndoStack& steps = m_session->undoStack();
    // The stack's signals report changes alone, so both actions get their starting state by hand:
    // nothing to undo or redo yet.
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    connect(&steps, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(&steps, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    M_edit->addSeparator();
    CopySource1 =
        addCommand(M_edit, "CopySource1", tr("Copy &Source"), &TF_LangMain::copySourceClick);
    CopySource1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    FillIdentical1 = addCommand(M_edit, "FillIdentical1", tr("Fill &Identical Sources"),
                                &TF_LangMain::fillIdenticalClick);
    // Ctrl+1 ... Ctrl+9 take over the reading pane's suggestions.
    for (int index = 0; index < ReadingPane::MaxSuggestions; ++index) {
        auto* use = new QAction(this);
        // The digit keys follow one another in Qt's numbering, so index 0 gives Ctrl+1 and index 8
        // gives Ctrl+9. This holds as long as MaxSuggestions is at most 9.
        use->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index)));
        connect(use, &QAction::triggered, this, [this, index] { useSuggestion(index); });
        // The action is in no menu; adding it to the window is what makes its shortcut work.
        addAction(use);
    }
    // Ctrl+Alt+1 ... Ctrl+Alt+9 insert the translations of the reading pane's terms.
    for (int index = 0; index < ReadingPane::MaxSuggestions; ++index) {
        auto* insert = new QAction(this);
        insert->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_1 + index)));
        connect(insert, &QAction::triggered, this, [this, index] { insertTermTranslation(index); });
        addAction(insert);
    }
    addCommand(M_edit, "AddTerm1", tr("Add &Term..."), &TF_LangMain::addTermClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    M_edit->addSeparator();
    Find1 = M_edit->addAction(tr("&Find..."), m_findReplace,
                              [this] { m_findReplace->openFindBar(false); });
    Find1->setShortcut(QKeySequence::Find);
    Replace1 = M_edit->addAction(tr("&Replace..."), m_findReplace,
                                 [this] { m_findReplace->openFindBar(true); });
    Replace1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    FindNext1 = M_edit->addAction(tr("Find &Next"), m_findReplace,
                                  [this] { m_findReplace->findNext(true); });
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindPrevious1 = M_edit->addAction(tr("Find Pre&vious"), m_findReplace,
                                      [this] { m_findReplace->findNext(false); });
    FindPrevious1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addCommand(M_edit, "SearchMemory1", tr("Search &Memory..."),
               [this] { m_memoryFiles->searchMemory(); });
}

// A line being edited undoes inside itself first, as users expect of a text
// field; then the steps of the whole table are undone.
void TF_LangMain::undoOrRedo(bool undo)
{
    if (auto* field = qobject_cast<LineEditor*>(QApplication::focusWidget())) {
        // Another LineEditor that has the focus is passed over, and the session's step is taken
        // instead.
        if (field == Grid->cellEditor() || field == Edit1) {
            // Once the field has nothing left to undo, the same key goes on to the session.
            // Repeated Ctrl+Z thus runs back through the typing and then through the table.
            if (undo ? field->isUndoAvailable() : field->isRedoAvailable()) {
                undo ? field->undo() : field->redo();
                return;
            }
        }
    }
    undo ? m_session->undo() : m_session->redo();
}

void TF_LangMain::useSuggestion(int index)
{
    const ReadingPane::Suggestion suggestion = ReadingPane1->suggestion(index);
    // The pane may show another row than the current one. Its suggestions then belong to a
    // different source and must not be written here.
    if (ReadingPane1->row() != currentTableRow())
        return;
    // A suggestion with a refusal is explained in the status bar instead of being used; one with
    // neither a refusal nor a translation does nothing.
    if (!suggestion.refusal.isEmpty())
        StatusBar1->showMessage(suggestion.refusal, StatusMessageMilliseconds);
    else if (!suggestion.translation.empty())
        m_session->useEarlierTranslation(currentTableRow(), suggestion.translation);
}

void TF_LangMain::insertTermTranslation(int index)
{
    const QString translation = ReadingPane1->termTranslation(index);
    if (ReadingPane1->row() != currentTableRow() || translation.isEmpty())
        return;
    // The term goes in at the caret or over the selection of the field, while useSuggestion()
    // hands the session a translation for the whole row.
    editedField()->insert(translation);
}

void TF_LangMain::addTermClick()
{
    // Both selections are passed as they are, even when empty: the source marked in the reading
    // pane and the translation marked in the field in use.
    m_terms->addTerm(ReadingPane1->selectedSourceText(), editedField()->selectedText());
}

void TF_LangMain::fillIdenticalClick()
{
    // The filling happens while the message is put together: the call changes the rows and returns
    // the count shown, which may be 0.
    StatusBar1->showMessage(tr("Filled %1 row(s).").arg(m_session->fillIdenticalSources()),
                            StatusMessageMilliseconds);
}

void TF_LangMain::buildGoMenu()
{
    M_go = menuBar()->addMenu(tr("&Go"));
    M_go->setObjectName(QStringLiteral("M_go"));
    NextUnfinished1 = M_go->addAction(tr("Next &Unfinished"), m_navigation,
                                      [this] { m_navigation->goToUnfinished(true); });
    NextUnfinished1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    PreviousUnfinished1 = M_go->addAction(tr("&Previous Unfinished"), m_navigation,
                                          [this] { m_navigation->goToUnfinished(false); });
    PreviousUnfinished1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    AcceptAndNext1 = M_go->addAction(tr("Accept and Next"), m_navigation,
                                     [this] { m_navigation->acceptAndNext(); });
    // Qt tells the main Return key from the Enter key of the number pad, so both are named.
    AcceptAndNext1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    M_go->addSeparator();
    GoToRow1 = addCommand(M_go, "GoToRow1", tr("&Go to Row..."), &TF_LangMain::goToRowClick);
    GoToRow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    M_go->addSeparator();
    NextWarning1 = M_go->addAction(tr("Next &Warning"), m_navigation,
                                   [this] { m_navigation->goToWarning(true); });
    NextWarning1->setShortcut(QKeySequence(Qt::Key_F8));
    PreviousWarning1 = M_go->addAction(tr("Previous Warning"), m_navigation,
                                       [this] { m_navigation->goToWarning(false); });
    PreviousWarning1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
}

void TF_LangMain::buildViewMenu()
{
    M_view = menuBar()->addMenu(tr("&View"));
    M_view->setObjectName(QStringLiteral("M_view"));
    // An action group is exclusive by default, so checking one filter unchecks the one before it.
    auto* filters = new QActionGroup(this);
    using RowFilter = Navigation::RowFilter;
    const auto addFilter = [&](const char* name, const QString& caption, RowFilter filter) {
        QAction* action = M_view->addAction(caption, m_navigation,
                                            [this, filter] { m_navigation->setRowFilter(filter); });
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        filters->addAction(action);
        // The filter can change without a click here, so the action also follows the signal and
        // checks itself when its own filter is chosen. setChecked() does not emit triggered, so
        // this does not set the filter a second time.
        connect(m_navigation, &Navigation::rowFilterChanged, action,
                [action, filter](RowFilter chosen) {
                    if (chosen == filter)
                        action->setChecked(true);
                });
        return action;
    };
    AllRows1 = addFilter("AllRows1", tr("&All Rows"), RowFilter::AllRows);
    UnfinishedRows1 = addFilter("UnfinishedRows1", tr("&Unfinished Rows"), RowFilter::Unfinished);
    SameAsSourceRows1 =
        addFilter("SameAsSourceRows1", tr("Same as Source"), RowFilter::SameAsSource);
    SourceChangedRows1 =
        addFilter("SourceChangedRows1", tr("Source &Changed"), RowFilter::SourceChanged);
    addFilter("FromMemoryRows1", tr("&From Memory"), RowFilter::FromMemory);
    MatchingRows1 =
        addFilter("MatchingRows1", tr("Rows &Matching the Find Text"), RowFilter::MatchingFind);
    WarningRows1 = addFilter("WarningRows1", tr("Rows with &Warnings"), RowFilter::WithWarnings);
    AllRows1->setChecked(true);
    M_view->addSeparator();

    ReadingPaneShown1 = M_view->addAction(tr("&Reading Pane"));
    ReadingPaneShown1->setObjectName(QStringLiteral("ReadingPaneShown1"));
    ReadingPaneShown1->setCheckable(true);
    ReadingPaneShown1->setChecked(true);
    // The pane follows toggled and not triggered, because WindowSettings::restore() sets the check
    // state from code, which emits toggled alone.
    connect(ReadingPaneShown1, &QAction::toggled, ReadingPane1, &QWidget::setVisible);
    M_codePage = M_view->addMenu(tr("Code &Page"));
    M_codePage->setObjectName(QStringLiteral("M_codePage"));
    auto* codePages = new QActionGroup(this);
    for (const CodePage::Known& known : CodePage::knownCodePages()) {
        const QByteArray name = known.name;
        QAction* action = M_codePage->addAction(
            QStringLiteral("%1 %2").arg(known.number).arg(QLatin1String(known.script)), this,
            [this, name] { m_session->setCodePage(name); });
        action->setCheckable(true);
        // showCodePage() compares this name with the one in use to decide which entry is checked.
        action->setData(name);
        codePages->addAction(action);
    }
}

void TF_LangMain::buildToolsMenu()
{
    M_tools = menuBar()->addMenu(tr("&Tools"));
    M_tools->setObjectName(QStringLiteral("M_tools"));
    // ToolsCommands is not made until after the menu. The lambda captures the window and reads
    // m_tools when the entry is chosen; a copy of the pointer taken here would be of no use. The
    // memory and glossary entries below rest on the same rule.
    ExportPo1 =
        addCommand(M_tools, "ExportPo1", tr("Export to PO..."), [this] { m_tools->exportPo(); });
    ImportPo1 =
        addCommand(M_tools, "ImportPo1", tr("Import from PO..."), [this] { m_tools->importPo(); });
    addCommand(M_tools, "ExportXliff1", tr("&Export to XLIFF..."),
               [this] { m_tools->exportXliff(); });
    addCommand(M_tools, "ImportXliff1", tr("&Import from XLIFF..."),
               [this] { m_tools->importXliff(); });
    M_tools->addSeparator();
    UpdateFromOlder1 = addCommand(M_tools, "UpdateFromOlder1", tr("&Update from Older Version..."),
                                  [this] { m_tools->updateFromOlder(); });
    M_tools->addSeparator();
    addCommand(M_tools, "MemoryLanguages1", tr("Memory &Languages..."),
               [this] { m_memory->chooseLanguages(); });
    addCommand(M_tools, "MemoryFile1", tr("&Memory File..."),
               [this] { m_memory->chooseMemoryFile(); });
    addCommand(M_tools, "MemoryServer1", tr("Memory Ser&ver..."),
               [this] { m_memory->chooseMemoryServer(); });
    addCommand(M_tools, "AddFilesToMemory1", tr("&Add Files to Memory..."),
               [this] { m_memoryFiles->addFiles(); });
    addCommand(M_tools, "ImportTmx1", tr("Import &TMX..."), [this] { m_memoryFiles->importTmx(); });
    addCommand(M_tools, "ExportTmx1", tr("E&xport TMX..."), [this] { m_memoryFiles->exportTmx(); });
    addCommand(M_tools, "FillFromMemory1", tr("&Fill from Memory..."),
               [this] { m_memoryFill->fillFromMemory(); });
    M_tools->addSeparator();
    addCommand(M_tools, "ImportGlossary1", tr("Import &Glossary..."),
               [this] { m_terms->importGlossary(); });
    addCommand(M_tools, "ExportGlossary1", tr("Export Gl&ossary..."),
               [this] { m_terms->exportGlossary(); });
}

// The code page in use, and a way to the one the destination's language
// usually has when that is another.
void TF_LangMain::showCodePage()
{
    const QByteArray name = codePage().name();
    // Null for a code page outside the known list, which is then shown by its plain name.
    const CodePage::Known* known = CodePage::knownNamed(name);
    QString text =
        known ? QStringLiteral("%1 %2").arg(known->number).arg(QLatin1String(known->script))
              : QString::fromLatin1(name);
    // The header holds the language as bytes in the destination's code page, so the field is
    // decoded before the language is looked up.
    const auto language = HeaderLanguage::Named(
        codePage().decode(Lang::ReadHeaderField(document().FDestHeader(), Lang::LanguageField)));
    // Without a recognised language the present code page counts as the usual one, so `differs` is
    // false below. That is what allows *language to be read there without a further test.
    const QByteArray usual = language ? CodePage::nameForLocale(QLocale(*language)) : name;
    const CodePage::Known* suggested = CodePage::knownNamed(usual);
    // A suggestion needs a usual code page that is both different and known. If 1252 is in use and
    // the header's language usually has 1250, the field adds that it "usually uses 1250: click to
    // switch", and the click handler finds the name in the property.
    const bool differs = usual != name && suggested;
    if (differs)
        text += tr(" - %1 usually uses %2: click to switch")
                    .arg(QLocale::languageToString(*language))
                    .arg(suggested->number);
    m_codePageField->setText(text);
    m_codePageField->setToolTip(differs ? QString() : tr("Choose the code page"));
    m_codePageField->setProperty("suggested", differs ? usual : QByteArray());
    // A code page that is not in the menu leaves the entries unchecked.
    for (QAction* action : M_codePage->actions())
        action->setChecked(action->data().toByteArray() == name);
}

void TF_LangMain::buildFormsPanel()
{
    FormsPanel = new QDockWidget(tr("Forms"), this);
    // saveState() and restoreState() know a dock by its object name, so a new name here would lose
    // the place users have stored.
    FormsPanel->setObjectName(QStringLiteral("FormsPanel"));
    FormsList = new QListView(FormsPanel);
    m_sections = new SectionListModel(*m_session, FormsList);
    FormsList->setModel(m_sections);
    FormsList->setUniformItemSizes(true);
    FormsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FormsPanel->setWidget(FormsList);
    addDockWidget(Qt::LeftDockWidgetArea, FormsPanel);
    resizeDocks({FormsPanel}, {170}, Qt::Horizontal);
    // Shown from View, and remembered from then on; the grid keeps its width.
    FormsPanel->hide();
    QAction* toggle = FormsPanel->toggleViewAction();
    toggle->setText(tr("&Forms Panel"));
    M_view->addAction(toggle);
    connect(FormsList, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A row of the list stands for a section, so it is first turned into the table row where
        // that section begins. NearTop leaves room in the grid for the rows that follow.
        m_navigation->goToTableRow(m_sections->firstRow(index.row()),
                                   StringGrid::Placement::NearTop);
        // The click has moved the focus to the list; handing it to the grid lets the user go on
        // with the keyboard in the row just reached.
        Grid->setFocus();
    });
}

// ---- the workbench

int TF_LangMain::currentTableRow() const
{
    return m_navigation->currentTableRow();
}

QString TF_LangMain::warningsText() const
{
    return tr("Warnings: %1").arg(m_session->findings().count());
}

QString TF_LangMain::progressText() const
{
    const RowStates& states = m_session->rowStates();
    // Multiplying in 64 bits keeps a large count times 100 from overflowing. The division rounds
    // down, so 199 of 200 gives 99, and 100 is not shown before the last item is translated. An
    // empty table gives 0 instead of a division by zero.
    const int percent =
        states.items() == 0 ? 0 : int(qint64(states.translated()) * 100 / states.items());
    QString text =
        tr("Translated: %1 of %2 (%3%)").arg(states.translated()).arg(states.items()).arg(percent);
    if (states.sourceChanged() > 0)
        text += tr(", source changed: %1").arg(states.sourceChanged());
    if (states.fromMemory() > 0)
        text += tr(", from memory: %1").arg(states.fromMemory());
    return text;
}

// Where the current row is, in the reading pane and the forms panel.
void TF_LangMain::currentRowChanged(int row)
{
    ReadingPane1->showRow(row);
    m_spelling->showRow(row);
    const int section = m_session->rowStates().sectionOf(currentTableRow());
    // A row that belongs to no section leaves the list's selection where it was. Setting the
    // current index does not emit clicked, so this does not send navigation back to the section's
    // first row.
    if (section >= 0) {
        const QModelIndex item = m_sections->index(section);
        FormsList->setCurrentIndex(item);
        FormsList->scrollTo(item);
    }
}

void TF_LangMain::goToRowClick()
{
    m_navigation->goToRowClick();
}

void TF_LangMain::copySourceClick()
{
    const int row = currentTableRow();
    // A negative number means that there is no current row, as with an empty table.
    if (row >= 0)
        m_session->copySourceToTranslation(row);
}

// ---- window events

void TF_LangMain::FormCreate()
{
    // Added after the grid, the find bar and the reading pane, the edit line becomes the lowest
    // widget of the panel.
    static_cast<QVBoxLayout*>(Panel1->layout())->addWidget(Edit1);
}

void TF_LangMain::FormShow()
{
    // Brings the grid into line with the header even when no section has been resized since the
    // columns got their first widths.
    HeaderSectionResize();
}

void TF_LangMain::HeaderSectionResize()
{
    // The grid's columns sit one pixel (three for the first) inside the
    // header's sections, as the grid's cell lines need it.
    for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
        // Sections of 100, 128, 250 and 300 give grid columns of 97, 127, 249 and 299.
        const int inset = column == 0 ? 3 : 1;
        Grid->setColumnWidth(column, qMax(0, Header->sectionSize(column) - inset));
    }
}

// The translation column takes the width the others leave in the grid.
void TF_LangMain::stretchTranslationColumn()
{
    constexpr int TranslationColumn = TranslationTable::TranslationColumn;
    // The section's position is the sum of the widths before it. With 100, 128 and 250 that is
    // 478, so a viewport 800 wide leaves 800 - 478 + 1 = 323. When less than the minimum is left,
    // the minimum holds and the columns together become wider than the viewport.
    const int left = Grid->viewport()->width() - Header->sectionPosition(TranslationColumn) + 1;
    const int width = std::max(MinimumTranslationWidth, left);
    if (Header->sectionSize(TranslationColumn) != width)
        Header->resizeSection(TranslationColumn, width);
}

// A grid too narrow for the widths the user gave the fixed columns narrows
// them in proportion, each down to what its caption needs, until the
// translation column has as much room as the source it translates.
void TF_LangMain::fitColumns()
{
    // Scales the widths the user gave, not those in use, so repeated fits do not add up and a
    // wider window gets the old widths back. At 500 per mille a width of 250 becomes 125, or the
    // caption's width if that is more. The outer min keeps a column the user made narrower than
    // its caption from growing.
    const auto narrowed = [this](int perMille) {
        FixedWidths widths = m_fixedWidths;
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section) {
            int& width = widths[std::size_t(section)];
            // The cast relies on buildLayout(), which creates Header as a FrozenHeader.
            const int least = static_cast<FrozenHeader*>(Header)->captionWidth(section);
            width = std::min(width, std::max(least, width * perMille / 1000));
        }
        return widths;
    };
    const int room = Grid->viewport()->width() + 1;
    // Widths of 100, 128 and 250 add up to 478, and the translation needs as much as the source,
    // 250. The sum is 728, so a viewport of 727 pixels, with the one added to `room`, still takes
    // them unchanged.
    const auto fits = [room](const FixedWidths& widths) {
        const int source = widths[TranslationTable::SourceColumn];
        return std::accumulate(widths.begin(), widths.end(), 0) +
                   std::max(MinimumTranslationWidth, source) <=
               room;
    };
    int perMille = 1000;
    if (!fits(m_fixedWidths)) {
        int fitting = 0;
        // Searches for the largest scale that fits by trying steps of 512, 256 and so on down to
        // 1, keeping a step if the result still fits. For 700 it keeps 512, 128, 32, 16, 8 and 4.
        // This works because a smaller scale does not need more room. The scale 1000 is left out,
        // as it has just failed.
        for (int step = 512; step > 0; step /= 2) {
            if (fitting + step < 1000 && fits(narrowed(fitting + step)))
                fitting += step;
        }
        // If no step fits, the scale is 0 and the columns shrink to their captions, or stay at the
        // user's width where that is smaller.
        perMille = fitting;
    }
    const FixedWidths widths = narrowed(perMille);
    {
        // While the flag is set, the sectionResized handler leaves m_fixedWidths alone. Without it
        // the narrowed widths would replace the user's own, and widening the window could not
        // bring them back. The flag returns to its old value at the end of the block.
        const QScopedValueRollback fitting(m_fittingColumns, true);
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section)
            Header->resizeSection(section, widths[std::size_t(section)]);
    }
    // Needed when the viewport has changed but the fixed widths have not: no section is resized
    // then, and the handler does not stretch the column.
    stretchTranslationColumn();
}

void TF_LangMain::FormCloseQuery(bool& CanClose)
{
    // False keeps the window open; closeEvent() acts on it.
    CanClose = m_files->maySetChangesAside();
}

// ---- file commands

void TF_LangMain::OpenlgbFile1Click()
{
    // The three open commands differ in the OpenKind they pass and in nothing else.
    m_files->open(OpenKind::Both);
}

void TF_LangMain::TBopenfileClick()
{
    m_files->open(OpenKind::Original);
}

void TF_LangMain::SB_opendestClick()
{
    m_files->open(OpenKind::Destination);
}

void TF_LangMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags arrive here because the constructor turns on setAcceptDrops(). Qt sends the drop to
    // dropEvent() only if the drag has been accepted.
    m_files->dragEnter(event);
}

void TF_LangMain::dropEvent(QDropEvent* event)
{
    m_files->drop(event);
}

void TF_LangMain::openFiles(const QStringList& paths)
{
    m_files->openFiles(paths);
}

void TF_LangMain::Save1Click()
{
    m_files->save();
}

void TF_LangMain::SB_savedestClick()
{
    m_files->saveDestination();
}

void TF_LangMain::M_savedestasClick()
{
    m_files->saveDestinationAs();
}

void TF_LangMain::M_exitClick()
{
    // close() sends a close event, so leaving by the menu asks about unsaved changes and saves the
    // settings just as the window's own button does.
    close();
}

void TF_LangMain::M_aboutClick()
{
    // The dialog lives on the stack, so showModal() must be finished with it before this function
    // returns.
    TF_LangAbout about(this);
    m_commands->dialogs().showModal(about);
}

// ---- header dialog

void TF_LangMain::SB_showheaderClick()
{
    m_files->showOriginalHeader();
}

void TF_LangMain::SB_destheadClick()
{
    m_files->editDestinationHeader();
}

void TF_LangMain::ShowHeader(Lang::LangFileHeader& header, bool readOnly)
{
    m_files->showHeader(header, readOnly);
}

// ---- column text

void TF_LangMain::SaveDestinationFile1Click()
{
    m_files->saveDestinationAsText();
}

void TF_LangMain::MU_OriginalFileHeader1Click()
{
    // Whatever the name suggests, this saves the original as text and has nothing to do with its
    // header.
    m_files->saveOriginalAsText();
}

void TF_LangMain::SaveOriginalFileasText1Click()
{
    // Loads, although the name speaks of saving; the handler for the destination below does the
    // same for its file.
    m_files->loadOriginalFromText();
}

void TF_LangMain::SaveDestinationFileastext1Click()
{
    m_files->loadDestinationFromText();
}

// ---- cell editing

void TF_LangMain::GridGetEditText(int ARow, const QString& Value)
{
    // The handlers here keep no state of their own. The row editor tracks the typing in the grid
    // and in the line, and typingFlags() reads it from there.
    m_rowEditor->showLoaded(ARow, Value);
}

void TF_LangMain::GridSetEditText(int ARow, const QString& Value)
{
    m_rowEditor->takeStored(ARow, Value);
}

void TF_LangMain::GridKeyDown()
{
    m_rowEditor->gridKeyPressed();
}

void TF_LangMain::Edit1Change(const QString& Value)
{
    // textEdited is emitted for the user's typing and not for setText(), so text that
    // showInEdit1() puts in the line does not come back here as a change.
    m_rowEditor->typeText(Value);
}

bool TF_LangMain::Edit1KeyDown(int Key)
{
    // True means that the key has been dealt with. eventFilter() returns this value, so Edit1 then
    // does not get the key.
    return m_rowEditor->editLineKeyPressed(Key);
}

LineEditor* TF_LangMain::editedField() const
{
    // When the line has no focus the cell editor is taken, whether it has the focus or not, so a
    // command chosen from a menu still has a field to work on.
    return Edit1->hasFocus() ? Edit1 : Grid->cellEditor();
}

void TF_LangMain::showRefused(const QString& character)
{
    // Both values go in with one arg() call, so a percent sign in the refused text is not mistaken
    // for a place marker.
    StatusBar1->showMessage(tr("\"%1\" cannot be written in the code page %2.")
                                .arg(character, QString::fromLatin1(codePage().name())),
                            StatusMessageMilliseconds);
}
