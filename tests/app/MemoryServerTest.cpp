// The window's memory on a real PostgreSQL server, chosen with Tools >
// Memory Server...: two windows of two translators see each other's saved
// translations, the password stays out of the settings, and a server that
// goes away turns the memory off once and is used again when it is back.
#include "GlossaryFixtures.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "MemoryCommands.h"
#include "PostgresServer.h"
#include "ReadingPane.h"
#include "SilentListener.h"
#include "StringGrid.h"
#include "TranslationMemory.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using LangFixtures::PostgresServer;
using LangFixtures::SilentListener;

namespace {

// Runs windows against a PostgreSQL server that the test starts itself, and checks what reaches
// the shared memory, the settings and the error messages. initTestCase starts the server once and
// puts the password into the environment, because the locations from newDatabase() come without
// it. Each test takes a database of its own, chooses it in the dialog, and then opens and saves
// files where it needs rows. typeAndSave() waits for the memory's writes, so that another window
// or a direct lookup can read them afterwards.
std::string fileIn(std::string_view language, std::string_view welcome)
{
    LangFileBuilder file(language);
    // "Mail" is the same in both languages' files, and this second row gives a test somewhere to
    // go when it has to leave row 0 and return.
    file.section("FMain").line("LblWelcome.\x01=" + std::string(welcome)).line("LblMail.\x01=Mail");
    return file.bytes();
}

// Types `location` into the Memory Server dialog and presses OK.
void chooseServer(WindowFixture& fixture, const QString& location)
{
    // In place before the trigger below, which opens the dialog and returns once it is answered.
    fixture.dialogs.onModal = [location](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        field->selectAll();
        WindowFixture::typeText(field, location);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    windowPart<QAction>(fixture.window(), "MemoryServer1")->trigger();
    // Otherwise a later dialog would get the location typed into it as well.
    fixture.dialogs.onModal = {};
}

// The translator's own copy of the English original and a German file.
void openFiles(WindowFixture& fixture, std::string_view translation)
{
    // An empty `translation` leaves row 0 with its source and no translation, ready to be typed.
    fixture.window().openFiles(
        {fixture.writeFile("en.lgb", fileIn("English", "Welcome to the mail program")),
         fixture.writeFile("de.lgb", fileIn("Deutsch", translation))});
    fixture.activate();
    fixture.window().grid()->setCurrentRow(0);
}

void typeAndSave(WindowFixture& fixture, const QString& translation)
{
    // Needed when a test has opened files without the helper above, as Ben's second pair is.
    fixture.window().grid()->setCurrentRow(0);
    fixture.typeTranslation(translation);
    QTest::keyClick(fixture.window().editLine(), Qt::Key_S, Qt::ControlModifier);
    // The save hands its rows to the memory, which may still be writing them when the key press
    // returns.
    fixture.window().session().memory().waitForWrites();
}

} // namespace

class MemoryServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { m_server.reset(); }
    void twoTranslatorsShareTheServersMemory();
    void aPasswordIsNotKeptInTheSettings();
    void aServerThatWentAwayIsUsedAgainWhenBack();
    void aServerThatNeverAnswersDoesNotHoldTheWindow();

private:
    QString newDatabase();

    std::unique_ptr<PostgresServer> m_server;
    // Numbers the databases, so that no test finds the rows of another.
    int m_databases = 0;
};

void MemoryServerTest::initTestCase()
{
    // A skip here skips all the test functions, so m_server is not used while it is null.
    if (!PostgresServer::Available())
        QSKIP("PostgreSQL 15 is not installed (/usr/lib/postgresql/15/bin)");
    m_server = std::make_unique<PostgresServer>();
    // As a translator keeps it: apart from the connection string.
    qputenv("PGPASSWORD", QByteArray::fromStdString(PostgresServer::Password()));
}

void MemoryServerTest::init()
{
    // Without this a new window would start with the server chosen by the test before.
    QSettings().clear();
}

QString MemoryServerTest::newDatabase()
{
    // Counted up before use, so the first database is "team1".
    const std::string name = "team" + std::to_string(++m_databases);
    m_server->CreateDatabase(name);
    return QString::fromStdString(m_server->LocationWithoutPassword(name));
}

void MemoryServerTest::twoTranslatorsShareTheServersMemory()
{
    const QString location = newDatabase();
    WindowFixture anna;
    chooseServer(anna, location);
    QTRY_VERIFY(anna.window().session().memory().isOn());
    QCOMPARE(QSettings().value(QLatin1String(MemoryCommands::FileSetting)).toString(), location);
    openFiles(anna, "");
    typeAndSave(anna, QStringLiteral("Willkommen im Postprogramm"));

    WindowFixture ben;
    chooseServer(ben, location);
    openFiles(ben, "");
    ReadingPane* pane = windowPart<ReadingPane>(ben.window());
    QTRY_VERIFY2(pane->memoryMatchesText().contains(
                     QStringLiteral("100%   Willkommen im Postprogramm   for: Welcome")),
                 qPrintable(pane->memoryMatchesText()));

    // And back: Ben's translation of another text reaches Anna.
    ben.window().openFiles(
        {ben.writeFile("en2.lgb", fileIn("English", "Welcome to the new mail program")),
         ben.writeFile("de2.lgb", fileIn("Deutsch", ""))});
    typeAndSave(ben, QStringLiteral("Willkommen im neuen Postprogramm"));
    anna.window().grid()->setCurrentRow(1);
    anna.window().grid()->setCurrentRow(0);
    pane = windowPart<ReadingPane>(anna.window());
    QTRY_VERIFY2(pane->memoryMatchesText().contains(
                     QStringLiteral("Willkommen im neuen Postprogramm   for: Welcome to the "
                                    "<b>new</b> mail program")),
                 qPrintable(pane->memoryMatchesText()));
}

