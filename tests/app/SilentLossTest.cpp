// Paths that could destroy a translation without a word: a save over a
// translation that another original replaced, a save after an update, the
// recovery question after an undo, undo inside the field, Replace All with
// nothing, typing into an empty filter and an open that gives edits up.
#include "FindBar.h"
#include "FindReplace.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "QtUserDialogs.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

using Answer = UserDialogs::Answer;

// A translation of four items, and another original that shares one of them.
struct Translation
{
    // Opens Polski.lgb alone, so its texts stand in both columns, and activates the window because
    // key() needs a widget with the focus. Other.lgb is written but not opened; the tests load it
    // as an original when they need it.
    Translation()
    {
        LangFileBuilder polish("Polski");
        polish.section("FMain")
            .line("BtnOK.\x01=Dobrze")
            .line("LblName.\x01=Nazwisko")
            .line("LblMail.\x01=Poczta")
            .line("LblWelcome.\x01=Witaj");
        LangFileBuilder other("English");
        // LblMail is the shared item. With this file as the original, the rows are 0 LblMail, 1
        // BtnApply and 2 BtnClose, while BtnOK, LblName and LblWelcome of the translation have no
        // row.
        other.section("FMain").line("LblMail.\x01=Mail");
        other.section("FOptions").line("BtnApply.\x01=Apply").line("BtnClose.\x01=Close");
        path = fixture.writeFile("Polski.lgb", polish.bytes());
        otherOriginal = fixture.writeFile("Other.lgb", other.bytes());
        saved = fixture.readFile(path);
        fixture.window().openFiles({path});
        fixture.activate();
    }

    TF_LangMain& window() { return fixture.window(); }
    LineEditor* cellEditor() { return window().grid()->cellEditor(); }
    // Sends the key to whatever has the focus, as a keyboard would, so a test has to put the focus
    // in a field first. focusWidget() is null when no widget of the program has it.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void save() { key(Qt::Key_S, Qt::ControlModifier); }
    // Selects the row before focusing the editor, so that the typing that follows belongs to this
    // row.
    void goToRow(int row)
    {
        window().grid()->setCurrentRow(row);
        cellEditor()->setFocus();
    }

    WindowFixture fixture;
    QString path;
    QString otherOriginal;
    // The bytes of Polski.lgb before a test touches it; comparing the file with them shows whether
    // a save wrote to it.
    std::string saved;
};

// After a merge: the translations the new original has no items for.
const QString DropQuestion =
    QStringLiteral("Confirm|Saving will drop 3 translations of Polski.lgb that the original "
                   "does not have.");
// After another original was opened under its name, nothing was merged: the
// item the two share lost its translation too.
const QString DropAllQuestion =
    QStringLiteral("Confirm|Saving will drop 4 translations of Polski.lgb: 3 that the original "
                   "does not have, and 1 that are empty in the table.");

} // namespace

class SilentLossTest : public QObject
{
    Q_OBJECT

private slots:
    void saveAsksBeforeDroppingTranslations_data();
    void saveAsksBeforeDroppingTranslations();
    void mergeCountsTheTranslationsItDrops();
    void saveAsksWhenAnotherProgramChangedTheFile();
    void saveAfterUpdateAsksForAName();
    void undoBackToTheSavedStateLeavesNothingToRestore();
    void undoInsideTheFieldLeavesTheMarkAsItWas();
    void replaceAllWithNothingAsksFirst();
    void emptyFilterTakesNoTyping();
    void openDestinationAfterNoGivesTheEditsUp();
    void allFilesShowsNamesWithoutADot();
};

void SilentLossTest::saveAsksBeforeDroppingTranslations_data()
{
    // choice is the caption of the button to press, empty for the default. polishKept tells
    // whether Polski.lgb still has its first bytes afterwards, writtenElsewhere whether Copy.lgb
    // was created.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("polishKept");
    QTest::addColumn<bool>("writtenElsewhere");

    QTest::newRow("Cancel, the default") << QString() << true << false;
    QTest::newRow("Save As...") << "Save &As..." << true << true;
    QTest::newRow("Save Anyway") << "Save A&nyway" << false << false;
}

