#include "langmain.h"

#include "CodePageValidator.h"
#include "CommandRunner.h"
#include "CurrentRowEditor.h"
#include "Fbinhead.h"
#include "FindBar.h"
#include "FrozenHeader.h"
#include "HeaderLanguage.h"
#include "LangAbout.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "RecentFiles.h"
#include "RowFilterModel.h"
#include "SectionListModel.h"
#include "StringGrid.h"
#include "TextSearch.h"
#include "TranslationModel.h"
#include "UserDialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

const QString Caption = QStringLiteral("Nolvane Language Translate Tool");

// Functions, not constants: the texts are translated once a translator is
// installed, after static initialisation.
QStringList languageFileFilters()
{
    return {TF_LangMain::tr("Language File(*.lgb)"), TF_LangMain::tr("All Files(*.*)")};
}

const QStringList TextFileFilters{QStringLiteral("*.txt")};

QStringList poFileFilters()
{
    return {TF_LangMain::tr("PO File(*.po)"), TF_LangMain::tr("All Files(*.*)")};
}

constexpr int HeaderSectionWidths[TranslationTable::ColumnCount] = {100, 128, 250, 300};
constexpr int InitialColumnWidth = 128;
constexpr int HeaderHeight = 17;
constexpr int StatusMessageMilliseconds = 5000;
constexpr int MinimumTranslationWidth = 120;

std::string toFileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

TF_LangMain::TF_LangMain(QWidget* parent)
    : QMainWindow(parent),
      m_session(new TranslationSession(CodePage::nameForLocale(QLocale()), this)),
      m_search(std::make_unique<TextSearch>(*m_session)), m_commands(new CommandRunner(this))
{
    setWindowTitle(Caption);
    // 810 x 602 with the window frame.
    resize(802, 575);
    move(207, 100);

    buildLayout();
    buildMenu();
    buildFormsPanel();
    bindEditing();
    bindFindBar();
    F_binheader = new TF_binheader(codePage(), this);
    FormCreate();
    showCodePage();
    restoreSettings();
    setAcceptDrops(true);

    connect(m_session, &TranslationSession::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_session, &TranslationSession::fileNamesChanged, this, &TF_LangMain::updateTitle);
    connect(m_session, &TranslationSession::fileNamesChanged, this, &TF_LangMain::showCodePage);
    connect(m_session, &TranslationSession::codePageChanged, this, &TF_LangMain::showCodePage);
    connect(m_session, &TranslationSession::rowRestored, this,
            [this](int row) { goToTableRow(row); });
    connect(m_commands, &CommandRunner::goToRowRequested, this,
            [this](int row) { goToTableRow(row); });
    connect(m_session, &TranslationSession::statsChanged, this, [this] {
        m_progress->setText(progressText());
        m_warnings->setText(warningsText());
        ReadingPane1->showRow(currentTableRow());
        showStatusLine();
    });
    connect(ReadingPaneShown1, &QAction::toggled, this, &TF_LangMain::showStatusLine);
    connect(m_session, &TranslationSession::recoveryJournalFailed, this,
            [this](const QString& reason) {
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

void TF_LangMain::buildLayout()
{
    Panel1 = new QWidget(this);
    setCentralWidget(Panel1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Header = new FrozenHeader(TranslationTable::TranslationColumn, Panel1);
    auto* captions = new QStandardItemModel(0, TranslationTable::ColumnCount, Header);
    captions->setHorizontalHeaderLabels(
        {tr("Forms"), tr("Items"), tr("Original Text"), tr("Translate To")});
    Header->setModel(captions);
    Header->setSectionsMovable(false);
    Header->setSectionsClickable(false);
    Header->setHighlightSections(false);
    Header->setStretchLastSection(false);
    Header->setMinimumSectionSize(0);
    Header->setMaximumSectionSize(10000);
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header->setSectionResizeMode(QHeaderView::Interactive);
    for (int section = 0; section < TranslationTable::ColumnCount; ++section)
        Header->resizeSection(section, HeaderSectionWidths[section]);
    std::copy_n(HeaderSectionWidths, m_fixedWidths.size(), m_fixedWidths.begin());
    // Standing alone, the header would take a share of the panel's height.
    Header->setFixedHeight(qMax(HeaderHeight, Header->fontMetrics().height() + 4));
    layout->addWidget(Header);

    Grid = new StringGrid(Panel1);
    m_rows = new RowFilterModel(this);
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
    ReadingPane1 = new ReadingPane(*m_session, Panel1);
    layout->addWidget(ReadingPane1);

    // The header scrolls sideways with the grid.
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, Header,
            &QHeaderView::setOffset);
    connect(Header, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section != TranslationTable::TranslationColumn) {
            // A width the user gives a column is the one it returns to.
            if (!m_fittingColumns)
                m_fixedWidths[std::size_t(section)] = width;
            stretchTranslationColumn();
        }
        HeaderSectionResize();
    });
    Grid->viewport()->installEventFilter(this);
}

QAction* TF_LangMain::addCommand(QMenu* menu, const char* name, const QString& caption,
                                 void (TF_LangMain::*handler)(), bool shown)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    connect(action, &QAction::triggered, this,
            [this, handler] { m_commands->run([this, handler] { (this->*handler)(); }); });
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
    connect(M_recent, &QMenu::aboutToShow, this, &TF_LangMain::showRecentFiles);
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
    showInEdit1(m_rowEditor->text());
    Edit1->installEventFilter(this);
    Grid->cellEditor()->installEventFilter(this);

    m_cellValidator = new CodePageValidator(codePage(), 0, this);
    m_cellValidator->onRefused = [this](const QString& character) { showRefused(character); };
    Edit1->setValidator(m_cellValidator);
    Grid->cellEditor()->setValidator(m_cellValidator);
}

