#include "LineEditor.h"

#include <QAccessible>
#include <QAction>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QValidator>

namespace {

using Keys = QList<QKeyCombination>;

// Refuses any piece with an "X"; a line break becomes a space.
class NoXValidator : public QValidator
{
public:
    State validate(QString& input, int&) const override
    {
        input.replace(u'\n', u' ');
        return input.contains(u'X') ? Invalid : Acceptable;
    }
};

// A shown editor in a window that has shortcuts of its own for keys the
// editor must keep.
struct EditorWindow
{
    EditorWindow()
    {
        window.resize(300, 40);
        editor = new LineEditor(&window);
        editor->setGeometry(10, 10, 280, editor->sizeHint().height());
        for (const QKeySequence& key :
             {QKeySequence(QKeySequence::MoveToNextWord), QKeySequence(QKeySequence::SelectAll),
              QKeySequence(Qt::Key_Home)}) {
            auto* action = new QAction(&window);
            action->setShortcut(key);
            QObject::connect(action, &QAction::triggered, [this] { ++stolenKeys; });
            window.addAction(action);
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not shown");
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }

    void press(const Keys& keys)
    {
        for (const QKeyCombination key : keys)
            QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    }

    // The middle of the caret when it stands at `position`.
    QPoint caretPoint(int position)
    {
        editor->setCursorPosition(position);
        return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    }

    QWidget window;
    LineEditor* editor;
    int stolenKeys = 0;
};

QString longText(int length)
{
    QString text;
    for (int number = 0; text.size() < length; ++number)
        text += QString::number(number) + u' ';
    text.truncate(length);
    return text;
}

} // namespace

class LineEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void validatorSeesEachPiece();
    void onlyTheTextInSightIsLaidOut();
    void mouseSelects();
    void inputMethodComposesAndCommits();
    void inputMethodSelectsInTheTextItIsShown();
    void assistiveTechnologyReadsAndEdits();
    void assistiveTechnologyEmptyEditsChangeNothing();
    void caretIsDrawnAtTheStartOfRightToLeftText();
    void caretStaysInSightInLongMixedText();
};

void LineEditorTest::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("expectedSelection");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QString hebrew = QStringLiteral("\u05d0\u05d1\u05d2");
    QTest::newRow("typing goes in at the caret") << "Hallo" << 2 << Keys{} << "xy"
                                                 << "Haxyllo" << 4 << "";
    QTest::newRow("typing replaces the selection")
        << "Hallo" << 5 << Keys{ctrl | Qt::Key_A} << "Tag"
        << "Tag" << 3 << "";
    QTest::newRow("backspace takes back one mark of a cluster")
        << "e\u0301" << 2 << Keys{Qt::Key_Backspace} << ""
        << "e" << 1 << "";
    QTest::newRow("backspace takes a whole surrogate pair")
        << QStringLiteral("a\U0001F600") << 3 << Keys{Qt::Key_Backspace} << ""
        << "a" << 1 << "";
    QTest::newRow("delete takes a whole cluster") << "e\u0301x" << 0 << Keys{Qt::Key_Delete} << ""
                                                  << "x" << 0 << "";
    QTest::newRow("shift and arrows select")
        << "abc" << 3 << Keys{shift | Qt::Key_Left, shift | Qt::Key_Left} << ""
        << "abc" << 1 << "bc";
    QTest::newRow("shift and home select to the start")
        << "abc" << 2 << Keys{shift | Qt::Key_Home} << ""
        << "abc" << 0 << "ab";
    QTest::newRow("end, though the window has home for itself")
        << "abc" << 1 << Keys{Qt::Key_Home, Qt::Key_End} << ""
        << "abc" << 3 << "";
    QTest::newRow("right leaves a selection at its end")
        << "abcdef" << 0 << Keys{shift | Qt::Key_Right, shift | Qt::Key_Right, Qt::Key_Right} << "X"
        << "abXcdef" << 3 << "";
    QTest::newRow("left leaves a selection at its start")
        << "abcdef" << 0 << Keys{shift | Qt::Key_Right, shift | Qt::Key_Right, Qt::Key_Left} << "X"
        << "Xabcdef" << 1 << "";
    QTest::newRow("ctrl+right, though the window has it for itself")
        << "one two" << 0 << Keys{ctrl | Qt::Key_Right} << ""
        << "one two" << 4 << "";
    QTest::newRow("ctrl+backspace deletes the word before")
        << "one two" << 7 << Keys{ctrl | Qt::Key_Backspace} << ""
        << "one " << 4 << "";
    QTest::newRow("ctrl+backspace deletes only the selection")
        << "one two" << 7 << Keys{shift | Qt::Key_Left, ctrl | Qt::Key_Backspace} << ""
        << "one tw" << 6 << "";
    QTest::newRow("ctrl+delete deletes only the selection")
        << "one two" << 0 << Keys{shift | Qt::Key_Right, ctrl | Qt::Key_Delete} << ""
        << "ne two" << 0 << "";
    QTest::newRow("the right arrow goes back in right-to-left text")
        << hebrew << 3 << Keys{Qt::Key_Right} << "" << hebrew << 2 << "";
    // The left arrow goes on in the text; the right one leaves the selection
    // at its end in the text, not at its right.
    QTest::newRow("right leaves a right-to-left selection at its end in the text")
        << hebrew << 0 << Keys{shift | Qt::Key_Left, shift | Qt::Key_Left, Qt::Key_Right} << ""
        << hebrew << 2 << "";
    QTest::newRow("undo takes back the typing as one step")
        << "Hallo" << 5 << Keys{Qt::Key_Exclam, Qt::Key_Exclam, ctrl | Qt::Key_Z} << ""
        << "Hallo" << 5 << "";
    QTest::newRow("a caret move ends the typing step")
        << "Hallo" << 5 << Keys{Qt::Key_A, Qt::Key_Left, Qt::Key_B, ctrl | Qt::Key_Z} << ""
        << "Halloa" << 5 << "";
    QTest::newRow("undo of typing over a selection brings it back")
        << "Hallo" << 5 << Keys{ctrl | Qt::Key_A, Qt::Key_X, ctrl | Qt::Key_Z} << ""
        << "Hallo" << 5 << "Hallo";
    QTest::newRow("redo makes the undone typing again")
        << "Hallo" << 5 << Keys{Qt::Key_A, Qt::Key_B, ctrl | Qt::Key_Z, ctrl | shift | Qt::Key_Z}
        << ""
        << "Halloab" << 7 << "";
    QTest::newRow("backspaces in a row are one step")
        << "Hallo" << 5
        << Keys{Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, ctrl | Qt::Key_Z} << ""
        << "Hallo" << 5 << "";
}

