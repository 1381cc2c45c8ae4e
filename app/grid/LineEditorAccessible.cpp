/*
 * Presents a LineEditor to screen readers and other assistive tools through Qt's accessibility
 * interfaces. Qt asks create() for the adapter and then interface_cast() for its text and editing
 * sides. Nothing is cached here: queries read the editor's current text, caret and selection. Text
 * changes all end in replaceText(), which selects a range and lets the editor edit it as a user
 * would.
 */
#include "LineEditorAccessible.h"

#include "LineEditor.h"

LineEditorAccessible::LineEditorAccessible(LineEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{}

QAccessibleInterface* LineEditorAccessible::create(const QString& className, QObject* object)
{
    // The class name and widget checks come first because static_cast verifies nothing at run
    // time.
    if (className == QLatin1String("LineEditor") && object && object->isWidgetType())
        return new LineEditorAccessible(static_cast<LineEditor*>(object));
    return nullptr;
}

LineEditor* LineEditorAccessible::editor() const
{
    return static_cast<LineEditor*>(widget());
}

void* LineEditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the exact interface must happen before the pointer becomes void*: with several
    // base classes their addresses can differ, and the caller casts straight back to that
    // interface.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    state.hasPopup = true; // the context menu
    return state;
}

QString LineEditorAccessible::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Value ? editor()->text() : QAccessibleWidget::text(kind);
}

void LineEditorAccessible::setText(QAccessible::Text kind, const QString& text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    // Goes in as an edit over the whole text rather than through LineEditor::setText(), which
    // would clear the undo history; the validator may therefore refuse it.
    replaceText(0, characterCount(), text);
}

void LineEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    // There is at most one selection, at index 0; another index, or no selection, gives the empty
    // range 0 to 0.
    const bool selected = selectionIndex == 0 && editor()->hasSelectedText();
    *startOffset = selected ? editor()->selectionStart() : 0;
    *endOffset = selected ? editor()->selectionEnd() : 0;
}

int LineEditorAccessible::selectionCount() const
{
    return editor()->hasSelectedText() ? 1 : 0;
}

void LineEditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        editor()->deselect();
}

void LineEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The end offset is exclusive while the editor wants a length: 3 to 7 becomes start 3, length
    // 4.
    if (selectionIndex == 0)
        editor()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditorAccessible::cursorPosition() const
{
    return editor()->cursorPosition();
}

void LineEditorAccessible::setCursorPosition(int position)
{
    editor()->setCursorPosition(position);
}

QString LineEditorAccessible::text(int startOffset, int endOffset) const
{
    return editor()->text().mid(startOffset, endOffset - startOffset);
}

int LineEditorAccessible::characterCount() const
{
    return int(editor()->text().size());
}

QRect LineEditorAccessible::characterRect(int offset) const
{
    const QRect local = editor()->characterRect(offset);
    // An invalid rectangle means the character is out of sight, so it is not mapped to a screen
    // position.
    return local.isValid() ? QRect(editor()->mapToGlobal(local.topLeft()), local.size()) : QRect();
}

int LineEditorAccessible::offsetAtPoint(const QPoint& point) const
{
    return editor()->positionAt(editor()->mapFromGlobal(point));
}

void LineEditorAccessible::scrollToSubstring(int startIndex, int)
{
    editor()->setCursorPosition(startIndex); // the view follows the caret
}

QString LineEditorAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // Whatever offset is asked about, the whole text counts as one run without attributes.
    return {};
}

void LineEditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditorAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void LineEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (startOffset == endOffset && text.isEmpty())
        return; // nothing to replace: the caret and the selection stay too
    // del() and insert() act on the selection, so it has to be set first. Offsets 2 and 5 select
    // three characters to replace; equal offsets select none, so the text is inserted there.
    editor()->setSelection(startOffset, endOffset - startOffset);
    if (text.isEmpty())
        editor()->del();
    else
        editor()->insert(text);
}
