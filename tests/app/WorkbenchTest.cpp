// The translator's workbench, driven by real keys and clicks on real files:
// progress and row marks, the jumps to unfinished rows, Go to Row, Copy
// Source, find and replace, the row filters and the forms panel.
#include "FindBar.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Table rows: 0 FMain .Caption (translated), 1 BtnOK (same as source),
// 2 BtnCancel, 3 FOther .Caption, 4 LblName, 5 SHello (translated), 6 SBye.
struct Workbench
{
    // Opens the original first and the destination second, so column 2 holds the English text and
    // column 3 the German. The window is activated before the editor takes the focus, because the
    // tests press keys on whatever has it. The current row is then table row 0.
    Workbench()
    {
        LangFileBuilder original("English");
        original.section("FMain")
            .line(".Caption=Mail")
            .line("BtnOK.\x01=OK")
            .line("BtnCancel.\x01=Cancel")
            .section("FOther")
            .line(".Caption=Other mail")
            .line("LblName.\x01=Name")
            .section(".ResStrings")
            .line("SHello=Hello")
            .line("SBye=Bye");
        // BtnCancel, the whole FOther section and SBye are left out, so rows 2, 3, 4 and 6 start
        // with an empty translation. BtnOK is present but equals its source, which makes it the
        // one unfinished row that has text.
        LangFileBuilder destination("Deutsch");
        destination.section("FMain")
            .line(".Caption=Post")
            .line("BtnOK.\x01=OK")
            .section(".ResStrings")
            .line("SHello=Hallo");
        originalPath = fixture.writeFile("en.lgb", original.bytes());
        destinationPath = fixture.writeFile("de.lgb", destination.bytes());
        window().openFiles({originalPath, destinationPath});
        fixture.activate();
        editor()->setFocus();
    }