// Keys go to the editor, never to the window's shortcuts for the same keys.
void LineEditorTest::keys()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(Keys, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(QString, expectedSelection);

    EditorWindow w;
    w.editor->setText(text);
    w.editor->setCursorPosition(caret);
    w.press(keys);
    QTest::keyClicks(w.editor, typed);

    QCOMPARE(w.editor->text(), expected);
    QCOMPARE(w.editor->cursorPosition(), expectedCaret);
    QCOMPARE(w.editor->selectedText(), expectedSelection);
    QCOMPARE(w.stolenKeys, 0);
}

void LineEditorTest::validatorSeesEachPiece()
{
    EditorWindow w;
    NoXValidator validator;
    w.editor->setValidator(&validator);
    QSignalSpy edited(w.editor, &LineEditor::textEdited);
    QSignalSpy changed(w.editor, &LineEditor::textChanged);
    w.editor->setText(QStringLiteral("X marks"));
    QCOMPARE(edited.count(), 0); // only the user's changes are edits
    QCOMPARE(changed.count(), 1);
    QVERIFY(!w.editor->isModified());

    QTest::keyClicks(w.editor, QStringLiteral("aXb"));
    QCOMPARE(w.editor->text(), QStringLiteral("X marksab"));
    w.editor->insert(QStringLiteral("one\ntwo"));
    QCOMPARE(w.editor->text(), QStringLiteral("X marksabone two"));
    QCOMPARE(edited.count(), 3);
    QCOMPARE(changed.count(), 4);
    QVERIFY(w.editor->isModified());
}

// A long text is laid out only as far as it shows, from wherever the
// caret has taken the view; a new text starts a new view.
void LineEditorTest::onlyTheTextInSightIsLaidOut()
{
    EditorWindow w;
    const QString text = longText(1 << 20);
    w.editor->setText(text);
    const qsizetype inSight = 500; // far more than 280 pixels show
    QVERIFY(w.editor->visibleText().size() < inSight);
    QVERIFY(text.endsWith(w.editor->visibleText()));

    w.press({Qt::Key_Home});
    QVERIFY(w.editor->visibleText().size() < inSight);
    QVERIFY(text.startsWith(w.editor->visibleText()));

    w.editor->setCursorPosition(int(text.size()) / 2);
    const QString middle = w.editor->visibleText();
    const qsizetype first = text.indexOf(middle);
    QVERIFY(first > 0 && first < text.size() / 2 && first + middle.size() > text.size() / 2);

    w.editor->setText(QStringLiteral("short"));
    QCOMPARE(w.editor->visibleText(), QStringLiteral("short"));
}

