// Typing translations in the main window: the grid's cell editor and the edit
// line mirror each other, keys move between rows from either field, and the
// flags and the status line follow, driven by real key and mouse events.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Unscoped, so a value goes into an int column of the test data and comes back with Field(field).
enum Field
{
    CellEditor,
    EditLine
};

// The same index serves the table, the model and the grid, but the argument order differs: cell
// and cellText take the column first, index takes the row first.
constexpr int TranslationColumn = 3;

// The main window, shown and active, with a table of the given translations
// opened from a real language file.
struct Window
{
    // With no translations the window stays as it starts: one empty row.
    explicit Window(const QStringList& translations) : main(fixture.window())
    {
        // The texts become UTF-8 bytes here. Tests that depend on exact bytes pass them to load
        // themselves.
        QList<QByteArray> bytes;
        for (const QString& translation : translations)
            bytes << translation.toUtf8();
        if (!bytes.isEmpty())
            load(bytes);
        // Focus and hasFocus only count in an active window, so this has to happen before a test
        // sends its first key.
        fixture.activate();
    }

    // Writes the bytes unconverted into a language file and opens it, replacing the current table.
    // With unsaved typing in the window a question comes up during the call, so its answers must
    // be queued beforehand.
    void load(const QList<QByteArray>& translations)
    {
        LangFileBuilder file;
        file.section(".ResStrings");
        // Numbering the items by row ties each name to its position: translation "beta" at index 1
        // becomes the line "Item1=beta".
        for (int row = 0; row < translations.size(); ++row)
            file.line("Item" + std::to_string(row) + "=" + translations[row].toStdString());
        const QString path = fixture.writeFile("table.lgb", file.bytes());
        main.openFiles({path});
    }

