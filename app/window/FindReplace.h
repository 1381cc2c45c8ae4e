// Finding and replacing text in the rows the grid shows, as the find bar asks
// for it. While the bar is open, its count follows the changes of the table.
#pragma once

#include "TextSearch.h"

#include <QObject>

class CommandRunner;
class FindBar;
class Navigation;
class QTimer;
class StringGrid;
class TranslationSession;

class FindReplace : public QObject
{
    Q_OBJECT

public:
    FindReplace(TranslationSession& session, CommandRunner& commands, Navigation& navigation,
                FindBar& bar, StringGrid& grid, QObject* parent);

    void openFindBar(bool replacing);
    void findNext(bool forward);
    void replaceCurrent();
    void replaceAll();

private:
    void bindFindBar();
    void searchChanged();

    TranslationSession& m_session;
    CommandRunner& m_commands;
    Navigation& m_navigation;
    FindBar& m_bar;
    StringGrid& m_grid;
    TextSearch m_search;
    QTimer* m_recount; // the find bar's count, after a change of the table
};
