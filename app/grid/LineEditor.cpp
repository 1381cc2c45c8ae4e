/*
 * Edits, lays out and draws one line of text, keeping the layout to the stretch in sight. Edits
 * from keys, clipboard and input methods end in replaceRange(), undo and redo in apply(); both
 * change m_text and pass through textWasEdited(), which renews the view and then emits the
 * signals. Caret moves by key or mouse go through moveCursor(). Painting and hit testing share the
 * layout cached by visibleLayout(), which starts at m_firstVisible, so whatever alters the text,
 * the view, the composed text or the font has to call invalidateLayout().
 */
#include "LineEditor.h"

#include "LineEditorAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethod>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <QValidator>
#include <algorithm>

namespace {

// The gaps between the frame and the text, as other line edits leave them.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// How far around a position its neighbours are looked for: a character
// cluster or a word longer than this is cut there.
constexpr int CharacterReach = 64;
constexpr int WordReach = 512;
// How much of the text around the caret an input method is shown.
constexpr int SurroundingReach = 256;

bool matchesAny(const QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [event](auto key) { return event->matches(key); });
}

} // namespace

LineEditor::LineEditor(QWidget* parent) : QWidget(parent)
{
    // A local static is initialised once, so the first editor made installs the factory and later
    // ones do not install it again.
    static const bool accessible = [] {
        QAccessible::installFactory(&LineEditorAccessible::create);
        return true;
    }();
    Q_UNUSED(accessible)
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    // A running blink timer keeps its old interval, so it is started again when the desktop's
    // setting changes.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            &LineEditor::restartBlinking);
}

LineEditor::~LineEditor() = default;

// Sets the text from code rather than as an edit: the validator is not asked, nothing is left to
// undo, the text counts as unmodified, and textChanged goes out without textEdited.
void LineEditor::setText(const QString& text)
{
    // Comes before the assignment, while m_text still holds the old text to report.
    tellAssistants(0, m_text, text);
    m_text = text;
    m_cursor = m_anchor = int(m_text.size());
    // The old start could lie beyond the end of a shorter text. textWasChanged() scrolls forward
    // again if the caret at the end is out of sight.
    m_firstVisible = 0;
    // The recorded positions belong to the old text and would not fit the new one.
    m_history.clear();
    m_modified = false;
    textWasChanged();
    emit textChanged(m_text);
}

void LineEditor::setCursorPosition(int position)
{
    moveCursor(std::clamp(position, 0, int(m_text.size())), false);
}

QString LineEditor::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LineEditor::setSelection(int start, int length)
{
    const int size = int(m_text.size());
    // The anchor is set first because a marking move leaves it alone. A negative length puts the
    // caret before it: start 6 and length -4 give anchor 6 and caret 2.
    m_anchor = std::clamp(start, 0, size);
    moveCursor(std::clamp(start + length, 0, size), true);
}

// Ends an undo step even where the caret stays, as a stock line edit does:
// what is typed or deleted next is not joined to what came before.
void LineEditor::selectAll()
{
    m_history.separate();
    m_anchor = 0;
    moveCursor(int(m_text.size()), true);
}

void LineEditor::deselect()
{
    // Moving the caret to where it already stands drops the selection without ending the undo
    // step.
    moveCursor(m_cursor, false);
}

void LineEditor::home(bool mark)
{
    moveCursor(0, mark);
}

void LineEditor::end(bool mark)
{
    moveCursor(int(m_text.size()), mark);
}

// An insertion is an undo step of its own: steps of another kind never join.
void LineEditor::insert(const QString& text)
{
    replaceSelection(text, EditKind::Other);
}

void LineEditor::cut()
{
    // Without a selection del() would delete the character after the caret.
    if (!hasSelectedText())
        return;
    copy();
    del();
}