bool TF_LangMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        keepOnScreen();
    }
    if (watched == Grid->viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            fitColumns();
    }
    const bool inField = watched == Edit1 || watched == Grid->cellEditor();
    if (inField && event->type() == QEvent::KeyPress) {
        // The fields would keep Ctrl+Z to themselves; the table's steps come after theirs.
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool redo = keyEvent->matches(QKeySequence::Redo) ||
                          keyEvent->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if (redo || keyEvent->matches(QKeySequence::Undo)) {
            undoOrRedo(!redo);
            return true;
        }
        // A paste is a step of its own, apart from the typing around it.
        if (keyEvent->matches(QKeySequence::Paste)) {
            m_session->endTypingStep();
            QTimer::singleShot(0, m_session, &TranslationSession::endTypingStep);
        }
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

void TF_LangMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    keepOnScreen();
    // Before the window manager has framed the window its frame is not known:
    // once the window is on the screen, it is placed again with its frame.
    if (QWindow* shown = windowHandle())
        shown->installEventFilter(this);
    FormShow();
}

void TF_LangMain::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
    if (canClose)
        saveSettings();
}

void TF_LangMain::updateTitle()
{
    const TranslationDocument& opened = document();
    if (opened.FOrigFileName().empty() && opened.FDestFileName().empty()) {
        setWindowTitle(Caption);
        return;
    }
    const auto shownName = [](const std::string& fileName) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName();
    };
    QString title =
        opened.FDestFileName().empty() ? tr("Untitled") : shownName(opened.FDestFileName());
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
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const QUndoStack& steps = m_session->undoStack();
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
        use->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index)));
        connect(use, &QAction::triggered, this, [this, index] { useSuggestion(index); });
        addAction(use);
    }
    M_edit->addSeparator();
    Find1 = M_edit->addAction(tr("&Find..."), this, [this] { openFindBar(false); });
    Find1->setShortcut(QKeySequence::Find);
    Replace1 = M_edit->addAction(tr("&Replace..."), this, [this] { openFindBar(true); });
    Replace1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    FindNext1 = M_edit->addAction(tr("Find &Next"), this, [this] { findNext(true); });
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindPrevious1 = M_edit->addAction(tr("Find Pre&vious"), this, [this] { findNext(false); });
    FindPrevious1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