void SilentLossTest::saveAsksBeforeDroppingTranslations()
{
    QFETCH(QString, choice);
    QFETCH(bool, polishKept);
    QFETCH(bool, writtenElsewhere);

    Translation translation;
    TF_LangMain& window = translation.window();
    // Loads Other.lgb as the original while the window keeps the name Polski.lgb. No key has been
    // typed, yet the table now differs from the file of that name.
    translation.fixture.runWithFile(windowPart<QAction>(window, "M_openorig"),
                                    translation.otherOriginal);
    // The table is another original's now: Polski.lgb is not what it shows.
    QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith("Polski.lgb[*]"));

    const QString elsewhere = translation.fixture.path("Copy.lgb");
    if (!choice.isEmpty())
        translation.fixture.dialogs.choices = {choice};
    // Set for each data row, though a file name is asked for in the Save As case alone; Copy.lgb
    // turning up in another case would show that the save went the wrong way.
    translation.fixture.dialogs.fileNames = {elsewhere};
    translation.cellEditor()->setFocus();
    translation.save();

    // Comparing the whole list also proves that one question was asked and no more. Its 4 are
    // BtnOK, LblName and LblWelcome, which have no row, and LblMail, whose row is empty.
    QCOMPARE(translation.fixture.dialogs.questions, QStringList{DropAllQuestion});
    // Compares the outcome, not the bytes, with the expectation, because after Save Anyway the
    // file has to differ.
    QCOMPARE(translation.fixture.readFile(translation.path) == translation.saved, polishKept);
    QCOMPARE(QFile::exists(elsewhere), writtenElsewhere);
    // The table stays modified just when it was written nowhere. Cancel gives true && !false, so
    // true; Save As gives true && !true and Save Anyway false && !false, both false.
    QCOMPARE(window.isWindowModified(), polishKept && !writtenElsewhere);
}

void SilentLossTest::mergeCountsTheTranslationsItDrops()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    translation.fixture.runWithFile(windowPart<QAction>(window, "M_openorig"),
                                    translation.otherOriginal);
    // Opening the other original marked the table as modified, so opening a destination asks about
    // it first; No lets the table go.
    translation.fixture.dialogs.answers = {Answer::No}; // the close question
    translation.fixture.runWithFile(windowPart<QAction>(window, "M_opendest"), translation.path);
    // Merging the file into the new original is not an edit, so the mark is gone until something
    // is typed.
    QVERIFY(!window.isWindowModified());
    // Row 0 is LblMail now, the one item both files have, and the merge brought its translation
    // back.
    QCOMPARE(translation.fixture.cell(3, 0), "Poczta");

    // Row 1 is BtnApply, which Polski.lgb does not have. The edit gives the save something to
    // write.
    translation.goToRow(1);
    WindowFixture::typeText(translation.cellEditor(), "Anwenden");
    translation.save();
    // Looks at the last question because the one answered with No is in the list too. It says 3
    // and not 4, since LblMail has its translation this time.
    QCOMPARE(translation.fixture.dialogs.questions.last(), DropQuestion);
    QCOMPARE(translation.fixture.readFile(translation.path), translation.saved);

    // Once written, the file holds what the table holds: nothing more to drop.
    translation.fixture.dialogs.choices = {"Save A&nyway"};
    translation.save();
    // A second edit, in BtnClose, so that the next save has something new to write.
    translation.goToRow(2);
    WindowFixture::typeText(translation.cellEditor(), "Zamknij");
    // Counted before the save: the number must stay the same, since the dropped translations were
    // already confirmed and are no longer in the file.
    const qsizetype asked = translation.fixture.dialogs.questions.size();
    translation.save();
    QCOMPARE(translation.fixture.dialogs.questions.size(), asked);
    QVERIFY(translation.fixture.readFile(translation.path).find("Zamknij") != std::string::npos);
}