void LineEditor::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineEditor::paste()
{
    insert(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void LineEditor::del()
{
    deleteTo(nextCursorPosition(m_cursor, QTextLayout::SkipCharacters));
}

void LineEditor::undo()
{
    if (isUndoAvailable())
        apply(m_history.undo(), false);
}

void LineEditor::redo()
{
    if (isRedoAvailable())
        apply(m_history.redo(), true);
}

void LineEditor::setFrame(bool frame)
{
    m_frame = frame;
    // The frame's width changes the text area, on which both the stretch laid out and the size
    // hint depend.
    invalidateLayout();
    updateGeometry();
    update();
}

QSize LineEditor::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * VerticalMargin);
    const QStyleOptionFrame option = frameOption();
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize LineEditor::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize text(metrics.maxWidth() + 2 * HorizontalMargin,
                     metrics.height() + 2 * VerticalMargin);
    const QStyleOptionFrame option = frameOption();
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

// Replaces the given range whatever is selected, without asking the validator, as an undo step of
// its own. The range is not clamped: the caller has to keep it inside the text.
void LineEditor::replaceText(int start, int length, const QString& text)
{
    m_history.separate();
    replaceRange(start, start + length, text, EditKind::Other);
    m_history.separate();
}

// ---- Editing ----

bool LineEditor::replaceSelection(const QString& typed, EditKind kind)
{
    QString piece = typed;
    int position = int(piece.size());
    // The validator sees the new piece alone and may rewrite it, for example turning line breaks
    // into spaces, so what goes in is the piece and not the typed text. When it refuses, the text
    // and the selection stay as they were.
    if (m_validator && !piece.isEmpty() &&
        m_validator->validate(piece, position) == QValidator::Invalid)
        return false;
    // Nothing to insert and nothing to remove would only record an empty undo step. With a
    // selection, an empty piece deletes it.
    if (piece.isEmpty() && !hasSelectedText())
        return false;
    replaceRange(selectionStart(), selectionEnd(), piece, kind);
    return true;
}

void LineEditor::replaceRange(int from, int to, const QString& piece, EditKind kind)
{
    // The step takes the old text, caret and anchor, so it is built before any of them changes. It
    // is also reported before it is moved into the history, which may leave its strings empty.
    LineEditHistory::Step step{from, m_text.mid(from, to - from), piece, m_cursor, m_anchor};
    tellAssistants(from, step.removed, piece);
    m_history.record(std::move(step), kind);
    m_text.replace(from, to - from, piece);
    m_cursor = m_anchor = from + int(piece.size());
    textWasEdited();
}

// Deletes the selection, or else the text between the caret and `position`.
void LineEditor::deleteTo(int position)
{
    if (hasSelectedText())
        replaceRange(selectionStart(), selectionEnd(), QString(), EditKind::Deleting);
    else if (position != m_cursor)
        replaceRange(std::min(position, m_cursor), std::max(position, m_cursor), QString(),
                     EditKind::Deleting);
}

// Takes back one character, not a whole cluster, so that a mark typed after
// a letter can be corrected alone.
void LineEditor::backspace()
{
    // A character stored as a surrogate pair is removed whole: with the caret at 5 and the pair at
    // 3 and 4, the position goes from 4 to 3. Half a pair would be left otherwise.
    int position = m_cursor - 1;
    if (position > 0 && m_text.at(position).isLowSurrogate() &&
        m_text.at(position - 1).isHighSurrogate())
        --position;
    // At the start of the text the position is -1. Clamped to 0 it equals the caret, and
    // deleteTo() does nothing unless text is selected.
    deleteTo(std::max(0, position));
}

// Makes a step again (forward) or takes it back, without recording it. The step lives in the
// history, so it is read to the end before textWasEdited() emits signals, whose receivers might
// edit the text and change the history.
void LineEditor::apply(const LineEditHistory::Step& step, bool forward)
{
    tellAssistants(step.position, forward ? step.removed : step.inserted,
                   forward ? step.inserted : step.removed);
    if (forward) {
        m_text.replace(step.position, step.removed.size(), step.inserted);
        m_cursor = m_anchor = step.position + int(step.inserted.size());
    } else {
        // Taking back swaps the two texts: where "ab" at 2 was replaced by "xyz", three characters
        // at 2 give way to "ab". The caret and anchor return to where they stood, so an
        // overwritten selection is selected again.
        m_text.replace(step.position, step.inserted.size(), step.removed);
        m_cursor = step.cursorBefore;
        m_anchor = step.anchorBefore;
    }
    textWasEdited();
}

void LineEditor::textWasEdited()
{
    // Undo and redo come through here too, so they also mark the text as modified. The signals go
    // last, when the text, layout and caret agree and a receiver can ask for any of them.
    m_modified = true;
    textWasChanged();
    emit textEdited(m_text);
    emit textChanged(m_text);
}

// What every change of the text needs before the signals go out.
void LineEditor::textWasChanged()
{
    // Taken from the whole text and set before caretMoved(), which lays the text out anew with
    // this direction.
    m_rightToLeft = m_text.isRightToLeft();
    invalidateLayout();
    caretMoved();
}

// Brings the caret into sight, lit, and tells the input method where it is.
void LineEditor::caretMoved()
{
    // Scrolling comes first, since the caret's rectangle, repainted and reported by the calls
    // below, depends on the first visible character.
    ensureCursorVisible();
    restartBlinking();
    update();
    inputMethodMoved();
}

// Moves the caret, keeping the anchor when marking and taking it along otherwise, which empties
// the selection. The position is not clamped here: callers pass one from 0 to the length of the
// text.
void LineEditor::moveCursor(int position, bool mark)
{
    // Compared before the caret is set: after a real move, typing starts an undo step of its own
    // even if the caret comes back later.
    if (position != m_cursor)
        m_history.separate();
    if (!mark)
        m_anchor = position;
    m_cursor = position;
    // Sent once caret and anchor both have their new values, so that a screen reader is told the
    // final selection.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, m_cursor);
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
        QAccessible::updateAccessibility(&selected);
    }
    caretMoved();
}