// A line being edited undoes inside itself first, as users expect of a text
// field; then the steps of the whole table are undone.
void TF_LangMain::undoOrRedo(bool undo)
{
    if (auto* field = qobject_cast<LineEditor*>(QApplication::focusWidget())) {
        if (field == Grid->cellEditor() || field == Edit1) {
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
    const std::string translation = ReadingPane1->suggestion(index);
    if (!translation.empty() && ReadingPane1->row() == currentTableRow())
        m_session->useEarlierTranslation(currentTableRow(), translation);
}

void TF_LangMain::fillIdenticalClick()
{
    StatusBar1->showMessage(tr("Filled %1 row(s).").arg(m_session->fillIdenticalSources()),
                            StatusMessageMilliseconds);
}

void TF_LangMain::buildGoMenu()
{
    M_go = menuBar()->addMenu(tr("&Go"));
    M_go->setObjectName(QStringLiteral("M_go"));
    NextUnfinished1 =
        M_go->addAction(tr("Next &Unfinished"), this, [this] { goToUnfinished(true); });
    NextUnfinished1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    PreviousUnfinished1 =
        M_go->addAction(tr("&Previous Unfinished"), this, [this] { goToUnfinished(false); });
    PreviousUnfinished1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    AcceptAndNext1 = M_go->addAction(tr("Accept and Next"), this, [this] { acceptAndNext(); });
    AcceptAndNext1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    M_go->addSeparator();
    GoToRow1 = addCommand(M_go, "GoToRow1", tr("&Go to Row..."), &TF_LangMain::goToRowClick);
    GoToRow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    M_go->addSeparator();
    NextWarning1 = M_go->addAction(tr("Next &Warning"), this, [this] { goToWarning(true); });
    NextWarning1->setShortcut(QKeySequence(Qt::Key_F8));
    PreviousWarning1 =
        M_go->addAction(tr("Previous Warning"), this, [this] { goToWarning(false); });
    PreviousWarning1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
}

void TF_LangMain::buildViewMenu()
{
    M_view = menuBar()->addMenu(tr("&View"));
    M_view->setObjectName(QStringLiteral("M_view"));
    auto* filters = new QActionGroup(this);
    const auto addFilter = [&](const QString& caption, RowFilter filter) {
        QAction* action =
            M_view->addAction(caption, this, [this, filter] { setRowFilter(filter); });
        action->setCheckable(true);
        filters->addAction(action);
        return action;
    };
    AllRows1 = addFilter(tr("&All Rows"), RowFilter::AllRows);
    UnfinishedRows1 = addFilter(tr("&Unfinished Rows"), RowFilter::Unfinished);
    SameAsSourceRows1 = addFilter(tr("Same as Source"), RowFilter::SameAsSource);
    SourceChangedRows1 = addFilter(tr("Source &Changed"), RowFilter::SourceChanged);
    MatchingRows1 = addFilter(tr("Rows &Matching the Find Text"), RowFilter::MatchingFind);
    WarningRows1 = addFilter(tr("Rows with &Warnings"), RowFilter::WithWarnings);
    AllRows1->setChecked(true);
    M_view->addSeparator();

    ReadingPaneShown1 = M_view->addAction(tr("&Reading Pane"));
    ReadingPaneShown1->setCheckable(true);
    ReadingPaneShown1->setChecked(true);
    connect(ReadingPaneShown1, &QAction::toggled, ReadingPane1, &QWidget::setVisible);
    M_codePage = M_view->addMenu(tr("Code &Page"));
    auto* codePages = new QActionGroup(this);
    for (const CodePage::Known& known : CodePage::knownCodePages()) {
        const QByteArray name = known.name;
        QAction* action = M_codePage->addAction(
            QStringLiteral("%1 %2").arg(known.number).arg(QLatin1String(known.script)), this,
            [this, name] { m_session->setCodePage(name); });
        action->setCheckable(true);
        action->setData(name);
        codePages->addAction(action);
    }
}

void TF_LangMain::buildToolsMenu()
{
    M_tools = menuBar()->addMenu(tr("&Tools"));
    M_tools->setObjectName(QStringLiteral("M_tools"));
    ExportPo1 =
        addCommand(M_tools, "ExportPo1", tr("Export to PO..."), &TF_LangMain::exportPoClick);
    ImportPo1 =
        addCommand(M_tools, "ImportPo1", tr("Import from PO..."), &TF_LangMain::importPoClick);
    M_tools->addSeparator();
    UpdateFromOlder1 = addCommand(M_tools, "UpdateFromOlder1", tr("&Update from Older Version..."),
                                  &TF_LangMain::updateFromOlderClick);
}

void TF_LangMain::exportPoClick()
{
    const auto name = m_commands->dialogs().saveFileName({tr("Export to PO"), poFileFilters()});
    if (!name)
        return;
    m_session->exportPo(toFileName(*name));
    m_commands->showMessages(tr("Rows not exported"), m_session->takeMessages());
    StatusBar1->showMessage(tr("Exported to %1.").arg(*name), StatusMessageMilliseconds);
}

void TF_LangMain::importPoClick()
{
    const auto name = m_commands->dialogs().openFileName({tr("Import from PO"), poFileFilters()});
    if (!name)
        return;
    const PoImport::Result result = m_session->importPo(toFileName(*name));
    if (!result.validPo) {
        m_commands->dialogs().showError(
            QString::fromStdString(PoImport::ErrorText(name->toStdString(), result)));
        return;
    }
    m_commands->showMessages(tr("Entries not imported"), m_session->takeMessages());
    StatusBar1->showMessage(tr("%1 translation(s) taken from %2.").arg(result.taken).arg(*name),
                            StatusMessageMilliseconds);
}

// The original open is the new version; the translation of the old one
// moves over to it.
void TF_LangMain::updateFromOlderClick()
{
    if (document().FOrigFileName().empty()) {
        m_commands->dialogs().showError(tr("Open the original of the new version first."));
        return;
    }
    const auto oldOriginal =
        m_commands->dialogs().openFileName({tr("Open Old Original"), languageFileFilters()});
    if (!oldOriginal)
        return;
    const auto oldDestination =
        m_commands->dialogs().openFileName({tr("Open Old Destination"), languageFileFilters()});
    if (!oldDestination)
        return;
    if (!isLanguageFileOrSaySo(*oldOriginal) || !isLanguageFileOrSaySo(*oldDestination))
        return;
    // The update reads the file as it is on the disk: changes in a journal
    // would be left behind, and then lost with the journal at the next save.
    if (m_session->hasEarlierChanges(toFileName(*oldDestination))) {
        m_commands->dialogs().showError(
            tr("%1 has unsaved changes from an earlier session. Open it and "
               "restore or discard them first.")
                .arg(*oldDestination));
        return;
    }
    if (!maySetChangesAside())
        return;
    TranslationSession::UpdateResult result;
    const bool completed = m_commands->run([&] {
        result = m_session->updateFromOlderVersion(toFileName(*oldOriginal),
                                                   toFileName(*oldDestination));
    });
    m_commands->showMessages(tr("Messages from the update"), m_session->takeMessages());
    if (!result.notLanguageFile.empty()) {
        showNotLanguageFile(QFile::decodeName(QByteArray::fromStdString(result.notLanguageFile)));
    } else if (completed) {
        rememberOpenedFiles();
        const TranslationUpdate::Counts& counts = result.counts;
        StatusBar1->showMessage(tr("Updated: %1 kept, %2 moved, %3 source changed, "
                                   "%4 suggestions, %5 dropped.")
                                    .arg(counts.kept)
                                    .arg(counts.moved)
                                    .arg(counts.sourceChanged)
                                    .arg(counts.suggestions)
                                    .arg(counts.dropped),
                                StatusMessageMilliseconds);
    }
}

// The code page in use, and a way to the one the destination's language
// usually has when that is another.
void TF_LangMain::showCodePage()
{
    const QByteArray name = codePage().name();
    const CodePage::Known* known = CodePage::knownNamed(name);
    QString text =
        known ? QStringLiteral("%1 %2").arg(known->number).arg(QLatin1String(known->script))
              : QString::fromLatin1(name);
    const auto language = HeaderLanguage::Named(
        codePage().decode(Lang::ReadHeaderField(document().FDestHeader(), Lang::LanguageField)));
    const QByteArray usual = language ? CodePage::nameForLocale(QLocale(*language)) : name;
    const CodePage::Known* suggested = CodePage::knownNamed(usual);
    const bool differs = usual != name && suggested;
    if (differs)
        text += tr(" - %1 usually uses %2: click to switch")
                    .arg(QLocale::languageToString(*language))
                    .arg(suggested->number);
    m_codePageField->setText(text);
    m_codePageField->setToolTip(differs ? QString() : tr("Choose the code page"));
    m_codePageField->setProperty("suggested", differs ? usual : QByteArray());
    for (QAction* action : M_codePage->actions())
        action->setChecked(action->data().toByteArray() == name);
}

void TF_LangMain::buildFormsPanel()
{
    FormsPanel = new QDockWidget(tr("Forms"), this);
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
        goToTableRow(m_sections->firstRow(index.row()), StringGrid::Placement::NearTop);
        Grid->setFocus();
    });
}

