// What keeps a translator's work from being lost or misplaced: the question
// before an open replaces unsaved changes, another name after a failed save,
// the title that names the file and shows the unsaved mark, the menu keys
// while typing, the messages of a load in one dialog, the command line, and
// running out of memory inside a command.
#include "FindBar.h"
#include "FindReplace.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "MessageListDialog.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <sys/resource.h>

namespace {

using Answer = UserDialogs::Answer;
const QString Confirm = QStringLiteral("Confirm|Do you want to save the changes?");

// Also the expected content after a save: sampleFile("Post") is what the file must hold, byte for
// byte, once "Post" was typed into the first row and saved.
std::string sampleFile(std::string_view firstTranslation = "Mail")
{
    return LangFileBuilder::sample(firstTranslation).bytes();
}

std::string otherFile()
{
    // Its first original text is "Andere" where the sample has "Mail", so cell(2, 0) tells which
    // of the two is open.
    LangFileBuilder file("Deutsch");
    file.section("FOther").line(".Caption=Andere");
    return file.bytes();
}

// A window with sample.lgb opened as original and destination and, when
// asked, "Post" typed into the first row.
struct OpenedSample
{
    // A folder puts the sample into a subfolder that a test can remove later, so that saving to
    // the same path fails while the window and the other files stay.
    explicit OpenedSample(bool typed = true, const QString& folder = QString())
    {
        if (!folder.isEmpty())
            QDir(fixture.path(QString())).mkpath(folder);
        const QString name = folder.isEmpty() ? "sample.lgb" : folder + "/sample.lgb";
        path = fixture.writeFile(name, sampleFile());
        // One path serves as both original and destination, so the first row shows "Mail" in both
        // text columns.
        fixture.window().openFiles({path});
        fixture.activate();
        if (typed)
            fixture.typeTranslation("Post");
    }

    TF_LangMain& window() { return fixture.window(); }

    WindowFixture fixture;
    QString path;
};

} // namespace

class WorkSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void openAsksBeforeReplacingChanges_data();
    void openAsksBeforeReplacingChanges();
    void failedSaveOffersAnotherName_data();
    void failedSaveOffersAnotherName();
    void titleNamesTheFilesAndShowsTheUnsavedMark();
    void menuKeysWorkWhileTyping_data();
    void menuKeysWorkWhileTyping();
    void menuKeysOpenTheirMenusBesideTheFindBar();
    void loadMessagesComeInOneDialog();
    void messagesUseTheCellsCodePage();
    void messageDialogListsEveryText();
    void commandLineOpensFiles_data();
    void commandLineOpensFiles();
    void runningOutOfMemoryEndsOnlyTheCommand();
};

void WorkSafetyTest::openAsksBeforeReplacingChanges_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("savedTranslation"); // sample.lgb's first row afterwards

    QTest::newRow("unmodified: opens without a question")
        << false << QList<Answer>{} << false << true << "Mail";
    QTest::newRow("Yes: saves, then opens")
        << true << QList<Answer>{Answer::Yes} << false << true << "Post";
    QTest::newRow("No: opens and discards")
        << true << QList<Answer>{Answer::No} << false << true << "Mail";
    // The file keeps "Mail" because nothing was saved; the typed "Post" lives on in the window,
    // still marked as modified.
    QTest::newRow("Cancel: nothing happens")
        << true << QList<Answer>{Answer::Cancel} << false << false << "Mail";
    // The last column is not looked at in this row, as the file is gone together with its folder.
    QTest::newRow("Yes, but the save fails and is cancelled: no open")
        << true << QList<Answer>{Answer::Yes} << true << false << "Mail";
}