void LineEditor::tellAssistants(int position, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent changed(this, position, removed, inserted);
    QAccessible::updateAccessibility(&changed);
}

// ---- Keys ----

void LineEditor::keyPressEvent(QKeyEvent* event)
{
    // As in a stock line edit, what a key leaves selected is also the
    // selection the middle button pastes elsewhere.
    if (handleEditingKey(event) || handleMovingKey(event))
        copyToSelectionClipboard();
    else if (isAcceptableInput(event))
        replaceSelection(event->text(), EditKind::Typing);
    else
        event->ignore();
}

bool LineEditor::event(QEvent* event)
{
    // Qt asks this before it runs a shortcut. Accepting the event makes the key arrive as an
    // ordinary key press, so that a window shortcut on the same key does not take it from the
    // field.
    if (event->type() == QEvent::ShortcutOverride &&
        ownsKey(static_cast<QKeyEvent*>(event)->keyCombination())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Returns true for a key it knows even where nothing changed, such as Undo without a step, so that
// the key does not go on to the parent. Backspace with Ctrl is left to the word bindings tested
// before it.
bool LineEditor::handleEditingKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo))
        redo();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Delete))
        del();
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        deleteTo(previousCursorPosition(m_cursor, QTextLayout::SkipWords));
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        deleteTo(nextCursorPosition(m_cursor, QTextLayout::SkipWords));
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        deleteTo(int(m_text.size()));
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier))
        backspace();
    else
        return false;
    return true;
}

bool LineEditor::handleMovingKey(QKeyEvent* event)
{
    // The flags overlap on purpose: right and left gather all character and word bindings, while
    // mark and byWord tell which variant was pressed, so that one move serves them all.
    const bool right =
        matchesAny(event, {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
                           QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord});
    const bool left =
        matchesAny(event, {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
                           QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord});
    const bool mark =
        matchesAny(event, {QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                           QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
                           QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
                           QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
                           QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument});
    const bool byWord =
        matchesAny(event, {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
                           QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord});
    if ((right || left) && !mark && !byWord && hasSelectedText()) {
        // A stock line edit on Linux leaves a selection at its end or start
        // in the order of the text, whichever way the text runs.
        moveCursor(right ? selectionEnd() : selectionStart(), false);
    } else if (right || left) {
        moveCursor(stepRight(right, byWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters),
                   mark);
    } else if (matchesAny(event, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                                  QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                                  QKeySequence::SelectStartOfDocument})) {
        home(mark);
    } else if (matchesAny(event, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                                  QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                                  QKeySequence::SelectEndOfDocument})) {
        end(mark);
    } else {
        // Lets keyPressEvent() try the key as typed text.
        return false;
    }
    return true;
}

bool LineEditor::isAcceptableInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    // Format characters, such as the zero-width joiner, do not count as printable. They are let
    // through before the modifiers are looked at, so they are accepted with Ctrl held as well.
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Only Ctrl alone or with Shift is turned away. Ctrl+Alt passes, which is how AltGr arrives on
    // some platforms.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // isPrint() is false for private-use characters and for half a surrogate pair, so both have
    // tests of their own. An emoji, for example, arrives as a high and a low surrogate.
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// Undo and Redo are left to the window, whose commands for them undo in the
// focused field first; Delete End of Line (Ctrl+K on Linux) is left to it as
// a stock line edit leaves it.
bool LineEditor::ownsKey(QKeyCombination key)
{
    static constexpr QKeySequence::StandardKey EditingKeys[] = {
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::SelectAll,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
    };
    // Compared as QKeyEvent::matches() compares: without the keypad flag.
    const QKeySequence pressed(QKeyCombination(
        key.keyboardModifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier), key.key()));
    if (std::any_of(std::begin(EditingKeys), std::end(EditingKeys), [&pressed](auto editing) {
            return QKeySequence::keyBindings(editing).contains(pressed);
        }))
        return true;
    // Characters and the plain caret and deleting keys, alone or with Shift.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    // The keypad flag is allowed by itself so that digits typed on the keypad stay with the field.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
        modifiers != Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        // Qt numbers its non-character keys from Key_Escape up, while a character key has its
        // Unicode value, such as 0x41 for A. Escape itself is therefore not claimed.
        return key.key() < Qt::Key_Escape;
    }
}