void TF_LangMain::bindFindBar()
{
    connect(FindBar1, &FindBar::queryChanged, this, &TF_LangMain::searchChanged);
    connect(FindBar1, &FindBar::findRequested, this, &TF_LangMain::findNext);
    connect(FindBar1, &FindBar::replaceRequested, this,
            [this] { m_commands->run([this] { replaceCurrent(); }); });
    connect(FindBar1, &FindBar::replaceAllRequested, this,
            [this] { m_commands->run([this] { replaceAll(); }); });
    connect(FindBar1, &FindBar::closed, this, [this] { Grid->cellEditor()->setFocus(); });
    connect(Grid, &StringGrid::currentRowChanged, this, &TF_LangMain::currentRowChanged);
    // The count follows the table while the bar is open: once per change,
    // however many rows it touched, and once for changes in quick succession.
    m_recount = new QTimer(this);
    m_recount->setSingleShot(true);
    m_recount->setInterval(0);
    connect(m_recount, &QTimer::timeout, this, &TF_LangMain::searchChanged);
    connect(m_session, &TranslationSession::statsChanged, this, [this] {
        if (FindBar1->isVisible())
            m_recount->start();
    });
    for (const auto rowsChanged :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_rows, rowsChanged, this, &TF_LangMain::showWhetherRowsShown);
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TF_LangMain::showWhetherRowsShown);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &TF_LangMain::showWhetherRowsShown);
}

// With no row shown there is no translation to type into: the fields say so
// instead of taking text that would go nowhere.
void TF_LangMain::showWhetherRowsShown()
{
    const bool noRow = m_rows->rowCount() == 0;
    const QString why =
        noRow ? tr("No row passes the filter: View > All Rows shows every row.") : QString();
    for (LineEditor* field : {Edit1, Grid->cellEditor()}) {
        field->setEnabled(!noRow);
        field->setPlaceholderText(why);
    }
}

// ---- the workbench

int TF_LangMain::currentTableRow() const
{
    return m_rows->sourceRow(Grid->currentRow());
}

QString TF_LangMain::warningsText() const
{
    return tr("Warnings: %1").arg(m_session->findings().count());
}

QString TF_LangMain::progressText() const
{
    const RowStates& states = m_session->rowStates();
    const int percent =
        states.items() == 0 ? 0 : int(qint64(states.translated()) * 100 / states.items());
    QString text =
        tr("Translated: %1 of %2 (%3%)").arg(states.translated()).arg(states.items()).arg(percent);
    if (states.sourceChanged() > 0)
        text += tr(", source changed: %1").arg(states.sourceChanged());
    return text;
}

void TF_LangMain::currentRowChanged(int)
{
    const int row = currentTableRow();
    const int left = m_shownTableRow;
    // A filter that shows nothing keeps the row last shown to come back to.
    if (row >= 0)
        m_shownTableRow = row;
    if (left != row)
        m_session->beginRowVisit();
    // A row that stopped passing the filter while it was being edited goes
    // once the user has moved on.
    if (left != row && left >= 0)
        m_rows->dropRejected(left);
    showStatusLine();
    ReadingPane1->showRow(row);
    const int section = m_session->rowStates().sectionOf(currentTableRow());
    if (section >= 0) {
        const QModelIndex item = m_sections->index(section);
        FormsList->setCurrentIndex(item);
        FormsList->scrollTo(item);
    }
}

void TF_LangMain::goToTableRow(int row, StringGrid::Placement placement)
{
    if (m_rows->rowOf(row) < 0)
        setRowFilter(RowFilter::AllRows);
    Grid->setCurrentRow(m_rows->rowOf(row), placement);
}

bool TF_LangMain::goToFoundRow(
    const std::function<std::optional<int>(int from, bool& wrapped)>& next, bool forward, int tries)
{
    bool passedEnd = false;
    int from = std::max(0, currentTableRow());
    // Rows that the filter hides are passed over; each is looked at once at most.
    for (; tries > 0; --tries) {
        bool wrapped = false;
        const std::optional<int> found = next(from, wrapped);
        if (!found)
            return false;
        passedEnd = passedEnd || wrapped;
        if (m_rows->rowOf(*found) >= 0) {
            Grid->setCurrentRow(m_rows->rowOf(*found));
            if (passedEnd)
                showWrapped(forward);
            return true;
        }
        from = *found;
    }
    return false;
}

void TF_LangMain::goToUnfinished(bool forward)
{
    const RowStates& states = m_session->rowStates();
    const auto next = [&](int from, bool& wrapped) {
        return states.findUnfinished(from, forward, &wrapped);
    };
    if (!goToFoundRow(next, forward, states.unfinished()))
        StatusBar1->showMessage(tr("Nothing left to translate"), StatusMessageMilliseconds);
}

void TF_LangMain::goToWarning(bool forward)
{
    const TranslationFindings& findings = m_session->findings();
    const auto next = [&](int from, bool& wrapped) {
        return findings.findRow(from, forward, &wrapped);
    };
    if (!goToFoundRow(next, forward, findings.count()))
        StatusBar1->showMessage(tr("No warnings"), StatusMessageMilliseconds);
}

void TF_LangMain::acceptAndNext()
{
    m_session->acceptSourceChange(currentTableRow());
    goToUnfinished(true);
}

void TF_LangMain::goToRowClick()
{
    const int rows = m_session->table().rowCount();
    const auto row =
        m_commands->dialogs().askNumber(tr("Go to Row"), tr("Row (1 to %1):").arg(rows), 1, rows,
                                        std::max(1, currentTableRow() + 1));
    if (row)
        goToTableRow(*row - 1, StringGrid::Placement::NearTop);
}

void TF_LangMain::copySourceClick()
{
    const int row = currentTableRow();
    if (row >= 0)
        m_session->copySourceToTranslation(row);
}