void MemoryServerTest::aPasswordIsNotKeptInTheSettings()
{
    const QString location = newDatabase();
    WindowFixture fixture;
    // Read before the dialog is opened, to compare with after the refusal.
    const QString file = QSettings().value(QLatin1String(MemoryCommands::FileSetting)).toString();
    const QString password = QString::fromStdString(PostgresServer::Password());
    chooseServer(fixture, location + QStringLiteral(" password=") + password);
    // Not polled: the location is refused at once, before any connection could fail.
    QCOMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY(fixture.dialogs.errors[0].contains(QStringLiteral("holds a password")));
    QCOMPARE(QSettings().value(QLatin1String(MemoryCommands::FileSetting)).toString(), file);
    // The refusal must leave the open memory alone as well as the setting.
    QCOMPARE(fixture.window().session().memory().path(), file);
}

void MemoryServerTest::aServerThatWentAwayIsUsedAgainWhenBack()
{
    const QString location = newDatabase();
    WindowFixture fixture;
    chooseServer(fixture, location);
    QTRY_VERIFY(fixture.window().session().memory().isOn());
    openFiles(fixture, "");
    m_server->Stop();

    // One message; saving goes on.
    typeAndSave(fixture, QStringLiteral("Willkommen"));
    QTRY_COMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY2(fixture.dialogs.errors[0].contains(TranslationMemory::shownLocation(location)),
             qPrintable(fixture.dialogs.errors[0]));
    QVERIFY(!fixture.window().session().memory().isOn());
    typeAndSave(fixture, QStringLiteral("Willkommen!"));
    QCOMPARE(fixture.readFile(fixture.path("de.lgb")), fileIn("Deutsch", "Willkommen!"));
    // The glossary is on the server too: it waits for it rather than going
    // to a file of its own.
    fixture.runWithFile(
        windowPart<QAction>(fixture.window(), "ImportGlossary1"),
        fixture.writeFile("terms.tbx", GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry)));
    QCOMPARE(fixture.dialogs.errors.size(), 2);
    QVERIFY2(fixture.dialogs.errors[1].contains(QStringLiteral("turned off")),
             qPrintable(fixture.dialogs.errors[1]));
    QVERIFY(!QFileInfo::exists(QStringLiteral("glossary.sqlite")));
    fixture.dialogs.errors.pop_back();

    // Back after a pause: the next save tries it, and the one after stores the row.
    m_server->Start();
    QTest::qWait(3100);
    typeAndSave(fixture, QStringLiteral("Willkommen im Postprogramm"));
    QTRY_VERIFY(fixture.window().session().memory().isOn());
    typeAndSave(fixture, QStringLiteral("Herzlich willkommen"));
    const std::vector<MemoryMatch> matches =
        TranslationMemory(location).lookup(QStringLiteral("Welcome to the mail program"),
                                           QStringLiteral("en"), QStringLiteral("de"), 100);
    QCOMPARE(matches.size(), std::size_t(1));
    QCOMPARE(matches[0].unit.translation, QStringLiteral("Herzlich willkommen"));
    QCOMPARE(fixture.dialogs.errors.size(), 1);
}

// Something at the server's address takes the connection and stays silent:
// the window goes on while it is tried, then says once that the memory is
// off, and saving goes on.
void MemoryServerTest::aServerThatNeverAnswersDoesNotHoldTheWindow()
{
    const SilentListener listener;
    const QString location =
        QStringLiteral("hostaddr=127.0.0.1 port=%1 user=lgbtest dbname=team").arg(listener.port());
    WindowFixture fixture;
    chooseServer(fixture, location);
    openFiles(fixture, "");
    QCoreApplication::processEvents();
    QVERIFY(fixture.dialogs.errors.isEmpty()); // still trying
    QVERIFY(!fixture.window().session().memory().isOn());

    QTRY_COMPARE_WITH_TIMEOUT(fixture.dialogs.errors.size(), 1, 60000);
    QVERIFY2(fixture.dialogs.errors[0].contains(QStringLiteral("is turned off")),
             qPrintable(fixture.dialogs.errors[0]));
    typeAndSave(fixture, QStringLiteral("Willkommen"));
    QCOMPARE(fixture.readFile(fixture.path("de.lgb")), fileIn("Deutsch", "Willkommen"));
    QCOMPARE(fixture.dialogs.errors.size(), 1);
}

QTEST_MAIN(MemoryServerTest)
#include "MemoryServerTest.moc"
