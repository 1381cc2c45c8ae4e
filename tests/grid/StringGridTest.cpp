// The grid alone over a plain item model: which events it raises and in what
// order, its navigation keys, the fixed columns and how it follows the model.
#include "StringGrid.h"

#include "LineEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

namespace {

// Height of the test grid in rows. GridWindow sizes the grid from it, and the page key cases
// expect a step of exactly this many rows, so the two must change together.
constexpr int PageRows = 10;

// The edit column's text is computed from the row number, so a test can name what it expects
// without reading the model: row 7 gives "t7".
QString translation(int row)
{
    return QStringLiteral("t%1").arg(row);
}

// Builds the table in steps the grid can observe: one reset from clear(), then one insertion for
// each row. Tests that call it on a model already shown rely on that sequence.
void fill(QStandardItemModel& model, int rows)
{
    // clear() drops the columns as well as the rows, so the count is set again. With zero rows
    // this is what still leaves a four-column table.
    model.clear();
    model.setColumnCount(4);
    for (int row = 0; row < rows; ++row) {
        // Only rows 0, 10, 20 and so on carry a form name; the rows between have an empty first
        // column. The model takes ownership of the items.
        model.appendRow({new QStandardItem(row % 10 == 0 ? QStringLiteral("Form%1").arg(row) : ""),
                         new QStandardItem(QStringLiteral("Item%1").arg(row)),
                         new QStandardItem(QStringLiteral("Source %1").arg(row)),
                         new QStandardItem(translation(row))});
    }
}

// Events are logged as plain text with a prefix, so one list keeps the order across three
// different signals and a test can filter it by kind.
QString key(int code)
{
    return QStringLiteral("key:%1").arg(code);
}
QString set(int row, const QString& text)
{
    return QStringLiteral("set:%1:%2").arg(row).arg(text);
}
QString get(int row, const QString& text)
{
    return QStringLiteral("get:%1:%2").arg(row).arg(text);
}

// A window with the grid over a standard model, seen through an identity
// proxy so that a test can swap the whole table in one model reset. Every
// event the grid raises is written to `log`.
struct GridWindow
{
    // The signals are connected before the model is set, and the log is emptied only after the
    // window is active and the grid has focus. A test therefore starts with row 0 loaded, if there
    // is one, and an empty log.
    explicit GridWindow(int rows)
    {
        fill(model, rows);
        proxy.setSourceModel(&model);
        QObject::connect(grid, &StringGrid::editTextLoaded,
                         [this](int row, const QString& text) { log << get(row, text); });
        QObject::connect(grid, &StringGrid::editTextSet,
                         [this](int row, const QString& text) { log << set(row, text); });
        QObject::connect(grid, &StringGrid::keyPressed,
                         [this](int code, Qt::KeyboardModifiers modifiers) {
                             log << key(code);
                             lastModifiers = modifiers;
                         });
        grid->setModel(&proxy);
        // The frame is added on both sides so that ten full row heights remain inside it. Without
        // it the last row would be cut off and the page and scroll expectations would shift.
        grid->setGeometry(0, 0, 600, PageRows * StringGrid::RowHeight + 2 * grid->frameWidth());
        other->setGeometry(0, grid->height(), 600, 21);
        window.resize(600, grid->height() + other->height());
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus checks only hold in an active window. A failed QVERIFY here would merely return
        // from the constructor and let the test run on, so the whole run is ended instead.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("window not active");
        grid->setFocus();
        // Drops what the setup itself raised, such as the load of the first row.
        log.clear();
    }

