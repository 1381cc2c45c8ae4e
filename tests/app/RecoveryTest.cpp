// The recovery journal: what was typed and not saved survives a kill, comes
// back when the file is opened again, lands in the right rows of a file that
// changed meanwhile, and a damaged journal gives back what is intact. A write
// that fails on a full disk loses nothing once there is room again; a file
// open in another process is left to it; every way to a file finds its one
// journal.
#include "KilledTypist.h"
#include "LangFileBuilder.h"
#include "RecoveryJournal.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

namespace {

using Answer = UserDialogs::Answer;
const QString RestoreQuestion = QStringLiteral(
    "Recover|This file has unsaved changes from an earlier session. Do you want to restore them?");

LangFileBuilder sampleFile(std::string_view caption = "Mail", std::string_view ok = "OK")
{
    LangFileBuilder file("English");
    file.section("FMain")
        .line(".Caption=" + std::string(caption))
        .line("BtnOK.\x01=" + std::string(ok))
        .section(".ResStrings")
        .line("SHello=Hello")
        .line("SBye=Bye");
    return file;
}

QString journalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

// Types `text` as the translation of `row`, as the user would: a click on
// the row, then the keys into the edit line.
void typeInRow(WindowFixture& fixture, int row, const QString& text)
{
    fixture.window().grid()->setCurrentRow(row);
    fixture.typeTranslation(text);
}

RecoveryJournal journalOf(const QString& path)
{
    return RecoveryJournal(RecoveryJournal::fileKey(path));
}

QStringList journalFiles()
{
    return QDir(journalFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// The translations in the journal of `path` by row, the last of each row.
QMap<int, QString> journaledTexts(const QString& path)
{
    QMap<int, QString> texts;
    for (const RecoveryJournal::Change& change : journalOf(path).read().changes)
        texts[change.row] = QString::fromStdString(change.translation);
    return texts;
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void typedChangesSurviveAKill();
    void reopeningOffersTheChanges_data();
    void reopeningOffersTheChanges();
    void savingOrDiscardingRemovesTheJournal_data();
    void savingOrDiscardingRemovesTheJournal();
    void changesLandByKeyInAChangedFile();
    void damagedJournalGivesItsIntactRecords_data();
    void damagedJournalGivesItsIntactRecords();
    void writesFailingOnAFullDiskAreMadeUpFor();
    void aFileOpenInAnotherProcessIsLeftToIt();
    void aWindowHoldsOnlyTheFileItHasOpen();
    void aLinkAndItsTargetShareOneJournal();
    void aJournalOlderThanTheFileSaysSo();

private:
    QTemporaryDir m_dataHome;
};

void RecoveryTest::initTestCase()
{
    // The journals of these tests, and of the process they start, live here.
    QVERIFY(ShareDataHomeWithTypists(m_dataHome));
}

void RecoveryTest::init()
{
    QDir(journalFolder()).removeRecursively();
}

void RecoveryTest::typedChangesSurviveAKill()
{
    WindowFixture fixture;
    const QString path = fixture.writeFile("sample.lgb", sampleFile().bytes());

    QVERIFY(RunTypistUntilKilled({path, QString::fromUtf8("Brief")}, "typed"));
    QCOMPARE(fixture.readFile(path), sampleFile().bytes()); // nothing was saved

    // The next start finds the work, restores it and saves it.
    fixture.dialogs.answers = {Answer::Yes};
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{RestoreQuestion});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Brief"));
    QCOMPARE(fixture.cell(3, 1), QStringLiteral("Brief"));
    QVERIFY(fixture.window().typingFlags().modified);
    windowPart<QAction>(fixture.window(), "Save1")->trigger();

    QCOMPARE(fixture.readFile(path), sampleFile("Brief", "Brief").bytes());
    QVERIFY(!journalOf(path).exists());
}

void RecoveryTest::reopeningOffersTheChanges_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("Yes restores") << true;
    QTest::newRow("No discards") << false;
}

void RecoveryTest::reopeningOffersTheChanges()
{
    QFETCH(bool, restore);
    WindowFixture first;
    LangFileBuilder repeatedKey("English");
    repeatedKey.section("FMain").line(".Caption=Mail").section(".ResStrings");
    repeatedKey.line("SHello=Hello").line("SHello=Hello again");
    const QString path = first.writeFile("sample.lgb", repeatedKey.bytes());
    first.window().openFiles({path});
    // The second of two rows with the same key, which the merge leaves empty.
    typeInRow(first, 2, "Hallo nochmal");
    typeInRow(first, 0, "Post");
    first.endWindow();

    WindowFixture second;
    second.dialogs.answers = {restore ? Answer::Yes : Answer::No};
    second.window().openFiles({path});

    QCOMPARE(second.dialogs.questions, QStringList{RestoreQuestion});
    QCOMPARE(second.cell(3, 0), restore ? QStringLiteral("Post") : QStringLiteral("Mail"));
    QCOMPARE(second.cell(3, 1), QStringLiteral("Hello again"));
    QCOMPARE(second.cell(3, 2), restore ? QStringLiteral("Hallo nochmal") : QString());
    QCOMPARE(second.window().isWindowModified(), restore);
    QCOMPARE(journalOf(path).exists(), restore);
    QVERIFY(second.dialogs.messageLists.empty());
}

void RecoveryTest::savingOrDiscardingRemovesTheJournal_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("saved") << "save";
    QTest::newRow("No at the close question") << "close";
    QTest::newRow("No at the question before an open") << "open";
}

