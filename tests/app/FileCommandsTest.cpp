/*
 * Checks the commands that open, save and close language files, run from the menu of a real window
 * on real files. The fixture stands in for the user: file names and answers are supplied in
 * advance, and the dialogs record requests, questions and errors for later comparison. A test
 * brings the window into a known state, triggers commands and then compares the document, the
 * table, the modified flag and the bytes on disk. File requests pile up over a test, so checks on
 * a later command take the last one or count from a noted size.
 */
#include "FrozenHeader.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QTest>

namespace {

const QStringList LanguageFilters{"Language File(*.lgb)", "All Files(*.*)"};

// Has no BtnOK item, unlike the sample. Opened as a translation of the sample it leaves the second
// row empty, and opened by itself it gives just two rows.
std::string destinationFile()
{
    LangFileBuilder file("Deutsch");
    file.section("FMain").line(".Caption=Post").section(".ResStrings").line("SHello=Hallo");
    return file.bytes();
}

std::string language(const Lang::LangFileHeader& header)
{
    return Lang::ReadHeaderField(header, Lang::LanguageField);
}

// Finds a menu item by object name. A wrong name in the test data ends the run with that name in
// the message, so callers never have to handle null.
QAction* command(TF_LangMain& window, const QString& name)
{
    auto* action = window.findChild<QAction*>(name);
    if (!action)
        qFatal("no menu item %s", qPrintable(name));
    return action;
}

} // namespace

class FileCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void openCommandsFillTheDocument_data();
    void openCommandsFillTheDocument();
    void rejectedOrCancelledOpenChangesNothing_data();
    void rejectedOrCancelledOpenChangesNothing();
    void save_data();
    void save();
    void closeQuestion_data();
    void closeQuestion();
    void saveAsAsksForANewName();
};

void FileCommandsTest::openCommandsFillTheDocument_data()
{
    // Steps are "menu item:file" with the files sample.lgb and dest.lgb.
    QTest::addColumn<QStringList>("steps");
    // One title for each step, in the same order.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("destinationLanguage");
    // Expected texts of column 3 from the top. An empty list skips both the text and the row count
    // checks.
    QTest::addColumn<QStringList>("translations");
    // Another original under the destination's name is not what that file holds.
    QTest::addColumn<bool>("unsaved");

    // One file serves as original and destination, so each translation starts out equal to its
    // original text.
    QTest::newRow("lgb file in place") << QStringList{"OpenlgbFile1:sample.lgb"}
                                       << QStringList{"Open language file"} << "sample.lgb"
                                       << "sample.lgb"
                                       << "English" << QStringList{"Mail", "OK", "Hello"} << false;
    // The destination has no file name yet, but its header already carries the original's
    // language, and the translations start empty.
    QTest::newRow("original only") << QStringList{"M_openorig:sample.lgb"}
                                   << QStringList{"Open original language file"} << "sample.lgb"
                                   << ""
                                   << "English" << QStringList{"", "", ""} << false;
    QTest::newRow("original then destination")
        << QStringList{"M_openorig:sample.lgb", "M_opendest:dest.lgb"}
        << QStringList{"Open original language file", "Open destination language file"}
        << "sample.lgb"
        << "dest.lgb"
        << "Deutsch" << QStringList{"Post", "", "Hallo"} << false;
    // Opening the original last puts its header on the destination, so the language becomes
    // English although dest.lgb says Deutsch. The document then differs from that file and counts
    // as modified.
    QTest::newRow("destination then original takes the original's header")
        << QStringList{"M_opendest:dest.lgb", "M_openorig:sample.lgb"}
        << QStringList{"Open destination language file", "Open original language file"}
        << "sample.lgb"
        << "dest.lgb"
        << "English" << QStringList{} << true;
    // The three rows of the first file must be gone: the second file has two, and the row count is
    // checked against the list.
    QTest::newRow("second lgb file replaces the first")
        << QStringList{"OpenlgbFile1:sample.lgb", "OpenlgbFile1:dest.lgb"}
        << QStringList{"Open language file", "Open language file"} << "dest.lgb"
        << "dest.lgb"
        << "Deutsch" << QStringList{"Post", "Hallo"} << false;
}