    LineEditor* editor() const { return grid->cellEditor(); }
    // Reads the source model and not the editor or the proxy, so it shows what was really stored.
    QString cell(int row, int column = StringGrid::EditColumn) const
    {
        return model.index(row, column).data().toString();
    }
    // The index comes from the grid's own model, the proxy, because a view only accepts indexes of
    // the model it shows. The result is in viewport coordinates, ready for a click on the
    // viewport.
    QPoint cellCentre(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    // Parent of the grid and the line edit, whose initialisers use it, so it must stay declared
    // before them. It also deletes them.
    QWidget window;
    StringGrid* grid = new StringGrid(&window);
    // A second place for the focus, so that a test can take it away from the editor and see
    // whether the grid takes it back.
    QLineEdit* other = new QLineEdit(&window);
    QStandardItemModel model;
    // The model the grid really shows. Changing its source replaces the whole table while the grid
    // keeps the same model object.
    QIdentityProxyModel proxy;
    QStringList log;
    // Modifiers of the latest reported key; the log holds only the key code.
    Qt::KeyboardModifiers lastModifiers;
};

} // namespace

// Qt Test runs the private slots as tests. A slot named like a test with _data appended fills the
// table for that test, which then runs once for each row, so the two names must match.
class StringGridTest : public QObject
{
    Q_OBJECT

private slots:
    void startsOnFirstRowWithoutSelectingIt();
    void navigationKeys_data();
    void navigationKeys();
    void ctrlUpDownScrollWithoutMoving();
    void moveLeavesThenLoads();
    void everyKeyIsReported_data();
    void everyKeyIsReported();
    void userChangesAreStoredWithoutReload_data();
    void userChangesAreStoredWithoutReload();
    void mousePasteIsReported();
    void lineBreaksBecomeSpaces_data();
    void lineBreaksBecomeSpaces();
    void enterMovesToNextRow();
    void enterOnLastRowTogglesSelection();
    void foreignWriteReloadsEditor_data();
    void foreignWriteReloadsEditor();
    void setCurrentRow_data();
    void setCurrentRow();
    void modelResetKeepsValidRow_data();
    void modelResetKeepsValidRow();
    void rowsAddedToEmptyModelOpenEditor();
    void mouseClicks_data();
    void mouseClicks();
    void editorCoversItsCell();
    void fixedColumnsStayWhenScrolledSideways();
    void currentRowIsHighlighted();
    void outlivesItsModel();
};

// Uses a bare grid without a window, and connects before setModel because the first load is raised
// from there. One load and no store is expected: opening the first cell must not count as a
// change. The text of the cell itself does arrive selected.
void StringGridTest::startsOnFirstRowWithoutSelectingIt()
{
    QStandardItemModel model(3, 4);
    model.setData(model.index(0, 3), QStringLiteral("first"));
    StringGrid grid;
    QStringList log;
    QObject::connect(&grid, &StringGrid::editTextLoaded,
                     [&](int row, const QString& text) { log << get(row, text); });
    grid.setModel(&model);

    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(log, QStringList{get(0, "first")});
    QCOMPARE(grid.cellEditor()->selectedText(), QStringLiteral("first"));
    QCOMPARE(grid.verticalHeader()->sectionSize(2), StringGrid::RowHeight);
}

// Rows are start row, key and the expected state afterwards. In a grid of 100 rows the last one is
// 99. Keys that stay in the cell use row 5, whose text "t5" has two characters, so caret 0 is its
// start and caret 2 its end.
void StringGridTest::navigationKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedSelection");
    QTest::addColumn<int>("expectedCaret");