    TF_LangMain& window() { return fixture.window(); }
    LineEditor* editor() { return window().grid()->cellEditor(); }
    // A row of the whole table, not of the grid: under a row filter the two differ, so tests
    // compare this value and not the grid's current row.
    int tableRow() { return window().currentTableRow(); }
    // Takes a table row. Column 3 is the translation, column 2 the source text.
    QString translation(int row) { return fixture.cell(3, row); }
    QString status() { return window().statusText(); }
    QString statusMessage() { return window().statusBar()->currentMessage(); }
    // Relies on the progress label being the last label in the status bar; a label added behind it
    // would be read instead.
    QString progress() { return window().statusBar()->findChildren<QLabel*>().last()->text(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        WindowFixture::pressKey(key, modifiers);
    }
    void type(const QString& text) { WindowFixture::typeIntoFocus(text); }

    WindowFixture fixture;
    QString originalPath;
    QString destinationPath;
};

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own window and files,
// so no edit carries over and the slots do not depend on their order.
class WorkbenchTest : public QObject
{
    Q_OBJECT

private slots:
    void progressAndMarksFollowEdits();
    // The _data suffix ties this slot to the test of the same name, which runs once for each row
    // added here.
    void unfinishedRowsOneKeyAway_data();
    void unfinishedRowsOneKeyAway();
    void nothingLeftToTranslate();
    void goToRowAndCopySource();
    void findWrapsAndCounts();
    void replaceAllSkipsWhatTheCodePageCannotHold();
    void filteredViewEditsTheRightRow();
    void filterWithNoRows();
    void formsPanelFollowsAndLeads();
    void warningsShowFilterAndFollowEdits();
};

void WorkbenchTest::progressAndMarksFollowEdits()
{
    Workbench w;
    // Rows 0 and 5 count; BtnOK does not, since it equals its source. The percentage is cut, not
    // rounded: 2 of 7 is 28.57, shown as 28.
    QCOMPARE(w.progress(), QStringLiteral("Translated: 2 of 7 (28%)"));
    // Reads the mark from the table's model, so the argument is a table row. A row without a mark
    // gives an invalid QVariant.
    const auto mark = [&](int row) {
        return w.window().model()->index(row, 3).data(Qt::BackgroundRole);
    };
    QVERIFY(!mark(0).isValid()); // translated
    QVERIFY(mark(1).isValid());  // same as source
    QVERIFY(mark(2).isValid());  // untranslated
    // The two unfinished states must be told apart, so it isn't enough that both rows have a mark.
    QVERIFY(mark(1) != mark(2));

    // Two steps down from row 0 reach BtnCancel in row 2, which is still empty.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    w.type("Abbrechen");
    QCOMPARE(w.progress(), QStringLiteral("Translated: 3 of 7 (42%)"));
    QVERIFY(!mark(2).isValid());
    // Emptying the cell must undo the progress as well: the count goes from 3 back to 2, so it
    // follows the present text and not the number of edits.
    w.editor()->selectAll();
    w.key(Qt::Key_Delete);
    QCOMPARE(w.progress(), QStringLiteral("Translated: 2 of 7 (28%)"));
}

void WorkbenchTest::unfinishedRowsOneKeyAway_data()
{
    QTest::addColumn<int>("startRow");
    // Key and modifiers travel as plain int and are cast back to the Qt type where the key is
    // pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("message");

    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Ctrl+J: next, same as source counts")
        << 0 << int(Qt::Key_J) << ctrl << 1 << QString();
    // Row 6 is itself unfinished, yet the search begins behind it. It wraps, passes the translated
    // row 0 and stops at row 1.
    QTest::newRow("Ctrl+J: wraps at the end")
        << 6 << int(Qt::Key_J) << ctrl << 1 << "Continued from the top";
    // Going back from row 6 passes the translated SHello in row 5 and stops at LblName in row 4.
    QTest::newRow("Ctrl+K: previous, skipping translated rows")
        << 6 << int(Qt::Key_K) << ctrl << 4 << QString();
    // Row 0 is translated, so nothing unfinished lies above row 1 and the search goes on from the
    // last row.
    QTest::newRow("Ctrl+K: wraps at the start")
        << 1 << int(Qt::Key_K) << ctrl << 6 << "Continued from the bottom";
    QTest::newRow("Ctrl+Enter: accepts and goes on")
        << 1 << int(Qt::Key_Return) << ctrl << 2 << QString();
}

void WorkbenchTest::unfinishedRowsOneKeyAway()
{
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedRow);
    QFETCH(QString, message);

    Workbench w;
    // No filter is set here, so the grid row and the table row are the same number.
    w.window().grid()->setCurrentRow(startRow);
    const QString before = w.translation(startRow);
    w.key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.tableRow(), expectedRow);
    // An empty expected message means that the jump did not wrap and must leave the status bar
    // without a message.
    QCOMPARE(w.statusMessage(), message);
    // A jump must not write to the row it leaves, and the editor must already show the text of the
    // row it reaches. Otherwise the next key typed would change the wrong translation.
    QCOMPARE(w.translation(startRow), before);
    QCOMPARE(w.editor()->text(), w.translation(expectedRow));
}

void WorkbenchTest::nothingLeftToTranslate()
{
    Workbench w;
    // Row 0 is translated from the start, so the loop begins at 1. It also goes over row 5, which
    // has a translation already; the new text still differs from the source, so the row keeps
    // counting.
    for (int row = 1; row < 7; ++row) {
        w.window().grid()->setCurrentRow(row);
        w.type(QStringLiteral("T%1").arg(row));
    }
    QCOMPARE(w.progress(), QStringLiteral("Translated: 7 of 7 (100%)"));
    // Starting in the middle shows that the jump stays where it is: a search that wrapped
    // regardless would end on another row.
    w.window().grid()->setCurrentRow(3);
    w.key(Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w.tableRow(), 3);
    QCOMPARE(w.statusMessage(), QStringLiteral("Nothing left to translate"));
}