void TF_LangMain::setRowFilter(RowFilter filter)
{
    const int row = m_shownTableRow;
    m_rowFilter = filter;
    const RowStates& states = m_session->rowStates();
    switch (filter) {
    case RowFilter::AllRows:
        m_rows->setFilter({});
        break;
    case RowFilter::Unfinished:
        m_rows->setFilter([&states](int tableRow) { return states.isUnfinished(tableRow); });
        break;
    case RowFilter::SameAsSource:
        m_rows->setFilter(
            [&states](int tableRow) { return states.state(tableRow) == RowState::SameAsSource; });
        break;
    case RowFilter::SourceChanged:
        m_rows->setFilter(
            [&states](int tableRow) { return states.state(tableRow) == RowState::SourceChanged; });
        break;
    case RowFilter::MatchingFind:
        m_rows->setFilter([this](int tableRow) { return m_search->matches(tableRow); });
        break;
    case RowFilter::WithWarnings:
        m_rows->setFilter(
            [this](int tableRow) { return m_session->findings().hasFindings(tableRow); });
        break;
    }
    QAction* chosen[] = {AllRows1,           UnfinishedRows1, SameAsSourceRows1,
                         SourceChangedRows1, MatchingRows1,   WarningRows1};
    chosen[int(filter)]->setChecked(true);
    // Stay on the same row when it is shown, else on the next one shown.
    Grid->setCurrentRow(m_rows->rowAtOrAfter(std::max(0, row)));
}

void TF_LangMain::openFindBar(bool replacing)
{
    FindBar1->open(replacing);
}

void TF_LangMain::searchChanged()
{
    m_search->setQuery(FindBar1->query());
    const int rows = m_session->table().rowCount();
    int before = 0;
    const int current = currentTableRow();
    int count = 0;
    bool currentMatches = false;
    for (int row = 0; row < rows; ++row) {
        if (!m_search->matches(row) || m_rows->rowOf(row) < 0)
            continue;
        ++count;
        if (row < current)
            ++before;
        if (row == current)
            currentMatches = true;
    }
    if (m_search->isEmpty())
        FindBar1->setCount(QString());
    else if (count == 0)
        FindBar1->setCount(tr("No match"));
    else if (currentMatches)
        FindBar1->setCount(tr("%1 of %2").arg(before + 1).arg(count));
    else
        FindBar1->setCount(tr("%1 matching rows").arg(count));
}

void TF_LangMain::findNext(bool forward)
{
    m_search->setQuery(FindBar1->query());
    const int shownRows = m_rows->rowCount();
    if (m_search->isEmpty() || shownRows == 0) {
        openFindBar(false);
        return;
    }
    const int start = std::max(0, Grid->currentRow());
    for (int step = 1; step <= shownRows; ++step) {
        const int row = (start + (forward ? step : shownRows - step)) % shownRows;
        if (!m_search->matches(m_rows->sourceRow(row)))
            continue;
        if (forward ? row <= start : row >= start)
            showWrapped(forward);
        Grid->setCurrentRow(row);
        searchChanged();
        return;
    }
    StatusBar1->showMessage(tr("\"%1\" was not found.").arg(FindBar1->query().text),
                            StatusMessageMilliseconds);
    FindBar1->setCount(tr("No match")); // every shown row was just looked at
}

void TF_LangMain::replaceCurrent()
{
    m_search->setQuery(FindBar1->query());
    const int row = currentTableRow();
    if (row >= 0 && !m_search->isEmpty()) {
        const QString translation =
            m_session->model()->cellText(TranslationTable::TranslationColumn, row);
        const QString replaced = m_search->replaced(translation, FindBar1->replacement());
        if (replaced != translation &&
            m_session->replaceTranslations({{row, replaced}}, tr("Replace")).second > 0)
            StatusBar1->showMessage(tr("The replacement cannot be written in the code page %1.")
                                        .arg(QString::fromLatin1(codePage().name())),
                                    StatusMessageMilliseconds);
    }
    findNext(true);
}

void TF_LangMain::replaceAll()
{
    m_search->setQuery(FindBar1->query());
    if (m_search->isEmpty())
        return;
    std::vector<std::pair<int, QString>> replacements;
    const QString replacement = FindBar1->replacement();
    for (int shown = 0; shown < m_rows->rowCount(); ++shown) {
        const int row = m_rows->sourceRow(shown);
        const QString translation =
            m_session->model()->cellText(TranslationTable::TranslationColumn, row);
        const QString replaced = m_search->replaced(translation, replacement);
        if (replaced != translation)
            replacements.emplace_back(row, replaced);
    }
    if (replacement.isEmpty() && !replacements.empty() &&
        m_commands->dialogs().choose(
            {tr("Replace All"),
             tr("Remove the found text from %1 rows?").arg(replacements.size()),
             {tr("&Remove"), tr("Cancel")},
             1,
             1}) != 0)
        return;
    const auto [replacedRows, skipped] =
        m_session->replaceTranslations(replacements, tr("Replace All"));
    QString report = tr("Replaced in %1 row(s).").arg(replacedRows);
    if (skipped > 0)
        report += tr(" %1 row(s) skipped: the code page %2 cannot hold the replacement.")
                      .arg(skipped)
                      .arg(QString::fromLatin1(codePage().name()));
    StatusBar1->showMessage(report, StatusMessageMilliseconds);
    searchChanged();
}

// The table's row numbers, whatever the filter shows.
void TF_LangMain::showStatusLine()
{
    if (m_shownTableRow < 0)
        return; // blank until a move or a load selects a row
    const int row = currentTableRow();
    QStringList parts;
    if (row >= 0)
        parts << tr("Current: %1").arg(row + 1);
    parts << tr("Total: %1").arg(m_session->table().rowCount());
    if (m_rows->isFiltering())
        parts << tr("Shown: %1").arg(m_rows->rowCount());
    if (const QString warning = hiddenWarningText(); !warning.isEmpty())
        parts << warning;
    m_statusLine->setText(parts.join(QStringLiteral("    ")));
}