    LineEditor* field(Field which) const
    {
        return which == CellEditor ? main.grid()->cellEditor() : main.editLine();
    }
    LineEditor* editor() const { return main.grid()->cellEditor(); }
    LineEditor* edit1() const { return main.editLine(); }
    int row() const { return main.grid()->currentRow(); }
    // Reads the raw bytes held in the document's table, where currentCell gives the text the model
    // makes of them. Bytes that have no proper character can only be compared here. The result is
    // a copy, so it stays valid when the cell is edited later.
    QByteArray cellBytes(int row)
    {
        const std::string_view bytes = main.document().table().cell(TranslationColumn, row);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    QString currentCell() const { return main.model()->cellText(TranslationColumn, row()); }
    // The result is in viewport coordinates, so clicks must be sent to the grid's viewport and not
    // to the grid itself.
    QPoint cellCentre(int row) const
    {
        StringGrid* grid = main.grid();
        return grid->visualRect(grid->model()->index(row, TranslationColumn)).center();
    }

    // Must stay declared before main: members are initialised in this order, and main is bound to
    // the window that the fixture owns or hands out.
    WindowFixture fixture;
    TF_LangMain& main;
};

// A key sequence for a table row: Keys().type("ab").press(Qt::Key_Return).
struct Keys
{
    // Only records one click per character. Nothing is sent until simulate is called on the list,
    // so a sequence can be stored in a data row before any window exists.
    Keys& type(const char* text)
    {
        events.addKeyClicks(QString::fromLatin1(text));
        return *this;
    }
    Keys& press(Qt::Key key)
    {
        events.addKeyClick(key);
        return *this;
    }
    // Lets the keys handed on to the grid run before the next key.
    Keys& settle()
    {
        // A delay in the list waits with the event loop running, so posted events get their turn.
        // Without it the next key follows directly, which is what the "typed right after" rows
        // rely on.
        events.addDelay(1);
        return *this;
    }
    QTestEventList events;
};

// A language file of one resource-string section with the given item lines.
std::string languageFile(std::initializer_list<std::string_view> lines)
{
    // Used both for the file a test opens and for the content it expects after saving, so a
    // comparison covers the section header and line ends as well as the items.
    LangFileBuilder file;
    file.section(".ResStrings");
    for (const std::string_view line : lines)
        file.line(line);
    return file.bytes();
}

// Takes a zero-based row and shows it one-based: status(1, 5) gives "Current: 2    Total: 5". The
// spacing between the two parts is compared too.
QString status(int row, int total)
{
    return QStringLiteral("Current: %1    Total: %2").arg(row + 1).arg(total);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each test builds its own Window, so no table or flag carries over; the clipboard
// is shared by the whole process, so tests that paste set it first.
class EditingTest : public QObject
{
    Q_OBJECT

private slots:
    void userActions_data();
    void userActions();
    void mouseClickOnAnotherRow();
    void movingBetweenEqualRows_data();
    void movingBetweenEqualRows();
    void statusLineAfterLoadAndFirstMove();
    void pasteWithoutKeyIsAChange_data();
    void pasteWithoutKeyIsAChange();
    void typedTranslationsAreSaved();
    void visitingKeepsBytes_data();
    void visitingKeepsBytes();
    void lineBreaksNeverReachTheFile_data();
    void lineBreaksNeverReachTheFile();
};

void EditingTest::userActions_data()
{
    // The values streamed into each row must follow the order and types of these columns, while
    // QFETCH finds them by name. In the rows below a typing flag is expected up when the last key
    // left both text and row as they were, and down after a change of text or a move.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("gridTyping");
    QTest::addColumn<bool>("editTyping");
    QTest::addColumn<int>("focus");

    // Rows hold "alpha", "beta", "gamma"; arriving at a row in the cell
    // editor selects all of it, the edit line keeps its caret at the end.
    QTest::newRow("grid: characters replace, then extend")
        << int(CellEditor) << 1 << Keys().type("xy").events << 1 << "xy" << false << false
        << int(CellEditor);
    // End drops the selection made on arrival, so Backspace takes one character and "beta" becomes
    // "bet". Without it the whole text would go.
    QTest::newRow("grid: backspace")
        << int(CellEditor) << 1 << Keys().press(Qt::Key_End).press(Qt::Key_Backspace).events << 1
        << "bet" << false << false << int(CellEditor);
    QTest::newRow("grid: delete") << int(CellEditor) << 1
                                  << Keys().press(Qt::Key_Home).press(Qt::Key_Delete).events << 1
                                  << "eta" << false << false << int(CellEditor);
    QTest::newRow("grid: left changes nothing")
        << int(CellEditor) << 1 << Keys().press(Qt::Key_Left).events << 1 << "beta" << true << false
        << int(CellEditor);
    QTest::newRow("grid: shift") << int(CellEditor) << 1 << Keys().press(Qt::Key_Shift).events << 1
                                 << "beta" << true << false << int(CellEditor);
    // Typing "z" replaces "beta", and Escape does not bring the old text back. Being a key that
    // changes nothing, Escape also leaves the typing flag up, which "z" alone would not.
    QTest::newRow("grid: escape keeps the typing")
        << int(CellEditor) << 1 << Keys().type("z").press(Qt::Key_Escape).events << 1 << "z" << true
        << false << int(CellEditor);
    QTest::newRow("grid: up on first row")
        << int(CellEditor) << 0 << Keys().press(Qt::Key_Up).events << 0 << "alpha" << true << false
        << int(CellEditor);
    QTest::newRow("grid: enter") << int(CellEditor) << 1 << Keys().press(Qt::Key_Return).events << 2
                                 << "gamma" << false << false << int(CellEditor);
    QTest::newRow("grid: typed then enter")
        << int(CellEditor) << 0 << Keys().type("new").press(Qt::Key_Return).events << 1 << "beta"
        << false << false << int(CellEditor);
    QTest::newRow("grid: arriving by enter, typing replaces")
        << int(CellEditor) << 0 << Keys().press(Qt::Key_Return).settle().type("x").events << 1
        << "x" << false << false << int(CellEditor);
    // Keys typed right after Enter, before the window had a turn, go to the
    // row Enter moved to.
    QTest::newRow("grid: typed right after enter")
        << int(CellEditor) << 0 << Keys().press(Qt::Key_Return).type("x").events << 1 << "x"
        << false << false << int(CellEditor);
    QTest::newRow("grid: enter on last row")
        << int(CellEditor) << 2 << Keys().press(Qt::Key_Return).events << 2 << "gamma" << true
        << false << int(CellEditor);
    QTest::newRow("grid: down") << int(CellEditor) << 0 << Keys().press(Qt::Key_Down).events << 1
                                << "beta" << false << false << int(CellEditor);
    // Tab goes from the last row round to the first, unlike Enter and Down, which stay on the last
    // row.
    QTest::newRow("grid: tab wraps") << int(CellEditor) << 2 << Keys().press(Qt::Key_Tab).events
                                     << 0 << "alpha" << false << false << int(CellEditor);
    QTest::newRow("grid: page up") << int(CellEditor) << 2 << Keys().press(Qt::Key_PageUp).events
                                   << 0 << "alpha" << false << false << int(CellEditor);
    QTest::newRow("grid: down on last row")
        << int(CellEditor) << 2 << Keys().press(Qt::Key_Down).events << 2 << "gamma" << true
        << false << int(CellEditor);

    QTest::newRow("edit: characters") << int(EditLine) << 1 << Keys().type("xy").events << 1
                                      << "betaxy" << false << false << int(EditLine);
    // Guards the mirroring between the fields. After "x" the text is "xbeta" with the caret at 1;
    // if writing the text back sent the caret to the end, "y" would give "xbetay" instead of
    // "xybeta".
    QTest::newRow("edit: typing keeps the caret")
        << int(EditLine) << 1 << Keys().press(Qt::Key_Home).type("xy").events << 1 << "xybeta"
        << false << false << int(EditLine);
    // None of these keys changes the text or leaves the row, so the edit line's own flag ends up
    // raised and the grid's stays down.
    QTest::newRow("edit: left, home, end, shift") << int(EditLine) << 1
                                                  << Keys()
                                                         .press(Qt::Key_Left)
                                                         .press(Qt::Key_Home)
                                                         .press(Qt::Key_End)
                                                         .press(Qt::Key_Shift)
                                                         .events
                                                  << 1 << "beta" << false << true << int(EditLine);
    // The row moves in the grid while the focus stays in the edit line, so a user can go on typing
    // there.
    QTest::newRow("edit: enter") << int(EditLine) << 1 << Keys().press(Qt::Key_Return).events << 2
                                 << "gamma" << false << false << int(EditLine);
    QTest::newRow("edit: down") << int(EditLine) << 0 << Keys().press(Qt::Key_Down).events << 1
                                << "beta" << false << false << int(EditLine);
    QTest::newRow("edit: up") << int(EditLine) << 1 << Keys().press(Qt::Key_Up).events << 0
                              << "alpha" << false << false << int(EditLine);
    QTest::newRow("edit: typed then enter")
        << int(EditLine) << 0 << Keys().type("!").press(Qt::Key_Return).events << 1 << "beta"
        << false << false << int(EditLine);
    QTest::newRow("edit: arriving by down, typing appends")
        << int(EditLine) << 0 << Keys().press(Qt::Key_Down).settle().type("x").events << 1
        << "betax" << false << false << int(EditLine);
    // With no pause after Down, "x" must still land in the new row. Handled too early it would
    // turn row 0 into "alphax" and leave "beta" alone.
    QTest::newRow("edit: typed right after down")
        << int(EditLine) << 0 << Keys().press(Qt::Key_Down).type("x").events << 1 << "betax"
        << false << false << int(EditLine);
    // On a row that cannot be left, the key handed on from the edit line raises the grid's flag,
    // not the edit line's. The same holds for Down here and for Up on the first row.
    QTest::newRow("edit: enter on last row")
        << int(EditLine) << 2 << Keys().press(Qt::Key_Return).events << 2 << "gamma" << true
        << false << int(EditLine);
    QTest::newRow("edit: down on last row")
        << int(EditLine) << 2 << Keys().press(Qt::Key_Down).events << 2 << "gamma" << true << false
        << int(EditLine);
    QTest::newRow("edit: up on first row") << int(EditLine) << 0 << Keys().press(Qt::Key_Up).events
                                           << 0 << "alpha" << true << false << int(EditLine);
}

void EditingTest::userActions()
{
    QFETCH(int, field);
    QFETCH(int, startRow);
    QFETCH(QTestEventList, events);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedText);
    QFETCH(bool, gridTyping);
    QFETCH(bool, editTyping);
    QFETCH(int, focus);

    const QStringList rows{"alpha", "beta", "gamma"};
    Window w(rows);
    if (startRow != 0)
        w.main.grid()->setCurrentRow(startRow);
    // Kept for rows of data where the keys do not move the row: the status line must then stay
    // exactly as it was, whatever it showed.
    const QString statusBefore = w.main.statusText();
    LineEditor* target = w.field(Field(field));
    target->setFocus();
    // Choosing a row and giving a field the focus must not count as a change, or the comparison of
    // modified below would prove nothing.
    QVERIFY(!w.main.typingFlags().modified);

    events.simulate(target);
    QCoreApplication::processEvents(); // the keys handed on to the grid

    QCOMPARE(w.row(), expectedRow);
    QCOMPARE(w.currentCell(), expectedText);
    // Both fields show the current translation.
    QCOMPARE(w.editor()->text(), expectedText);
    QCOMPARE(w.edit1()->text(), expectedText);
    const auto flags = w.main.typingFlags();
    QCOMPARE(flags.gridTyping, gridTyping);
    QCOMPARE(flags.editTyping, editTyping);
    // Unsaved changes are changed texts, not keys pressed.
    bool changed = false;
    // Looks at all rows, because a changed row may have been left behind: "new" typed in row 0 and
    // then Enter ends on an untouched "beta", yet the table is modified.
    for (int row = 0; row < rows.size(); ++row)
        changed = changed || w.main.model()->cellText(TranslationColumn, row) != rows[row];
    QCOMPARE(flags.modified, changed);
    QCOMPARE(w.main.statusText(), expectedRow == startRow ? statusBefore : status(expectedRow, 3));
    QVERIFY(w.field(Field(focus))->hasFocus());
    // Arriving at a row in the cell editor selects all of it.
    if (expectedRow != startRow && focus == CellEditor && expectedText == rows[expectedRow])
        QCOMPARE(w.editor()->selectedText(), expectedText);
}

void EditingTest::mouseClickOnAnotherRow()
{
    Window w({"alpha", "beta", "gamma"});
    QWidget* viewport = w.main.grid()->viewport();

    // No events are processed by hand after the click, so the row, both fields and the status line
    // have to be up to date when it returns.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, w.cellCentre(2));

    QCOMPARE(w.row(), 2);
    QCOMPARE(w.edit1()->text(), QStringLiteral("gamma"));
    QCOMPARE(w.editor()->selectedText(), QStringLiteral("gamma"));
    QCOMPARE(w.main.statusText(), status(2, 3));
    QVERIFY(!w.main.typingFlags().modified); // a click changes nothing

    // Raises the grid's flag so that the click on another row has something to clear.
    QTest::keyClick(w.editor(), Qt::Key_Left);
    QVERIFY(w.main.typingFlags().gridTyping);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, w.cellCentre(0));
    QCOMPARE(w.edit1()->text(), QStringLiteral("alpha"));
    QVERIFY(!w.main.typingFlags().gridTyping);
    QVERIFY(!w.main.typingFlags().editTyping);
}