void WorkbenchTest::goToRowAndCopySource()
{
    Workbench w;
    // Answers for the number dialog, used up in order by the presses of Ctrl+G below. They count
    // rows from 1, so 5 means table row 4.
    w.fixture.dialogs.numbers = {5, 99};
    w.key(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(w.tableRow(), 4);
    QCOMPARE(w.status(), QStringLiteral("Current: 5    Total: 7"));

    // The copied source has to arrive in the table, the cell editor and the edit line alike, and
    // must set the modified flag just as typing does.
    w.key(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(w.translation(4), QStringLiteral("Name"));
    QCOMPARE(w.editor()->text(), QStringLiteral("Name"));
    QCOMPARE(w.window().editLine()->text(), QStringLiteral("Name"));
    QVERIFY(w.window().typingFlags().modified);

    w.key(Qt::Key_G, Qt::ControlModifier); // past the end: the last row
    QCOMPARE(w.tableRow(), 6);
    // Both answers are used up by now, so this dialog returns no number and the row must stay.
    w.key(Qt::Key_G, Qt::ControlModifier); // cancelled
    QCOMPARE(w.tableRow(), 6);
}

void WorkbenchTest::findWrapsAndCounts()
{
    Workbench w;
    FindBar* bar = windowPart<FindBar>(w.window());
    w.key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->findField()->hasFocus());
    w.type("MAIL"); // matches "Mail" (row 0) and "Other mail" (row 3), any case
    // Row 0 is current and is the first of the two matching rows, hence 1 of 2.
    QCOMPARE(bar->countText(), QStringLiteral("1 of 2"));

    w.key(Qt::Key_Return);
    QCOMPARE(w.tableRow(), 3);
    QCOMPARE(bar->countText(), QStringLiteral("2 of 2"));
    // Row 3 is the last match, so the next search wraps to row 0 and says so. With Shift it runs
    // backwards from row 0 and wraps to row 3 again.
    w.key(Qt::Key_F3);
    QCOMPARE(w.tableRow(), 0);
    QCOMPARE(w.statusMessage(), QStringLiteral("Continued from the top"));
    w.key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w.tableRow(), 3);

    w.fixture.activate();
    bar->findField()->setFocus();
    // Selecting the old text first makes the typing replace "MAIL" and not add to it.
    bar->findField()->selectAll();
    w.type("nowhere");
    QCOMPARE(bar->countText(), QStringLiteral("No match"));
    // A search without a match leaves the current row alone and names the searched text in the
    // message.
    w.key(Qt::Key_Return);
    QCOMPARE(w.tableRow(), 3);
    QCOMPARE(w.statusMessage(), QStringLiteral("\"nowhere\" was not found."));

    w.key(Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(w.editor()->hasFocus());
}

void WorkbenchTest::replaceAllSkipsWhatTheCodePageCannotHold()
{
    Workbench w;
    FindBar* bar = windowPart<FindBar>(w.window());
    w.key(Qt::Key_H, Qt::ControlModifier);
    QVERIFY(bar->replaceField()->isVisible());
    // The "o" goes to the find field; the focus is moved to the replace field by hand before the
    // replacement is typed.
    w.type("o");
    bar->replaceField()->setFocus();
    w.type(QString::fromUtf8("ö"));
    // The button is found by position, as the last one in the bar. Another button placed behind it
    // would be clicked instead.
    QTest::mouseClick(bar->findChildren<QPushButton*>().last(), Qt::LeftButton); // Replace All
    // Only translations change: "Post", "OK" and "Hallo"; sources stay.
    QCOMPARE(w.translation(0), QString::fromUtf8("Pöst"));
    // The search ignores case, so the capital O matches, but the replacement goes in exactly as
    // typed, in lower case.
    QCOMPARE(w.translation(1), QString::fromUtf8("öK"));
    QCOMPARE(w.fixture.cell(2, 0), QStringLiteral("Mail"));
    QCOMPARE(w.translation(5), QString::fromUtf8("Hallö"));
    QCOMPARE(w.statusMessage(), QStringLiteral("Replaced in 3 row(s)."));

    // Among the translations only "Hallö" has an "a". The Cyrillic letter does not exist in
    // windows-1252, so that row is counted as skipped and keeps its text. Sources with an "a",
    // such as "Mail", are not counted.
    bar->findField()->setFocus();
    bar->findField()->selectAll();
    w.type("a");
    bar->replaceField()->setFocus();
    bar->replaceField()->selectAll();
    w.type(QString::fromUtf8("Я"));
    QTest::mouseClick(bar->findChildren<QPushButton*>().last(), Qt::LeftButton);
    QCOMPARE(w.translation(5), QString::fromUtf8("Hallö"));
    QCOMPARE(w.statusMessage(),
             QStringLiteral("Replaced in 0 row(s). 1 row(s) skipped: the code page "
                            "windows-1252 cannot hold the replacement."));
}

void WorkbenchTest::filteredViewEditsTheRightRow()
{
    Workbench w;
    windowPart<QAction>(w.window(), "UnfinishedRows1")->trigger();
    StringGrid* grid = w.window().grid();
    // Rows 1, 2, 3, 4 and 6 are unfinished. Row 0, current until now, is hidden, so the first
    // shown row becomes current.
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(w.tableRow(), 1);
    // Current and Total still speak of the whole table; the count of shown rows is added while a
    // filter is on.
    QCOMPARE(w.status(), QStringLiteral("Current: 2    Total: 7    Shown: 5"));
    // A row away from its section's start shows the section's name.
    QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("FMain"));

    w.key(Qt::Key_Down); // table row 2, BtnCancel
    w.type("Abbrechen");
    QCOMPARE(w.translation(2), QStringLiteral("Abbrechen"));
    // Finished now, it stays shown while it is being edited ...
    QCOMPARE(grid->model()->rowCount(), 5);
    w.key(Qt::Key_Down);
    // ... and goes once the user moves on; the current row stays where it went.
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(w.tableRow(), 3);
    QCOMPARE(w.editor()->text(), QString());
    // With BtnCancel gone, the grid rows stand for table rows 1, 3, 4 and 6. Table row 3 has moved
    // from grid row 2 to grid row 1, so an index kept from before would send this text to row 4.
    // That is why row 4 is checked to be still empty.
    w.type("Andere");
    QCOMPARE(w.translation(3), QStringLiteral("Andere"));
    QCOMPARE(w.translation(4), QString());

    windowPart<QAction>(w.window(), "AllRows1")->trigger();
    QCOMPARE(grid->model()->rowCount(), 7);
    QCOMPARE(w.tableRow(), 3);
    QCOMPARE(w.status(), QStringLiteral("Current: 4    Total: 7"));
}