void SilentLossTest::saveAsksWhenAnotherProgramChangedTheFile()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    // An edit of our own, so that both sides have something to lose: the window its typed text,
    // the disk the other program's version.
    translation.goToRow(0);
    WindowFixture::typeText(translation.cellEditor(), "Tak");
    QTest::qWait(20); // a modification time of its own for the other program's save
    const std::string theirs = LangFileBuilder::sample("Theirs").bytes();
    translation.fixture.writeFile("Polski.lgb", theirs);

    translation.save(); // Cancel, the default
    QCOMPARE(translation.fixture.dialogs.questions,
             QStringList{"Confirm|Polski.lgb was changed by another program since you opened "
                         "it."});
    // After Cancel both versions are still there: the file on disk is the other program's, and the
    // edit waits in the window, still marked as modified.
    QCOMPARE(translation.fixture.readFile(translation.path), theirs);
    QVERIFY(window.isWindowModified());

    translation.fixture.dialogs.choices = {"&Overwrite"};
    translation.save();
    // Overwriting puts the window's text in the file, and just then does the modified mark go.
    QVERIFY(translation.fixture.readFile(translation.path).find("Tak") != std::string::npos);
    QVERIFY(!window.isWindowModified());
}

void SilentLossTest::saveAfterUpdateAsksForAName()
{
    Translation translation;
    WindowFixture& fixture = translation.fixture;
    TF_LangMain& window = translation.window();
    // BtnOK became ButtonOK: the update moves its translation.
    LangFileBuilder oldOriginalFile("English");
    oldOriginalFile.section("FMain")
        .line("BtnOK.\x01=OK")
        .line("LblName.\x01=Name")
        .line("LblMail.\x01=Mail")
        .line("LblWelcome.\x01=Welcome");
    LangFileBuilder newOriginal("English");
    // The new original renames BtnOK to ButtonOK with the same text OK, keeps LblMail and lacks
    // the other two items. Its rows are 0 ButtonOK and 1 LblMail.
    newOriginal.section("FMain").line("ButtonOK.\x01=OK").line("LblMail.\x01=Mail");
    const QString newPath = fixture.writeFile("en2.lgb", newOriginal.bytes());
    const QString oldOriginal = fixture.writeFile("en1.lgb", oldOriginalFile.bytes());
    fixture.runWithFile(windowPart<QAction>(window, "M_openorig"), newPath);
    // Opening the new original left the table modified, so the update asks about it first; No lets
    // it go on.
    fixture.dialogs.answers = {Answer::No};
    // Handed out in the order the update asks for them: first the older original, then the
    // translation made for it.
    fixture.dialogs.fileNames = {oldOriginal, translation.path};
    windowPart<QAction>(window, "UpdateFromOlder1")->trigger();
    // The updated table has not been written anywhere yet, so it counts as modified.
    QVERIFY(window.isWindowModified());

    const QString updated = fixture.path("Polski-updated.lgb");
    fixture.dialogs.fileNames = {updated};
    translation.cellEditor()->setFocus();
    translation.save();
    // The latest request must be for saving. The proposed name is built from the translation's
    // own, Polski.lgb becoming Polski-updated.lgb in the same folder, so accepting it does not
    // touch the old file.
    QCOMPARE(fixture.dialogs.fileRequests.back().save, true);
    QCOMPARE(fixture.dialogs.fileRequests.back().dialog.proposedName, updated);
    QCOMPARE(fixture.readFile(translation.path), translation.saved);
    // Dobrze belonged to BtnOK, an item the new original lacks, so finding it in the file shows
    // that the update carried it over to ButtonOK.
    QVERIFY(fixture.readFile(updated).find("Dobrze") != std::string::npos);
    QVERIFY(window.windowTitle().startsWith("Polski-updated.lgb"));

    // From then on Save writes where the table went.
    const std::size_t requests = fixture.dialogs.fileRequests.size();
    // Row 1 is LblMail. The number of file requests must not grow on this save, because the table
    // now has a file of its own.
    translation.goToRow(1);
    WindowFixture::typeText(translation.cellEditor(), "Listy");
    translation.save();
    QCOMPARE(fixture.dialogs.fileRequests.size(), requests);
    QVERIFY(fixture.readFile(updated).find("Listy") != std::string::npos);
}