// ---- Positions ----

// A text layout of a stretch of the text, laid out as one unwrapped line
// whose logical start is at x = 0 for left-to-right text.
std::unique_ptr<QTextLayout> LineEditor::layoutOf(int from, int to, bool marked) const
{
    auto layout = std::make_unique<QTextLayout>(m_text.mid(from, to - from), font(), this);
    QTextOption option;
    // The direction of the whole text is forced on the stretch. Left to itself, a stretch starting
    // with Latin letters inside right-to-left text would be laid out left to right.
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Without AlignAbsolute, Qt would mirror the left alignment in right-to-left text.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing spaces count in naturalTextWidth(), which the scrolling relies on. Without them a
    // caret after typed spaces would lie beyond the measured text.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    if (marked)
        formats = misspellingFormats(from, to);
    if (!m_preedit.isEmpty() && m_cursor >= from && m_cursor <= to) {
        layout->setPreeditArea(m_cursor - from, m_preedit);
        // The preedit text stands in the layout before the text after the caret.
        for (QTextLayout::FormatRange& format : formats) {
            // With the caret at 4 in the stretch and two characters being composed, an underline
            // that started at 6 now starts at 8.
            if (format.start >= m_cursor - from)
                format.start += int(m_preedit.size());
        }
        // Works on copies: the stored formats stay relative to the composed text, so they can be
        // placed again in the next layout.
        for (QTextLayout::FormatRange format : m_preeditFormats) {
            format.start += m_cursor - from;
            formats.append(format);
        }
    }
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// The red wavy lines under the misspelled words of from..to, in the
// stretch's positions. The finder sees the words cut at either end whole.
QList<QTextLayout::FormatRange> LineEditor::misspellingFormats(int from, int to) const
{
    QList<QTextLayout::FormatRange> formats;
    if (!m_findMisspellings)
        return formats;
    const auto inWord = [this](int position) { return !m_text.at(position).isSpace(); };
    // Widens the stretch to whole words, since a word cut at the edge of the view would look
    // misspelled. WordReach bounds the walk through text without spaces.
    int wordsFrom = from;
    while (wordsFrom > 0 && from - wordsFrom < WordReach && inWord(wordsFrom - 1))
        --wordsFrom;
    int wordsTo = to;
    while (wordsTo < m_text.size() && wordsTo - to < WordReach && inWord(wordsTo))
        ++wordsTo;
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled.setUnderlineColor(Qt::red);
    const QStringView words = QStringView(m_text).mid(wordsFrom, wordsTo - wordsFrom);
    for (const auto& [start, length] : m_findMisspellings(words)) {
        // The finder counts from wordsFrom. With from at 10 and wordsFrom at 7, a word reported at
        // 0 with length 8 covers 7 to 15; its part from 10 on becomes a format at 0 with length 5.
        const int first = std::max(from, wordsFrom + start);
        const int end = std::min(to, wordsFrom + start + length);
        // False for a word that lies wholly in the added text outside the stretch.
        if (first < end)
            formats.append({first - from, end - first, misspelled});
    }
    return formats;
}

void LineEditor::setMisspellingFinder(MisspellingFinder finder)
{
    m_findMisspellings = std::move(finder);
    recheckSpelling();
}

void LineEditor::recheckSpelling()
{
    // The wavy lines are formats inside the cached layout, so the finder is asked again only when
    // that layout is rebuilt.
    invalidateLayout();
    update();
}

QList<QPair<int, int>> LineEditor::misspelledInSight() const
{
    QList<QPair<int, int>> ranges;
    for (const QTextLayout::FormatRange& format : visibleLayout().formats()) {
        // The formats of the composed text are in the same list, so the underline style is what
        // picks out the misspellings.
        if (format.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            ranges.append({m_layoutStart + format.start, format.length});
    }
    return ranges;
}

// The next or previous place for the caret, found on the text around
// `position` only.
int LineEditor::cursorPositionBeside(int position, QTextLayout::CursorMode mode, bool forward) const
{
    // From position 1000 by characters, the stretch runs from 936 to 1064 and the search starts at
    // 64 in it; adding 936 turns the result back into a position in the text. At either end of the
    // text the position comes back unchanged.
    const int reach = mode == QTextLayout::SkipWords ? WordReach : CharacterReach;
    const int from = std::max(0, position - reach);
    const int to = std::min(int(m_text.size()), position + reach);
    QTextLayout layout(m_text.mid(from, to - from));
    return from + (forward ? layout.nextCursorPosition(position - from, mode)
                           : layout.previousCursorPosition(position - from, mode));
}

// The position an arrow key leads to: in right-to-left text the right arrow
// goes back in the text.
int LineEditor::stepRight(bool right, QTextLayout::CursorMode mode) const
{
    // Right in left-to-right text and left in right-to-left text both go forward.
    return right != m_rightToLeft ? nextCursorPosition(m_cursor, mode)
                                  : previousCursorPosition(m_cursor, mode);
}

void LineEditor::selectWordAt(int position)
{
    // Starting one further on finds the word whose first letter was hit: in "one two" position 4
    // leads back to 4, while searching from 4 itself would give the start of "one".
    const int start =
        previousCursorPosition(std::min(position + 1, int(m_text.size())), QTextLayout::SkipWords);
    int end = nextCursorPosition(start, QTextLayout::SkipWords);
    // The next word's start lies behind the spaces, so they are trimmed: position 1 in "one two"
    // gives 0 to 4 and then 0 to 3. The trimming does not go back past the position hit.
    while (end > position && end > start && m_text.at(end - 1).isSpace())
        --end;
    // The first move drops the anchor at the word's start, the second marks up to its end.
    moveCursor(start, false);
    moveCursor(end, true);
}

// ---- What is in sight ----

QStyleOptionFrame LineEditor::frameOption() const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = contentsRect();
    // Size hints, text area and painting all take their option from here, so a frame switched off
    // disappears from all of them together.
    option.lineWidth =
        m_frame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

QRect LineEditor::textArea() const
{
    const QStyleOptionFrame option = frameOption();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

void LineEditor::invalidateLayout()
{
    // References handed out by visibleLayout() end with the layout, so callers must fetch a new
    // one after this.
    m_layout.reset();
}

// The text from the first visible character on, as far as the widget is
// wide, laid out and kept until the text, the view or the font change.
const QTextLayout& LineEditor::visibleLayout() const
{
    if (m_layout)
        return *m_layout;
    const int width = textArea().width();
    const int size = int(m_text.size());
    // A first guess at how much fills the view, generous so that one round mostly suffices: a
    // width of 300 with characters of 6 on average gives 116. The lower bound of 1 avoids dividing
    // by zero.
    int length = 2 * width / std::max(1, fontMetrics().averageCharWidth()) + 16;
    for (;;) {
        // The sum is made in 64 bits so that a start near the largest int cannot overflow it.
        int end = int(std::min<qint64>(size, qint64(m_firstVisible) + length));
        // Takes in the second half of a surrogate pair that the cut would split.
        if (end < size && m_text.at(end - 1).isHighSurrogate())
            ++end;
        m_layout = layoutOf(m_firstVisible, end, true);
        m_layoutStart = m_firstVisible;
        // Enough once the text ends or the stretch is wider than the view. Narrow characters can
        // leave a gap, and then twice the length is tried.
        if (end == size || m_layout->lineAt(0).naturalTextWidth() > width)
            return *m_layout;
        length *= 2;
    }
}

// Where the visible layout's x = 0 lies in the widget: its logical start
// is at the start edge of the text area. Right-to-left text leaves room for
// the caret at its start, on the right.
QPointF LineEditor::layoutOrigin() const
{
    const QRect area = textArea();
    const QFontMetrics metrics(font());
    const qreal top = area.y() + (area.height() - metrics.height() + 1) / 2;
    if (!m_rightToLeft)
        return {qreal(area.left()), top};
    // The origin is set back from the right edge by the caret and the text: an area from 0 to 199,
    // a caret of 1 and a text 150 wide put it at 49. A text wider than the area starts left of it
    // and is clipped.
    return {area.right() + 1 - caretWidth() - visibleLayout().lineAt(0).naturalTextWidth(), top};
}

bool LineEditor::isInLayout(int position) const
{
    // Comes before m_layoutStart is read, because building the layout is what sets it.
    const QTextLayout& layout = visibleLayout();
    // The end counts as inside, since the caret can stand after the last character. text() does
    // not contain the composed text, so the comparison is in positions of m_text.
    return position >= m_layoutStart && position <= m_layoutStart + layout.text().size();
}

// The horizontal place of a position in the widget. Callers check isInLayout() first, as a
// position outside the stretch has no place of its own there.
qreal LineEditor::xOf(int position) const
{
    const QTextLayout& layout = visibleLayout();
    return layoutOrigin().x() + layout.lineAt(0).cursorToX(position - m_layoutStart);
}

int LineEditor::positionAt(const QPoint& point) const
{
    const QTextLayout& layout = visibleLayout();
    const QRect area = textArea();
    const int position = m_layoutStart + layout.lineAt(0).xToCursor(point.x() - layoutOrigin().x());
    // Beyond the start edge, the text behind it scrolls into sight.
    const bool beforeStart = m_rightToLeft ? point.x() > area.right() : point.x() < area.left();
    // Gives the character before the view, and moving the caret there makes ensureCursorVisible()
    // scroll back by it. Dragging past the edge thus goes back one character for each mouse event.
    if (beforeStart && position == m_firstVisible)
        return previousCursorPosition(position, QTextLayout::SkipCharacters);
    return position;
}

void LineEditor::ensureCursorVisible()
{
    // A caret before the view becomes its first character; one past the far edge is brought to
    // that edge by firstToShow().
    if (m_cursor < m_firstVisible) {
        m_firstVisible = m_cursor;
        invalidateLayout();
    } else if (!isCaretInSight()) {
        m_firstVisible = firstToShow(m_cursor);
        invalidateLayout();
    }
    // Room left after the end of the text is filled with the text before.
    const QTextLayout& layout = visibleLayout();
    const bool reachesEnd = m_layoutStart + layout.text().size() == m_text.size();
    // Happens after deleting at the end of a scrolled text or widening the field: the text would
    // end short of the far edge although more of it is hidden before the view.
    if (m_firstVisible > 0 && reachesEnd &&
        layout.lineAt(0).naturalTextWidth() + caretWidth() < textArea().width()) {
        // Not beyond the caret, which would otherwise be scrolled out of sight again.
        m_firstVisible = std::min(m_cursor, firstToShow(int(m_text.size())));
        invalidateLayout();
    }
    // Where the directions mix, the caret's place does not follow its
    // position in the text: a run of the other direction cut at the caret
    // is laid out otherwise than the whole run is. The start moves on until
    // the caret is in sight.
    while (!isCaretInSight() && m_firstVisible < m_cursor) {
        // Each round moves the start closer to the caret, and the loop ends there at the latest,
        // even in a field too narrow to show the caret whole.
        m_firstVisible = nextCursorPosition(m_firstVisible, QTextLayout::SkipCharacters);
        invalidateLayout();
    }
}

bool LineEditor::isCaretInSight() const
{
    if (!isInLayout(m_cursor))
        return false;
    const QRect area = textArea();
    const qreal x = xOf(m_cursor);
    // QRect::right() is the last pixel inside, so the area ends at right() + 1. The caret has to
    // fit in with its full width.
    return x >= area.left() && x + caretWidth() <= area.right() + 1;
}

// The first character to show so that the text up to `position` ends at the
// far edge of the text area.
int LineEditor::firstToShow(int position) const
{
    // Room for the caret is kept free behind the text that ends at the position.
    const qreal width = textArea().width() - caretWidth();
    int span = 2 * int(width) / std::max(1, fontMetrics().averageCharWidth()) + 16;
    for (;;) {
        int from = std::max(0, position - span);
        // Starts with the whole surrogate pair instead of its second half.
        if (from > 0 && m_text.at(from).isLowSurrogate())
            --from;
        const std::unique_ptr<QTextLayout> layout = layoutOf(from, position);
        const QTextLine line = layout->lineAt(0);
        const qreal natural = line.naturalTextWidth();
        // Everything up to the position fits, so no scrolling is needed.
        if (from == 0 && natural <= width)
            return 0;
        if (natural > width) {
            // Distances from the start edge: the first position at least
            // `natural - width` in.
            const qreal skip = natural - width;
            // With a text 500 wide and room for 300, the first 200 have to go. The character found
            // at that distance may begin before it, so the loop below steps on until at most 300
            // remain.
            int first =
                line.xToCursor(m_rightToLeft ? natural - skip : skip, QTextLine::CursorOnCharacter);
            const auto inset = [&](int at) {
                const qreal x = line.cursorToX(at);
                // In right-to-left text the start edge is on the right, so distances are counted
                // back from the full width.
                return m_rightToLeft ? natural - x : x;
            };
            while (first < position - from && inset(first) < skip)
                first = layout->nextCursorPosition(first);
            return from + first;
        }
        // The stretch was too narrow to fill the view, so it is tried again reaching twice as far
        // back.
        span *= 2;
    }
}

QRect LineEditor::characterRect(int position) const
{
    // Both edges of the character are needed, so the position after it must be laid out too. An
    // empty rectangle stands for a character that does not exist or is out of sight.
    if (position < 0 || position >= m_text.size() || !isInLayout(position) ||
        !isInLayout(position + 1))
        return {};
    const QRect area = textArea();
    const qreal start = xOf(position);
    const qreal end = xOf(position + 1);
    // In right-to-left runs the end lies left of the start, hence the minimum and maximum. QRect
    // includes its corner points, so 1 is taken off: edges at 10.2 and 17.8 give pixels 10 to 17.
    const QRect rect(QPoint(qRound(std::min(start, end)), area.top()),
                     QPoint(qRound(std::max(start, end)) - 1, area.bottom()));
    return rect.intersects(area) ? rect : QRect();
}

int LineEditor::caretWidth() const
{
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
}

// Where the caret is drawn: inside the text being composed, if any.
int LineEditor::caretPosition() const
{
    return m_cursor + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
}

QRect LineEditor::caretRect() const
{
    if (!isInLayout(m_cursor))
        return {};
    const QRect area = textArea();
    const int x = qRound(xOf(caretPosition()));
    // A pixel more on each side covers what rounding may cut off, since the caret is drawn at its
    // unrounded place.
    return {x - 1, area.top(), caretWidth() + 2, area.height()};
}

void LineEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionFrame panel = frameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    // The layout reaches past the area on purpose; the clip keeps it off the frame.
    painter.setClipRect(area);
    const QTextLayout& layout = visibleLayout();
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to the stretch and counted from its start: 50 to 400 in a layout of 200
    // characters from 100 on becomes 0 to 200. One wholly out of the stretch leaves nothing
    // between from and to.
    const int from = std::max(selectionStart(), m_layoutStart) - m_layoutStart;
    const int to =
        std::min<qint64>(selectionEnd(), m_layoutStart + layout.text().size()) - m_layoutStart;
    if (to > from) {
        QTextLayout::FormatRange selection;
        selection.start = from;
        selection.length = to - from;
        selection.format.setBackground(panel.palette.brush(QPalette::Highlight));
        selection.format.setForeground(panel.palette.brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    if (m_text.isEmpty() && !m_placeholder.isEmpty()) {
        painter.setPen(panel.palette.color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeading, m_placeholder);
        return;
    }
    painter.setPen(panel.palette.color(QPalette::Text));
    const QPointF origin = layoutOrigin();
    layout.draw(&painter, origin, selections, area);
    if (hasFocus() && m_caretShown && !m_preeditHidesCaret && isInLayout(m_cursor))
        layout.drawCursor(&painter, origin, caretPosition() - m_layoutStart, caretWidth());
}

void LineEditor::setPlaceholderText(const QString& text)
{
    if (m_placeholder == text)
        return;
    m_placeholder = text;
    update();
}

void LineEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cached stretch was chosen for the old width and may be too short for a wider field.
    invalidateLayout();
    ensureCursorVisible();
}

void LineEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // Font and style change the widths of the text and the area around it, so the layout and
        // the scroll position are worked out anew and the size hints are announced as changed.
        invalidateLayout();
        ensureCursorVisible();
        updateGeometry();
        update();
        break;
    default:
        break;
    }
}

// ---- Caret ----

void LineEditor::restartBlinking()
{
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret starts lit after every move or edit, so it stays visible while someone types.
    m_caretShown = hasFocus();
    // The flash time covers one lit and one dark phase, so 1000 ms switch the caret every 500.
    // Zero means no blinking, and the caret then simply stays lit.
    if (hasFocus() && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
    update(caretRect());
}

void LineEditor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update(caretRect());
}

void LineEditor::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Reaching the field by keyboard selects its text, ready to be overwritten. A mouse click is
    // left out because it places the caret itself.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    restartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void LineEditor::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection survives a change of window and an open popup, so Cut or Copy in the context
    // menu still has something to work on.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    m_blink.stop();
    m_caretShown = false;
    update();
    QWidget::focusOutEvent(event);
}