void WorkbenchTest::filterWithNoRows()
{
    Workbench w;
    // The filter for matching rows takes its text from the find field, which can be filled without
    // opening the bar.
    windowPart<FindBar>(w.window())->findField()->setText("nowhere");
    windowPart<QAction>(w.window(), "MatchingRows1")->trigger();
    QCOMPARE(w.window().grid()->model()->rowCount(), 0);
    QCOMPARE(w.window().grid()->currentRow(), -1);
    // With no row shown there is no current cell, so the typed text must not reach any
    // translation, hidden rows included.
    w.type("lost?");
    w.key(Qt::Key_J, Qt::ControlModifier);
    for (int row = 0; row < 7; ++row)
        QVERIFY(!w.translation(row).contains("lost"));
    // Five rows of the table are unfinished, but the jump looks only at the shown rows, and there
    // are none.
    QCOMPARE(w.statusMessage(), QStringLiteral("Nothing left to translate"));

    // Only BtnOK equals its source. The change of filter must also bring back a current row after
    // there was none.
    windowPart<QAction>(w.window(), "SameAsSourceRows1")->trigger();
    QCOMPARE(w.window().grid()->model()->rowCount(), 1);
    QCOMPARE(w.tableRow(), 1);
}

void WorkbenchTest::formsPanelFollowsAndLeads()
{
    Workbench w;
    auto* panel = windowPart<QDockWidget>(w.window(), "FormsPanel");
    QListView* forms = windowPart<QListView>(w.window());
    QVERIFY(!panel->isVisible());
    panel->toggleViewAction()->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(forms->model()->rowCount(), 3);
    // Each entry gives translated and total rows of its section. BtnOK equals its source, so FMain
    // has 1 of 3 and not 2.
    QCOMPARE(forms->model()->index(0, 0).data().toString(), QStringLiteral("FMain    1 / 3"));
    QCOMPARE(forms->model()->index(2, 0).data().toString(), QStringLiteral(".ResStrings    1 / 2"));

    const QModelIndex other = forms->model()->index(1, 0);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list view. It must lead to the first row of FOther, table row 3.
    QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualRect(other).center());
    QCOMPARE(w.tableRow(), 3);

    // Now the other direction: moving in the grid selects the section in the list, and finishing
    // SBye, the last open row of .ResStrings, updates its entry at once.
    w.window().grid()->setCurrentRow(6);
    QCOMPARE(forms->currentIndex().row(), 2);
    w.type("Tschüss");
    QCOMPARE(forms->model()->index(2, 0).data().toString(), QStringLiteral(".ResStrings    2 / 2"));
    QVERIFY(forms->model()->index(2, 0).data(Qt::DecorationRole).isValid()); // finished

    panel->toggleViewAction()->trigger();
    QVERIFY(!panel->isVisible());
}