void EditingTest::movingBetweenEqualRows_data()
{
    // The third column counts textChanged signals from the edit line: none when both rows hold the
    // same text, one otherwise.
    QTest::addColumn<QString>("nextText");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<int>("edit1Changes");
    QTest::addColumn<bool>("editTyping");

    QTest::newRow("same text, edit line down") << "same" << false << 0 << false;
    QTest::newRow("other text, edit line down") << "other" << false << 1 << false;
    // With equal texts a click gives the edit line no change to report, and the flag raised by the
    // earlier Left stays up. Down in the edit line lowers it even then.
    QTest::newRow("same text, click") << "same" << true << 0 << true;
    QTest::newRow("other text, click") << "other" << true << 1 << false;
}

void EditingTest::movingBetweenEqualRows()
{
    QFETCH(QString, nextText);
    QFETCH(bool, byClick);
    QFETCH(int, edit1Changes);
    QFETCH(bool, editTyping);

    Window w({"same", nextText});
    w.edit1()->setFocus();
    // Moves the caret in "same" from 4 to 3 and raises the edit line's flag, giving a position and
    // a flag to watch during the move.
    QTest::keyClick(w.edit1(), Qt::Key_Left);
    QCOMPARE(w.edit1()->cursorPosition(), 3);
    // Created after the load and the Left key, so only signals from the move itself are counted.
    QSignalSpy changes(w.edit1(), &LineEditor::textChanged);

    if (byClick)
        QTest::mouseClick(w.main.grid()->viewport(), Qt::LeftButton, {}, w.cellCentre(1));
    else
        QTest::keyClick(w.edit1(), Qt::Key_Down);
    QCoreApplication::processEvents();

    QCOMPARE(w.row(), 1);
    QCOMPARE(w.edit1()->text(), nextText);
    QCOMPARE(changes.count(), edit1Changes);
    QCOMPARE(w.main.typingFlags().editTyping, editTyping);
    // Rewriting the field with equal text could move the caret without any signal, so the position
    // is checked as well as the count.
    if (edit1Changes == 0)
        QCOMPARE(w.edit1()->cursorPosition(), 3);
}

