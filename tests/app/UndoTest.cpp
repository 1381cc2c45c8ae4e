// Undo and redo across rows, driven by real keys on a real file.
#include "FindBar.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Rows 0-3: "Mail", "OK", "Cancel", "Hello", all translated.
struct Opened
{
    // The members are built before this body runs, so the fixture's window is ready. The editor
    // gets the focus last, after the window is active, so that it starts on row 0 ready for
    // typing.
    Opened()
    {
        LangFileBuilder file("Deutsch");
        file.section("FMain")
            .line(".Caption=Post")
            .line("BtnOK.\x01=Gut")
            .line("BtnCancel.\x01=Abbrechen")
            .section(".ResStrings")
            .line("SHello=Hallo");
        path = fixture.writeFile("de.lgb", file.bytes());
        window().openFiles({path});
        fixture.activate();
        editor()->setFocus();
    }

    TF_LangMain& window() { return fixture.window(); }
    LineEditor* editor() { return window().grid()->cellEditor(); }
    QString translation(int row) { return fixture.cell(3, row); }
    // Keys go to the cell editor itself, even if another widget has the focus. Events are
    // processed afterwards so that work queued by the key is done before a test looks at the
    // result.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(editor(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    QStringList translations()
    {
        QStringList texts;
        for (int row = 0; row < 4; ++row)
            texts << translation(row);
        return texts;
    }

    WindowFixture fixture;
    QString path;
};

// The translations as they are in the file, in row order; undoing everything must lead back to
// them.
const QStringList Saved{"Post", "Gut", "Abbrechen", "Hallo"};

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    void typingIsOneStepPerVisit();
    void newEditDropsTheRedo();
    void replaceAllAndColumnLoadAreOneStepEach();
    void pasteIsAStepOfItsOwn();
};

void UndoTest::typingIsOneStepPerVisit()
{
    Opened w;
    // The typed word replaces "Post" and is not added to it. All five letters must end up as a
    // single step.
    QTest::keyClicks(w.editor(), "Brief");
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QTest::keyClicks(w.editor(), "Weg");
    w.key(Qt::Key_Up); // leaves row 2 for row 1
    QCOMPARE(w.translations(), QStringList({"Brief", "Gut", "Weg", "Hallo"}));
    QVERIFY(w.window().isWindowModified());

    // Back in row 2's step, then row 0's, moving to the row each changes.
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translations(), QStringList({"Brief", "Gut", "Abbrechen", "Hallo"}));
    QCOMPARE(w.window().currentTableRow(), 2);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translations(), Saved);
    QCOMPARE(w.window().currentTableRow(), 0);
    QVERIFY(!w.window().isWindowModified()); // back at the saved state

    // Ctrl+Shift+Z and Ctrl+Y both redo, so one step is redone with each.
    w.key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Brief"));
    QVERIFY(w.window().isWindowModified());
    w.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.translation(2), QStringLiteral("Weg"));
    QCOMPARE(w.window().currentTableRow(), 2);
    QCOMPARE(w.editor()->text(), QStringLiteral("Weg"));

    // Saved, then undone: the saved state is the new mark.
    w.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.window().isWindowModified());
    // Undo brings back "Abbrechen", the text first loaded, yet the window counts as modified
    // because the file now holds "Weg".
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.window().isWindowModified());
}

void UndoTest::newEditDropsTheRedo()
{
    Opened w;
    QTest::keyClicks(w.editor(), "Brief");
    w.key(Qt::Key_Down);
    // While the line holds an edit, Ctrl+Z first undoes inside it.
    QTest::keyClicks(w.editor(), "Okay");
    // One Ctrl+Z takes back all of "Okay" and leaves row 0 alone. The second finds nothing more to
    // undo in the line and goes on to the step of row 0.
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translation(1), QStringLiteral("Gut"));
    QCOMPARE(w.translation(0), QStringLiteral("Brief"));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Post"));
    QVERIFY(windowPart<QAction>(w.window(), "Redo1")->isEnabled());

    // The redo still held "Brief" for row 0. Typing there starts a new history, so Ctrl+Y below
    // must do nothing and not write over "Nachricht".
    QTest::keyClicks(w.editor(), "Nachricht");
    QVERIFY(!windowPart<QAction>(w.window(), "Redo1")->isEnabled());
    w.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Nachricht"));
}

void UndoTest::replaceAllAndColumnLoadAreOneStepEach()
{
    Opened w;
    w.key(Qt::Key_H, Qt::ControlModifier);
    FindBar* bar = windowPart<FindBar>(w.window());
    QTest::keyClicks(bar->findField(), "e");
    QTest::keyClicks(bar->replaceField(), "E");
    // The button is found by its place as the bar's last one, so a button added after it would be
    // clicked instead.
    QTest::mouseClick(bar->findChildren<QPushButton*>().last(), Qt::LeftButton);
    // Only "Abbrechen" contains an "e"; both are replaced in the one step.
    QCOMPARE(w.translations(), QStringList({"Post", "Gut", "AbbrEchEn", "Hallo"}));

    w.fixture.writeFile("column.txt", "Eins\r\nZwei\r\nDrei\r\nVier\r\n");
    // Despite its name, this action reads the file: each of its four lines becomes the translation
    // of the row at the same place.
    w.fixture.runWithFile(windowPart<QAction>(w.window(), "SaveDestinationFileastext1"),
                          w.fixture.path("column.txt"));
    QCOMPARE(w.translations(), QStringList({"Eins", "Zwei", "Drei", "Vier"}));

    // The click and typing in the find bar took the focus away from the cell editor.
    w.editor()->setFocus();
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translations(), QStringList({"Post", "Gut", "AbbrEchEn", "Hallo"}));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translations(), Saved);
    QVERIFY(!w.window().isWindowModified());
}

void UndoTest::pasteIsAStepOfItsOwn()
{
    Opened w;
    QApplication::clipboard()->setText(QStringLiteral(" und mehr"));
    // Moves to the end without selecting, so "!" is added after "Post"; with the text selected it
    // would replace it.
    w.editor()->end(false);
    QTest::keyClicks(w.editor(), "!");
    w.key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // This key must not join the paste or the "!" typed before it: the three undos below take back
    // "?", " und mehr" and "!" one by one.
    QTest::keyClicks(w.editor(), "?");
    QCOMPARE(w.translation(0), QStringLiteral("Post! und mehr?"));
    w.key(Qt::Key_Down); // the line's own undo is left behind with the row

    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Post! und mehr"));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Post!"));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.translation(0), QStringLiteral("Post"));
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
