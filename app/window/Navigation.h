// Moving through the table: to the rows that need work, to a row by number,
// and the row filters of the View menu that decide which rows the grid shows.
// It keeps the status line, which counts the rows, up to date.
#pragma once

#include "StringGrid.h"

#include <QObject>
#include <functional>
#include <optional>

class CommandRunner;
class LineEditor;
class QLabel;
class QStatusBar;
class RowFilterModel;
class TextSearch;
class TranslationSession;

class Navigation : public QObject
{
    Q_OBJECT

public:
    enum class RowFilter
    {
        AllRows,
        Unfinished,
        SameAsSource,
        SourceChanged,
        FromMemory,
        MatchingFind,
        WithWarnings,
    };

    // The window's widgets that show where the user is.
    struct Widgets
    {
        StringGrid& grid;
        RowFilterModel& rows;
        LineEditor& editLine;
        QStatusBar& statusBar;
        QLabel& statusLine;
        // While it is hidden, the status line carries the row's warnings.
        const QWidget& readingPane;
    };

    Navigation(TranslationSession& session, CommandRunner& commands, const Widgets& widgets,
               QObject* parent);

    // The rows the grid shows.
    const RowFilterModel& rows() const { return m_rows; }
    // The table row of the current row; -1 when there is none.
    int currentTableRow() const;
    // The rows matching the find text, for the filter that shows only them.
    void setFindMatches(const TextSearch& search) { m_findMatches = &search; }

    void goToUnfinished(bool forward);
    void goToWarning(bool forward);
    void acceptAndNext();
    void goToRowClick();
    void goToTableRow(int row, StringGrid::Placement placement = StringGrid::Placement::Nearest);
    // Goes to the first row that `next` finds from the current one and the
    // filter shows; says so when the search went round an end.
    bool goToFoundRow(const std::function<std::optional<int>(int from, bool& wrapped)>& next,
                      bool forward, int tries);
    void setRowFilter(RowFilter filter);
    // The table's row numbers, whatever the filter shows.
    void showStatusLine();
    // A note in the status bar, for a few seconds.
    void showMessage(const QString& text);
    // Says that a search went round an end of the table.
    void showWrapped(bool forward);

signals:
    void rowFilterChanged(RowFilter filter);
    // The grid's current row changed; `tableRow` is -1 when no row is shown.
    void currentRowChanged(int tableRow);

private:
    void followCurrentRow();
    void showWhetherRowsShown();
    QString hiddenWarningText() const;

    TranslationSession& m_session;
    CommandRunner& m_commands;
    StringGrid& m_grid;
    RowFilterModel& m_rows;
    LineEditor& m_editLine;
    QStatusBar& m_statusBar;
    QLabel& m_statusLine;
    const QWidget& m_readingPane;
    const TextSearch* m_findMatches = nullptr;
    int m_shownTableRow = -1; // the table row last made current
};