void FileCommandsTest::openCommandsFillTheDocument()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, titles);
    QFETCH(QString, original);
    QFETCH(QString, destination);
    QFETCH(QString, destinationLanguage);
    QFETCH(QStringList, translations);
    QFETCH(bool, unsaved);

    WindowFixture fixture;
    fixture.writeFile("sample.lgb", LangFileBuilder::sample().bytes());
    fixture.writeFile("dest.lgb", destinationFile());
    TF_LangMain& window = fixture.window();
    for (const QString& step : steps) {
        // "M_openorig:sample.lgb" splits into the menu item and the bare file name. The directory
        // is added after the split, so a colon in the full path does no harm.
        const QStringList parts = step.split(':');
        fixture.runWithFile(command(window, parts[0]), fixture.path(parts[1]));
    }

    // Each step must have opened exactly one dialog, which also makes it valid to index titles in
    // the loop below.
    QCOMPARE(fixture.dialogs.fileRequests.size(), std::size_t(titles.size()));
    for (std::size_t i = 0; i < fixture.dialogs.fileRequests.size(); ++i) {
        const auto& request = fixture.dialogs.fileRequests[i];
        QVERIFY(!request.save);
        QCOMPARE(request.dialog.title, titles[int(i)]);
        QCOMPARE(request.dialog.filters, LanguageFilters);
    }
    const TranslationDocument& document = window.document();
    // The empty name needs its own case, because path() of an empty name gives the fixture's
    // directory and not an empty string.
    QCOMPARE(QString::fromStdString(document.FOrigFileName()),
             original.isEmpty() ? QString() : fixture.path(original));
    QCOMPARE(QString::fromStdString(document.FDestFileName()),
             destination.isEmpty() ? QString() : fixture.path(destination));
    QCOMPARE(QString::fromStdString(language(document.FDestHeader())), destinationLanguage);
    for (int row = 0; row < translations.size(); ++row)
        QCOMPARE(fixture.cell(3, row), translations[row]);
    if (!translations.isEmpty())
        QCOMPARE(window.model()->rowCount(), translations.size());
    QCOMPARE(window.editLine()->text(), fixture.cell(3, window.grid()->currentRow()));
    QCOMPARE(fixture.window().typingFlags().modified, unsaved);
    // A load keeps the column widths that the header set.
    QCOMPARE(window.grid()->columnWidth(0), 97);
    // The grid column is one narrower than its header section, hence the - 1.
    QCOMPARE(window.grid()->columnWidth(3), windowPart<FrozenHeader>(window)->sectionSize(3) - 1);
}

void FileCommandsTest::rejectedOrCancelledOpenChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist
    QTest::addColumn<bool>("cancel");

    // Takes the first 300 bytes of the sample, which must be at least that long, and swaps one
    // byte for another. The length stays 300, more than in the too short case, so the wrong start
    // is what gets the file rejected.
    const QByteArray wrongMagic =
        QByteArray(LangFileBuilder::sample().bytes().data(), 300).replace(0, 1, "X");
    // These bytes are zero but the array is not null, so the file is really written, with 187
    // bytes.
    QTest::newRow("lgb: shorter than a header") << "OpenlgbFile1" << QByteArray(187, '\0') << false;
    QTest::newRow("lgb: wrong magic") << "OpenlgbFile1" << wrongMagic << false;
    QTest::newRow("lgb: missing file") << "OpenlgbFile1" << QByteArray() << false;
    QTest::newRow("original: wrong magic") << "M_openorig" << wrongMagic << false;
    QTest::newRow("destination: missing file") << "M_opendest" << QByteArray() << false;
    QTest::newRow("lgb: cancelled") << "OpenlgbFile1" << QByteArray() << true;
}