    const auto none = Qt::KeyboardModifiers();
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    // Arriving at a row selects its whole text with the caret at the end.
    auto arrive = [](const char* name, int start, int code, Qt::KeyboardModifiers modifiers,
                     int row) {
        // The caret is derived from the text: arriving at row 6 expects "t6" and caret 2, at row
        // 10 "t10" and caret 3.
        QTest::newRow(name) << start << code << modifiers << row << translation(row)
                            << int(translation(row).size());
    };
    arrive("down", 5, Qt::Key_Down, none, 6);
    arrive("down on last row", 99, Qt::Key_Down, none, 99);
    arrive("up", 5, Qt::Key_Up, none, 4);
    arrive("up on first row", 0, Qt::Key_Up, none, 0);
    arrive("page down", 0, Qt::Key_PageDown, none, PageRows);
    // 95 plus a page of 10 would be 105, so the move is cut to 99. Page Up from row 3 is cut to 0
    // in the same way, whereas Tab and Shift+Tab wrap round.
    arrive("page down stops at last row", 95, Qt::Key_PageDown, none, 99);
    arrive("page up", 50, Qt::Key_PageUp, none, 50 - PageRows);
    arrive("page up stops at first row", 3, Qt::Key_PageUp, none, 0);
    arrive("tab", 5, Qt::Key_Tab, none, 6);
    arrive("tab wraps to first row", 99, Qt::Key_Tab, none, 0);
    arrive("shift tab", 5, Qt::Key_Backtab, shift, 4);
    arrive("shift tab wraps to last row", 0, Qt::Key_Backtab, shift, 99);
    arrive("ctrl home", 50, Qt::Key_Home, ctrl, 0);
    arrive("ctrl end", 5, Qt::Key_End, ctrl, 99);
    arrive("escape keeps the cell", 5, Qt::Key_Escape, none, 5);
    // The whole text is selected at the start, so these cases also show that a caret key drops the
    // selection. "t5" is a single word, hence a word step reaches its start or end.
    QTest::newRow("ctrl left moves the caret a word back")
        << 5 << int(Qt::Key_Left) << ctrl << 5 << "" << 0;
    QTest::newRow("ctrl right moves the caret a word on")
        << 5 << int(Qt::Key_Right) << ctrl << 5 << "" << 2;
    QTest::newRow("left goes to the start of the selected text")
        << 5 << int(Qt::Key_Left) << none << 5 << "" << 0;
    QTest::newRow("right goes to its end") << 5 << int(Qt::Key_Right) << none << 5 << "" << 2;
    QTest::newRow("home moves the caret") << 5 << int(Qt::Key_Home) << none << 5 << "" << 0;
    QTest::newRow("end moves the caret") << 5 << int(Qt::Key_End) << none << 5 << "" << 2;
    QTest::newRow("f2 drops the selection") << 5 << int(Qt::Key_F2) << none << 5 << "" << 2;
}

void StringGridTest::navigationKeys()
{
    QFETCH(int, start);
    QFETCH(int, keyCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedSelection);
    QFETCH(int, expectedCaret);

    GridWindow w(100);
    w.grid->setCurrentRow(start);
    // Clears the events of the move to the start row, so that a load found later can only come
    // from the key.
    w.log.clear();
    QTest::keyClick(w.editor(), Qt::Key(keyCode), modifiers);
    QCoreApplication::processEvents();

    QCOMPARE(w.grid->currentRow(), expectedRow);
    // A load is expected exactly when the row changed. Down from 5 must log get:6:t6, while Down
    // on 99 must not log get:99:t99, even though the text ends up selected in both cases.
    QCOMPARE(w.log.contains(get(expectedRow, translation(expectedRow))), expectedRow != start);
    QCOMPARE(w.editor()->text(), translation(expectedRow));
    QCOMPARE(w.editor()->selectedText(), expectedSelection);
    QCOMPARE(w.editor()->cursorPosition(), expectedCaret);
    QVERIFY(w.editor()->hasFocus());
    // The current row is always in view.
    const QRect cell = w.grid->visualRect(w.grid->model()->index(expectedRow, 3));
    QVERIFY(w.grid->viewport()->rect().contains(cell));
}