void RecoveryTest::savingOrDiscardingRemovesTheJournal()
{
    QFETCH(QString, ending);
    WindowFixture fixture;
    const QString path = fixture.writeFile("sample.lgb", sampleFile().bytes());
    fixture.window().openFiles({path});
    typeInRow(fixture, 0, "Post");
    QTRY_VERIFY(journalOf(path).exists()); // written soon after the change by itself

    if (ending == "save") {
        windowPart<QAction>(fixture.window(), "Save1")->trigger();
    } else {
        fixture.dialogs.answers = {Answer::No};
        if (ending == "close")
            fixture.window().close();
        else
            fixture.window().openFiles({fixture.writeFile("other.lgb", sampleFile().bytes())});
    }
    QVERIFY(!journalOf(path).exists());
    QVERIFY(journalFiles().isEmpty());
}

void RecoveryTest::changesLandByKeyInAChangedFile()
{
    WindowFixture first;
    const QString path = first.writeFile("sample.lgb", sampleFile().bytes());
    first.window().openFiles({path});
    typeInRow(first, 1, "Gut");   // BtnOK in FMain
    typeInRow(first, 2, "Hallo"); // the first SHello
    typeInRow(first, 0, "Gone");  // .Caption, which the new file no longer has
    first.endWindow();

    // Meanwhile the file gained a row in front and lost the caption.
    LangFileBuilder changed("English");
    changed.section("FMain")
        .line("BtnNew.\x01=New")
        .line("BtnOK.\x01=OK")
        .section(".ResStrings")
        .line("SFirst=First")
        .line("SHello=Hello");
    first.writeFile("sample.lgb", changed.bytes());

    WindowFixture second;
    second.dialogs.answers = {Answer::Yes};
    second.window().openFiles({path});
    QCOMPARE(second.cell(3, 0), QStringLiteral("New"));
    QCOMPARE(second.cell(3, 1), QStringLiteral("Gut"));
    QCOMPARE(second.cell(3, 2), QStringLiteral("First"));
    QCOMPARE(second.cell(3, 3), QStringLiteral("Hallo"));
    QCOMPARE(second.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(second.dialogs.messageLists.front(),
             QStringList{"The change of FMain / .Caption no longer has a row to go to."});
    QCOMPARE(second.dialogs.messageTitles, QStringList{"Changes not restored"});
}

void RecoveryTest::damagedJournalGivesItsIntactRecords_data()
{
    QTest::addColumn<int>("cutBytes");    // taken off the end
    QTest::addColumn<int>("flippedByte"); // from the end; 0: none
    QTest::addColumn<QStringList>("translations");
    QTest::addColumn<bool>("noted");

    QTest::newRow("whole") << 0 << 0 << QStringList{"Eins", "Zwei", "Drei"} << false;
    QTest::newRow("last record cut short")
        << 3 << 0 << QStringList{"Eins", "Zwei", "Hello"} << true;
    QTest::newRow("last record damaged") << 0 << 2 << QStringList{"Eins", "Zwei", "Hello"} << true;
    QTest::newRow("cut inside its start")
        << 100000 << 0 << QStringList{"Mail", "OK", "Hello"} << true;
}

void RecoveryTest::damagedJournalGivesItsIntactRecords()
{
    QFETCH(int, cutBytes);
    QFETCH(int, flippedByte);
    QFETCH(QStringList, translations);
    QFETCH(bool, noted);

    WindowFixture first;
    const QString path = first.writeFile("sample.lgb", sampleFile().bytes());
    first.window().openFiles({path});
    const QStringList typed{"Eins", "Zwei", "Drei"};
    for (int row = 0; row < typed.size(); ++row) {
        typeInRow(first, row, typed[row]);
        first.window().session().flushRecoveryJournal(); // one record each
    }
    first.endWindow();
    QFile journal(journalOf(path).filePath());
    QVERIFY(journal.open(QIODevice::ReadWrite));
    QByteArray bytes = journal.readAll();
    bytes.chop(qMin(qsizetype(cutBytes), bytes.size() - 4));
    if (flippedByte > 0)
        bytes[bytes.size() - flippedByte] = char(bytes[bytes.size() - flippedByte] ^ 0x55);
    QVERIFY(journal.resize(0));
    journal.write(bytes);
    journal.close();

    WindowFixture second;
    second.dialogs.answers = {Answer::Yes};
    second.window().openFiles({path});
    for (int row = 0; row < translations.size(); ++row)
        QCOMPARE(second.cell(3, row), translations[row]);
    const QStringList note{"The rest of the recovery journal is damaged and was ignored."};
    QCOMPARE(second.dialogs.messageLists.empty() ? QStringList() : second.dialogs.messageLists[0],
             noted ? note : QStringList());

    // What is changed after restoring is read back too, not lost behind the damage.
    typeInRow(second, 3, "Vier");
    second.endWindow();
    const RecoveryJournal::Contents later = journalOf(path).read();
    QVERIFY(!later.damaged);
    QCOMPARE(later.changes.back().translation, std::string("Vier"));
}

void RecoveryTest::writesFailingOnAFullDiskAreMadeUpFor()
{
    WindowFixture fixture;
    const QString path = fixture.writeFile("sample.lgb", sampleFile().bytes());
    LiveTypist typist({QStringLiteral("--typing"), path});
    QVERIFY(typist.waitForLine("opened"));
    QVERIFY(typist.type(0, "Eins"));
    QTRY_COMPARE(journaledTexts(path), (QMap<int, QString>{{0, "Eins"}}));

    // The disk fills up: the next record finds room for a few bytes only.
    QVERIFY(typist.limitFileSize(QFileInfo(journalOf(path).filePath()).size() + 8));
    QVERIFY(typist.type(1, "Zwei"));
    QVERIFY(typist.waitForLine("status: Unsaved changes are not protected: the recovery "
                               "journal cannot be written"));
    QVERIFY(typist.type(2, "Drei"));
    QTest::qWait(3000); // long enough for the journal to be tried again
    const RecoveryJournal::Contents whileFull = journalOf(path).read();
    QVERIFY(!whileFull.damaged); // nothing torn is left for later records to follow
    QCOMPARE(whileFull.changes.size(), std::size_t(1));

    // Room again: what could not be written is, without any more typing.
    QVERIFY(typist.limitFileSize(-1));
    QVERIFY(typist.waitForLine("status: Unsaved changes are protected again."));
    QCOMPARE(typist.lines().count("journal failed"), 1); // said once, tried again and again
    QVERIFY(typist.kill());

    fixture.dialogs.answers = {Answer::Yes};
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{RestoreQuestion});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Eins"));
    QCOMPARE(fixture.cell(3, 1), QStringLiteral("Zwei"));
    QCOMPARE(fixture.cell(3, 2), QStringLiteral("Drei"));
    QVERIFY(fixture.dialogs.messageLists.empty()); // nothing damaged
}

