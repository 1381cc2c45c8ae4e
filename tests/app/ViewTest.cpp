// What the window shows of the table, driven by real keys and clicks on real
// files: the current row in sight with rows around it, a warning's message,
// the status line after loads and filters, the find bar's count after a
// change, and the columns in a narrow window.
#include "FindBar.h"
#include "FrozenHeader.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

constexpr int Rows = 60;
constexpr int NeedleRow = 40;  // the one row whose source is "Needle"
constexpr int WarningRow = 45; // "&File" translated as "Datei": its access key is missing
constexpr int LongSourceRow = 7;

// Rows 0-29 in FMain, 30-59 in FOther. Rows 0-3 share a source with two
// different translations; every third row from 9 on is translated.
std::string original()
{
    LangFileBuilder file("English");
    for (int row = 0; row < Rows; ++row) {
        if (row == 0)
            file.section("FMain");
        if (row == 30)
            file.section("FOther");
        std::string source = "Text " + std::to_string(row);
        if (row < 4)
            source = "Same";
        if (row == LongSourceRow) {
            source.clear();
            for (int words = 0; words < 100; ++words)
                source += "long enough to wrap ";
        }
        if (row == NeedleRow)
            source = "Needle";
        if (row == WarningRow)
            source = "&File";
        file.line("Item" + std::to_string(row) + ".\x01=" + source);
    }
    return file.bytes();
}

std::string destination()
{
    LangFileBuilder file("Deutsch");
    file.section("FMain").line("Item0.\x01=Gleich").line("Item1.\x01=Dasselbe");
    for (int row = 9; row < 30; row += 3)
        file.line("Item" + std::to_string(row) + ".\x01=Text " + std::to_string(row) + " de");
    file.section("FOther").line("Item45.\x01=Datei");
    return file.bytes();
}

// A table of `rows` rows, for the loads that change the row count.
std::string tableOf(int rows)
{
    LangFileBuilder file("English");
    file.section("FMain");
    for (int row = 0; row < rows; ++row)
        file.line("Item" + std::to_string(row) + ".\x01=Text " + std::to_string(row));
    return file.bytes();
}

struct View
{
    View()
    {
        window().openFiles(
            {fixture.writeFile("en.lgb", original()), fixture.writeFile("de.lgb", destination())});
        fixture.activate();
        grid()->cellEditor()->setFocus();
    }

    TF_LangMain& window() { return fixture.window(); }
    StringGrid* grid() { return window().grid(); }
    ReadingPane* pane() { return windowPart<ReadingPane>(window()); }
    FindBar* findBar() { return windowPart<FindBar>(window()); }
    int tableRow() { return window().currentTableRow(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        WindowFixture::pressKey(key, modifiers);
    }
    void type(const QString& text) { WindowFixture::typeIntoFocus(text); }
    void goDownTo(int viewRow)
    {
        while (grid()->currentRow() < viewRow)
            key(Qt::Key_Down);
    }
    // Rows of the view above the grid's top and below its bottom that the
    // current row has wholly in sight.
    std::pair<int, int> context()
    {
        QCoreApplication::processEvents();
        const int row = grid()->currentRow();
        const int top = grid()->rowViewportPosition(row);
        const int height = grid()->viewport()->height();
        return {top / StringGrid::RowHeight,
                (height - top - StringGrid::RowHeight) / StringGrid::RowHeight};
    }

    WindowFixture fixture;
};

bool hasContext(const std::pair<int, int>& rows)
{
    return rows.first >= StringGrid::ContextRows && rows.second >= StringGrid::ContextRows;
}

} // namespace

class ViewTest : public QObject
{
    Q_OBJECT

private slots:
    void currentRowStaysInSight();
    void jumpsPutTheTargetNearTheTop();
    void readingPaneKeepsItsHeight();
    void warningIsShownWithItsRow();
    void filterKeepsTheCurrentRow_data();
    void filterKeepsTheCurrentRow();
    void findCountFollowsTheTable();
    void statusLineFollowsLoads();
    void narrowWindowNarrowsTheFixedColumnsFirst();
};

