// The translation of the grid's current row, which both the grid's cell
// editor and the edit line under the grid show. The grid reports what its
// editor loads and stores; what the user types in the edit line is written
// here into the row's cell. Each real change of the text is signalled once,
// so a field only has to follow it, never to guard against its own echo.
#pragma once

#include <QObject>
#include <QString>

class StringGrid;

class CurrentRowEditor : public QObject
{
    Q_OBJECT

public:
    CurrentRowEditor(StringGrid& grid, QObject* parent);

    // The grid's current row, -1 while it has none, and its translation.
    int row() const { return m_row; }
    const QString& text() const { return m_text; }

    // Which field the last key went to, until the row's text changes or,
    // for the grid, until it stores its editor's text. At most one is set.
    bool gridTyping() const { return m_gridTyping; }
    bool editTyping() const { return m_editTyping; }

    // The grid loaded its editor from `row`.
    void showLoaded(int row, const QString& text);
    // The grid stored its editor's text into `row`: the user changed it, or
    // the editor left the row.
    void takeStored(int row, const QString& text);
    // A key in the grid or its editor, before either acts on it.
    void gridKeyPressed();

    // The user changed the text in the edit line; it goes to the row's cell.
    void typeText(const QString& text);
    // A key in the edit line, before the line acts on it. Enter, Up and Down
    // move the current row instead and are used up: true.
    bool editLineKeyPressed(int key);

signals:
    // Another row became current, or the current row's text was changed.
    void textChanged(const QString& text);

private:
    void setText(const QString& text);
    void moveBy(int rows);

    StringGrid& m_grid;
    int m_row;
    QString m_text;
    bool m_gridTyping = false;
    bool m_editTyping = false;
};