void WorkSafetyTest::openAsksBeforeReplacingChanges()
{
    QFETCH(bool, typed);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, saveFails);
    QFETCH(bool, opened);
    QFETCH(QString, savedTranslation);

    OpenedSample sample(typed, "work");
    WindowFixture& fixture = sample.fixture;
    // Outside the "work" folder, so it survives the removal below and can still be opened.
    const QString other = fixture.writeFile("other.lgb", otherFile());
    const std::string savedBefore = fixture.readFile(sample.path);
    if (saveFails)
        QVERIFY(QDir(fixture.path("work")).removeRecursively());
    fixture.dialogs.answers.assign(answers.begin(), answers.end());
    fixture.dialogs.fileNames = {other, QString()}; // the open, then a save dialog cancelled

    windowPart<QAction>(sample.window(), "OpenlgbFile1")->trigger();

    // One question for each scripted answer: an empty list for the unmodified window, one Confirm
    // for the rest.
    QCOMPARE(fixture.dialogs.questions, QStringList(answers.size(), Confirm));
    QCOMPARE(fixture.cell(2, 0), opened ? QStringLiteral("Andere") : QStringLiteral("Mail"));
    // Changes remain just where they were typed and the open did not happen; saving and discarding
    // both clear the mark.
    QCOMPARE(sample.window().typingFlags().modified, typed && !opened);
    if (saveFails) {
        QCOMPARE(fixture.dialogs.errors.size(), 1);
        QCOMPARE(fixture.cell(3, 0), QStringLiteral("Post"));
    } else {
        // Either the untouched bytes from before or the whole sample rebuilt with "Post", so a
        // save may change nothing else in the file.
        QCOMPARE(fixture.readFile(sample.path),
                 savedTranslation == "Mail" ? savedBefore : sampleFile("Post"));
    }
}

void WorkSafetyTest::failedSaveOffersAnotherName_data()
{
    QTest::addColumn<bool>("byClosing");    // Yes at the close question, else Ctrl+S
    QTest::addColumn<QStringList>("names"); // answers of the save dialogs; null cancels
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("written");

    // A name without an extension gets .lgb, as "elsewhere" is written to elsewhere.lgb.
    QTest::newRow("Ctrl+S, then another name")
        << false << QStringList{"elsewhere"} << 1 << "elsewhere.lgb";
    QTest::newRow("Ctrl+S, then cancelled") << false << QStringList{QString()} << 1 << QString();
    // The folder "gone" does not exist, so the second attempt fails as well and the dialog comes
    // again: two errors, two names used.
    QTest::newRow("Ctrl+S, another failing name, then a good one")
        << false << QStringList{"gone/x.lgb", "kept.lgb"} << 2 << "kept.lgb";
    QTest::newRow("closing, then another name")
        << true << QStringList{"elsewhere.lgb"} << 1 << "elsewhere.lgb";
    QTest::newRow("closing, then cancelled") << true << QStringList{QString()} << 1 << QString();
}

void WorkSafetyTest::failedSaveOffersAnotherName()
{
    QFETCH(bool, byClosing);
    QFETCH(QStringList, names);
    QFETCH(int, errors);
    QFETCH(QString, written);

    OpenedSample sample(true, "work");
    WindowFixture& fixture = sample.fixture;
    TF_LangMain& window = sample.window();
    QVERIFY(QDir(fixture.path("work")).removeRecursively());
    // A null name must stay null to cancel; path() would turn it into the path of the folder
    // itself.
    for (const QString& name : names)
        fixture.dialogs.fileNames.push_back(name.isNull() ? name : fixture.path(name));

    if (byClosing) {
        fixture.dialogs.answers = {Answer::Yes};
        window.close();
    } else {
        // Ctrl+S goes to the edit line and reaches the Save command as a window shortcut, which
        // needs the window OpenedSample made active.
        QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    }

    QCOMPARE(fixture.dialogs.errors.size(), errors);
    QVERIFY(fixture.dialogs.errors.front().startsWith("Cannot create file "));
    QCOMPARE(int(fixture.dialogs.fileRequests.size()), int(names.size()));
    QVERIFY(fixture.dialogs.fileRequests.back().save);
    QCOMPARE(window.typingFlags().modified, written.isEmpty());
    // Ctrl+S leaves the window open in any case; closing goes through only after a save has
    // worked.
    QCOMPARE(window.isVisible(), !byClosing || written.isEmpty());
    if (written.isEmpty()) {
        // Everything as it was: the same destination, the text still there.
        QCOMPARE(QString::fromStdString(window.document().FDestFileName()), sample.path);
        QCOMPARE(fixture.cell(3, 0), QStringLiteral("Post"));
    } else {
        QCOMPARE(fixture.readFile(fixture.path(written)), sampleFile("Post"));
        // The file saved under another name becomes the document's destination, not a copy beside
        // it.
        QCOMPARE(QString::fromStdString(window.document().FDestFileName()), fixture.path(written));
    }
}