void EditingTest::statusLineAfterLoadAndFirstMove()
{
    // No file is open yet, but the single empty row already takes typing from both fields. The
    // status line stays empty until a table is loaded.
    Window w({});
    QCOMPARE(w.main.model()->rowCount(), 1);
    QCOMPARE(w.edit1()->text(), QString());
    QCOMPARE(w.main.statusText(), QString());
    QTest::keyClicks(w.editor(), "typed at start");
    QCOMPARE(w.cellBytes(0), "typed at start");
    QTest::keyClicks(w.edit1(), ", and here");
    QCOMPARE(w.cellBytes(0), "typed at start, and here");
    QCOMPARE(w.editor()->text(), QStringLiteral("typed at start, and here"));
    QTest::keyClick(w.edit1(), Qt::Key_Down); // no row to move to
    QCoreApplication::processEvents();
    QCOMPARE(w.main.statusText(), QString());

    // The typing is given up at the question before the load.
    w.fixture.dialogs.answers = {UserDialogs::Answer::No, UserDialogs::Answer::No};
    w.load({"a", "b", "c", "d", "e"});
    QCOMPARE(w.main.statusText(), status(0, 5));
    QTest::keyClick(w.editor(), Qt::Key_Down);
    QCOMPARE(w.main.statusText(), status(1, 5));

    // A later load counts its own rows at once.
    w.load({"a", "b", "c", "d", "e", "f", "g", "h"});
    // The current row survives the second load: row 1 of five becomes row 1 of eight, shown as
    // "Current: 2    Total: 8" before any key is pressed.
    QCOMPARE(w.main.statusText(), status(1, 8));
    QTest::keyClick(w.editor(), Qt::Key_Up);
    QCOMPARE(w.main.statusText(), status(0, 8));
}

