// The code page the user chooses and the PO and XLIFF files of the Tools menu, in the
// window, on real files.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

// "Привет" and "Мир" in code page 1251.
const std::string Privet = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string Mir = "\xCC\xE8\xF0";

// The text is in code page 1251 whatever language is passed, so "English" gives a file with
// nothing pointing to 1251, while "Russian" gives one whose language can suggest it.
std::string russianFile(std::string_view language)
{
    LangFileBuilder file(language);
    file.section("FMain").line(".Caption=" + Privet).line("BtnOK.\x01=" + Mir);
    return file.bytes();
}

// The caption must match the menu text exactly. A caption that isn't there ends the whole run
// through qFatal, so callers use the result without a null check.
QAction* codePageAction(TF_LangMain& window, const QString& caption)
{
    for (QAction* action : windowPart<QMenu>(window, "M_codePage")->actions()) {
        if (action->text() == caption)
            return action;
    }
    qFatal("no code page %s", qPrintable(caption));
}

QToolButton* codePageField(TF_LangMain& window)
{
    return window.statusBar()->findChild<QToolButton*>("CodePageField");
}

} // namespace

class ToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void chosenCodePageRedecodesAndIsRemembered();
    void headerLanguageSuggestsItsCodePage();
    void poExportAndImportThroughTheToolsMenu();
    void poExportListsTheRowsItLeavesOut();
    void xliffExportAndImportThroughTheToolsMenu();
};

// Qt Test runs this before each test function, so a code page remembered in one test can't decide
// how files open in the next.
void ToolsTest::init()
{
    QLocale::setDefault(QLocale::c()); // 1252 unless chosen otherwise
    QSettings().clear();
}