void LineEditorTest::mouseSelects()
{
    EditorWindow w;
    w.editor->setText(QStringLiteral("alpha beta gamma"));
    const QPoint afterAl = w.caretPoint(2);
    const QPoint inBeta = w.caretPoint(8);
    const QPoint afterBeta = w.caretPoint(10);
    w.editor->end(false);

    QTest::mouseClick(w.editor, Qt::LeftButton, {}, afterAl);
    QCOMPARE(w.editor->cursorPosition(), 2);
    QTest::mousePress(w.editor, Qt::LeftButton, {}, afterAl);
    QTest::mouseMove(w.editor, afterBeta);
    QTest::mouseRelease(w.editor, Qt::LeftButton, {}, afterBeta);
    QCOMPARE(w.editor->selectedText(), QStringLiteral("pha beta"));
    QTest::mouseDClick(w.editor, Qt::LeftButton, {}, inBeta);
    QCOMPARE(w.editor->selectedText(), QStringLiteral("beta"));
    QTest::mouseClick(w.editor, Qt::LeftButton, Qt::ShiftModifier, afterAl);
    QCOMPARE(w.editor->selectedText(), QStringLiteral("pha "));

    // A third click soon after a double click selects everything; a click
    // elsewhere then places the caret again.
    QTest::mouseDClick(w.editor, Qt::LeftButton, {}, inBeta);
    QTest::mouseClick(w.editor, Qt::LeftButton, {}, inBeta);
    QCOMPARE(w.editor->selectedText(), w.editor->text());
    QTest::mouseClick(w.editor, Qt::LeftButton, {}, afterAl);
    QCOMPARE(w.editor->selectedText(), QString());
    QCOMPARE(w.editor->cursorPosition(), 2);
}