// ---- Mouse ----

void LineEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int position = positionAt(point);
    // Tested before the plain click, because Qt delivers the third click as an ordinary press.
    if (event->button() == Qt::LeftButton && isTripleClick(point)) {
        selectAll();
        copyToSelectionClipboard();
    } else if (event->button() == Qt::LeftButton) {
        moveCursor(position, event->modifiers() & Qt::ShiftModifier);
        m_selectingWithMouse = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // The selection is dropped first, so the pasted text goes in where the click was instead
        // of replacing what was selected.
        moveCursor(position, false);
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
    } else {
        event->ignore();
    }
}

void LineEditor::mouseMoveEvent(QMouseEvent* event)
{
    // A double or triple click does not set the flag, so moving the mouse a little afterwards
    // leaves the selected word or text as it is.
    if (m_selectingWithMouse && (event->buttons() & Qt::LeftButton))
        moveCursor(positionAt(event->position().toPoint()), true);
}

void LineEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selectingWithMouse) {
        m_selectingWithMouse = false;
        copyToSelectionClipboard();
    }
}

void LineEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(positionAt(event->position().toPoint()));
    copyToSelectionClipboard();
    // The place and the time are what isTripleClick() compares the next press with.
    m_doubleClickPoint = event->position().toPoint();
    m_sinceDoubleClick.start();
}