// Row 5 is visible without scrolling, so the bar starts at 0. Its value counts rows: two steps
// down and one up give 1, 2 and 1, while the current row stays 5.
void StringGridTest::ctrlUpDownScrollWithoutMoving()
{
    GridWindow w(100);
    w.grid->setCurrentRow(5);
    QScrollBar* bar = w.grid->verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    QTest::keyClick(w.editor(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(bar->value(), 1);
    QTest::keyClick(w.editor(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w.editor(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(w.grid->currentRow(), 5);
    // The editor rides along with its cell.
    QCOMPARE(w.editor()->geometry().top(), 4 * StringGrid::RowHeight);
}

// Typing "x" replaces the selected "t5" and logs its own store, which is cleared. The store seen
// afterwards therefore comes from leaving the cell, and it has to stand between the key and the
// load of row 6.
void StringGridTest::moveLeavesThenLoads()
{
    GridWindow w(10);
    w.grid->setCurrentRow(5);
    QTest::keyClicks(w.editor(), "x");
    w.log.clear();

    QTest::keyClick(w.editor(), Qt::Key_Down);

    // The cell the editor leaves is reported after the new row is chosen.
    QCOMPARE(w.log, (QStringList{key(Qt::Key_Down), set(5, "x"), get(6, "t6")}));
    QCOMPARE(w.cell(5), QStringLiteral("x"));
}

// A modifier pressed alone goes in without modifiers but is reported with itself included. Back
// Tab is reported as Tab with Shift, so a listener has one key code to handle for both directions.
void StringGridTest::everyKeyIsReported_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("reported");
    QTest::addColumn<Qt::KeyboardModifiers>("reportedModifiers");

    const auto none = Qt::KeyboardModifiers();
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("shift") << int(Qt::Key_Shift) << none << int(Qt::Key_Shift) << shift;
    QTest::newRow("control") << int(Qt::Key_Control) << none << int(Qt::Key_Control)
                             << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("alt") << int(Qt::Key_Alt) << none << int(Qt::Key_Alt)
                         << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("f5") << int(Qt::Key_F5) << none << int(Qt::Key_F5) << none;
    QTest::newRow("character") << int(Qt::Key_Q) << none << int(Qt::Key_Q) << none;
    QTest::newRow("back tab as shift tab")
        << int(Qt::Key_Backtab) << shift << int(Qt::Key_Tab) << shift;
}

void StringGridTest::everyKeyIsReported()
{
    QFETCH(int, pressed);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, reported);
    QFETCH(Qt::KeyboardModifiers, reportedModifiers);

    GridWindow w(3);
    // Only the press is sent, since that is what must be reported. The log may also hold store and
    // load entries, for instance when Shift+Tab moves the row, so the check below looks at the key
    // entries alone.
    QTest::keyPress(w.editor(), Qt::Key(pressed), modifiers);

    // Reported once, even when the editor has no use for the key.
    QCOMPARE(w.log.filter("key:").last(), key(reported));
    QCOMPARE(w.log.count(key(reported)), 1);
    QCOMPARE(w.lastModifiers, reportedModifiers);
}

// All cases start on row 7 with "t7" fully selected. End or Home first drops the selection, so
// Backspace leaves "t" and Delete leaves "7"; without that step both would erase the whole text.
void StringGridTest::userChangesAreStoredWithoutReload_data()
{
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("expected");

    QTestEventList typed;
    typed.addKeyClicks("ab");
    QTest::newRow("typing replaces the selected text") << typed << "ab";

    QTestEventList erased;
    erased.addKeyClick(Qt::Key_End);
    erased.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("backspace") << erased << "t";

    QTestEventList deleted;
    deleted.addKeyClick(Qt::Key_Home);
    deleted.addKeyClick(Qt::Key_Delete);
    QTest::newRow("delete") << deleted << "7";

    QTestEventList cut;
    cut.addKeyClick(Qt::Key_X, Qt::ControlModifier);
    QTest::newRow("cut") << cut << "";

    QTestEventList pasted;
    pasted.addKeyClick(Qt::Key_V, Qt::ControlModifier);
    QTest::newRow("paste") << pasted << "clip";
}

void StringGridTest::userChangesAreStoredWithoutReload()
{
    QFETCH(QTestEventList, events);
    QFETCH(QString, expected);

    GridWindow w(10);
    w.grid->setCurrentRow(7);
    // Set again for each case because the cut case puts its own text on the clipboard, and the
    // paste case after it would otherwise insert "t7".
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    w.log.clear();

    events.simulate(w.editor());

    QCOMPARE(w.cell(7), expected);
    QCOMPARE(w.editor()->text(), expected);
    // Only the last store is compared, as typing two characters can store an intermediate text
    // first.
    QCOMPARE(w.log.last(), set(7, expected));
    // The grid's own write also changes the model. If that came back as a load, it would select
    // the text and the next typed character would replace what was just typed.
    QVERIFY(w.log.filter("get:").isEmpty());
}

// Storing has to follow from the change of the text and not from a key, so the log must hold the
// store and no key entry.
void StringGridTest::mousePasteIsReported()
{
    GridWindow w(3);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    w.editor()->paste(); // as the context menu does, without any key

    QCOMPARE(w.log, QStringList{set(0, "pasted")});
    QCOMPARE(w.cell(0), QStringLiteral("pasted"));
}

// CR LF is one break and gives one space, while a lone CR or LF gives one each, so a blank line
// gives two. A NUL is removed without a space.
void StringGridTest::lineBreaksBecomeSpaces_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("expected");

    QTest::newRow("crlf") << "one\r\ntwo"
                          << "one two";
    QTest::newRow("lf and cr") << "a\nb\rc"
                               << "a b c";
    QTest::newRow("blank line") << "a\n\nb"
                                << "a  b";
    QTest::newRow("trailing break") << "a\r\n"
                                    << "a ";
    // The length is passed because the literal contains a NUL; without it the string would end
    // after "a".
    QTest::newRow("nul") << QString::fromUtf16(u"a\0b", 3) << "ab";
}

void StringGridTest::lineBreaksBecomeSpaces()
{
    QFETCH(QString, clip);
    QFETCH(QString, expected);

    GridWindow w(3);
    QApplication::clipboard()->setText(clip);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(w.cell(0), expected);
    QCOMPARE(w.editor()->text(), expected);
    // The caret must fit the converted text: "one\r\ntwo" has eight characters, "one two" seven,
    // so it stands at 7.
    QCOMPARE(w.editor()->cursorPosition(), int(expected.size()));
    QVERIFY(w.editor()->isModified()); // still a change the user made
    QCOMPARE(w.log.last(), set(0, expected));
}

void StringGridTest::enterMovesToNextRow()
{
    GridWindow w(10);
    w.grid->setCurrentRow(3);
    QTest::keyClicks(w.editor(), "x");
    w.log.clear();

    // The keys typed after Enter go to the row it moved to.
    QTest::keyClick(w.editor(), Qt::Key_Return);
    // "y" replaces "t4" because loading row 4 selected its text.
    QTest::keyClicks(w.editor(), "y");

    QCOMPARE(w.grid->currentRow(), 4);
    QCOMPARE(w.cell(3), QStringLiteral("x")); // no line break went in
    QCOMPARE(w.cell(4), QStringLiteral("y"));
    // Enter gives the same key, store, load sequence as a move with Down. The store for row 4
    // follows only after its own key entry.
    QCOMPARE(w.log, (QStringList{key(Qt::Key_Return), set(3, "x"), get(4, "t4"), key(Qt::Key_Y),
                                 set(4, "y")}));
}

// With no row below, Enter switches between two states in the same cell: caret at the end with
// nothing selected, and the whole text selected. The model text must stay as it was.
void StringGridTest::enterOnLastRowTogglesSelection()
{
    GridWindow w(3);
    w.grid->setCurrentRow(2);
    QCOMPARE(w.editor()->selectedText(), QStringLiteral("t2"));

    QTest::keyClick(w.editor(), Qt::Key_Return);
    QVERIFY(!w.editor()->hasSelectedText());
    QCOMPARE(w.editor()->cursorPosition(), 2);

    QTest::keyClick(w.editor(), Qt::Key_Return);
    QCOMPARE(w.editor()->selectedText(), QStringLiteral("t2"));
    QCOMPARE(w.cell(2), QStringLiteral("t2"));
}

// Only a write to the edit column of the current row concerns the editor. The other two cases each
// miss one of these conditions.
void StringGridTest::foreignWriteReloadsEditor_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("reloads");

    QTest::newRow("current cell") << 4 << 3 << true;
    QTest::newRow("other row") << 5 << 3 << false;
    QTest::newRow("fixed column of current row") << 4 << 2 << false;
}

void StringGridTest::foreignWriteReloadsEditor()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, reloads);

    GridWindow w(10);
    w.grid->setCurrentRow(4);
    // Leaves the editor with its own text and no selection, so a reload shows in three places: the
    // log, the text and the selection.
    QTest::keyClicks(w.editor(), "typed");
    QTest::keyClick(w.editor(), Qt::Key_Left);
    w.log.clear();

    // Written to the source model directly, past the grid, which learns of it only through the
    // change signal the proxy passes on.
    w.model.setData(w.model.index(row, column), QStringLiteral("new"));

    QCOMPARE(w.log, reloads ? QStringList{get(4, "new")} : QStringList{});
    QCOMPARE(w.editor()->text(), reloads ? QStringLiteral("new") : QStringLiteral("typed"));
    QCOMPARE(w.editor()->selectedText(), reloads ? QStringLiteral("new") : QString());
}