void WorkSafetyTest::titleNamesTheFilesAndShowsTheUnsavedMark()
{
    const QString caption = QStringLiteral("Nolvane Language Translate Tool");
    QCOMPARE(WindowFixture().window().windowTitle(), caption);

    OpenedSample sample(false);
    TF_LangMain& window = sample.window();
    // windowTitle() returns the text with its [*] placeholder whether or not there are changes; Qt
    // shows the mark there when isWindowModified() is true, so the two are checked apart.
    QCOMPARE(window.windowTitle(), "sample.lgb[*] - " + caption);
    QVERIFY(!window.isWindowModified());

    sample.fixture.typeTranslation("Brief");
    QVERIFY(window.isWindowModified());
    QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.isWindowModified());

    const QString other = sample.fixture.writeFile("other.lgb", sampleFile("Post"));
    // The change was saved above, so this open has no question to answer. With two different files
    // the title puts the destination first and adds the original.
    sample.fixture.runWithFile(windowPart<QAction>(window, "M_opendest"), other);
    QCOMPARE(window.windowTitle(), "other.lgb[*] (original: sample.lgb) - " + caption);
}

void WorkSafetyTest::menuKeysWorkWhileTyping_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::newRow("cell editor") << true;
    QTest::newRow("edit line") << false;
}

void WorkSafetyTest::menuKeysWorkWhileTyping()
{
    QFETCH(bool, inGrid);
    OpenedSample sample(false);
    TF_LangMain& window = sample.window();
    LineEditor* field = inGrid ? window.grid()->cellEditor() : window.editLine();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "Brief");

    // The menu opens and its About item runs; the text is not touched.
    QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
    // The menu may need the event loop to open, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(windowPart<QMenu>(window, "M_help")->isVisible());
    QTest::keyClick(windowPart<QMenu>(window, "M_help"), Qt::Key_A);
    QCOMPARE(sample.fixture.dialogs.modalCount, 1);
    QCOMPARE(field->text(), QStringLiteral("Brief"));
    QCOMPARE(sample.fixture.cell(3, 0), QStringLiteral("Brief"));
    // Typing goes on where it was.
    field->setFocus();
    // One more letter must be added at the end: a field that selected its text on regaining the
    // focus would hold just "e".
    QTest::keyClicks(field, "e");
    // Read straight after the key, without Enter or a change of focus, so the cell has to follow
    // the typing.
    QCOMPARE(sample.fixture.cell(3, 0), QStringLiteral("Briefe"));
}

// The find bar's options stay in the window while it is open: an access key
// of theirs that a menu also has would take the menu's key away.
void WorkSafetyTest::menuKeysOpenTheirMenusBesideTheFindBar()
{
    OpenedSample sample(false);
    TF_LangMain& window = sample.window();
    window.findReplace().openFindBar(true);
    QWidget* findField = windowPart<FindBar>(window)->findField();
    for (QAction* entry : window.menuBar()->actions()) {
        // Gives the key that the caption marks: "&File" becomes Alt+F.
        const QKeyCombination key = QKeySequence::mnemonic(entry->text())[0];
        QTest::keyClick(findField, key.key(), key.keyboardModifiers());
        QTRY_VERIFY2(entry->menu()->isVisible(), qPrintable(entry->text()));
        // Closed before the next round, so that each menu is opened by its own key with the find
        // field as the target.
        QTest::keyClick(entry->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!entry->menu()->isVisible());
    }
}