void ViewTest::currentRowStaysInSight()
{
    View v;
    // Moving down keeps rows below the current one in sight.
    v.goDownTo(25);
    QVERIFY2(hasContext(v.context()), "after Down");
    v.key(Qt::Key_Up);
    v.key(Qt::Key_Up);
    v.key(Qt::Key_Up);
    QVERIFY2(hasContext(v.context()), "after Up");

    // The find bar takes room from the grid: the row stays in sight.
    const int last = v.grid()->rowAt(v.grid()->viewport()->height() - 1);
    v.goDownTo(last - 1);
    v.key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(v.findBar()->isVisible());
    QVERIFY2(hasContext(v.context()), "after the find bar opened");

    v.type("needle");
    v.key(Qt::Key_Return);
    QCOMPARE(v.tableRow(), NeedleRow);
    QVERIFY2(hasContext(v.context()), "after a find");
    v.key(Qt::Key_Escape);
    v.key(Qt::Key_End, Qt::ControlModifier); // the last row has nothing below it
    QCOMPARE(v.context().second, 0);
    QVERIFY(v.context().first >= StringGrid::ContextRows);
}

void ViewTest::jumpsPutTheTargetNearTheTop()
{
    View v;
    v.fixture.dialogs.numbers = {NeedleRow + 1, 3};
    v.key(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(v.tableRow(), NeedleRow);
    QCOMPARE(v.context().first, StringGrid::ContextRows);
    v.key(Qt::Key_G, Qt::ControlModifier); // near the start: the grid does not scroll past it
    QCOMPARE(v.tableRow(), 2);
    QCOMPARE(v.context().first, 2);
    QCOMPARE(v.grid()->verticalScrollBar()->value(), 0);

    windowPart<QDockWidget>(v.window(), "FormsPanel")->toggleViewAction()->trigger();
    QListView* forms = windowPart<QListView>(v.window());
    const QModelIndex other = forms->model()->index(1, 0);
    QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualRect(other).center());
    QCOMPARE(v.tableRow(), 30);
    QCOMPARE(v.context().first, StringGrid::ContextRows);
}

void ViewTest::readingPaneKeepsItsHeight()
{
    View v;
    QCoreApplication::processEvents(); // the status line, filled by the load, laid out
    const int gridHeight = v.grid()->height();
    const int paneHeight = v.pane()->height();
    // Rows with two suggestions, a long source, a warning, and nothing.
    for (const int row : {1, LongSourceRow, WarningRow, 20, 0}) {
        v.grid()->setCurrentRow(row);
        QCoreApplication::processEvents();
        QCOMPARE(v.pane()->height(), paneHeight);
        QCOMPARE(v.grid()->height(), gridHeight);
    }
    QVERIFY(v.pane()->suggestionsText().contains("Dasselbe"));
}

void ViewTest::warningIsShownWithItsRow()
{
    View v;
    const QString warning = QStringLiteral("Warning: access key missing");
    v.key(Qt::Key_F8);
    QCOMPARE(v.tableRow(), WarningRow);
    QCOMPARE(v.pane()->findingsText(), warning);
    QVERIFY(!v.window().statusText().contains(warning)); // the pane shows it

    windowPart<QAction>(v.window(), "ReadingPaneShown1")->trigger();
    QVERIFY(!v.pane()->isVisible());
    QCOMPARE(v.window().statusText(), "Current: 46    Total: 60    " + warning);
    v.key(Qt::Key_Down);
    QCOMPARE(v.window().statusText(), QStringLiteral("Current: 47    Total: 60"));

    // Going round the end, the note over the status line says it too.
    v.key(Qt::Key_F8);
    QCOMPARE(v.tableRow(), WarningRow);
    QCOMPARE(v.window().statusBar()->currentMessage(), "Continued from the top    " + warning);
}

void ViewTest::filterKeepsTheCurrentRow_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QStringList>("filters"); // chosen in turn
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("passes: stays") << 20 << QStringList{"Unfinished"} << 20;
    QTest::newRow("does not pass: the next that does") << 9 << QStringList{"Unfinished"} << 10;
    QTest::newRow("an empty view and back") << 20 << QStringList{"Matching", "All"} << 20;
    QTest::newRow("an empty view, then one that hides the row")
        << 12 << QStringList{"Matching", "Unfinished"} << 13;
}