// With ten rows, 10 is the first invalid row. Invalid targets and the current row itself are
// ignored without any event. Leaving row 2 stores "t2" even though nobody edited it.
void StringGridTest::setCurrentRow_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QStringList>("expectedLog");

    QTest::newRow("other row") << 8 << 8 << QStringList{set(2, "t2"), get(8, "t8")};
    QTest::newRow("same row") << 2 << 2 << QStringList{};
    QTest::newRow("past the end") << 10 << 2 << QStringList{};
    QTest::newRow("negative") << -1 << 2 << QStringList{};
}

void StringGridTest::setCurrentRow()
{
    QFETCH(int, target);
    QFETCH(int, expectedRow);
    QFETCH(QStringList, expectedLog);

    GridWindow w(10);
    w.grid->setCurrentRow(2);
    w.log.clear();

    w.grid->setCurrentRow(target);

    QCOMPARE(w.grid->currentRow(), expectedRow);
    QCOMPARE(w.log, expectedLog);
    QCOMPARE(w.editor()->text(), translation(expectedRow));
}

// Row 7 survives when the new table has it, is cut to the last row when it does not (three rows
// give 2), and becomes -1 when there are no rows.
void StringGridTest::modelResetKeepsValidRow_data()
{
    QTest::addColumn<int>("newRows");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("more rows") << 50 << 7;
    QTest::newRow("fewer rows") << 3 << 2;
    QTest::newRow("no rows") << 0 << -1;
}

