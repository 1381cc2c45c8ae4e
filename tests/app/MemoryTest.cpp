// The window's translation memory: what saves put into it, the languages it
// keeps them under, and a memory that cannot be used, on real files.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "MemoryCommands.h"
#include "StringGrid.h"
#include "TranslationMemory.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

std::string fileIn(std::string_view language, std::string_view mail, std::string_view hello)
{
    LangFileBuilder file(language);
    file.section("FMain").line(".Caption=" + std::string(mail)).line("BtnOK.\x01=OK");
    file.section(".ResStrings").line("SHello=" + std::string(hello));
    return file.bytes();
}

std::vector<MemoryMatch> lookup(const WindowFixture& fixture, const QString& source,
                                const QString& target)
{
    TranslationMemory memory(fixture.memoryFile());
    return memory.lookup(source, QStringLiteral("en"), target, 100);
}

// Types the languages into the window's language dialog and presses OK.
std::function<void(QDialog&)> typeLanguages(const QString& source, const QString& target)
{
    return [=](QDialog& dialog) {
        for (auto [name, text] :
             {std::pair{"SourceLanguage", source}, {"TargetLanguage", target}}) {
            auto* field = dialog.findChild<QLineEdit*>(QLatin1String(name));
            field->selectAll();
            WindowFixture::typeText(field, text);
        }
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
}

} // namespace

class MemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }
    void savesPutTheTranslatedRowsIntoTheMemory();
    void languagesTheHeadersDoNotNameAreAskedAndKept();
    void aMemoryThatCannotBeOpenedIsTurnedOffOnce();
};

void MemoryTest::savesPutTheTranslatedRowsIntoTheMemory()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    const QString original = fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello"));
    const QString destination = fixture.writeFile("de.lgb", fileIn("Deutsch", "Post", "Hello"));
    window.openFiles({original, destination});
    fixture.activate();
    window.grid()->setCurrentRow(2); // SHello, untranslated
    fixture.typeTranslation(QStringLiteral("Hallo"));
    QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    window.session().memory().waitForWrites();

    // The row typed and the one the file held; the one left as its source is no translation.
    QCOMPARE(lookup(fixture, "Hello", "de").at(0).unit.translation, QStringLiteral("Hallo"));
    const MemoryMatch mail = lookup(fixture, "Mail", "de").at(0);
    QCOMPARE(mail.unit.translation, QStringLiteral("Post"));
    QCOMPARE(mail.unit.originFile, QStringLiteral("de.lgb"));
    QCOMPARE(mail.unit.originSection, QStringLiteral("FMain"));
    QVERIFY(lookup(fixture, "OK", "de").empty());

    // A later save adds what changed since, and counts no second use of the rest.
    window.grid()->setCurrentRow(2);
    fixture.typeTranslation(QStringLiteral("Servus"));
    QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    window.session().memory().waitForWrites();
    QCOMPARE(lookup(fixture, "Hello", "de").size(), std::size_t(2));
    QCOMPARE(lookup(fixture, "Mail", "de").at(0).unit.useCount, 1);
}

void MemoryTest::languagesTheHeadersDoNotNameAreAskedAndKept()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // A new translation: only the original is open, its header copied.
    window.openFiles({fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello"))});
    QVERIFY(!window.session().memoryLanguages());
    fixture.activate();
    fixture.typeTranslation(QStringLiteral("Courrier"));

    QString proposedSource;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        // The original's header names its language.
        proposedSource = dialog.findChild<QLineEdit*>(QStringLiteral("SourceLanguage"))->text();
        typeLanguages("en", "FR_ca")(dialog);
    };
    windowPart<QAction>(window, "MemoryLanguages1")->trigger();
    QCOMPARE(proposedSource, QStringLiteral("en"));
    QCOMPARE(window.session().memoryLanguages()->target, QStringLiteral("fr-CA"));
    const QString saved = fixture.path("fr.lgb");
    fixture.dialogs.fileNames = {saved};
    QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    window.session().memory().waitForWrites();
    QCOMPARE(lookup(fixture, "Mail", "fr-CA").at(0).unit.translation, QStringLiteral("Courrier"));

    // The choice stays with the saved files.
    window.openFiles({fixture.path("en.lgb"), saved});
    QCOMPARE(window.session().memoryLanguages()->target, QStringLiteral("fr-CA"));

    // One language on both sides is no pair for a memory: OK stays off.
    bool okEnabled = true;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        typeLanguages("de", "DE")(dialog);
        okEnabled =
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
    };
    windowPart<QAction>(window, "MemoryLanguages1")->trigger();
    QVERIFY(!okEnabled);
    QCOMPARE(window.session().memoryLanguages()->target, QStringLiteral("fr-CA"));
}

void MemoryTest::aMemoryThatCannotBeOpenedIsTurnedOffOnce()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // A folder that cannot be made, whoever runs the test: a file is in its way.
    const QString blocked = fixture.writeFile("blocked", "") + "/memory.sqlite";
    fixture.dialogs.fileNames = {blocked};
    windowPart<QAction>(window, "MemoryFile1")->trigger();
    QTRY_COMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY(fixture.dialogs.errors[0].contains(blocked));
    QVERIFY(!window.session().memory().isOn());

    // Translating and saving go on, without another message.
    const QString destination = fixture.writeFile("de.lgb", fileIn("Deutsch", "Post", "Hello"));
    window.openFiles(
        {fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello")), destination});
    fixture.activate();
    fixture.typeTranslation(QStringLiteral("Briefe"));
    QTest::keyClick(window.editLine(), Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    QCOMPARE(fixture.dialogs.errors.size(), 1);
    QCOMPARE(fixture.readFile(destination), fileIn("Deutsch", "Briefe", "Hello"));
    // The setting names the file chosen: the next start tries it again.
    QCOMPARE(QSettings().value(QLatin1String(MemoryCommands::FileSetting)).toString(), blocked);
}

QTEST_MAIN(MemoryTest)
#include "MemoryTest.moc"