void RecoveryTest::aFileOpenInAnotherProcessIsLeftToIt()
{
    WindowFixture fixture;
    const QString path = fixture.writeFile("Polski.lgb", sampleFile().bytes());
    const QString openQuestion =
        QStringLiteral("Open|Polski.lgb is open in another window of this program.");
    LiveTypist typist({QStringLiteral("--typing"), path});
    QVERIFY(typist.waitForLine("opened"));

    // Held from the open on, before any change; Cancel opens nothing.
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{openQuestion});
    QVERIFY(fixture.window().document().FDestFileName().empty());

    // Its changes are neither offered here nor discarded from here.
    QVERIFY(typist.type(0, "Eins"));
    QTRY_VERIFY(journalOf(path).exists());
    fixture.dialogs.questions.clear();
    fixture.dialogs.choices = {"Open &Anyway"};
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{openQuestion});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Mail"));
    typeInRow(fixture, 1, "Gut");
    fixture.window().session().flushRecoveryJournal();
    QCOMPARE(fixture.window().statusBar()->currentMessage(),
             QStringLiteral("Unsaved changes are not protected: the file is open in another "
                            "window of this program."));
    fixture.dialogs.answers = {Answer::No}; // do not save
    fixture.window().openFiles({fixture.writeFile("other.lgb", sampleFile().bytes())});
    QCOMPARE(journaledTexts(path), (QMap<int, QString>{{0, "Eins"}}));

    // Once that process is gone, they are an earlier session's.
    QVERIFY(typist.kill());
    fixture.dialogs.questions.clear();
    fixture.dialogs.answers = {Answer::Yes};
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{RestoreQuestion});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Eins"));
}