void SilentLossTest::undoBackToTheSavedStateLeavesNothingToRestore()
{
    QString path;
    {
        Translation translation;
        path = translation.path;
        translation.goToRow(1);
        WindowFixture::typeText(translation.cellEditor(), "Imię");
        // Moves off the row, so the Ctrl+Z below has to take back a finished edit and not typing
        // still open in the field.
        translation.key(Qt::Key_Down);
        // Writes the journal now instead of waiting for it. The check after it makes sure there
        // was one to remove; without that, the missing question at the end would prove nothing.
        translation.window().session().flushRecoveryJournal();
        QVERIFY(translation.window().session().hasRecoveryJournal());
        translation.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!translation.window().isWindowModified());
        translation.window().close();
        QVERIFY(translation.fixture.dialogs.questions.isEmpty());
        translation.fixture.endWindow(); // the program ends

        // A second window on the same file stands for the next start of the program. A journal
        // left behind would make it ask whether to restore the edit.
        WindowFixture again;
        again.window().openFiles({path});
        QCOMPARE(again.dialogs.questions, QStringList());
        QCOMPARE(again.cell(3, 1), "Nazwisko");
    }
}

void SilentLossTest::undoInsideTheFieldLeavesTheMarkAsItWas()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    translation.goToRow(1);
    // Two steps follow in the field, the paste and the typed x, so it takes two Ctrl+Z to get back
    // to Nazwisko.
    QApplication::clipboard()->setText(QString(300, QLatin1Char('w')));
    translation.key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents(); // as between two keys
    WindowFixture::typeText(translation.cellEditor(), "x");
    QVERIFY(window.isWindowModified());
    translation.key(Qt::Key_Z, Qt::ControlModifier);
    translation.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(translation.cellEditor()->text(), "Nazwisko");
    QVERIFY(!window.isWindowModified());

    // Leaving the field must not store its text as a new edit when it equals what the cell already
    // holds, or the mark would come back.
    translation.key(Qt::Key_Down);
    QVERIFY(!window.isWindowModified());
    QCOMPARE(translation.fixture.cell(3, 1), "Nazwisko");
    // No step of that visit is left to undo.
    translation.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(translation.fixture.cell(3, 1), "Nazwisko");
    QVERIFY(!window.isWindowModified());
}

void SilentLossTest::replaceAllWithNothingAsksFirst()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    window.findReplace().openFindBar(true);
    // The a occurs in Nazwisko, Poczta and Witaj but not in Dobrze, hence the 3 rows in the
    // question.
    windowPart<FindBar>(window)->findField()->setText("a");
    windowPart<FindBar>(window)->replaceField()->clear();

    window.findReplace().replaceAll(); // Cancel, the default
    QCOMPARE(translation.fixture.dialogs.questions,
             QStringList{"Replace All|Remove the found text from 3 rows?"});
    // Cancel leaves the cells and the modified mark as they were.
    QCOMPARE(translation.fixture.cell(3, 2), "Poczta");
    QVERIFY(!window.isWindowModified());

    translation.fixture.dialogs.choices = {"&Remove"};
    window.findReplace().replaceAll();
    // Poczta loses its a and becomes Poczt.
    QCOMPARE(translation.fixture.cell(3, 2), "Poczt");

    // A replacement that is not empty asks nothing.
    windowPart<FindBar>(window)->findField()->setText("o");
    windowPart<FindBar>(window)->replaceField()->setText("0");
    window.findReplace().replaceAll();
    // Both questions came from the empty replacement, the one cancelled and the one confirmed;
    // replacing o with 0 added none.
    QCOMPARE(translation.fixture.dialogs.questions.size(), 2);
}