void EditingTest::pasteWithoutKeyIsAChange_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("keyInOtherField");

    QTest::newRow("cell editor") << int(CellEditor) << false;
    QTest::newRow("edit line") << int(EditLine) << false;
    // The last key went to the other field; the paste must still reach both
    // fields and the cell, or the translation shown would never be saved.
    QTest::newRow("cell editor after a key in the edit line") << int(CellEditor) << true;
    QTest::newRow("edit line after a key in the cell editor") << int(EditLine) << true;
}

void EditingTest::pasteWithoutKeyIsAChange()
{
    QFETCH(int, field);
    QFETCH(bool, keyInOtherField);

    Window w({"alpha", "beta"});
    LineEditor* target = w.field(Field(field));
    // Left changes no text; it only makes the other field the one that had the last key.
    if (keyInOtherField)
        QTest::keyClick(w.field(Field(field == CellEditor ? EditLine : CellEditor)), Qt::Key_Left);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Makes the paste replace "alpha" instead of being inserted into it.
    target->selectAll();

    target->paste(); // as the context menu does: no key-down at all

    QCOMPARE(w.cellBytes(0), "pasted");
    QCOMPARE(w.editor()->text(), QStringLiteral("pasted"));
    QCOMPARE(w.edit1()->text(), QStringLiteral("pasted"));
    QVERIFY(w.main.typingFlags().modified);

    // Typing on in the other field builds on the pasted text.
    LineEditor* other = w.field(Field(field == CellEditor ? EditLine : CellEditor));
    other->setFocus();
    // Puts the caret behind the pasted text, so "!" extends it to "pasted!" whatever was selected
    // in this field before.
    QTest::keyClick(other, Qt::Key_End);
    QTest::keyClicks(other, "!");
    QCOMPARE(w.cellBytes(0), "pasted!");
}

