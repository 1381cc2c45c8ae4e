#include "Navigation.h"

#include "CommandRunner.h"
#include "LineEditor.h"
#include "RowFilterModel.h"
#include "SessionSpelling.h"
#include "TextSearch.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace {

constexpr int StatusMessageMilliseconds = 5000;

} // namespace

Navigation::Navigation(TranslationSession& session, CommandRunner& commands, const Widgets& widgets,
                       QObject* parent)
    : QObject(parent), m_session(session), m_commands(commands), m_grid(widgets.grid),
      m_rows(widgets.rows), m_editLine(widgets.editLine), m_statusBar(widgets.statusBar),
      m_statusLine(widgets.statusLine), m_readingPane(widgets.readingPane)
{
    connect(&m_grid, &StringGrid::currentRowChanged, this, &Navigation::followCurrentRow);
    for (const auto rowsChanged :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_rows, rowsChanged, this, &Navigation::showWhetherRowsShown);
    connect(&m_rows, &QAbstractItemModel::modelReset, this, &Navigation::showWhetherRowsShown);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, &Navigation::showWhetherRowsShown);
}

int Navigation::currentTableRow() const
{
    return m_rows.sourceRow(m_grid.currentRow());
}

void Navigation::followCurrentRow()
{
    const int row = currentTableRow();
    const int left = m_shownTableRow;
    // A filter that shows nothing keeps the row last shown to come back to.
    if (row >= 0)
        m_shownTableRow = row;
    if (left != row)
        m_session.beginRowVisit();
    // A row that stopped passing the filter while it was being edited goes
    // once the user has moved on.
    if (left != row && left >= 0)
        m_rows.dropRejected(left);
    showStatusLine();
    emit currentRowChanged(row);
}

// With no row shown there is no translation to type into: the fields say so
// instead of taking text that would go nowhere.
void Navigation::showWhetherRowsShown()
{
    const bool noRow = m_rows.rowCount() == 0;
    const QString why =
        noRow ? tr("No row passes the filter: View > All Rows shows every row.") : QString();
    for (LineEditor* field : {&m_editLine, m_grid.cellEditor()}) {
        field->setEnabled(!noRow);
        field->setPlaceholderText(why);
    }
}

void Navigation::goToTableRow(int row, StringGrid::Placement placement)
{
    if (m_rows.rowOf(row) < 0)
        setRowFilter(RowFilter::AllRows);
    m_grid.setCurrentRow(m_rows.rowOf(row), placement);
}

bool Navigation::goToFoundRow(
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
        if (m_rows.rowOf(*found) >= 0) {
            m_grid.setCurrentRow(m_rows.rowOf(*found));
            if (passedEnd)
                showWrapped(forward);
            return true;
        }
        from = *found;
    }
    return false;
}

void Navigation::goToUnfinished(bool forward)
{
    const RowStates& states = m_session.rowStates();
    const auto next = [&](int from, bool& wrapped) {
        return states.findUnfinished(from, forward, &wrapped);
    };
    if (!goToFoundRow(next, forward, states.unfinished()))
        showMessage(tr("Nothing left to translate"));
}

void Navigation::goToWarning(bool forward)
{
    // The row just typed in counts with its words as they are now.
    m_session.spelling().checkChangedRows();
    const TranslationFindings& findings = m_session.findings();
    const auto next = [&](int from, bool& wrapped) {
        return findings.findRow(from, forward, &wrapped);
    };
    if (!goToFoundRow(next, forward, findings.count()))
        showMessage(tr("No warnings"));
}

void Navigation::acceptAndNext()
{
    m_session.acceptTranslation(currentTableRow());
    goToUnfinished(true);
}

void Navigation::goToRowClick()
{
    const int rows = m_session.table().rowCount();
    const auto row = m_commands.dialogs().askNumber(tr("Go to Row"), tr("Row (1 to %1):").arg(rows),
                                                    1, rows, std::max(1, currentTableRow() + 1));
    if (row)
        goToTableRow(*row - 1, StringGrid::Placement::NearTop);
}

void Navigation::setRowFilter(RowFilter filter)
{
    const int row = m_shownTableRow;
    const RowStates& states = m_session.rowStates();
    switch (filter) {
    case RowFilter::AllRows:
        m_rows.setFilter({});
        break;
    case RowFilter::Unfinished:
        m_rows.setFilter([&states](int tableRow) { return states.isUnfinished(tableRow); });
        break;
    case RowFilter::SameAsSource:
        m_rows.setFilter(
            [&states](int tableRow) { return states.state(tableRow) == RowState::SameAsSource; });
        break;
    case RowFilter::SourceChanged:
        m_rows.setFilter(
            [&states](int tableRow) { return states.state(tableRow) == RowState::SourceChanged; });
        break;
    case RowFilter::FromMemory:
        m_rows.setFilter(
            [&states](int tableRow) { return states.state(tableRow) == RowState::FromMemory; });
        break;
    case RowFilter::MatchingFind:
        m_rows.setFilter([this](int tableRow) { return m_findMatches->matches(tableRow); });
        break;
    case RowFilter::WithWarnings:
        m_rows.setFilter(
            [this](int tableRow) { return m_session.findings().hasFindings(tableRow); });
        break;
    }
    emit rowFilterChanged(filter);
    // Stay on the same row when it is shown, else on the next one shown.
    m_grid.setCurrentRow(m_rows.rowAtOrAfter(std::max(0, row)));
}

void Navigation::showStatusLine()
{
    if (m_shownTableRow < 0)
        return; // blank until a move or a load selects a row
    const int row = currentTableRow();
    QStringList parts;
    if (row >= 0)
        parts << tr("Current: %1").arg(row + 1);
    parts << tr("Total: %1").arg(m_session.table().rowCount());
    if (m_rows.isFiltering())
        parts << tr("Shown: %1").arg(m_rows.rowCount());
    if (const QString warning = hiddenWarningText(); !warning.isEmpty())
        parts << warning;
    m_statusLine.setText(parts.join(QStringLiteral("    ")));
}

void Navigation::showMessage(const QString& text)
{
    m_statusBar.showMessage(text, StatusMessageMilliseconds);
}

// What the checks found in the current row, for the status bar while the
// reading pane, which otherwise shows it, is hidden.
QString Navigation::hiddenWarningText() const
{
    const QStringList messages = m_session.findings().messages(currentTableRow());
    if (!m_readingPane.isHidden() || messages.isEmpty())
        return {};
    return tr("Warning: %1").arg(messages.join(QStringLiteral("; ")));
}

// The note hides the status line for a while: it carries the row's warning.
void Navigation::showWrapped(bool forward)
{
    QString note = forward ? tr("Continued from the top") : tr("Continued from the bottom");
    if (const QString warning = hiddenWarningText(); !warning.isEmpty())
        note += QStringLiteral("    ") + warning;
    showMessage(note);
}