void FileCommandsTest::rejectedOrCancelledOpenChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, content);
    QFETCH(bool, cancel);

    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    const QString sample = fixture.writeFile("sample.lgb", LangFileBuilder::sample().bytes());
    fixture.runWithFile(windowPart<QAction>(window, "OpenlgbFile1"), sample);
    // The unsaved edit is part of the starting state: a failed open must keep the typed text and
    // the modified flag as well as the loaded file.
    fixture.typeTranslation("Post");

    const QString rejected = fixture.path("rejected.dat");
    // Tests for null and not for empty, since null is the mark for a file that must not exist.
    if (!content.isNull())
        fixture.writeFile("rejected.dat", content.toStdString());
    // The :: picks the helper function, which the fetched string of the same name hides.
    fixture.runWithFile(::command(window, command), cancel ? QString() : rejected);

    // A missing file and a malformed one give the same message, while cancelling gives none.
    QCOMPARE(fixture.dialogs.errors,
             cancel ? QStringList() : QStringList{rejected + " is not a valid language file."});
    const TranslationDocument& document = window.document();
    QCOMPARE(document.FOrigFileName(), sample.toStdString());
    QCOMPARE(document.FDestFileName(), sample.toStdString());
    QCOMPARE(language(document.FOrigHeader()), "English");
    QCOMPARE(language(document.FDestHeader()), "English");
    // A load that stopped halfway would show up here as a changed row count or as changed texts.
    QCOMPARE(window.model()->rowCount(), 3);
    QCOMPARE(fixture.cell(2, 0), QStringLiteral("Mail"));
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Post"));
    QVERIFY(fixture.window().typingFlags().modified);
}