// A file opened, translations typed in both fields with moves by Enter, then
// Ctrl+S: the file holds every keystroke, and the untouched row as it was.
void EditingTest::typedTranslationsAreSaved()
{
    Window w({});
    const QString path = w.fixture.writeFile(
        "de.lgb", languageFile({"One=alpha", "Two=beta", "Three=gam\xe9", "Four=delta"}));
    // Only names the path for now; it is opened for reading after the save.
    QFile file(path);
    w.fixture.runWithFile(windowPart<QAction>(w.main, "OpenlgbFile1"), path);
    QCOMPARE(w.main.model()->rowCount(), 4);

    w.editor()->setFocus();
    QTest::keyClicks(w.editor(), "eins");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    // Lets the move to row 1 finish before the other field gets the focus and the next keys.
    QCoreApplication::processEvents();
    w.edit1()->setFocus();
    // The edit line does not select its text on arrival, so without this the row would become
    // "betazwei".
    QTest::keyClick(w.edit1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.edit1(), "zwei");
    QTest::keyClick(w.edit1(), Qt::Key_Return);
    // The second Enter passes over row 2 without typing. Its byte \xe9 must come out of the save
    // unaltered.
    QTest::keyClick(w.edit1(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w.row(), 3);
    QTest::keyClick(w.edit1(), Qt::Key_End);
    QTest::keyClicks(w.edit1(), "!");
    QTest::keyClick(w.edit1(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(w.fixture.dialogs.errors, QStringList{});
    QVERIFY(!w.main.typingFlags().modified);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(),
             languageFile({"One=eins", "Two=zwei", "Three=gam\xe9", "Four=delta!"}));
    file.close();

    // Keys that change nothing leave nothing to save.
    QVERIFY(file.remove());
    // With the file removed, a needless second save would show by creating it again.
    QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!file.exists());
    QVERIFY(!w.main.isWindowModified());
}

void EditingTest::visitingKeepsBytes_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QByteArray>("bytes");

    const auto english = QLocale::English;
    QTest::newRow("plain") << english << QByteArray("plain");
    QTest::newRow("accented") << english << QByteArray("caf\xe9 \x80");
    // The literal is split because a hex escape swallows every hex digit after it: "\x81b" would
    // be read as one escape. The next row is split for the same reason.
    QTest::newRow("byte without a character") << english
                                              << QByteArray("a\x81"
                                                            "b");
    QTest::newRow("control character") << english
                                       << QByteArray("a\x01"
                                                     "b");
    QTest::newRow("double-byte text") << QLocale::Japanese << QByteArray("\x93\xfa\x96\x7b");
    QTest::newRow("cut double-byte character") << QLocale::Japanese << QByteArray("ab\x93");
}

