// The reading pane and the reuse of earlier translations of the same source
// text, through real keys on a real file.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QStatusBar>
#include <QTest>

namespace {

// Rows: 0-3 "OK" (Gut, Okay, Okay, -), 4-5 "Cancel" (Abbrechen, -), 6 "Close" (-).
struct Reuse
{
    Reuse()
    {
        LangFileBuilder original("English");
        LangFileBuilder destination("Deutsch");
        original.section("FMain");
        destination.section("FMain");
        const char* items[] = {"BtnA", "BtnB", "BtnC", "BtnD", "BtnE", "BtnF", "BtnG"};
        const char* sources[] = {"OK", "OK", "OK", "OK", "Cancel", "Cancel", "Close"};
        const char* translations[] = {"Gut", "Okay", "Okay", "", "Abbrechen", "", ""};
        for (int row = 0; row < 7; ++row) {
            // The hex escape \x01 ends at the equals sign only because that is no hex digit; a
            // digit or a letter from a to f right after it would become part of the escape.
            const std::string key = std::string(items[row]) + ".\x01=";
            original.line(key + sources[row]);
            // An empty translation gets no line at all in the destination, so rows 3, 5 and 6
            // exist only in the original and their translation cells start out empty.
            if (*translations[row])
                destination.line(key + translations[row]);
        }
        fixture.window().openFiles({fixture.writeFile("en.lgb", original.bytes()),
                                    fixture.writeFile("de.lgb", destination.bytes())});
        fixture.activate();
    }

    TF_LangMain& window() { return fixture.window(); }
    ReadingPane* pane() { return windowPart<ReadingPane>(window()); }
    // Makes the row current before focusing the cell editor, because key() types into that editor
    // and so acts on whichever row is current.
    void goTo(int row)
    {
        window().grid()->setCurrentRow(row);
        window().grid()->cellEditor()->setFocus();
    }
    // Ctrl is held unless the caller says otherwise, so key(Qt::Key_2) presses Ctrl+2 and
    // key(Qt::Key_Z) presses Ctrl+Z.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key(key), modifiers);
    }

    WindowFixture fixture;
};

} // namespace

// Each test builds its own Reuse, with fresh files and a fresh window, so edits and undo steps do
// not carry over from one test to the next.
class ReuseTest : public QObject
{
    Q_OBJECT

private slots:
    void paneOffersEarlierTranslationsMostUsedFirst();
    void rowWithoutSameSourceRows();
    void fillIdenticalSourcesIsOneStep();
};

void ReuseTest::paneOffersEarlierTranslationsMostUsedFirst()
{
    Reuse w;
    w.goTo(3);
    QVERIFY(w.pane()->isVisible());
    QCOMPARE(w.pane()->placeText(), QStringLiteral("FMain / BtnD.Caption"));
    QCOMPARE(w.pane()->sourceText(), QStringLiteral("OK"));
    QCOMPARE(w.pane()->suggestionsText(),
             QStringLiteral("Ctrl+1   Okay   (2 rows)\nCtrl+2   Gut   (1 row)"));

    w.key(Qt::Key_2);
    // The column comes first in cell(), then the row: column 3 holds the translations, so this is
    // the translation of row 3.
    QCOMPARE(w.fixture.cell(3, 3), QStringLiteral("Gut"));
    QCOMPARE(w.window().grid()->cellEditor()->text(), QStringLiteral("Gut"));
    w.key(Qt::Key_1);
    QCOMPARE(w.fixture.cell(3, 3), QStringLiteral("Okay"));
    // Row 3 itself now says "Okay", yet the count stays at 2, for rows 1 and 2: the current row
    // does not count towards its own suggestions.
    QCOMPARE(w.pane()->suggestionsText(),
             QStringLiteral("Ctrl+1   Okay   (2 rows)\nCtrl+2   Gut   (1 row)"));
    w.key(Qt::Key_9); // no ninth suggestion
    QCOMPARE(w.fixture.cell(3, 3), QStringLiteral("Okay"));
    // Row 3 went from empty to "Gut" to "Okay". One undo must bring back "Gut", which shows that
    // each suggestion taken is a step of its own and that Ctrl+9 added none.
    w.key(Qt::Key_Z);
    QCOMPARE(w.fixture.cell(3, 3), QStringLiteral("Gut"));

    // The pane's visibility is the View menu's to change.
    windowPart<QAction>(w.window(), "ReadingPaneShown1")->trigger();
    QVERIFY(!w.pane()->isVisible());
}

void ReuseTest::rowWithoutSameSourceRows()
{
    Reuse w;
    w.goTo(6);
    QCOMPARE(w.pane()->sourceText(), QStringLiteral("Close"));
    QCOMPARE(w.pane()->suggestionsText(), QStringLiteral("No other row has this source text."));
    // With no suggestions, Ctrl+1 must neither write into the row nor mark the document as
    // modified.
    w.key(Qt::Key_1);
    QCOMPARE(w.fixture.cell(3, 6), QString());
    QVERIFY(!w.window().isWindowModified());
}

void ReuseTest::fillIdenticalSourcesIsOneStep()
{
    Reuse w;
    windowPart<QAction>(w.window(), "FillIdentical1")->trigger();
    // "Cancel" has one translation elsewhere; "OK" two, so its empty row stays.
    QCOMPARE(w.fixture.cell(3, 5), QStringLiteral("Abbrechen"));
    QCOMPARE(w.fixture.cell(3, 3), QString());
    QCOMPARE(w.window().statusBar()->currentMessage(), QStringLiteral("Filled 1 row(s)."));
    // Moves away from the filled row first, so that the last check can tell that undo itself
    // brings the current row back to 5.
    w.goTo(0);
    w.key(Qt::Key_Z);
    QCOMPARE(w.fixture.cell(3, 5), QString());
    QCOMPARE(w.window().currentTableRow(), 5);
}

QTEST_MAIN(ReuseTest)
#include "ReuseTest.moc"
