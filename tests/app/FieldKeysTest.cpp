// The keys of the two translation fields, pressed in a real window on real
// files: caret and word keys, the primary selection, and the window's
// commands reached from either field.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using Keys = QList<QKeyCombination>;

// Chooses which of the window's two LineEditor widgets receives the keys: the one inside the grid
// cell or the separate edit line. Both show the translation of the current row.
enum Field
{
    CellEditor,
    EditLine
};

// A window on an original and its translation, whose rows hold
// `translations` (an empty one is missing from the translation), with the
// focus in `field` on the first row.
struct FieldWindow
{
    // Row n becomes the item Sn with the original text "Source n". An empty translation leaves the
    // item out of de.lgb but not out of en.lgb, so the row exists and counts as unfinished.
    FieldWindow(Field field, const QStringList& translations)
    {
        LangFileBuilder original("English");
        LangFileBuilder destination("Deutsch");
        original.section(".ResStrings");
        destination.section(".ResStrings");
        for (int row = 0; row < translations.size(); ++row) {
            const std::string item = "S" + std::to_string(row) + "=";
            original.line(item + "Source " + std::to_string(row));
            if (!translations[row].isEmpty())
                destination.line(item + translations[row].toStdString());
        }
        fixture.writeFile("en.lgb", original.bytes());
        destinationPath = fixture.writeFile("de.lgb", destination.bytes());
        window().openFiles({fixture.path("en.lgb"), destinationPath});
        // The window has to be active before setFocus, since a widget in an inactive window does
        // not get the keyboard focus yet.
        fixture.activate();
        focused = field == CellEditor ? window().grid()->cellEditor() : window().editLine();
        focused->setFocus();
    }

    TF_LangMain& window() { return fixture.window(); }
    // Sends the keys one at a time to the field picked in the constructor, also after a key has
    // moved to another row. Events are processed after each key so that queued work, such as a row
    // change, is done before the next key arrives.
    void press(const Keys& keys)
    {
        for (const QKeyCombination key : keys) {
            QTest::keyClick(focused, key.key(), key.keyboardModifiers());
            QCoreApplication::processEvents();
        }
    }

    WindowFixture fixture;
    QString destinationPath;
    LineEditor* focused = nullptr;
};

// Declares the columns shared by two tests. Rows must stream their values in this order, field,
// text and keys, followed by the columns that the test adds itself.
void addFieldColumns()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Keys>("keys");
}

QByteArray fieldName(Field field)
{
    return field == CellEditor ? "cell editor: " : "edit line: ";
}

} // namespace

// Lets Field be used as a test data column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Field)

class FieldKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void caretAndWordKeys_data();
    void caretAndWordKeys();
    void selectingKeysSetThePrimarySelection_data();
    void selectingKeysSetThePrimarySelection();
    void noCommandHasAKeyTheFieldsKeep();
    void previousUnfinishedFromEitherField_data();
    void previousUnfinishedFromEitherField();
};

// Each case presses keys and then types a marker: where the X lands shows the caret, and what it
// replaces shows the selection. The deleting cases type nothing, because the remaining text is
// already the result.
void FieldKeysTest::caretAndWordKeys_data()
{
    addFieldColumns();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QString letters = QStringLiteral("abcdef");
    const QString words = QStringLiteral("one two three");
    for (const Field field : {CellEditor, EditLine}) {
        // Starts a row with the field's name in its label and the field as its first value, so
        // that the same cases run on both fields; the caller streams the remaining columns.
        const auto row = [field](const char* name) -> QTestData& {
            return QTest::newRow(fieldName(field) + name) << field;
        };
        // Selecting "ab" puts the caret at 2, and Right only drops the selection there. A step on
        // from the caret would give "abcXdef" instead.
        row("right leaves a selection at its end")
            << letters
            << Keys{Qt::Key_Home, shift | Qt::Key_Right, shift | Qt::Key_Right, Qt::Key_Right}
            << "X"
            << "abXcdef";
        row("left leaves a selection at its start")
            << letters
            << Keys{Qt::Key_End, shift | Qt::Key_Left, shift | Qt::Key_Left, Qt::Key_Left} << "X"
            << "abcdXef";
        // Here the caret is at the right end of the selection, at 2, yet Left must go to the
        // selection's start at 0. A plain step back from the caret would give "aXbcdef".
        row("left leaves a rightward selection at its start")
            << letters
            << Keys{Qt::Key_Home, shift | Qt::Key_Right, shift | Qt::Key_Right, Qt::Key_Left} << "X"
            << "Xabcdef";
        // A word move stops at the start of the next word, past the space: 0, then 4, then 8.
        row("ctrl+right moves a word on")
            << words << Keys{Qt::Key_Home, ctrl | Qt::Key_Right, ctrl | Qt::Key_Right} << "X"
            << "one two Xthree";
        row("ctrl+left moves a word back")
            << words << Keys{Qt::Key_End, ctrl | Qt::Key_Left, ctrl | Qt::Key_Left} << "X"
            << "one Xtwo three";
        // The selection takes in the space after the word, so X replaces "one " and no space is
        // left in front of "two".
        row("ctrl+shift+right selects a word")
            << words << Keys{Qt::Key_Home, ctrl | shift | Qt::Key_Right} << "X"
            << "Xtwo three";
        row("ctrl+shift+left selects words")
            << words << Keys{Qt::Key_End, ctrl | shift | Qt::Key_Left, ctrl | shift | Qt::Key_Left}
            << "X"
            << "one X";
        // Going back from the end removes "three" but not the space before it, hence the trailing
        // space in the expected text.
        row("ctrl+backspace deletes a word")
            << words << Keys{Qt::Key_End, ctrl | Qt::Key_Backspace} << ""
            << "one two ";
        row("ctrl+delete deletes a word")
            << words << Keys{Qt::Key_Home, ctrl | Qt::Key_Delete} << ""
            << "two three";
        // With "ee" selected the key deletes just those two characters; deleting a whole word as
        // well would leave less than "one two thr".
        row("ctrl+backspace deletes only the selection")
            << words
            << Keys{Qt::Key_End, shift | Qt::Key_Left, shift | Qt::Key_Left,
                    ctrl | Qt::Key_Backspace}
            << ""
            << "one two thr";
        row("ctrl+delete deletes only the selection")
            << words
            << Keys{Qt::Key_Home, shift | Qt::Key_Right, shift | Qt::Key_Right,
                    ctrl | Qt::Key_Delete}
            << ""
            << "e two three";
    }
}