// A cell that is only looked at reaches the file byte for byte, whichever
// way the row was reached.
void EditingTest::visitingKeepsBytes()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QByteArray, bytes);

    const QLocale before;
    // Set before the window is built and the file loaded, so both run under this language.
    QLocale::setDefault(QLocale(language));
    // A failing QCOMPARE returns from the test at once; the guard restores the locale on that path
    // too. Declared before the window, it runs after the window is gone.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    Window w({});
    w.load({"alpha", bytes, "gamma"});
    // Starts away from row 1, so the click is a real arrival. The path is then row 2, row 1 by
    // click, row 2 by Down in the cell editor, and row 1 by Up in the edit line.
    w.main.grid()->setCurrentRow(2);

    QTest::mouseClick(w.main.grid()->viewport(), Qt::LeftButton, {}, w.cellCentre(1));
    QTest::keyClick(w.editor(), Qt::Key_Down);
    w.edit1()->setFocus();
    QTest::keyClick(w.edit1(), Qt::Key_Up);
    QCoreApplication::processEvents();

    QCOMPARE(w.row(), 1);
    // Compares the stored bytes and not the text, since decoding could hide a byte that was lost
    // or replaced.
    QCOMPARE(w.cellBytes(1), bytes);
}

void EditingTest::lineBreaksNeverReachTheFile_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QByteArray>("expected");

    // A CR LF pair counts as one break and becomes one space, while a lone CR or LF becomes a
    // space each. A NUL is dropped without a space.
    QTest::newRow("cell editor, crlf") << int(CellEditor) << "one\r\ntwo" << QByteArray("one two");
    QTest::newRow("cell editor, lone cr and lf")
        << int(CellEditor) << "a\rb\nc" << QByteArray("a b c");
    // The length 3 is needed: without it the conversion would stop at the NUL and the clip would
    // be just "a".
    QTest::newRow("cell editor, nul")
        << int(CellEditor) << QString::fromUtf16(u"a\0b", 3) << QByteArray("ab");
    QTest::newRow("edit line, crlf") << int(EditLine) << "one\r\ntwo" << QByteArray("one two");
    QTest::newRow("edit line, nul")
        << int(EditLine) << QString::fromUtf16(u"a\0b", 3) << QByteArray("ab");
}

void EditingTest::lineBreaksNeverReachTheFile()
{
    QFETCH(int, field);
    QFETCH(QString, clip);
    QFETCH(QByteArray, expected);

    Window w({"alpha", "beta"});
    QApplication::clipboard()->setText(clip);
    LineEditor* target = w.field(Field(field));
    target->setFocus();
    target->selectAll();
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(w.cellBytes(0), expected);
    QCOMPARE(w.editor()->text(), QString::fromLatin1(expected));
    QCOMPARE(w.edit1()->text(), QString::fromLatin1(expected));
    // One item, one line: the written file holds the item line whole.
    const auto file = w.main.document().DestinationImage();
    // Only a view into the image, so the image must stay in a named variable while it is searched.
    const std::string_view image(file.data(), file.size());
    // Searching for both items as one run shows that nothing slipped in between them: a break left
    // in the first would split its line and the match would fail.
    QVERIFY(image.find("Item0=" + expected.toStdString() + "\r\nItem1=beta\r\n") !=
            std::string::npos);
}

// Supplies main with the application object that widgets need. As the Q_OBJECT class is defined in
// a source file, its generated moc code has to be included after it.
QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