void SilentLossTest::emptyFilterTakesNoTyping()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    // The field has the focus when the filter empties the table, the case in which a user would
    // simply type on.
    window.editLine()->setFocus();
    // No source text has changed in a file that was just opened, so this filter shows no rows.
    windowPart<QAction>(window, "SourceChangedRows1")->trigger();
    QCOMPARE(window.grid()->model()->rowCount(), 0);

    // The keys are sent to each field directly, whether it has the focus or not. Both have to be
    // disabled and name the menu command that brings the rows back.
    for (LineEditor* field : {window.editLine(), translation.cellEditor()}) {
        QTest::keyClicks(field, "lost");
        QVERIFY(!field->isEnabled());
        QVERIFY(field->placeholderText().contains("View > All Rows"));
    }
    // With the rows back the field works again and its hint is gone. The checks that follow look
    // at the mark, the file and all four cells, so typing that went to a hidden row would show up.
    windowPart<QAction>(window, "AllRows1")->trigger();
    QVERIFY(window.editLine()->isEnabled());
    QVERIFY(window.editLine()->placeholderText().isEmpty());
    QVERIFY(!window.isWindowModified());
    QCOMPARE(translation.fixture.readFile(translation.path), translation.saved);
    for (int row = 0; row < 4; ++row)
        QVERIFY(!translation.fixture.cell(3, row).contains("lost"));
}

void SilentLossTest::openDestinationAfterNoGivesTheEditsUp()
{
    Translation translation;
    TF_LangMain& window = translation.window();
    LangFileBuilder partial("Polski");
    // Has BtnOK alone, so it brings no text for row 2. What stands there after opening shows
    // whether the typed Listy was dropped.
    partial.section("FMain").line("BtnOK.\x01=OK!");
    const QString partialPath = translation.fixture.writeFile("Partial.lgb", partial.bytes());
    translation.goToRow(2);
    WindowFixture::typeText(translation.cellEditor(), "Listy");
    QVERIFY(window.isWindowModified());

    // No to the question about unsaved edits: they are given up and the file is opened.
    translation.fixture.dialogs.answers = {Answer::No};
    translation.fixture.runWithFile(windowPart<QAction>(window, "M_opendest"), partialPath);
    QCOMPARE(translation.fixture.cell(3, 0), "OK!");
    QCOMPARE(translation.fixture.cell(3, 2), "Poczta"); // as saved, not as typed
    QVERIFY(!window.isWindowModified());
    // The edits are gone for good, so closing asks nothing and the count below stays at the one
    // question answered with No.
    QVERIFY(window.close());
    QCOMPARE(translation.fixture.dialogs.questions.size(), 1);
}

void SilentLossTest::allFilesShowsNamesWithoutADot()
{
    WindowFixture fixture;
    const QString folder = fixture.path(QString());
    // Read as a plain wildcard, *.* needs a dot and would leave this name out; the filter has to
    // mean all files for it to be listed.
    fixture.writeFile("Polski", LangFileBuilder::sample().bytes());
    fixture.writeFile("Deutsch.lgb", LangFileBuilder::sample().bytes());
    // Makes the dialog start in the folder of the test files.
    QSettings().setValue("folders/Open", folder);
    QStringList listed;
    // Picks "All Files(*.*)" in the running dialog as a user would, and
    // reads what its list then shows.
    QTimer::singleShot(0, [&] {
        // Each lookup gives null when it finds nothing. The list then stays empty and the
        // comparison at the end fails, instead of the test crashing. fileTypeCombo is an object
        // name inside Qt's own file dialog, so a native dialog would not have it.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* types = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        auto* files = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (types && files) {
            QTest::keyClick(types, Qt::Key_Down); // from "Language File(*.lgb)"
            QTest::qWait(200); // the model reads the folder on a thread of its own
            const QModelIndex shown = files->index(folder);
            for (int row = 0; row < files->rowCount(shown); ++row) {
                const QModelIndex file = files->index(row, 0, shown);
                // The model can keep files that the name filter rejects and merely disable them,
                // so just the enabled ones count as shown.
                if (file.flags() & Qt::ItemIsEnabled)
                    listed << file.data().toString();
            }
        }
        if (dialog)
            dialog->reject();
    });
    QtUserDialogs dialogs(&fixture.window());
    // Blocks until the dialog is closed. The timer set above fires in the dialog's own event loop,
    // and its reject() is what lets this call return.
    dialogs.openFileName({"Open", {"Language File(*.lgb)", "All Files(*.*)"}});
    // The model promises no order here, so the names are sorted before they are compared.
    listed.sort();
    QCOMPARE(listed, (QStringList{"Deutsch.lgb", "Polski"}));
}

QTEST_MAIN(SilentLossTest)
#include "SilentLossTest.moc"
