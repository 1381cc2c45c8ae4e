// A single-line text field for texts of any length. It lays out only the
// stretch of text in sight, so that typing into, painting or blinking the
// caret of a text a megabyte long costs what it costs for a short one.
//
// It offers the part of a line edit's interface the window needs: the text,
// the caret and the selection, the clipboard, its own undo of the edits made
// since the text was set, input methods and the usual context menu.
#pragma once

#include "LineEditHistory.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QStyleOptionFrame;
class QValidator;

class LineEditor : public QWidget
{
    Q_OBJECT

public:
    explicit LineEditor(QWidget* parent = nullptr);
    ~LineEditor() override;

    QString text() const { return m_text; }
    // Replaces the whole text: the caret goes to its end, the undo history
    // and the modified flag are cleared; textChanged is emitted, textEdited is not.
    void setText(const QString& text);
    void clear() { setText(QString()); }

    int cursorPosition() const { return m_cursor; }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    int selectionStart() const { return std::min(m_anchor, m_cursor); }
    int selectionEnd() const { return std::max(m_anchor, m_cursor); }
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    void home(bool mark);
    void end(bool mark);

    // Replaces `length` characters at `start` as an edit of its own, as
    // choosing a correction does.
    void replaceText(int start, int length, const QString& text);
    // Replaces the selection, as typing does; the validator may refuse it.
    void insert(const QString& text);
    void cut();
    void copy() const;
    void paste();
    void del();

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isUndoAvailable() const { return m_history.canUndo(); }
    bool isRedoAvailable() const { return m_history.canRedo(); }
    void undo();
    void redo();

    // The validator sees each piece of text about to be inserted, not the
    // whole text, so that its cost does not grow with the text.
    void setValidator(const QValidator* validator) { m_validator = validator; }
    void setFrame(bool frame);
    // Shown, dimmed, while the text is empty.
    QString placeholderText() const { return m_placeholder; }
    void setPlaceholderText(const QString& text);

    // The caret position nearest to `point`, in the editor's coordinates.
    int positionAt(const QPoint& point) const;
    // Where the character at `position` is drawn, or an invalid rectangle
    // when it is out of sight.
    QRect characterRect(int position) const;

    // Finds the words to underline as misspelled in a stretch of whole words
    // of the text, as (start, length) within it. Asked only about the
    // stretch in sight, so that its cost does not grow with the text.
    using MisspellingFinder = std::function<QList<QPair<int, int>>(QStringView stretch)>;
    void setMisspellingFinder(MisspellingFinder finder);
    // The finder would answer otherwise now: ask it again.
    void recheckSpelling();
    // The words underlined in sight, as (start, length) in the text.
    QList<QPair<int, int>> misspelledInSight() const;

    // The stretch of text laid out for showing: what is in sight and a
    // little beyond, never the whole of a long text.
    QString visibleText() const { return visibleLayout().text(); }

    // Whether the editor keeps `key` from the window's shortcuts, as a stock
    // line edit keeps its editing and caret keys. A window must give none of
    // these to a command: its shortcut would never fire from the editor.
    static bool ownsKey(QKeyCombination key);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    // Only for changes the user made, not for setText().
    void textEdited(const QString& text);
    // The context menu for the text at `position` is about to show; what
    // is added at its top comes before the editing commands.
    void contextMenuAboutToShow(QMenu* menu, int position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    using EditKind = LineEditHistory::Kind;

    // Editing
    bool replaceSelection(const QString& typed, EditKind kind);
    void replaceRange(int from, int to, const QString& piece, EditKind kind);
    void deleteTo(int position);
    void backspace();
    void apply(const LineEditHistory::Step& step, bool forward);
    void textWasEdited();
    void textWasChanged();
    void caretMoved();
    void moveCursor(int position, bool mark);
    bool handleEditingKey(QKeyEvent* event);
    bool handleMovingKey(QKeyEvent* event);
    static bool isAcceptableInput(const QKeyEvent* event);

    // Positions, found on the text around them only
    int cursorPositionBeside(int position, QTextLayout::CursorMode mode, bool forward) const;
    int nextCursorPosition(int position, QTextLayout::CursorMode mode) const
    {
        return cursorPositionBeside(position, mode, true);
    }
    int previousCursorPosition(int position, QTextLayout::CursorMode mode) const
    {
        return cursorPositionBeside(position, mode, false);
    }
    int stepRight(bool right, QTextLayout::CursorMode mode) const;
    void selectWordAt(int position);

    // What is in sight
    QStyleOptionFrame frameOption() const;
    QRect textArea() const;
    std::unique_ptr<QTextLayout> layoutOf(int from, int to, bool marked = false) const;
    QList<QTextLayout::FormatRange> misspellingFormats(int from, int to) const;
    void invalidateLayout();
    const QTextLayout& visibleLayout() const;
    QPointF layoutOrigin() const;
    qreal xOf(int position) const;
    bool isInLayout(int position) const;
    void ensureCursorVisible();
    bool isCaretInSight() const;
    int firstToShow(int position) const;
    int caretWidth() const;
    int caretPosition() const;
    QRect caretRect() const;

    void tellAssistants(int position, const QString& removed, const QString& inserted);
    void restartBlinking();
    int surroundingStart() const;
    void inputMethodMoved() const;
    void copyToSelectionClipboard() const;
    bool isTripleClick(const QPoint& point) const;
    QMenu* createContextMenu();

    QString m_text;
    QString m_placeholder;
    int m_cursor = 0;
    int m_anchor = 0;
    bool m_modified = false;
    bool m_rightToLeft = false;
    bool m_frame = true;
    const QValidator* m_validator = nullptr;
    MisspellingFinder m_findMisspellings;
    LineEditHistory m_history;

    // The first character at the start edge, and the laid-out stretch from it.
    int m_firstVisible = 0;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutStart = 0;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditHidesCaret = false;
    QList<QTextLayout::FormatRange> m_preeditFormats;

    QBasicTimer m_blink;
    bool m_caretShown = false;
    bool m_selectingWithMouse = false;
    QElapsedTimer m_sinceDoubleClick;
    QPoint m_doubleClickPoint;
};