void StringGridTest::modelResetKeepsValidRow()
{
    QFETCH(int, newRows);
    QFETCH(int, expectedRow);

    GridWindow w(10);
    w.grid->setColumnWidth(0, 97);
    w.grid->setColumnWidth(3, 299);
    w.grid->setCurrentRow(7);
    // Leaves typed text in the editor when the table is swapped. The log below must contain no
    // store, or the old text would have been written into the new table.
    QTest::keyClicks(w.editor(), "draft");
    QStandardItemModel loaded;
    fill(loaded, newRows);
    w.log.clear();

    w.proxy.setSourceModel(&loaded);

    QCOMPARE(w.grid->currentRow(), expectedRow);
    const QString text = expectedRow < 0 ? QString() : translation(expectedRow);
    QCOMPARE(w.log, expectedRow < 0 ? QStringList{} : QStringList{get(expectedRow, text)});
    QCOMPARE(w.editor()->text(), text);
    QCOMPARE(w.editor()->selectedText(), text);
    // Loading a file keeps the widths the header gave the columns.
    QCOMPARE(w.grid->columnWidth(0), 97);
    QCOMPARE(w.grid->columnWidth(3), 299);
    // The local model is destroyed before the window, so the proxy is given back a source that
    // outlives it.
    w.proxy.setSourceModel(&w.model);
}