void LineEditorTest::inputMethodComposesAndCommits()
{
    EditorWindow w;
    w.editor->setText(QStringLiteral("ab"));
    w.editor->setCursorPosition(1);
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QCoreApplication::sendEvent(w.editor, &composing);
    QCOMPARE(w.editor->text(), QStringLiteral("ab")); // composing is not yet text

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u304b"));
    QCoreApplication::sendEvent(w.editor, &committed);
    QCOMPARE(w.editor->text(), QStringLiteral("a\u304bb"));
    QCOMPARE(w.editor->cursorPosition(), 2);

    // An input method may correct the text before the caret.
    QInputMethodEvent correcting;
    correcting.setCommitString(QStringLiteral("\u30ab"), -1, 1);
    QCoreApplication::sendEvent(w.editor, &correcting);
    QCOMPARE(w.editor->text(), QStringLiteral("a\u30abb"));
    QCOMPARE(w.editor->inputMethodQuery(Qt::ImSurroundingText).toString(), w.editor->text());
    QCOMPARE(w.editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

// An input method is shown the text around the caret only, and places a
// selection by the positions in what it was shown.
void LineEditorTest::inputMethodSelectsInTheTextItIsShown()
{
    EditorWindow w;
    const QString text = longText(1000);
    w.editor->setText(text);
    w.editor->setCursorPosition(600);
    const QString shown = w.editor->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int caretInShown = w.editor->inputMethodQuery(Qt::ImCursorPosition).toInt();
    QCOMPARE(shown.mid(caretInShown), text.mid(600, shown.size() - caretInShown));

    QInputMethodEvent selecting(QString(),
                                {{QInputMethodEvent::Selection, caretInShown - 4, 3, {}}});
    QCoreApplication::sendEvent(w.editor, &selecting);
    QCOMPARE(w.editor->selectionStart(), 596);
    QCOMPARE(w.editor->cursorPosition(), 599);
    QCOMPARE(w.editor->selectedText(), text.mid(596, 3));
    QCOMPARE(w.editor->text(), text);
}

void LineEditorTest::assistiveTechnologyReadsAndEdits()
{
    EditorWindow w;
    w.editor->setText(QStringLiteral("Hallo Welt"));
    w.editor->setSelection(6, 4);
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(w.editor);
    QVERIFY(editor);
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QVERIFY(editor->state().editable && editor->state().focused);
    QCOMPARE(editor->text(QAccessible::Value), QStringLiteral("Hallo Welt"));

    QAccessibleTextInterface* text = editor->textInterface();
    QVERIFY(text);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(6, 10));
    QCOMPARE(text->cursorPosition(), 10);
    QCOMPARE(text->text(0, 5), QStringLiteral("Hallo"));
    const QRect secondCharacter = text->characterRect(1);
    QVERIFY(secondCharacter.isValid());
    QCOMPARE(text->offsetAtPoint(secondCharacter.topLeft() + QPoint(1, 2)), 1);

    QSignalSpy edited(w.editor, &LineEditor::textEdited);
    editor->editableTextInterface()->replaceText(0, 5, QStringLiteral("Guten Tag,"));
    QCOMPARE(w.editor->text(), QStringLiteral("Guten Tag, Welt"));
    QCOMPARE(edited.count(), 1);

    // Of a long text only what is in sight has a place on the screen.
    w.editor->setText(longText(1 << 20));
    QVERIFY(!text->characterRect(0).isValid());
    QVERIFY(text->characterRect(text->characterCount() - 1).isValid());
}

void LineEditorTest::assistiveTechnologyEmptyEditsChangeNothing()
{
    EditorWindow w;
    w.editor->setText(QStringLiteral("Hallo Welt"));
    w.editor->setCursorPosition(3);
    QSignalSpy edited(w.editor, &LineEditor::textEdited);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(w.editor)->editableTextInterface();
    QVERIFY(editable);

    editable->insertText(3, QString());
    editable->deleteText(5, 5);
    editable->replaceText(7, 7, QString());
    QCOMPARE(w.editor->text(), QStringLiteral("Hallo Welt"));
    QCOMPARE(w.editor->cursorPosition(), 3);
    QVERIFY(!w.editor->hasSelectedText());
    QCOMPARE(edited.count(), 0);

    editable->deleteText(5, 10);
    QCOMPARE(w.editor->text(), QStringLiteral("Hallo"));
}

// Right-to-left text starts at the right edge, and leaves room there for the
// caret. Where the caret stands shows as the difference between the editor
// drawn with it and without it.
void LineEditorTest::caretIsDrawnAtTheStartOfRightToLeftText()
{
    EditorWindow w;
    w.editor->setText(QStringLiteral("\u05e9\u05dc\u05d5\u05dd"));
    w.press({Qt::Key_Home});
    QVERIFY(w.editor->hasFocus());
    const QRect caret = w.editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QImage withCaret = w.editor->grab().toImage();
    w.editor->clearFocus();
    const QImage withoutCaret = w.editor->grab().toImage();
    const qreal ratio = withCaret.devicePixelRatio();
    bool drawn = false;
    // The caret's rectangle has a pixel to spare on either side.
    for (int x = caret.left() + 1; x < caret.right(); ++x) {
        for (int y = caret.top() + 2; y < caret.bottom() - 2; ++y) {
            const QPoint pixel = (QPointF(x, y) * ratio).toPoint();
            drawn = drawn || withCaret.pixel(pixel) != withoutCaret.pixel(pixel);
        }
    }
    QVERIFY(drawn);
}

// The caret stays in sight wherever the keys take it in a long text of both
// directions.
void LineEditorTest::caretStaysInSightInLongMixedText()
{
    EditorWindow w;
    QString text;
    for (int number = 0; text.size() < 5000; ++number)
        text += number % 3 == 0 ? QStringLiteral("\u05e9\u05dc\u05d5\u05dd %1 ").arg(number)
                                : QStringLiteral("word%1 \u05d0\u05d1 ").arg(number);
    w.editor->setText(text);
    const int frame = w.editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QRect inside = w.editor->rect().adjusted(frame, frame, -frame, -frame);
    const auto caretInSight = [&](const char* after, int step) {
        const QRect caret = w.editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (inside.contains(caret))
            return true;
        qWarning("caret %d at %s outside %s after %s %d", w.editor->cursorPosition(),
                 qPrintable(QDebug::toString(caret)), qPrintable(QDebug::toString(inside)), after,
                 step);
        return false;
    };
    w.press({Qt::Key_Home});
    QVERIFY(caretInSight("Home", 0));
    for (int step = 0; step < 300; ++step) {
        w.press({Qt::Key_Left}); // on in right-to-left text
        QVERIFY(caretInSight("Left", step));
    }
    w.press({Qt::Key_End});
    QVERIFY(caretInSight("End", 0));
    for (int step = 0; step < 300; ++step) {
        w.press({Qt::Key_Right});
        QVERIFY(caretInSight("Right", step));
    }
    for (int step = 0; step < 100; ++step) {
        w.press({Qt::ControlModifier | Qt::Key_Right});
        QVERIFY(caretInSight("Ctrl+Right", step));
    }
    w.press({Qt::Key_Home});
    QVERIFY(caretInSight("Home", 1));
}

QTEST_MAIN(LineEditorTest)
#include "LineEditorTest.moc"