// A third click soon after a double click, near it, selects the whole text.
bool LineEditor::isTripleClick(const QPoint& point) const
{
    // Until the first double click the timer has not been started, and its elapsed time would mean
    // nothing.
    return m_sinceDoubleClick.isValid() &&
           m_sinceDoubleClick.elapsed() <
               QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
           (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
}

void LineEditor::copyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a selection clipboard are left alone, and an empty selection does not wipe
    // what was there before.
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LineEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // popup() returns while the menu is still open, so the menu deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Sent before the menu is shown, so that receivers can still add their own entries for the
    // position clicked.
    emit contextMenuAboutToShow(menu, positionAt(event->pos()));
    menu->popup(event->globalPos());
}

QMenu* LineEditor::createContextMenu()
{
    // The entries are enabled by the state of this moment, so a menu is made anew each time it is
    // opened.
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                                  auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &LineEditor::undo);
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &LineEditor::redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelectedText(), &LineEditor::cut);
    add(tr("&Copy"), QKeySequence::Copy, hasSelectedText(), &LineEditor::copy);
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        &LineEditor::paste);
    // Needs a selection here, although del() without one would delete the next character.
    add(tr("Delete"), QKeySequence::Delete, hasSelectedText(), &LineEditor::del);
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !m_text.isEmpty(), &LineEditor::selectAll);
    return menu;
}