namespace {

// The starting states differ in what Save can do: LgbFile has a destination to write in place,
// OriginalOnly has none and must ask for a name, and Nothing has no document at all.
enum class Setup
{
    Nothing,
    LgbFile,
    OriginalOnly
};

// Opens sample.lgb as the setup says and, when asked, types "Post" as the
// first row's translation.
void prepare(WindowFixture& fixture, Setup setup, bool typed)
{
    // The file is written for each setup, even Nothing, so the tests can expect sample.lgb in the
    // directory whatever was opened.
    const QString sample = fixture.writeFile("sample.lgb", LangFileBuilder::sample().bytes());
    TF_LangMain& window = fixture.window();
    if (setup == Setup::LgbFile)
        fixture.runWithFile(windowPart<QAction>(window, "OpenlgbFile1"), sample);
    if (setup == Setup::OriginalOnly)
        fixture.runWithFile(windowPart<QAction>(window, "M_openorig"), sample);
    if (typed)
        fixture.typeTranslation("Post");
}

// The sample with "Post" typed into its first row and no other translation.
std::string sampleTranslatedFromOriginalOnly()
{
    // The untranslated items are written with empty values rather than left out, and the language
    // is that of the original, from which the header was taken.
    LangFileBuilder file("English");
    file.section("FMain")
        .line(".Caption=Post")
        .line("BtnOK.\x01=")
        .section(".ResStrings")
        .line("SHello=");
    return file.bytes();
}

// Listed by name, so the result can be compared with a sorted list.
QStringList filesIn(const WindowFixture& fixture)
{
    return QDir(fixture.path(QString())).entryList(QDir::Files, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Setup)

void FileCommandsTest::save_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("saveAnswer"); // null: cancel the save dialog
    QTest::addColumn<int>("saveDialogs");
    QTest::addColumn<QString>("writtenFile");
    QTest::addColumn<QByteArray>("writtenBytes");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QStringList>("errors");

    const QByteArray unchanged = QByteArray::fromStdString(LangFileBuilder::sample().bytes());
    // With nothing modified, Save neither asks nor changes the file.
    QTest::newRow("unmodified: nothing happens")
        << Setup::LgbFile << false << QString() << 0 << "sample.lgb" << unchanged << false
        << QStringList{};
    QTest::newRow("modified: written in place")
        << Setup::LgbFile << true << QString() << 0 << "sample.lgb"
        << QByteArray::fromStdString(LangFileBuilder::sample("Post").bytes()) << false
        << QStringList{};
    // Cancelling must not lose the edit: the flag stays set and no new file appears.
    QTest::newRow("original only, dialog cancelled: stays modified")
        << Setup::OriginalOnly << true << QString() << 1 << "sample.lgb" << unchanged << true
        << QStringList{};
    // The answer "out" has no extension, and the file written is out.lgb.
    QTest::newRow("original only, name without extension")
        << Setup::OriginalOnly << true << "out" << 1 << "out.lgb"
        << QByteArray::fromStdString(sampleTranslatedFromOriginalOnly()) << false << QStringList{};
    // Typing sets the modified flag even without a document. Save then reports an error and does
    // not ask for a name, and the null file name skips the content check.
    QTest::newRow("nothing opened: told so, stays modified")
        << Setup::Nothing << true << QString() << 0 << QString() << QByteArray() << true
        << QStringList{"There is nothing to save: open a language file first."};
}

void FileCommandsTest::save()
{
    QFETCH(Setup, setup);
    QFETCH(bool, typed);
    QFETCH(QString, saveAnswer);
    QFETCH(int, saveDialogs);
    QFETCH(QString, writtenFile);
    QFETCH(QByteArray, writtenBytes);
    QFETCH(bool, modifiedAfter);
    QFETCH(QStringList, errors);

    WindowFixture fixture;
    prepare(fixture, setup, typed);
    // Opening the sample may already have recorded a dialog, so the count is noted here and only
    // dialogs opened by Save are compared.
    const std::size_t opened = fixture.dialogs.fileRequests.size();
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "Save1"),
                        saveAnswer.isNull() ? QString() : fixture.path(saveAnswer));

    QCOMPARE(int(fixture.dialogs.fileRequests.size() - opened), saveDialogs);
    if (saveDialogs > 0) {
        const auto& request = fixture.dialogs.fileRequests.back();
        QVERIFY(request.save);
        QVERIFY(request.dialog.title.isEmpty());
        QCOMPARE(request.dialog.filters, LanguageFilters);
    }
    QStringList expectedFiles{"sample.lgb"};
    if (!writtenFile.isEmpty() && !expectedFiles.contains(writtenFile))
        expectedFiles << writtenFile;
    // "out.lgb" was appended after "sample.lgb" but comes first by name, so the list needs sorting
    // to match the directory listing.
    expectedFiles.sort();
    QCOMPARE(filesIn(fixture), expectedFiles);
    if (!writtenFile.isEmpty())
        QCOMPARE(fixture.readFile(fixture.path(writtenFile)), writtenBytes.toStdString());
    QCOMPARE(fixture.window().typingFlags().modified, modifiedAfter);
    QCOMPARE(fixture.dialogs.errors, errors);
}

void FileCommandsTest::closeQuestion_data()
{
    using Answer = UserDialogs::Answer;
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("saveAnswer"); // null: cancel the save dialog
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QString>("savedTranslation"); // first row of sample.lgb afterwards

    QTest::newRow("unmodified: closes without a question")
        << Setup::LgbFile << false << QList<Answer>{} << QString() << true << false << "Mail";
    QTest::newRow("Yes: saves and closes") << Setup::LgbFile << true << QList<Answer>{Answer::Yes}
                                           << QString() << true << false << "Post";
    // Closing without saving leaves the modified flag set and the file with its old text; the
    // window just goes away.
    QTest::newRow("No: closes without saving")
        << Setup::LgbFile << true << QList<Answer>{Answer::No} << QString() << true << true
        << "Mail";
    // Two answers make the test trigger the exit command twice, which shows that a cancelled close
    // does not silence the next question.
    QTest::newRow("Cancel twice: stays open and asks again")
        << Setup::LgbFile << true << QList<Answer>{Answer::Cancel, Answer::Cancel} << QString()
        << false << true << "Mail";
    // Yes alone is not enough to close: when the save that follows is cancelled, the window stays
    // open with its edit.
    QTest::newRow("Yes, save dialog cancelled: stays open")
        << Setup::OriginalOnly << true << QList<Answer>{Answer::Yes} << QString() << false << true
        << "Mail";
    // The edit goes to new.lgb, so sample.lgb, opened only as the original, still holds "Mail".
    QTest::newRow("Yes, saved under a new name: closes")
        << Setup::OriginalOnly << true << QList<Answer>{Answer::Yes} << "new.lgb" << true << false
        << "Mail";
}