// The rows arrive one at a time after a reset. The current row has to go from -1 to 0 and stay
// there while the others are added.
void StringGridTest::rowsAddedToEmptyModelOpenEditor()
{
    GridWindow w(0);
    QCOMPARE(w.grid->currentRow(), -1);

    fill(w.model, 4);

    QCOMPARE(w.grid->currentRow(), 0);
    QCOMPARE(w.editor()->text(), translation(0));
}

// Clicking a fixed column of the current row changes nothing, but clicking its edit cell stores
// and loads the cell again, which selects the text.
void StringGridTest::mouseClicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QStringList>("expectedLog");

    QTest::newRow("translation of another row")
        << 6 << 3 << 6 << QStringList{set(2, "t2"), get(6, "t6")};
    // A click anywhere in a row makes it current, so typing goes where the user looks.
    const QStringList toRow6{set(2, "t2"), get(6, "t6")};
    QTest::newRow("forms column") << 6 << 0 << 6 << toRow6;
    QTest::newRow("items column") << 6 << 1 << 6 << toRow6;
    QTest::newRow("original column") << 6 << 2 << 6 << toRow6;
    QTest::newRow("current row, original column") << 2 << 2 << 2 << QStringList{};
    QTest::newRow("current cell") << 2 << 3 << 2 << QStringList{set(2, "t2"), get(2, "t2")};
}

void StringGridTest::mouseClicks()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, expectedRow);
    QFETCH(QStringList, expectedLog);

    GridWindow w(10);
    w.grid->setCurrentRow(2);
    w.other->setFocus();
    // Sent straight to the editor although the other widget has the focus. It drops the selection,
    // so text selected at the end proves that the click loaded the cell.
    QTest::keyClick(w.editor(), Qt::Key_End);
    w.log.clear();

    // The editor covers the current cell; its bottom grid line belongs to the grid.
    QPoint at = w.cellCentre(row, column);
    if (row == 2 && column == 3)
        at.setY(w.grid->rowViewportPosition(row) + StringGrid::RowHeight - 1);
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(w.grid->currentRow(), expectedRow);
    QCOMPARE(w.log.filter(QRegularExpression("^(set|get)")), expectedLog);
    QVERIFY(w.editor()->hasFocus());
    QCOMPARE(w.editor()->selectedText(), expectedLog.isEmpty() ? QString() : translation(row));
}

void StringGridTest::editorCoversItsCell()
{
    GridWindow w(30);
    w.grid->setCurrentRow(3);
    const auto cellRect = [&] {
        return w.grid->visualRect(w.grid->model()->index(w.grid->currentRow(), 3));
    };
    QCOMPARE(w.editor()->geometry(), cellRect());

    // The columns take the widths of the header sections above the grid.
    w.grid->setColumnWidth(0, 40);
    w.grid->setColumnWidth(3, 200);
    QCoreApplication::processEvents();
    QCOMPARE(w.editor()->geometry(), cellRect());
    // One pixel less than the column width of 200, because the grid line on the right is not part
    // of the cell's rectangle.
    QCOMPARE(w.editor()->width(), 199);

    w.grid->verticalScrollBar()->setValue(2);
    QCoreApplication::processEvents();
    QCOMPARE(w.editor()->geometry(), cellRect());
    // Row 3 with two rows scrolled away is the second visible one, so its top is one row height
    // down.
    QCOMPARE(w.editor()->y(), StringGrid::RowHeight);
}

