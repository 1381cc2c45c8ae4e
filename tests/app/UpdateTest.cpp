// Updating a translation to a new version of its original in the window:
// the Tools command, the rows whose source changed, the suggestions for
// similar sources, and the marks in the recovery journal.
#include "KilledTypist.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

namespace {

using Answer = UserDialogs::Answer;

// Version 1 and version 2 of a program's original, and the translation of
// version 1. From one to the other BtnOK was renamed ButtonOK, LblName's
// source changed, LblMail stayed, and LblWelcome became LblGreeting with a
// slightly different source.
struct Versions
{
    Versions()
    {
        LangFileBuilder oldOriginal("English");
        oldOriginal.section("FMain")
            .line("BtnOK.\x01=OK")
            .line("LblName.\x01=Your name")
            .line("LblMail.\x01=Mail")
            .line("LblWelcome.\x01=Welcome to the mail program");
        LangFileBuilder oldDestination("Deutsch");
        oldDestination.section("FMain")
            .line("BtnOK.\x01=Einverstanden")
            .line("LblName.\x01=Ihr Name")
            .line("LblMail.\x01=Post")
            .line("LblWelcome.\x01=Willkommen im Postprogramm %1");
        LangFileBuilder newOriginal("English");
        newOriginal.section("FMain")
            .line("ButtonOK.\x01=OK")
            .line("LblName.\x01=Your full name")
            .line("LblMail.\x01=Mail")
            .line("LblGreeting.\x01=Welcome to the mail program!");
        oldOriginalPath = fixture.writeFile("en1.lgb", oldOriginal.bytes());
        oldDestinationPath = fixture.writeFile("de1.lgb", oldDestination.bytes());
        newOriginalPath = fixture.writeFile("en2.lgb", newOriginal.bytes());
    }

    TF_LangMain& window() { return fixture.window(); }
    const RowStates& states() { return window().session().rowStates(); }

    // Opens the new original, then runs Tools > Update from Older Version
    // with the menu keys.
    void update()
    {
        fixture.runWithFile(windowPart<QAction>(window(), "M_openorig"), newOriginalPath);
        fixture.dialogs.fileNames = {oldOriginalPath, oldDestinationPath};
        fixture.activate();
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(windowPart<QMenu>(window(), "M_tools")->isVisible());
        QTest::keyClick(windowPart<QMenu>(window(), "M_tools"), Qt::Key_U);
    }

    int rowOf(const QString& item)
    {
        for (int row = 0; row < window().session().table().rowCount(); ++row) {
            if (fixture.cell(1, row) == item)
                return row;
        }
        qFatal("no row %s", qPrintable(item));
    }

    void goTo(const QString& item)
    {
        window().grid()->setCurrentRow(rowOf(item));
        window().grid()->cellEditor()->setFocus();
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key(key), modifiers);
    }

    WindowFixture fixture;
    QString oldOriginalPath;
    QString oldDestinationPath;
    QString newOriginalPath;
};

} // namespace

class UpdateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void updateShowsTheResultLikeAnOpen();
    void sourceChangedRowIsReviewedAndAccepted();
    void similarSourceIsSuggested();
    void marksComeBackAfterAKill();
    void refusedFilesLeaveTheTable_data();
    void refusedFilesLeaveTheTable();

private:
    QTemporaryDir m_dataHome;
};

void UpdateTest::initTestCase()
{
    // The journals of these tests, and of the process they start, live here.
    QVERIFY(ShareDataHomeWithTypists(m_dataHome));
}

void UpdateTest::updateShowsTheResultLikeAnOpen()
{
    Versions versions;
    versions.update();
    TF_LangMain& window = versions.window();

    QCOMPARE(versions.fixture.cell(3, versions.rowOf("ButtonOK.Caption")), "Einverstanden");
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("LblName.Caption")), "Ihr Name");
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("LblMail.Caption")), "Post");
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("LblGreeting.Caption")), QString());
    QCOMPARE(versions.states().state(versions.rowOf("LblName.Caption")), RowState::SourceChanged);
    QCOMPARE(window.progressText(), "Translated: 2 of 4 (50%), source changed: 1");
    QCOMPARE(window.statusBar()->currentMessage(),
             "Updated: 1 kept, 1 moved, 1 source changed, 1 suggestions, 1 dropped.");
    // The moves are changes to save, and one step to undo.
    QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith("de1.lgb[*] (original: en2.lgb)"));
    QCOMPARE(window.session().undoStack().undoText(), "Update from Older Version");

    // What the window saves is what the command line writes.
    const QString expected = versions.fixture.path("expected.lgb");
    QProcess lgbtool;
    lgbtool.start(LGBTOOL_PATH, {"update", versions.newOriginalPath, versions.oldOriginalPath,
                                 versions.oldDestinationPath, "-o", expected});
    QVERIFY(lgbtool.waitForFinished());
    QCOMPARE(lgbtool.exitCode(), 3); // done, with the merge's messages
    // The same messages in both: BtnOK, whose translation moved to ButtonOK,
    // is not among them.
    const QStringList listed{"Can not find original item: LblWelcome.Caption"};
    QCOMPARE(versions.fixture.dialogs.messageTitles, QStringList{"Messages from the update"});
    QCOMPARE(versions.fixture.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(versions.fixture.dialogs.messageLists[0], listed);
    QCOMPARE(QString::fromUtf8(lgbtool.readAllStandardError()),
             listed.join('\n') +
                 "\nkept: 1, moved: 1, source changed: 1, suggestions: 1, dropped: 1\n");
    versions.fixture.runWithFile(windowPart<QAction>(window, "M_savedestas"),
                                 versions.fixture.path("de2.lgb"));
    QCOMPARE(versions.fixture.readFile(versions.fixture.path("de2.lgb")),
             versions.fixture.readFile(expected));
    QVERIFY(!window.isWindowModified());

    // Undo gives the plain merge: no move, no mark.
    versions.key(Qt::Key_Z);
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("ButtonOK.Caption")), QString());
    QCOMPARE(versions.states().sourceChanged(), 0);
}