// What the checks found in the current row, for the status bar while the
// reading pane, which otherwise shows it, is hidden.
QString TF_LangMain::hiddenWarningText() const
{
    const QStringList messages = m_session->findings().messages(currentTableRow());
    if (ReadingPaneShown1->isChecked() || messages.isEmpty())
        return {};
    return tr("Warning: %1").arg(messages.join(QStringLiteral("; ")));
}

// The note hides the status line for a while: it carries the row's warning.
void TF_LangMain::showWrapped(bool forward)
{
    QString note = forward ? tr("Continued from the top") : tr("Continued from the bottom");
    if (const QString warning = hiddenWarningText(); !warning.isEmpty())
        note += QStringLiteral("    ") + warning;
    StatusBar1->showMessage(note, StatusMessageMilliseconds);
}

// ---- window events

void TF_LangMain::FormCreate()
{
    static_cast<QVBoxLayout*>(Panel1->layout())->addWidget(Edit1);
}

void TF_LangMain::FormShow()
{
    HeaderSectionResize();
}

void TF_LangMain::HeaderSectionResize()
{
    // The grid's columns sit one pixel (three for the first) inside the
    // header's sections, as the grid's cell lines need it.
    for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
        const int inset = column == 0 ? 3 : 1;
        Grid->setColumnWidth(column, qMax(0, Header->sectionSize(column) - inset));
    }
}

// The translation column takes the width the others leave in the grid.
void TF_LangMain::stretchTranslationColumn()
{
    constexpr int TranslationColumn = TranslationTable::TranslationColumn;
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
    const auto narrowed = [this](int perMille) {
        FixedWidths widths = m_fixedWidths;
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section) {
            int& width = widths[std::size_t(section)];
            const int least = static_cast<FrozenHeader*>(Header)->captionWidth(section);
            width = std::min(width, std::max(least, width * perMille / 1000));
        }
        return widths;
    };
    const int room = Grid->viewport()->width() + 1;
    const auto fits = [room](const FixedWidths& widths) {
        const int source = widths[TranslationTable::SourceColumn];
        return std::accumulate(widths.begin(), widths.end(), 0) +
                   std::max(MinimumTranslationWidth, source) <=
               room;
    };
    int perMille = 1000;
    if (!fits(m_fixedWidths)) {
        int fitting = 0;
        for (int step = 512; step > 0; step /= 2) {
            if (fitting + step < 1000 && fits(narrowed(fitting + step)))
                fitting += step;
        }
        perMille = fitting;
    }
    const FixedWidths widths = narrowed(perMille);
    {
        const QScopedValueRollback fitting(m_fittingColumns, true);
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section)
            Header->resizeSection(section, widths[std::size_t(section)]);
    }
    stretchTranslationColumn();
}

void TF_LangMain::FormCloseQuery(bool& CanClose)
{
    CanClose = maySetChangesAside();
}

bool TF_LangMain::maySetChangesAside()
{
    if (!m_session->isModified())
        return true;
    switch (m_commands->dialogs().askYesNoCancel(tr("Confirm"),
                                                 tr("Do you want to save the changes?"))) {
    case UserDialogs::Answer::Yes:
        // Going on after a save that wrote nothing would lose the changes.
        return saveOrSaveElsewhere();
    case UserDialogs::Answer::No:
        m_session->discardRecoveryJournal();
        return true;
    case UserDialogs::Answer::Cancel:
        break;
    }
    return false;
}

// ---- file commands

void TF_LangMain::OpenlgbFile1Click()
{
    openLanguageFile(OpenKind::Both, tr("Open language file"));
}

void TF_LangMain::TBopenfileClick()
{
    openLanguageFile(OpenKind::Original, tr("Open original language file"));
}

void TF_LangMain::SB_opendestClick()
{
    openLanguageFile(OpenKind::Destination, tr("Open destination language file"));
}

void TF_LangMain::openLanguageFile(OpenKind kind, const QString& title)
{
    const auto path = m_commands->dialogs().openFileName({title, languageFileFilters()});
    if (path)
        openPath(kind, *path);
}

void TF_LangMain::openPath(OpenKind kind, const QString& path)
{
    const std::string fileName = toFileName(path);
    if (!mayOpen(kind, path) || !maySetChangesAside())
        return;
    bool accepted = true;
    const bool completed = m_commands->run([&] { accepted = m_session->open(kind, fileName); });
    m_commands->showMessages(tr("Error"), m_session->takeMessages());
    if (!accepted) {
        showNotLanguageFile(path);
    } else if (completed) {
        // A new original alone keeps the last destination: no pair to remember yet.
        if (kind != OpenKind::Original)
            rememberOpenedFiles();
        offerRecovery();
    }
}

// A file opened as original and destination at once, or the pair.
void TF_LangMain::rememberOpenedFiles()
{
    const auto name = [](const std::string& fileName) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).absoluteFilePath();
    };
    const TranslationDocument& opened = document();
    if (opened.FDestFileName().empty())
        return;
    if (opened.FOrigFileName() == opened.FDestFileName())
        RecentFiles::add({name(opened.FOrigFileName())});
    else
        RecentFiles::add({name(opened.FOrigFileName()), name(opened.FDestFileName())});
}

void TF_LangMain::showRecentFiles()
{
    M_recent->clear();
    const QList<QStringList> entries = RecentFiles::entries();
    for (int index = 0; index < entries.size(); ++index) {
        const QStringList& files = entries[index];
        QString caption = QStringLiteral("&%1 %2").arg((index + 1) % 10).arg(files.back());
        if (files.size() == 2)
            caption += tr(" (original: %1)").arg(QFileInfo(files.front()).fileName());
        M_recent->addAction(caption, this, [this, files] { openRecent(files); });
    }
    M_recent->setEnabled(!entries.isEmpty());
}