void FileCommandsTest::closeQuestion()
{
    using Answer = UserDialogs::Answer;
    QFETCH(Setup, setup);
    QFETCH(bool, typed);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, saveAnswer);
    QFETCH(bool, closed);
    QFETCH(bool, modifiedAfter);
    QFETCH(QString, savedTranslation);

    WindowFixture fixture;
    prepare(fixture, setup, typed);
    TF_LangMain& window = fixture.window();
    fixture.dialogs.answers.assign(answers.begin(), answers.end());
    // Queued after prepare() has used its own file name, so this one is left for a save dialog
    // that the close may open.
    fixture.dialogs.fileNames.push_back(saveAnswer.isNull() ? QString() : fixture.path(saveAnswer));
    // Tries to close once per expected question, but at least once: no answers still give one
    // attempt, two answers give two.
    for (qsizetype attempt = 0; attempt < qMax(qsizetype(1), answers.size()); ++attempt)
        command(window, "M_exit")->trigger();

    QCOMPARE(!window.isVisible(), closed);
    // There must be as many questions as answers, so a close that should not ask is caught as
    // well.
    QCOMPARE(fixture.dialogs.questions,
             QStringList(answers.size(), "Confirm|Do you want to save the changes?"));
    QCOMPARE(fixture.window().typingFlags().modified, modifiedAfter);
    QCOMPARE(fixture.readFile(fixture.path("sample.lgb")),
             LangFileBuilder::sample(savedTranslation.toStdString()).bytes());
    if (!saveAnswer.isNull())
        QCOMPARE(fixture.readFile(fixture.path(saveAnswer)), sampleTranslatedFromOriginalOnly());
}

void FileCommandsTest::saveAsAsksForANewName()
{
    WindowFixture fixture;
    prepare(fixture, Setup::LgbFile, false);
    TF_LangMain& window = fixture.window();

    // The document is unmodified, yet Save As writes it. The name gets its extension, and copy.lgb
    // becomes the destination for later saves.
    fixture.runWithFile(windowPart<QAction>(window, "M_savedestas"), fixture.path("copy"));
    QCOMPARE(window.document().FDestFileName(), fixture.path("copy.lgb").toStdString());
    QCOMPARE(fixture.readFile(fixture.path("copy.lgb")), LangFileBuilder::sample().bytes());
    QVERIFY(fixture.dialogs.fileRequests.back().save);
    QVERIFY(!fixture.window().typingFlags().modified);

    // Cancelled, the name stays empty, so the next save asks again.
    fixture.runWithFile(windowPart<QAction>(window, "M_savedestas"), QString());
    QVERIFY(window.document().FDestFileName().empty());
    fixture.typeTranslation("Post");
    // Noted just before the save, so the comparison below shows that this one command opened
    // exactly one dialog.
    const std::size_t asked = fixture.dialogs.fileRequests.size();
    fixture.runWithFile(windowPart<QAction>(window, "Save1"), fixture.path("again.lgb"));
    QCOMPARE(fixture.dialogs.fileRequests.size(), asked + 1);
    QCOMPARE(fixture.readFile(fixture.path("again.lgb")), LangFileBuilder::sample("Post").bytes());
    // The cancelled Save As has already cut the link to copy.lgb, so the new edit must not reach
    // that file.
    QCOMPARE(fixture.readFile(fixture.path("copy.lgb")), LangFileBuilder::sample().bytes());
    QVERIFY(fixture.dialogs.errors.isEmpty());
}

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