void StringGridTest::fixedColumnsStayWhenScrolledSideways()
{
    GridWindow w(30);
    // Wider than the 600 pixel window, so there is something to scroll sideways.
    w.grid->setColumnWidth(3, 900);
    QCoreApplication::processEvents();
    // Unscrolled, the left edge of the edit column is the total width of the fixed columns.
    const int frozen = w.grid->columnViewportPosition(3);
    const QRect fixedArea(0, 0, frozen, w.grid->viewport()->height());
    const QImage before = w.grid->viewport()->grab().toImage().copy(fixedArea);

    w.grid->horizontalScrollBar()->setValue(150);
    QCoreApplication::processEvents();
    // The edit column itself moves by 150, which puts part of it beneath the fixed area. That area
    // must still compare equal pixel for pixel.
    QCOMPARE(w.grid->columnViewportPosition(3), frozen - 150);
    const QImage after = w.grid->viewport()->grab().toImage().copy(fixedArea);
    QCOMPARE(after, before);

    // A click on the fixed columns goes to the row they show, not to what lies under them.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {},
                      QPoint(frozen - 10, w.grid->rowViewportPosition(5) + 5));
    QCOMPARE(w.grid->currentRow(), 5);
    // Making the row current must not scroll sideways either, or a click on a fixed column would
    // shift the text the user was reading.
    QCOMPARE(w.grid->horizontalScrollBar()->value(), 150);
}

void StringGridTest::currentRowIsHighlighted()
{
    GridWindow w(10);
    const QPalette palette = w.grid->palette();
    // A style may paint the highlight in the active or the inactive colour depending on the
    // window's state, so both are accepted.
    const auto isHighlight = [&](const QColor& colour) {
        return colour == palette.color(QPalette::Active, QPalette::Highlight) ||
               colour == palette.color(QPalette::Inactive, QPalette::Highlight);
    };
    const auto colourAt = [&](int row, int column) {
        const QImage shown = w.grid->viewport()->grab().toImage();
        const QRect cell = w.grid->visualRect(w.grid->model()->index(row, column));
        return shown.pixelColor(cell.right() - 3, cell.center().y()); // clear of the text
    };

    // The click hits one column, but all three fixed columns must show the highlight; row 3 serves
    // as the counter-check. The editor paints the fourth cell and is grabbed on its own.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(4, 1));
    QCoreApplication::processEvents();
    for (int column = 0; column < 3; ++column) {
        QVERIFY(isHighlight(colourAt(4, column)));
        QVERIFY(!isHighlight(colourAt(3, column)));
    }
    const QImage editor = w.editor()->grab().toImage();
    QVERIFY(isHighlight(editor.pixelColor(editor.width() - 2, 2)));

    // Checks that both rows are repainted: the old one loses the highlight and the new one gains
    // it.
    QTest::keyClick(w.editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    QVERIFY(!isHighlight(colourAt(4, 0)));
    QVERIFY(isHighlight(colourAt(5, 0)));
}

void StringGridTest::outlivesItsModel()
{
    GridWindow w(5);
    // Held by pointer so that it can be destroyed while the grid is still alive and showing it.
    auto model = std::make_unique<QStandardItemModel>(4, 4);
    w.grid->setModel(model.get());
    w.grid->setCurrentRow(3);
    model.reset();
    QCoreApplication::processEvents(); // the view's delayed reset and layout

    // There is no model to store into or move through any more. The editor still takes the text,
    // and the row number stays as it was.
    QTest::keyClicks(w.editor(), "x");
    QTest::keyClick(w.editor(), Qt::Key_Down);
    QCOMPARE(w.grid->currentRow(), 3);
    QCOMPARE(w.editor()->text(), QStringLiteral("x"));
}

// Creates the QApplication the widgets need. The moc output is included after it because the
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(StringGridTest)
#include "StringGridTest.moc"