void TF_LangMain::openRecent(const QStringList& files)
{
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) {
            RecentFiles::remove(files);
            StatusBar1->showMessage(
                tr("%1 no longer exists; it was taken off the recent files.").arg(file),
                StatusMessageMilliseconds);
            return;
        }
    }
    openFiles(files);
}

void TF_LangMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TF_LangMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && TranslationSession::isLanguageFile(toFileName(url.toLocalFile())))
            files << url.toLocalFile();
    }
    event->acceptProposedAction();
    if (files.isEmpty() || files.size() != event->mimeData()->urls().size() || files.size() > 2) {
        m_commands->dialogs().showError(
            tr("Drop one language file, or an original and its destination language file."));
        return;
    }
    openFiles(files);
}

void TF_LangMain::restoreSettings()
{
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/panels")).toByteArray());
    const QVariantList widths = settings.value(QStringLiteral("window/columnWidths")).toList();
    if (widths.size() == int(m_fixedWidths.size())) {
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section)
            Header->resizeSection(section, widths[section].toInt());
    }
    ReadingPaneShown1->setChecked(
        settings.value(QStringLiteral("window/readingPane"), true).toBool());
}

void TF_LangMain::saveSettings() const
{
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/panels"), saveState());
    // The widths the user gave the columns, not those a narrow window left them.
    settings.setValue(QStringLiteral("window/columnWidths"),
                      QVariantList(m_fixedWidths.begin(), m_fixedWidths.end()));
    settings.setValue(QStringLiteral("window/readingPane"), ReadingPaneShown1->isChecked());
}

// Whatever the font scale or the screens, the whole window starts on a screen.
void TF_LangMain::keepOnScreen()
{
    // A maximized or full-screen window is the window manager's to place.
    if (!screen() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect available = screen()->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(size().boundedTo(available.size().shrunkBy(frame)));
    QRect placed = geometry().marginsAdded(frame);
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() - placed.height())));
    // The window's own geometry: Qt's idea of the frame may still lag behind.
    setGeometry(placed.marginsRemoved(frame));
}

void TF_LangMain::openFiles(const QStringList& paths)
{
    if (paths.size() == 1)
        openPath(OpenKind::Both, paths.front());
    else if (paths.size() == 2)
        openPair(paths.front(), paths.back());
}

// A file that is not a language file is refused; one that another window of
// this program has open is opened only when the user says so.
bool TF_LangMain::mayOpen(OpenKind kind, const QString& path)
{
    if (!isLanguageFileOrSaySo(path))
        return false;
    return !m_session->isOpenElsewhere(kind, toFileName(path)) ||
           m_commands->dialogs().choose(
               {tr("Open"),
                tr("%1 is open in another window of this program.").arg(QFileInfo(path).fileName()),
                {tr("Open &Anyway"), tr("Cancel")},
                1,
                1}) == 0;
}

bool TF_LangMain::isLanguageFileOrSaySo(const QString& path)
{
    if (TranslationSession::isLanguageFile(toFileName(path)))
        return true;
    showNotLanguageFile(path);
    return false;
}

void TF_LangMain::showNotLanguageFile(const QString& path)
{
    m_commands->dialogs().showError(tr("%1 is not a valid language file.").arg(path));
}

void TF_LangMain::openPair(const QString& original, const QString& destination)
{
    if (!isLanguageFileOrSaySo(original) || !mayOpen(OpenKind::Destination, destination) ||
        !maySetChangesAside())
        return;
    std::optional<std::string> refused;
    const bool completed = m_commands->run(
        [&] { refused = m_session->openPair(toFileName(original), toFileName(destination)); });
    m_commands->showMessages(tr("Error"), m_session->takeMessages());
    if (refused) {
        showNotLanguageFile(QFile::decodeName(QByteArray::fromStdString(*refused)));
    } else if (completed) {
        rememberOpenedFiles();
        offerRecovery();
    }
}

void TF_LangMain::offerRecovery()
{
    if (!m_session->hasRecoveryJournal())
        return;
    QString question = tr("This file has unsaved changes from an earlier session. ");
    if (m_session->recoveryJournalIsOlderThanFile())
        question += tr("These changes are older than the file. ");
    question += tr("Do you want to restore them?");
    if (!m_commands->dialogs().askYesNo(tr("Recover"), question)) {
        m_session->discardRecoveryJournal();
        return;
    }
    const TranslationSession::RestoreReport report = m_session->restoreRecoveryJournal();
    StatusBar1->showMessage(tr("Restored unsaved changes in %1 row(s).").arg(report.restored),
                            StatusMessageMilliseconds);
    MessageList notes;
    for (const TranslationSession::JournalPlace& change : report.notPlaced)
        notes.append({tr("The change of %1 / %2 no longer has a row to go to.")
                          .arg(change.section, change.key),
                      change.section, change.key});
    if (report.damaged)
        notes.append({tr("The rest of the recovery journal is damaged and was ignored.")});
    m_commands->showMessages(tr("Changes not restored"), notes);
}

void TF_LangMain::Save1Click()
{
    if (m_session->isModified())
        saveOrSaveElsewhere();
}

bool TF_LangMain::saveOrSaveElsewhere()
{
    if (!hasSomethingToSave())
        return false;
    return saveTo(m_session->needsDestinationName() ? askDestinationName()
                                                    : document().FDestFileName());
}

