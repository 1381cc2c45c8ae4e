/*
 * Carries out what the find bar asks for, on the rows the grid shows. Each action first copies the
 * bar's query into the one shared m_search, then tests rows with it. Two kinds of row number are
 * in play: the shown row, used by the grid, and the table row, used by the search and the session;
 * sourceRow() and rowOf() translate between them. Replacements go through the session, which
 * returns how many rows it replaced and how many it skipped. Searching and replacing all end by
 * refreshing the bar's count.
 */
#include "FindReplace.h"

#include "CommandRunner.h"
#include "FindBar.h"
#include "LineEditor.h"
#include "Navigation.h"
#include "RowFilterModel.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

#include <QTimer>
#include <algorithm>

FindReplace::FindReplace(TranslationSession& session, CommandRunner& commands,
                         Navigation& navigation, FindBar& bar, StringGrid& grid, QObject* parent)
    : QObject(parent), m_session(session), m_commands(commands), m_navigation(navigation),
      m_bar(bar), m_grid(grid), m_search(session), m_recount(new QTimer(this))
{
    m_navigation.setFindMatches(m_search);
    bindFindBar();
}

void FindReplace::bindFindBar()
{
    connect(&m_bar, &FindBar::queryChanged, this, &FindReplace::searchChanged);
    connect(&m_bar, &FindBar::findRequested, this, &FindReplace::findNext);
    connect(&m_bar, &FindBar::replaceRequested, this,
            [this] { m_commands.run([this] { replaceCurrent(); }); });
    connect(&m_bar, &FindBar::replaceAllRequested, this,
            [this] { m_commands.run([this] { replaceAll(); }); });
    connect(&m_bar, &FindBar::closed, this, [this] { m_grid.cellEditor()->setFocus(); });
    // The count follows the table while the bar is open: once per change,
    // however many rows it touched, and once for changes in quick succession.
    m_recount->setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. Starting the timer again
    // while it is pending restarts it, so a burst of changes leads to one recount.
    m_recount->setInterval(0);
    connect(m_recount, &QTimer::timeout, this, &FindReplace::searchChanged);
    connect(&m_session, &TranslationSession::statsChanged, this, [this] {
        if (m_bar.isVisible())
            m_recount->start();
    });
}

void FindReplace::openFindBar(bool replacing)
{
    m_bar.open(replacing);
}

// Walks the table rows and counts the matches that are also shown, noting how many lie before the
// current row. With matches in table rows 2, 5 and 9, all shown, and row 5 current, before is 1
// and count is 3, giving "2 of 3"; with row 6 current the text is "3 matching rows".
void FindReplace::searchChanged()
{
    m_search.setQuery(m_bar.query());
    const RowFilterModel& shown = m_navigation.rows();
    const int rows = m_session.table().rowCount();
    int before = 0;
    const int current = m_navigation.currentTableRow();
    int count = 0;
    bool currentMatches = false;
    for (int row = 0; row < rows; ++row) {
        // A negative rowOf() marks a row that the filter hides; it is not counted even if it
        // matches.
        if (!m_search.matches(row) || shown.rowOf(row) < 0)
            continue;
        ++count;
        if (row < current)
            ++before;
        if (row == current)
            currentMatches = true;
    }
    // Tested first, so that an empty query leaves the count blank instead of saying "No match".
    if (m_search.isEmpty())
        m_bar.setCount(QString());
    else if (count == 0)
        m_bar.setCount(tr("No match"));
    else if (currentMatches)
        m_bar.setCount(tr("%1 of %2").arg(before + 1).arg(count));
    else
        m_bar.setCount(tr("%1 matching rows").arg(count));
}

void FindReplace::findNext(bool forward)
{
    m_search.setQuery(m_bar.query());
    // The shown rows, not the table's: a search of a few shown rows among
    // many hidden ones looks at those few.
    const RowFilterModel& shown = m_navigation.rows();
    const int shownRows = shown.rowCount();
    if (m_search.isEmpty() || shownRows == 0) {
        openFindBar(false);
        return;
    }
    // A negative current row is taken as 0, which keeps the remainder below from going negative.
    const int start = std::max(0, m_grid.currentRow());
    for (int step = 1; step <= shownRows; ++step) {
        // Goes once round the shown rows and reaches the starting row last. With 5 rows and start
        // 3, forward visits 4, 0, 1, 2, 3 and backward visits 2, 1, 0, 4, 3.
        const int row = (start + (forward ? step : shownRows - step)) % shownRows;
        if (!m_search.matches(shown.sourceRow(row)))
            continue;
        // Landing on the starting row itself counts as wrapped too: the search has then been all
        // the way round.
        if (forward ? row <= start : row >= start)
            m_navigation.showWrapped(forward);
        m_grid.setCurrentRow(row);
        // Comes after the move, since the "n of m" text depends on the current row.
        searchChanged();
        return;
    }
    m_navigation.showMessage(tr("\"%1\" was not found.").arg(m_bar.query().text));
    m_bar.setCount(tr("No match")); // every shown row was just looked at
}

// Replaces in the current row's translation, whichever columns the search looks in, then moves on
// to the next match. When nothing changes in that row, it acts as a plain find.
void FindReplace::replaceCurrent()
{
    m_search.setQuery(m_bar.query());
    const int row = m_navigation.currentTableRow();
    if (row >= 0 && !m_search.isEmpty()) {
        const QString translation =
            m_session.model()->cellText(TranslationTable::TranslationColumn, row);
        const QString replaced = m_search.replaced(translation, m_bar.replacement());
        // The second number of the result is the count of skipped rows; with one row sent,
        // anything above 0 means this one was not written.
        if (replaced != translation &&
            m_session.replaceTranslations({{row, replaced}}, tr("Replace")).second > 0)
            m_navigation.showMessage(tr("The replacement cannot be written in the code page %1.")
                                         .arg(QString::fromLatin1(m_session.codePage().name())));
    }
    findNext(true);
}

void FindReplace::replaceAll()
{
    m_search.setQuery(m_bar.query());
    if (m_search.isEmpty())
        return;
    // All replacements are gathered under their table rows before any is written, so the shown
    // rows cannot shift during the loop, and the session gets them in one call.
    std::vector<std::pair<int, QString>> replacements;
    const QString replacement = m_bar.replacement();
    const RowFilterModel& shown = m_navigation.rows();
    for (int shownRow = 0; shownRow < shown.rowCount(); ++shownRow) {
        const int row = shown.sourceRow(shownRow);
        const QString translation =
            m_session.model()->cellText(TranslationTable::TranslationColumn, row);
        const QString replaced = m_search.replaced(translation, replacement);
        if (replaced != translation)
            replacements.emplace_back(row, replaced);
    }
    // Only an empty replacement is asked about, as it deletes text. Answer 0 is the first button,
    // Remove; any other answer leaves the table as it was.
    if (replacement.isEmpty() && !replacements.empty() &&
        m_commands.dialogs().choose(
            {tr("Replace All"),
             tr("Remove the found text from %1 rows?").arg(replacements.size()),
             {tr("&Remove"), tr("Cancel")},
             1,
             1}) != 0)
        return;
    const auto [replacedRows, skipped] =
        m_session.replaceTranslations(replacements, tr("Replace All"));
    QString report = tr("Replaced in %1 row(s).").arg(replacedRows);
    if (skipped > 0)
        report += tr(" %1 row(s) skipped: the code page %2 cannot hold the replacement.")
                      .arg(skipped)
                      .arg(QString::fromLatin1(m_session.codePage().name()));
    m_navigation.showMessage(report);
    searchChanged();
}