void RecoveryTest::aWindowHoldsOnlyTheFileItHasOpen()
{
    WindowFixture holder;
    WindowFixture other;
    const QString path = holder.writeFile("Polski.lgb", sampleFile().bytes());
    const QString elsewhere = holder.writeFile("other.lgb", sampleFile().bytes());
    const auto askedOpening = [&](WindowFixture& fixture) {
        fixture.dialogs.questions.clear();
        fixture.window().openFiles({path});
        return !fixture.dialogs.questions.isEmpty();
    };

    QVERIFY(!askedOpening(holder));
    QVERIFY(!askedOpening(holder)); // its own file again
    QVERIFY(askedOpening(other));
    holder.window().openFiles({elsewhere});
    QVERIFY(!askedOpening(other));
}

void RecoveryTest::aLinkAndItsTargetShareOneJournal()
{
    WindowFixture fixture;
    const QString path = fixture.writeFile("sample.lgb", sampleFile().bytes());
    const QString link = fixture.path("link.lgb");
    QVERIFY(QFile::link(path, link));

    QVERIFY(RunTypistUntilKilled({link, QStringLiteral("Brief")}, "typed"));
    fixture.dialogs.answers = {Answer::Yes};
    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions, QStringList{RestoreQuestion});
    QCOMPARE(fixture.cell(3, 0), QStringLiteral("Brief"));
    // Saved through the file's own name, no journal is left to come back
    // through the link over the saved work.
    windowPart<QAction>(fixture.window(), "Save1")->trigger();
    QVERIFY(journalFiles().isEmpty());
}

void RecoveryTest::aJournalOlderThanTheFileSaysSo()
{
    WindowFixture fixture;
    const QString path = fixture.writeFile("sample.lgb", sampleFile().bytes());
    QVERIFY(RunTypistUntilKilled({path, QStringLiteral("Brief")}, "typed"));
    fixture.writeFile("sample.lgb", sampleFile("Saved later").bytes());

    fixture.window().openFiles({path});
    QCOMPARE(fixture.dialogs.questions,
             QStringList{"Recover|This file has unsaved changes from an earlier session. These "
                         "changes are older than the file. Do you want to restore them?"});
}

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