void ToolsTest::chosenCodePageRedecodesAndIsRemembered()
{
    WindowFixture fixture;
    const QString russian = fixture.writeFile("ru.lgb", russianFile("English"));
    const QString other = fixture.writeFile("other.lgb", russianFile("English"));
    fixture.window().openFiles({russian});
    // Latin-1 can stand in for 1252 here because the two agree from 0xA0 up, and all six bytes lie
    // in that range.
    QCOMPARE(fixture.cell(2, 0), QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2"));
    QVERIFY(codePageField(fixture.window())->text().startsWith("1252 Western European"));

    // The file is not opened again: the same bytes must now read as Cyrillic in both the source
    // column (2) and the translation column (3).
    codePageAction(fixture.window(), "1251 Cyrillic")->trigger();
    QCOMPARE(fixture.cell(2, 0), QString::fromUtf8("Привет"));
    QCOMPARE(fixture.cell(3, 1), QString::fromUtf8("Мир"));
    QVERIFY(codePageField(fixture.window())->text().startsWith("1251 Cyrillic"));
    QVERIFY(codePageAction(fixture.window(), "1251 Cyrillic")->isChecked());
    // Only the view changed: the bytes stay, and nothing is to be saved.
    QCOMPARE(fixture.window().document().table().cell(3, 0), Privet);
    QVERIFY(!fixture.window().typingFlags().modified);
    // Typed text is encoded in the chosen code page.
    fixture.typeTranslation(QString::fromUtf8("Пока"));
    // One byte per letter shows that 1251 was used. UTF-8 would have stored eight bytes for these
    // four letters.
    QCOMPARE(fixture.window().document().table().cell(3, 0), "\xCF\xEE\xEA\xE0");
    fixture.endWindow(); // a window still holding the file would be asked about

    // The settings are cleared between tests, not between windows, so this second window starts
    // with what the first one left behind.
    WindowFixture again;
    again.window().openFiles({russian});
    QCOMPARE(again.cell(2, 0), QString::fromUtf8("Привет"));
    // This file has the same bytes and language as the first and differs only in its path, so the
    // remembered choice must belong to the file and not to the program.
    again.window().openFiles({other}); // no choice of its own: the default
    QCOMPARE(again.cell(2, 0), QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2"));
}

void ToolsTest::headerLanguageSuggestsItsCodePage()
{
    WindowFixture fixture;
    fixture.window().openFiles({fixture.writeFile("ru.lgb", russianFile("Russian"))});
    QToolButton* field = codePageField(fixture.window());
    // The hint only suggests: the text is still decoded as 1252 until the user clicks the field.
    QCOMPARE(field->text(), QStringLiteral("1252 Western European - Russian usually uses 1251: "
                                           "click to switch"));
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("1251 Cyrillic"));
    QCOMPARE(fixture.cell(2, 0), QString::fromUtf8("Привет"));
}

void ToolsTest::poExportAndImportThroughTheToolsMenu()
{
    WindowFixture fixture;
    const QString russian = fixture.writeFile("ru.lgb", russianFile("Russian"));
    fixture.window().openFiles({russian});
    // The export writes decoded text, so the code page has to be right first. Left at 1252, the PO
    // file would hold accented Latin letters in place of "Мир".
    codePageAction(fixture.window(), "1251 Cyrillic")->trigger();

    const QString po = fixture.path("ru.po");
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "ExportPo1"), po);
    std::string text = fixture.readFile(po);
    // Source and translation are equal because a single file was opened and fills both columns.
    QVERIFY(text.find("msgctxt \"FMain|BtnOK.Caption\"\nmsgid \"Мир\"\nmsgstr \"Мир\"") !=
            std::string::npos);

    const std::string from = "msgid \"Мир\"\nmsgstr \"Мир\"";
    // The size counts UTF-8 bytes, as find() and replace() do. The check above makes sure the text
    // is there; with npos, replace() would throw.
    text.replace(text.find(from), from.size(), "msgid \"Мир\"\nmsgstr \"Свет\"");
    // No row of the table has this context, so the import must report the entry and still take the
    // others.
    text += "\nmsgctxt \"FGone|X\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    fixture.writeFile("edited.po", text);
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "ImportPo1"),
                        fixture.path("edited.po"));
    QCOMPARE(fixture.cell(3, 1), QString::fromUtf8("Свет"));
    QCOMPARE(fixture.window().document().table().cell(3, 1), "\xD1\xE2\xE5\xF2");
    QVERIFY(fixture.window().typingFlags().modified);
    // Exactly one list also shows that the export before it had no rows to report.
    QCOMPARE(fixture.dialogs.messageLists.size(), std::size_t(1));
    QVERIFY(fixture.dialogs.messageLists[0].join("").contains("FGone|X"));
    QCOMPARE(fixture.dialogs.messageTitles, QStringList{"Entries not imported"});

    // The msgstr lacks its closing quote, so the file can't be parsed. The error must begin with
    // the path and a colon, and the cell must keep the text of the import before.
    fixture.writeFile("broken.po", "msgid \"a\"\nmsgstr \"b\n");
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "ImportPo1"),
                        fixture.path("broken.po"));
    QCOMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY(fixture.dialogs.errors[0].startsWith(fixture.path("broken.po") + ":"));
    QCOMPARE(fixture.cell(3, 1), QString::fromUtf8("Свет"));
}

void ToolsTest::poExportListsTheRowsItLeavesOut()
{
    WindowFixture fixture;
    LangFileBuilder file;
    // The escape ends at "z" because that is no hex digit; a letter from a to f there would become
    // part of the number.
    file.section("FMain").line(".Caption=a\x04z").line(".Hint=Tip");
    fixture.window().openFiles({fixture.writeFile("en.lgb", file.bytes())});

    const QString po = fixture.path("en.po");
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "ExportPo1"), po);

    QCOMPARE(fixture.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(fixture.dialogs.messageLists[0],
             QStringList{"Item \"FMain|.Caption\" left out: a PO file cannot hold byte 0x04"});
    QCOMPARE(fixture.dialogs.messageTitles, QStringList{"Rows not exported"});
    const std::string text = fixture.readFile(po);
    // The row is left out whole, not written with the byte removed, and the other row is still
    // exported.
    QVERIFY(text.find("FMain|.Caption") == std::string::npos);
    QVERIFY(text.find("msgctxt \"FMain|.Hint\"\nmsgid \"Tip\"") != std::string::npos);
}