void WorkbenchTest::warningsShowFilterAndFollowEdits()
{
    // Uses its own files and not the Workbench, because these checks need access keys and a format
    // placeholder in the texts.
    WindowFixture fixture;
    LangFileBuilder original("English");
    original.section("FMain")
        .line(".Caption=&File")
        .line("BtnOK.\x01=&OK")
        .line("BtnCancel.\x01=&Cancel")
        .line("LblCount.\x01=%d files");
    LangFileBuilder destination("Deutsch");
    destination.section("FMain")
        .line(".Caption=Datei") // the access key lost
        .line("BtnOK.\x01=&OK")
        .line("BtnCancel.\x01=Abbrechen &Ok") // now shares O with BtnOK
        .line("LblCount.\x01=%d Dateien");
    fixture.window().openFiles({fixture.writeFile("en.lgb", original.bytes()),
                                fixture.writeFile("de.lgb", destination.bytes())});
    fixture.activate();
    TF_LangMain& window = fixture.window();
    // The warnings label is found by position, as the second label of the status bar.
    const auto warnings = [&] { return window.statusBar()->findChildren<QLabel*>().at(1)->text(); };
    QCOMPARE(warnings(), QStringLiteral("Warnings: 2"));
    QVERIFY(window.model()->index(0, 3).data(Qt::DecorationRole).isValid());
    // "%d" is kept in the translation, so row 3 has no warning.
    QVERIFY(!window.model()->index(3, 3).data(Qt::DecorationRole).isValid());
    // The clash is reported at BtnOK, and its tooltip names the other item that uses the same key.
    QVERIFY(window.model()->index(1, 3).data(Qt::ToolTipRole).toString().contains("BtnCancel"));

    windowPart<QAction>(window, "WarningRows1")->trigger();
    QCOMPARE(window.grid()->model()->rowCount(), 2);
    windowPart<QAction>(window, "AllRows1")->trigger();
    // Rows 2 and 3 carry no warning, so the search from here has to wrap before it finds row 0.
    window.grid()->setCurrentRow(2);
    QTest::keyClick(window.grid()->cellEditor(), Qt::Key_F8);
    QCOMPARE(window.currentTableRow(), 0);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Continued from the top"));

    // Each edit reruns its row, and the clash check of its section.
    fixture.typeTranslation("&Datei");
    QCOMPARE(warnings(), QStringLiteral("Warnings: 1"));
    // The edit is made in row 2, yet it clears the warning of row 1: the access keys are now D, O
    // and A, so BtnOK no longer shares its key.
    window.grid()->setCurrentRow(2);
    fixture.typeTranslation("&Abbrechen");
    QCOMPARE(warnings(), QStringLiteral("Warnings: 0"));
    QVERIFY(!window.model()->index(1, 3).data(Qt::DecorationRole).isValid());
    QTest::keyClick(window.grid()->cellEditor(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("No warnings"));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WorkbenchTest)
#include "WorkbenchTest.moc"