void UpdateTest::sourceChangedRowIsReviewedAndAccepted()
{
    Versions versions;
    versions.update();
    TF_LangMain& window = versions.window();
    const int changed = versions.rowOf("LblName.Caption");

    windowPart<QAction>(window, "SourceChangedRows1")->trigger();
    QCOMPARE(window.grid()->model()->rowCount(), 1);
    QCOMPARE(window.currentTableRow(), changed);
    // The old source beside the new one, the word that differs marked.
    const QString change = windowPart<ReadingPane>(window)->sourceChangeText();
    QVERIFY2(change.contains("Source changed; the translation was made for: Your name<br>"
                             "The source is now: Your <b>full</b> name<br>"
                             "Ctrl+Enter accepts it for the new source."),
             qPrintable(change));

    // Accepting clears the mark and goes on to the next unfinished row.
    windowPart<QAction>(window, "AllRows1")->trigger();
    versions.goTo("LblName.Caption");
    versions.key(Qt::Key_Return);
    QCOMPARE(versions.states().state(changed), RowState::Translated);
    QCOMPARE(window.currentTableRow(), versions.rowOf("LblGreeting.Caption"));
    QCOMPARE(window.progressText(), "Translated: 3 of 4 (75%)");
    QCOMPARE(versions.fixture.cell(3, changed), "Ihr Name");

    // Undo brings the mark back, with the old source beside the new one.
    versions.key(Qt::Key_Z);
    QCOMPARE(versions.states().state(changed), RowState::SourceChanged);
    QCOMPARE(window.currentTableRow(), changed);
    QVERIFY(windowPart<ReadingPane>(window)->sourceChangeText().contains("Your name"));

    // Any edit accepts as well.
    versions.fixture.typeTranslation("Ihr vollständiger Name");
    QCOMPARE(versions.states().state(changed), RowState::Translated);
    QCOMPARE(windowPart<ReadingPane>(window)->sourceChangeText(), QString());
}

void UpdateTest::similarSourceIsSuggested()
{
    Versions versions;
    versions.update();
    versions.goTo("LblGreeting.Caption");
    const QString suggestions = windowPart<ReadingPane>(versions.window())->suggestionsText();
    // A placeholder of the translation stays as it is.
    QVERIFY2(suggestions.startsWith("Ctrl+1   Willkommen im Postprogramm %1   (9"),
             qPrintable(suggestions));
    QVERIFY(suggestions.endsWith("% similar: FMain / LblWelcome.Caption of the older version)"));

    versions.key(Qt::Key_1);
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("LblGreeting.Caption")),
             "Willkommen im Postprogramm %1");
}

void UpdateTest::marksComeBackAfterAKill()
{
    Versions versions;
    QVERIFY(RunTypistUntilKilled({"--update", versions.newOriginalPath, versions.oldOriginalPath,
                                  versions.oldDestinationPath},
                                 "updated"));

    // The pair opens again; the moves and the marks are restored.
    versions.fixture.dialogs.answers = {Answer::Yes};
    versions.window().openFiles({versions.newOriginalPath, versions.oldDestinationPath});
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("ButtonOK.Caption")), "Einverstanden");
    const int changed = versions.rowOf("LblName.Caption");
    QCOMPARE(versions.states().state(changed), RowState::SourceChanged);
    versions.goTo("LblName.Caption");
    QVERIFY(windowPart<ReadingPane>(versions.window())->sourceChangeText().contains("Your name"));
    QVERIFY(versions.window().isWindowModified());
}

void UpdateTest::refusedFilesLeaveTheTable_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("old original not a language file") << "original";
    QTest::newRow("old destination not a language file") << "destination";
    QTest::newRow("old destination with unsaved changes") << "journal";
}

void UpdateTest::refusedFilesLeaveTheTable()
{
    QFETCH(QString, refused);
    Versions versions;
    const QString text = versions.fixture.writeFile("notes.txt", "not a language file");
    QString error = text + " is not a valid language file.";
    if (refused == "original") {
        versions.oldOriginalPath = text;
    } else if (refused == "destination") {
        versions.oldDestinationPath = text;
    } else {
        // Typed into the old destination by an earlier session that never saved.
        WindowFixture earlier;
        earlier.window().openFiles({versions.oldOriginalPath, versions.oldDestinationPath});
        earlier.typeTranslation("Gut");
        earlier.window().session().flushRecoveryJournal();
        error = versions.oldDestinationPath +
                " has unsaved changes from an earlier session. Open it and restore or discard "
                "them first.";
    }
    versions.update();
    QCOMPARE(versions.fixture.dialogs.errors, QStringList{error});
    QCOMPARE(versions.fixture.cell(3, versions.rowOf("ButtonOK.Caption")), QString());
    QVERIFY(!versions.window().isWindowModified());
    QCOMPARE(versions.window().session().undoStack().count(), 0);
}

QTEST_MAIN(UpdateTest)
#include "UpdateTest.moc"