bool TF_LangMain::saveTo(std::optional<std::string> fileName)
{
    while (fileName) {
        switch (confirmOverwrite(*fileName)) {
        case OverwriteAnswer::Overwrite:
            break;
        case OverwriteAnswer::SaveElsewhere:
            fileName = askDestinationName();
            continue;
        case OverwriteAnswer::Cancel:
            return false;
        }
        if (m_commands->run([&] { m_session->saveTo(*fileName); }))
            return true;
        // The error is shown; the work may still go somewhere else.
        fileName = askDestinationName();
    }
    return false;
}

std::optional<std::string> TF_LangMain::askDestinationName()
{
    UserDialogs::FileDialog dialog{QString(), languageFileFilters()};
    // After an update, a new name beside the old translation, which stays as it is.
    if (m_session->needsDestinationName() && !document().FDestFileName().empty()) {
        const QFileInfo old(
            QFile::decodeName(QByteArray::fromStdString(document().FDestFileName())));
        dialog.proposedName =
            old.dir().filePath(old.completeBaseName() + QStringLiteral("-updated.") + old.suffix());
    }
    const auto name = m_commands->dialogs().saveFileName(dialog);
    if (!name || name->isEmpty())
        return std::nullopt;
    return TranslationDocument::WithDefaultExtension(toFileName(*name));
}

// What a save to `fileName` would lose: the changes another program made to
// the file, or translations the table has no row for.
TF_LangMain::OverwriteAnswer TF_LangMain::confirmOverwrite(const std::string& fileName)
{
    const QString shownName =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName();
    const auto ask = [this](const QString& text, const QString& goOn) {
        const int answer = m_commands->dialogs().choose(
            {tr("Confirm"), text, {goOn, tr("Save &As..."), tr("Cancel")}, 2, 2});
        return OverwriteAnswer(answer);
    };
    if (fileName == document().FDestFileName() && m_session->destinationChangedOnDisk()) {
        const OverwriteAnswer answer =
            ask(tr("%1 was changed by another program since you opened it.").arg(shownName),
                tr("&Overwrite"));
        if (answer != OverwriteAnswer::Overwrite)
            return answer;
    }
    const TranslationDocument::LostTranslations lost =
        m_session->translationsDroppedBySave(fileName);
    if (lost.total() == 0)
        return OverwriteAnswer::Overwrite;
    const QString text = lost.emptied == 0
                             ? tr("Saving will drop %1 translations of %2 that the original does "
                                  "not have.")
                                   .arg(lost.withoutRow)
                                   .arg(shownName)
                             : tr("Saving will drop %1 translations of %2: %3 that the original "
                                  "does not have, and %4 that are empty in the table.")
                                   .arg(lost.total())
                                   .arg(shownName)
                                   .arg(lost.withoutRow)
                                   .arg(lost.emptied);
    return ask(text, tr("Save A&nyway"));
}

void TF_LangMain::SB_savedestClick()
{
    saveOrSaveElsewhere();
}

void TF_LangMain::M_savedestasClick()
{
    if (!hasSomethingToSave())
        return;
    const std::optional<std::string> fileName = askDestinationName();
    // Cancelled, the next save asks for a name again.
    if (!fileName)
        m_session->forgetDestinationName();
    saveTo(fileName);
}

bool TF_LangMain::hasSomethingToSave()
{
    if (m_session->canSave())
        return true;
    m_commands->dialogs().showError(tr("There is nothing to save: open a language file first."));
    return false;
}

void TF_LangMain::M_exitClick()
{
    close();
}

void TF_LangMain::M_aboutClick()
{
    TF_LangAbout about(this);
    m_commands->dialogs().showModal(about);
}

// ---- header dialog

void TF_LangMain::SB_showheaderClick()
{
    Lang::LangFileHeader header = document().FOrigHeader();
    ShowHeader(header, true);
    m_session->setOriginalHeader(header);
}

void TF_LangMain::SB_destheadClick()
{
    Lang::LangFileHeader header = document().FDestHeader();
    ShowHeader(header, false);
    m_session->setDestinationHeader(header);
    showCodePage(); // the Language field may now name another language
}

void TF_LangMain::ShowHeader(Lang::LangFileHeader& header, bool readOnly)
{
    F_binheader->FHeader = &header;
    F_binheader->FEditable = !readOnly;
    m_commands->dialogs().showModal(*F_binheader);
}

// ---- column text

void TF_LangMain::SaveDestinationFile1Click()
{
    saveColumnAsText(TranslationTable::TranslationColumn, tr("Save Destination File as Text"));
}

void TF_LangMain::MU_OriginalFileHeader1Click()
{
    saveColumnAsText(TranslationTable::SourceColumn, tr("Save Original File as Text"));
}

void TF_LangMain::SaveOriginalFileasText1Click()
{
    loadColumnFromText(TranslationTable::SourceColumn, tr("Load  Original File from Text"));
}

void TF_LangMain::SaveDestinationFileastext1Click()
{
    loadColumnFromText(TranslationTable::TranslationColumn, tr("Load  Destination File from Text"));
}

void TF_LangMain::saveColumnAsText(int column, const QString& title)
{
    const auto name = m_commands->dialogs().saveFileName({title, TextFileFilters});
    if (name)
        m_session->saveColumn(column, toFileName(*name));
}

void TF_LangMain::loadColumnFromText(int column, const QString& title)
{
    const auto name = m_commands->dialogs().openFileName({title, TextFileFilters});
    if (!name)
        return;
    m_session->loadColumn(column, toFileName(*name));
}

// ---- cell editing

void TF_LangMain::GridGetEditText(int ARow, const QString& Value)
{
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
    m_rowEditor->typeText(Value);
}

bool TF_LangMain::Edit1KeyDown(int Key)
{
    return m_rowEditor->editLineKeyPressed(Key);
}

void TF_LangMain::showRefused(const QString& character)
{
    StatusBar1->showMessage(tr("\"%1\" cannot be written in the code page %2.")
                                .arg(character, QString::fromLatin1(codePage().name())),
                            StatusMessageMilliseconds);
}