// ---- Input methods ----

void LineEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // The input method places a selection in the text it was shown.
    const int shownFrom = surroundingStart();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0) {
            // The replacement counts from the caret: with the caret at 10, a start of -3 and a
            // length of 3 select 7 to 10, which replaceSelection() then overwrites. Both ends are
            // kept inside the text.
            const int from =
                std::clamp(m_cursor + event->replacementStart(), 0, int(m_text.size()));
            m_anchor = from;
            m_cursor = std::min(int(m_text.size()), from + event->replacementLength());
        }
        // Committed text takes the way of typed text, through the validator and into the current
        // typing step.
        replaceSelection(event->commitString(), EditKind::Typing);
    }
    // The composed text is kept apart from m_text: it is shown by the layout only, and neither
    // undo nor the signals see it before it is committed.
    m_preedit = event->preeditString();
    // The caret goes after the composed text unless an attribute places it elsewhere.
    m_preeditCursor = int(m_preedit.size());
    m_preeditHidesCaret = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            // An input method asks for a hidden caret by giving the cursor attribute a length of
            // 0.
            m_preeditHidesCaret = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format =
                qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            setSelection(shownFrom + attribute.start, attribute.length);
        }
    }
    // The composed text and its formats are part of the layout, so it is rebuilt even if m_text
    // did not change.
    invalidateLayout();
    ensureCursorVisible();
    update();
    inputMethodMoved();
}