void WorkSafetyTest::loadMessagesComeInOneDialog()
{
    WindowFixture fixture;
    const QString original = fixture.writeFile("sample.lgb", sampleFile());
    // SGone1, SGone2 and the section FMissing have no counterpart in the sample, while .Caption
    // and SHello do. The messages must name those three, in the order of the file.
    LangFileBuilder destination("Deutsch");
    destination.section("FMain")
        .line(".Caption=Post")
        .section(".ResStrings")
        .line("SGone1=a")
        .line("SHello=Hallo")
        .line("SGone2=b")
        .section("FMissing")
        .line(".Caption=c");
    const QString merged = fixture.writeFile("dest.lgb", destination.bytes());
    fixture.window().openFiles({original, merged});

    QVERIFY(fixture.dialogs.errors.isEmpty());
    QCOMPARE(fixture.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(
        fixture.dialogs.messageLists.front(),
        QStringList({"Can not find original item: SGone1", "Can not find original item: SGone2",
                     "Can not find \"FMissing\" in original file"}));
    QCOMPARE(fixture.dialogs.messageTitles, QStringList{"Error"});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Post"));
}

void WorkSafetyTest::messagesUseTheCellsCodePage()
{
    const QLocale before;
    // The Russian default holds just while the window is built. It is put back before any check,
    // since a failing check leaves the function and would pass the locale on to later tests.
    QLocale::setDefault(QLocale(QLocale::Russian));
    WindowFixture fixture;
    QLocale::setDefault(before);
    const QString original = fixture.writeFile("sample.lgb", sampleFile());
    LangFileBuilder destination("Russian");
    destination.section("\xD4\xEE\xF0\xEC\xE0").line(".Caption=x"); // "Форма" in 1251
    fixture.window().openFiles({original, fixture.writeFile("dest.lgb", destination.bytes())});

    QCOMPARE(fixture.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(fixture.dialogs.messageLists.front(),
             QStringList{QString::fromUtf8("Can not find \"Форма\" in original file")});
}

void WorkSafetyTest::messageDialogListsEveryText()
{
    MessageList messages;
    // Counts from 1, so row 0 holds Item1; the message appended after the loop is number 301 and
    // lands in row 300.
    for (int i = 1; i <= 300; ++i) {
        const QString item = QStringLiteral("Item%1").arg(i);
        messages.append({"Can not find original item: " + item, "FMain", item});
    }
    // Its line breaks are carriage return plus line feed here; the list is expected to hold the
    // line feed alone.
    messages.append({QStringLiteral("Invalid lang file item: \r\nIn: \r\nFMain\r\nbroken"),
                     QStringLiteral("FMain")});
    MessageListDialog dialog("Error", messages);
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Error"));
    QCOMPARE(dialog.countLabel()->text(), QStringLiteral("301 messages:"));
    const QTreeWidget* list = dialog.messageList();
    QCOMPARE(list->topLevelItemCount(), 301);
    QCOMPARE(list->topLevelItem(0)->text(MessageListDialog::MessageColumn),
             "Can not find original item: Item1");
    QCOMPARE(list->topLevelItem(300)->text(MessageListDialog::MessageColumn),
             "Invalid lang file item: \nIn: \nFMain\nbroken");
    QTest::keyClick(&dialog, Qt::Key_Return); // the one OK button
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void WorkSafetyTest::commandLineOpensFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("firstTranslation");
    QTest::addColumn<int>("errors");

    QTest::newRow("one file") << QStringList{"sample.lgb"} << "sample.lgb"
                              << "sample.lgb"
                              << "Mail" << 0;
    QTest::newRow("original and destination")
        << QStringList{"sample.lgb", "dest.lgb"} << "sample.lgb"
        << "dest.lgb"
        << "Post" << 0;
    QTest::newRow("not a language file: empty window")
        << QStringList{"notes.txt"} << QString() << QString() << QString() << 1;
    // One error, not two: dest.lgb exists and would open, yet it is left alone without an
    // original.
    QTest::newRow("missing original: the destination is not tried")
        << QStringList{"missing.lgb", "dest.lgb"} << QString() << QString() << QString() << 1;
}

void WorkSafetyTest::commandLineOpensFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, original);
    QFETCH(QString, destination);
    QFETCH(QString, firstTranslation);
    QFETCH(int, errors);

    WindowFixture fixture;
    // Written for every row, whatever its arguments; missing.lgb is the one name that has no file.
    fixture.writeFile("sample.lgb", sampleFile());
    fixture.writeFile("dest.lgb", sampleFile("Post"));
    fixture.writeFile("notes.txt", "not a language file");
    QStringList paths;
    for (const QString& argument : arguments)
        paths << fixture.path(argument);
    fixture.window().openFiles(paths);

    // An empty name has to stay empty, because path() would give the folder for it.
    const auto pathOf = [&](const QString& name) {
        return name.isEmpty() ? std::string() : fixture.path(name).toStdString();
    };
    QCOMPARE(fixture.window().document().FOrigFileName(), pathOf(original));
    QCOMPARE(fixture.window().document().FDestFileName(), pathOf(destination));
    QCOMPARE(fixture.cell(3, 0), firstTranslation);
    QCOMPARE(fixture.dialogs.errors.size(), errors);
}