// After an update, .Caption's source changed and its translation is to be
// reviewed: the export says so in either version.
void ToolsTest::xliffExportAndImportThroughTheToolsMenu()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    LangFileBuilder oldOriginal;
    oldOriginal.section("FMain").line(".Caption=Mail").line(".Hint=Send");
    LangFileBuilder oldTranslation("Polski");
    oldTranslation.section("FMain").line(".Caption=Poczta").line(".Hint=Wyslij");
    LangFileBuilder newOriginal;
    newOriginal.section("FMain").line(".Caption=Mail box").line(".Hint=Send");
    // The new original has to be in the window before the update runs, since the two older files
    // are merged against it.
    fixture.runWithFile(windowPart<QAction>(window, "M_openorig"),
                        fixture.writeFile("en2.lgb", newOriginal.bytes()));
    // The order matters: first the older original, then its translation.
    fixture.dialogs.fileNames = {fixture.writeFile("en1.lgb", oldOriginal.bytes()),
                                 fixture.writeFile("pl1.lgb", oldTranslation.bytes())};
    windowPart<QAction>(window, "UpdateFromOlder1")->trigger();
    QCOMPARE(fixture.cell(3, 0), "Poczta");

    // The choice is matched with its ampersand, the mark of the access key in the button's text.
    fixture.dialogs.choices = {"XLIFF &2.0"};
    fixture.runWithFile(windowPart<QAction>(window, "ExportXliff1"), fixture.path("pl2.xlf"));
    const std::string version2 = fixture.readFile(fixture.path("pl2.xlf"));
    // XLIFF 2.0 has no review state like that of 1.2, so the changed row goes out as "initial"
    // here and as "needs-review-translation" below. The note with the old source is in both.
    QVERIFY(version2.find("<note>Old source: Mail</note>\n    </notes>\n    <segment "
                          "state=\"initial\">") != std::string::npos);

    fixture.dialogs.choices = {"XLIFF &1.2"};
    const QString xliff = fixture.path("pl.xlf");
    fixture.runWithFile(windowPart<QAction>(window, "ExportXliff1"), xliff);
    std::string text = fixture.readFile(xliff);
    QVERIFY(text.find("<target state=\"needs-review-translation\">Poczta</target>") !=
            std::string::npos);
    QVERIFY(text.find("<note>Old source: Mail</note>") != std::string::npos);
    QVERIFY(text.find("<target state=\"translated\">Wyslij</target>") != std::string::npos);

    // Both words are six bytes long, hence the 6. The first match is replaced, which has to be the
    // one in the target element.
    text.replace(text.find("Poczta"), 6, "Skrzynka");
    text.replace(text.find("Wyslij"), 6, "Wyslij teraz");
    // A length of 0 inserts without removing anything, so the unknown unit becomes the last one in
    // the first group.
    text.replace(text.find("</group>"), 0,
                 "<trans-unit id=\"FGone|X\"><source>x</source><target>y</target></trans-unit>");
    fixture.writeFile("edited.xlf", text);
    fixture.runWithFile(windowPart<QAction>(window, "ImportXliff1"), fixture.path("edited.xlf"));
    QCOMPARE(fixture.cell(3, 0), "Skrzynka");
    QCOMPARE(fixture.cell(3, 1), "Wyslij teraz");
    // Only the latest message counts here, whatever the update and the exports showed before it.
    QCOMPARE(fixture.dialogs.messageTitles.back(), "Units not imported");
    QVERIFY(fixture.dialogs.messageLists.back().join("").contains("FGone|X"));

    // One step takes back the whole import.
    QCOMPARE(window.session().undoStack().undoText(), "Import from XLIFF");
    QTest::keyClick(window.grid()->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture.cell(3, 0), "Poczta");
    QCOMPARE(fixture.cell(3, 1), "Wyslij");

    // Cut short after a unit that would be taken: the table stays as it is.
    const std::size_t firstEnd = text.find("</trans-unit>");
    // The cut falls just before the second closing tag: the first unit, with "Skrzynka", is
    // complete and the second is left open. An import that wrote each unit as it was read would
    // already have changed row 0.
    const std::string broken = text.substr(0, text.find("</trans-unit>", firstEnd + 1));
    fixture.writeFile("broken.xlf", broken);
    fixture.runWithFile(windowPart<QAction>(window, "ImportXliff1"), fixture.path("broken.xlf"));
    // The parser fails at the end of the text, so the line it reports is the number of line breaks
    // plus one.
    const auto lastLine = std::count(broken.begin(), broken.end(), '\n') + 1;
    QCOMPARE(fixture.dialogs.errors,
             QStringList{fixture.path("broken.xlf") +
                         QString(":%1: Premature end of document.").arg(lastLine)});
    QCOMPARE(fixture.cell(3, 0), "Poczta");
}

QTEST_MAIN(ToolsTest)
#include "ToolsTest.moc"
