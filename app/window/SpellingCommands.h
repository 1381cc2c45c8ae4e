// Spelling in the window: the misspelled words of the current row's
// translation underlined in both of its fields, their context menus'
// suggestions, and the View menu's choice of the dictionary.
#pragma once

#include <QObject>
#include <QString>

class LineEditor;
class QActionGroup;
class QMenu;
class StringGrid;
class SessionSpelling;
class TranslationSession;

class SpellingCommands : public QObject
{
    Q_OBJECT

public:
    // Underlines in `grid`'s translation column, its cell editor and the
    // edit line; the submenu goes at the end of `viewMenu`.
    SpellingCommands(TranslationSession& session, StringGrid& grid, LineEditor& editLine,
                     QMenu& viewMenu, QObject* parent);

    // Words of the row's source are taken as written in its translation.
    void showRow(int tableRow);

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    void followField(LineEditor& field);
    QList<QPair<int, int>> rangesOf(QStringView text, QStringView source);
    void offerCorrections(LineEditor& field, QMenu* menu, int position);
    void fillLanguageMenu();

    TranslationSession& m_session;
    SessionSpelling& m_spelling;
    StringGrid& m_grid;
    LineEditor& m_cellEditor;
    LineEditor& m_editLine;
    QMenu* m_languages;
    QActionGroup* m_languageChoices; // of the menu's items, made again as it shows
    QString m_source;
};