// A real allocation failure: an address-space limit far below what a huge
// (sparse) file needs.
void WorkSafetyTest::runningOutOfMemoryEndsOnlyTheCommand()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves more address space than this limit allows");
#endif
    OpenedSample sample(true);
    WindowFixture& fixture = sample.fixture;
    const QString huge = fixture.path("huge.lgb");
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 188 bytes come from a built language file; resize then stretches it to 64 GiB
        // without writing the rest. The qint64 matters: 64 << 30 is too large for a 32-bit int.
        file.write(LangFileBuilder("Huge").bytes().c_str(), 188);
        QVERIFY(file.resize(qint64(64) << 30));
    }
    // "Post" is unsaved, so each of the two opens below asks first; No lets it go on to the load.
    fixture.dialogs.answers = {Answer::No, Answer::No};

    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_AS, &before) == 0);
    rlimit limited = before;
    // 16 GiB, a quarter of the file's size. Only the soft limit is lowered: the hard one stays, so
    // the process may raise it back without special rights.
    limited.rlim_cur = rlim_t(16) << 30;
    QVERIFY(setrlimit(RLIMIT_AS, &limited) == 0);
    fixture.runWithFile(windowPart<QAction>(sample.window(), "M_opendest"), huge);
    fixture.runWithFile(windowPart<QAction>(sample.window(), "OpenlgbFile1"), huge);
    // Put back before the comparisons, since a failing one returns at once and would leave the
    // limit on the rest of the run.
    QVERIFY(setrlimit(RLIMIT_AS, &before) == 0);

    QCOMPARE(fixture.dialogs.errors, QStringList({"Out of memory", "Out of memory"}));
    const TranslationDocument& document = sample.window().document();
    QCOMPARE(QString::fromStdString(document.FDestFileName()), sample.path);
    QCOMPARE(QString::fromStdString(document.FOrigFileName()), sample.path);
    QCOMPARE(sample.window().model()->rowCount(), 3);
    // No was answered twice, but the opens failed, so the typed text must still be there.
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Post"));
    QCOMPARE(fixture.cell(3, 1), QStringLiteral("OK"));
}

QTEST_MAIN(WorkSafetyTest)
#include "WorkSafetyTest.moc"