QVariant LineEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // A window of the text around the caret stands for the whole of it.
    const int from = surroundingStart();
    // With the caret at 1000 and a long text, the window is 744 to 1256 and the caret is reported
    // at 256 in it.
    const int to = std::min(int(m_text.size()), m_cursor + SurroundingReach);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImAnchorRectangle:
        return caretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_cursor - from;
    case Qt::ImAnchorPosition:
        // An anchor far from the caret is reported at the edge of the window, so it stays a valid
        // position in the surrounding text.
        return std::clamp(m_anchor, from, to) - from;
    case Qt::ImSurroundingText:
        return m_text.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return m_text.mid(std::clamp(selectionStart(), from, to),
                          std::clamp(selectionEnd(), from, to) -
                              std::clamp(selectionStart(), from, to));
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, m_cursor - from);
    case Qt::ImTextAfterCursor:
        return m_text.mid(m_cursor, to - m_cursor);
    case Qt::ImAbsolutePosition:
        // Counted in the whole text, unlike the other positions here.
        return m_cursor;
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// Where the text an input method is shown around the caret starts.
int LineEditor::surroundingStart() const
{
    return std::max(0, m_cursor - SurroundingReach);
}

void LineEditor::inputMethodMoved() const
{
    // The input method serves the focused widget, so a field without focus has nothing to report.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}