void ViewTest::filterKeepsTheCurrentRow()
{
    QFETCH(int, startRow);
    QFETCH(QStringList, filters);
    QFETCH(int, expectedRow);
    View v;
    const QHash<QString, QAction*> filterActions{
        {"All", windowPart<QAction>(v.window(), "AllRows1")},
        {"Unfinished", windowPart<QAction>(v.window(), "UnfinishedRows1")},
        {"Matching", windowPart<QAction>(v.window(), "MatchingRows1")}};
    v.findBar()->findField()->setText("nowhere"); // rows matching it: none
    v.grid()->setCurrentRow(startRow);
    for (const QString& filter : filters)
        filterActions[filter]->trigger();
    QCOMPARE(v.tableRow(), expectedRow);
    QVERIFY(
        v.window().statusText().startsWith(QStringLiteral("Current: %1 ").arg(expectedRow + 1)));
    QVERIFY(hasContext(v.context()));
}

void ViewTest::findCountFollowsTheTable()
{
    View v;
    v.key(Qt::Key_F, Qt::ControlModifier);
    v.type("Zebra");
    QCOMPARE(v.findBar()->countText(), QStringLiteral("No match"));

    // Counted once for the five keys, when the window is idle again.
    v.fixture.typeTranslation("Zebra");
    QTRY_COMPARE(v.findBar()->countText(), QStringLiteral("1 of 1"));
    v.key(Qt::Key_Down); // the typing step ends with the visit
    v.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(v.fixture.cell(3, 0), QStringLiteral("Gleich"));
    QTRY_COMPARE(v.findBar()->countText(), QStringLiteral("No match"));
    v.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(v.findBar()->countText(), QStringLiteral("1 of 1"));
}

void ViewTest::statusLineFollowsLoads()
{
    View v;
    v.grid()->setCurrentRow(Rows - 1);
    QCOMPARE(v.window().statusText(), QStringLiteral("Current: 60    Total: 60"));
    v.window().openFiles({v.fixture.writeFile("small.lgb", tableOf(59))});
    QCOMPARE(v.window().statusText(), QStringLiteral("Current: 59    Total: 59"));
    v.fixture.runWithFile(windowPart<QAction>(v.window(), "M_openorig"),
                          v.fixture.writeFile("big.lgb", tableOf(61)));
    QCOMPARE(v.window().model()->rowCount(), 61);
    QCOMPARE(v.window().statusText(), QStringLiteral("Current: 59    Total: 61"));
}

void ViewTest::narrowWindowNarrowsTheFixedColumnsFirst()
{
    View v;
    QHeaderView* header = windowPart<FrozenHeader>(v.window());
    const QList<int> chosen{100, 128, 250};
    const auto sections = [&] {
        QCoreApplication::processEvents();
        QList<int> widths;
        for (int section = 0; section < 4; ++section)
            widths << header->sectionSize(section);
        return widths;
    };
    QCOMPARE(sections().mid(0, 3), chosen);

    v.window().resize(620, v.window().height());
    const QList<int> narrow = sections();
    const int room = v.grid()->viewport()->width() + 1;
    QCOMPARE(narrow[0] + narrow[1] + narrow[2] + narrow[3], room); // nothing to scroll sideways
    QVERIFY(narrow[3] >= narrow[2]);
    for (int section = 0; section < 3; ++section)
        QVERIFY(narrow[section] < chosen[section]);
    QCOMPARE(v.grid()->columnWidth(3), narrow[3] - 1);

    // Narrower still, each keeps what its caption needs; the rest scrolls.
    v.window().resize(250, v.window().height());
    const QList<int> narrowest = sections();
    for (int section = 0; section < 3; ++section) {
        const QString caption = header->model()->headerData(section, Qt::Horizontal).toString();
        QVERIFY(narrowest[section] >= header->fontMetrics().horizontalAdvance(caption));
    }

    v.window().resize(800, v.window().height());
    QCOMPARE(sections().mid(0, 3), chosen);
}

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