void FieldKeysTest::caretAndWordKeys()
{
    QFETCH(Field, field);
    QFETCH(QString, text);
    QFETCH(Keys, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    FieldWindow w(field, {text});
    // Confirms that the field shows the loaded text before any key is pressed; otherwise a wrong
    // result could come from the setup.
    QCOMPARE(w.focused->text(), text);
    w.press(keys);
    WindowFixture::typeText(w.focused, typed);

    QCOMPARE(w.focused->text(), expected);
    // The edit must reach the table as well as the field, and the caret keys must not have moved
    // the grid to another row.
    QCOMPARE(w.fixture.cell(3, 0), expected);
    QCOMPARE(w.window().currentTableRow(), 0);
}

void FieldKeysTest::selectingKeysSetThePrimarySelection_data()
{
    addFieldColumns();
    QTest::addColumn<QString>("selected");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QString words = QStringLiteral("one two three");
    for (const Field field : {CellEditor, EditLine}) {
        const auto row = [field](const char* name) -> QTestData& {
            return QTest::newRow(fieldName(field) + name) << field;
        };
        row("shift+right") << words
                           << Keys{Qt::Key_Home, shift | Qt::Key_Right, shift | Qt::Key_Right}
                           << "on";
        row("shift+home") << words << Keys{Qt::Key_End, shift | Qt::Key_Home} << words;
        row("ctrl+shift+left") << words << Keys{Qt::Key_End, ctrl | shift | Qt::Key_Left}
                               << "three";
        row("select all") << words << Keys{Qt::Key_End, ctrl | Qt::Key_A} << words;
    }
}

void FieldKeysTest::selectingKeysSetThePrimarySelection()
{
    QFETCH(Field, field);
    QFETCH(QString, text);
    QFETCH(Keys, keys);
    QFETCH(QString, selected);

    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("This platform has no primary selection (the X11 run of this test has one)");
    FieldWindow w(field, {text});
    // Set after the window is built, because the cell editor starts with its text selected and
    // that could already have filled the primary selection. From here on, a match must come from
    // the pressed keys.
    clipboard->setText(QStringLiteral("elsewhere"), QClipboard::Selection);
    w.press(keys);
    QCOMPARE(w.focused->selectedText(), selected);
    QCOMPARE(clipboard->text(QClipboard::Selection), selected);
}

// Every shortcut of the window must fire from either field: none may be a key
// the fields keep for editing.
void FieldKeysTest::noCommandHasAKeyTheFieldsKeep()
{
    FieldWindow w(CellEditor, {QStringLiteral("Post")});
    const QList<QAction*> actions = w.window().findChildren<QAction*>();
    // Without this check a window in which no actions were found would pass, as the loop would
    // have nothing to compare.
    QVERIFY(!actions.isEmpty());
    QStringList clashes;
    for (const QAction* action : actions) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            // Only the first key combination of a shortcut is tested, as it is the one a field
            // would meet first. Clashes are collected rather than failed one by one, so a single
            // run names them all.
            if (LineEditor::ownsKey(shortcut[0]))
                clashes << action->text() + u' ' + shortcut.toString();
        }
    }
    QCOMPARE(clashes, QStringList());
}

void FieldKeysTest::previousUnfinishedFromEitherField_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Keys>("keys");
    // The cell editor arrives with the whole text selected, the edit line
    // with the caret at its end: Home puts text after its caret.
    QTest::newRow("cell editor") << CellEditor << Keys{Qt::Key_Down, Qt::Key_Down};
    QTest::newRow("edit line") << EditLine << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Home};
}

// Go > Previous Unfinished from a field leaves the text in it alone, also in
// the saved file.
void FieldKeysTest::previousUnfinishedFromEitherField()
{
    QFETCH(Field, field);
    QFETCH(Keys, keys);

    // Row 1 has no translation and is the one unfinished row, so going back from row 2 must stop
    // there.
    FieldWindow w(field, {QStringLiteral("Post"), QString(), QStringLiteral("Abbrechen")});
    w.press(keys);
    QCOMPARE(w.window().currentTableRow(), 2);

    // Line edits on some platforms use Ctrl+K to delete up to the end of the line. With text
    // selected or after the caret, a field that kept the key would lose "Abbrechen".
    w.press({Qt::ControlModifier | Qt::Key_K});
    QCOMPARE(w.window().currentTableRow(), 1);
    QCOMPARE(w.fixture.cell(3, 2), QStringLiteral("Abbrechen"));

    // If the text had been damaged, this save would carry the loss into de.lgb, where the search
    // below would miss the item.
    w.press({Qt::ControlModifier | Qt::Key_S});
    const QByteArray saved = QByteArray::fromStdString(w.fixture.readFile(w.destinationPath));
    QVERIFY(saved.contains("S2=Abbrechen"));
}

QTEST_MAIN(FieldKeysTest)
#include "FieldKeysTest.moc"
