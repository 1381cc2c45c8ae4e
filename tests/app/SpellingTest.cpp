// Spelling in the window, on real files and Debian's German dictionary,
// driven by real keys and clicks: the red lines under the typos of both
// fields, the corrections of the context menu and their undo, the words
// added to the dictionary or ignored, F8 to a misspelled row, and the note
// for a language without a dictionary.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "SessionSpelling.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using Ranges = QList<QPair<int, int>>;

namespace {

// Serves both as a table row and as the number in an item's name, which agree because original()
// writes Item0 to Item6 in order. The row after it must exist too, since a test types there.
constexpr int MisspelledRow = 4;

// Seven items with the texts "Open the file" to "Open the page". The loop bound has to match the
// number of objects.
std::string original(std::string_view language = "English")
{
    LangFileBuilder file(language);
    file.section("FMain");
    const char* const objects[] = {"file", "folder", "mail", "note", "letter", "list", "page"};
    for (int row = 0; row < 7; ++row)
        file.line("Item" + std::to_string(row) + ".\x01=Open the " + objects[row]);
    return file.bytes();
}

// Translates Item1 correctly and the misspelled row with a typo, and leaves the rest out. So row 0
// starts empty, and the table has one spelling error to find. The language goes into the header,
// whatever the texts are written in.
std::string destination(std::string_view language = "Deutsch")
{
    LangFileBuilder file(language);
    file.section("FMain")
        .line("Item1.\x01=Die Datei speichern")
        .line("Item" + std::to_string(MisspelledRow) + ".\x01=Die Dattei speichern");
    return file.bytes();
}

struct Spelling
{
    // Opens the pair, puts the focus in the cell editor on row 0 and waits for the dictionary.
    // Without the wait, a check that expects no red lines could pass simply because no words were
    // checked yet.
    explicit Spelling(std::string_view language = "Deutsch")
    {
        window().openFiles({fixture.writeFile("en.lgb", original()),
                            fixture.writeFile("de.lgb", destination(language))});
        fixture.activate();
        cellEditor()->setFocus();
        waitForDictionary(window());
    }

    // Takes the window as an argument so that it also serves windows made outside this struct. It
    // ends the program on a timeout, because a QVERIFY in a helper would return from the helper
    // alone and let the test go on.
    static void waitForDictionary(TF_LangMain& window)
    {
        if (!QTest::qWaitFor(
                [&window] { return !window.session().spelling().isLoadingDictionary(); }))
            qFatal("the dictionary does not load");
    }

    TF_LangMain& window() { return fixture.window(); }
    LineEditor* cellEditor() { return window().grid()->cellEditor(); }
    // Right-clicks the middle of the character at `position` and waits for the menu.
    QMenu* contextMenu(LineEditor* field, int position)
    {
        // Through the window, which makes the context menu event of the click.
        const QPoint point = field->characterRect(position).center();
        QTest::mouseClick(field->window()->windowHandle(), Qt::RightButton, {},
                          field->mapTo(field->window(), point));
        // The menu opens while events are processed, so the wait has to run the event loop.
        const bool shown = QTest::qWaitFor(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown || !menu)
            qFatal("no context menu");
        return menu;
    }
    // Keeps the menu's order, separators included as empty texts, so that tests can compare
    // positions.
    static QStringList captions(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }
    // The caption has to match exactly, with its & if it has one. The menu must be visible, as the
    // item is clicked with the mouse; the helper returns once the menu has closed.
    static void choose(QMenu* menu, const QString& caption)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QTRY_VERIFY(!menu->isVisible());
                return;
            }
        }
        QFAIL(qPrintable("no menu item " + caption));
    }

    WindowFixture fixture;
};

// Enchant keeps the personal word lists here: the words added stay with the test.
QTemporaryDir enchantConfig;

} // namespace

class SpellingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typosAreUnderlinedInBothFields();
    void suggestionReplacesTheWordAsOneUndoStep();
    void addedWordStaysKnownInANewWindow();
    void ignoredWordIsKnownForThisWindowOnly();
    void nextWarningFindsAMisspelledRow();
    void languageWithoutDictionaryIsSaidOnce();
    void chosenLanguageIsRememberedForTheFile();
};

void SpellingTest::initTestCase()
{
    QVERIFY(enchantConfig.isValid());
    // Set before the first test opens a window, so that Enchant finds the folder when it is first
    // used.
    qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(enchantConfig.path()));
}

void SpellingTest::typosAreUnderlinedInBothFields()
{
    Spelling s;
    // Access keys, placeholders, "&&", numbers and words of the source are
    // never flagged; "Fehlr" is.
    WindowFixture::typeIntoFocus(QStringLiteral("Ö&ffnen %s && 42 file Fehlr %0:s"));
    // The typo starts at 22, counted in the field's own text with each & included: "Ö&ffnen "
    // takes 8 characters, "%s " 3, "&& " 3, "42 " 3 and "file " 5. Fehlr is 5 long.
    const Ranges typo = {{22, 5}};
    QCOMPARE(s.cellEditor()->misspelledInSight(), typo);
    QCOMPARE(s.window().editLine()->misspelledInSight(), typo);

    // Corrected by typing, the line goes.
    WindowFixture::pressKey(Qt::Key_End);
    // Six steps left from the end pass the 5 characters of " %0:s" and the r, so the e typed next
    // turns Fehlr into Fehler.
    for (int key = 0; key < 6; ++key)
        WindowFixture::pressKey(Qt::Key_Left);
    WindowFixture::typeIntoFocus(QStringLiteral("e"));
    QCOMPARE(s.cellEditor()->text(), QStringLiteral("Ö&ffnen %s && 42 file Fehler %0:s"));
    QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges());
    QCOMPARE(s.window().editLine()->misspelledInSight(), Ranges());
}

void SpellingTest::suggestionReplacesTheWordAsOneUndoStep()
{
    Spelling s;
    // The item's access key stays in the corrected word.
    WindowFixture::typeIntoFocus(QStringLiteral("Die &Dattei speichern"));
    // Position 6 is the a of Dattei, as the & at 4 counts as a character. The click goes to the
    // edit line, while the result is checked in the cell editor too.
    QMenu* menu = s.contextMenu(s.window().editLine(), 6);
    const QStringList captions = Spelling::captions(menu);
    const qsizetype datei = captions.indexOf(QStringLiteral("Datei"));
    QVERIFY2(datei >= 0, qPrintable(captions.join(u'|')));
    // The suggestions, at most eight, come before the editing commands.
    QVERIFY(captions.indexOf(QStringLiteral("Add to Dictionary")) <= 10);
    QVERIFY(captions.indexOf(QStringLiteral("Ignore")) < captions.indexOf(QStringLiteral("&Undo")));
    Spelling::choose(menu, QStringLiteral("Datei"));
    QCOMPARE(s.fixture.cell(TranslationTable::TranslationColumn, 0),
             QStringLiteral("Die &Datei speichern"));
    QCOMPARE(s.cellEditor()->text(), QStringLiteral("Die &Datei speichern"));
    QCOMPARE(s.window().editLine()->misspelledInSight(), Ranges());

    // The undo key goes to the focused widget, so the focus is put in the field first.
    s.window().editLine()->setFocus();
    WindowFixture::pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.fixture.cell(TranslationTable::TranslationColumn, 0),
             QStringLiteral("Die &Dattei speichern"));
    // The typing before it is a step of its own.
    WindowFixture::pressKey(Qt::Key_Z, Qt::ControlModifier);
    // Item0 has no translation in the file, so undoing the typing leaves the cell empty.
    QCOMPARE(s.fixture.cell(TranslationTable::TranslationColumn, 0), QString());
}

void SpellingTest::addedWordStaysKnownInANewWindow()
{
    // A made-up word of eight letters, so it is flagged as {0, 8} until it is added.
    const QString word = QStringLiteral("Lgbwortx");
    {
        Spelling s;
        WindowFixture::typeIntoFocus(word);
        QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges({{0, 8}}));
        Spelling::choose(s.contextMenu(s.cellEditor(), 2), QStringLiteral("Add to Dictionary"));
        QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges());
    }
    // A new window with its own session; it can know the word just from the personal list kept in
    // the test's Enchant folder.
    Spelling again;
    WindowFixture::typeIntoFocus(word);
    QCOMPARE(again.cellEditor()->misspelledInSight(), Ranges());
}

void SpellingTest::ignoredWordIsKnownForThisWindowOnly()
{
    // Not the word of the test before, which stays in the personal list for the rest of the run.
    // Ignorwortx starts at 4 after "Die " and has ten letters, hence the {4, 10} below.
    const QString text = QStringLiteral("Die Ignorwortx");
    {
        Spelling s;
        WindowFixture::typeIntoFocus(text);
        Spelling::choose(s.contextMenu(s.cellEditor(), 6), QStringLiteral("Ignore"));
        QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges());
        // The same text in the next row shows that the word is ignored throughout the window, not
        // just where the menu was used.
        WindowFixture::pressKey(Qt::Key_Down);
        WindowFixture::typeIntoFocus(text);
        QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges());
    }
    Spelling again;
    WindowFixture::typeIntoFocus(text);
    QCOMPARE(again.cellEditor()->misspelledInSight(), Ranges({{4, 10}}));
}

void SpellingTest::nextWarningFindsAMisspelledRow()
{
    Spelling s;
    // The table is checked while the window waits for input.
    QTRY_VERIFY(!s.window().session().spelling().isCheckingTable());
    // From row 0 this passes the correct translation in row 1 and the empty rows 2 and 3.
    WindowFixture::pressKey(Qt::Key_F8);
    QCOMPARE(s.window().currentTableRow(), MisspelledRow);
    const QString findings = windowPart<ReadingPane>(s.window())->findingsText();
    QVERIFY2(findings.contains(QStringLiteral("misspelled \"Dattei\" (suggestions: ")) &&
                 findings.contains(QStringLiteral("Datei")),
             qPrintable(findings));
    // A typo typed into another row is found at once.
    WindowFixture::pressKey(Qt::Key_Down);
    // Set up before the typing so that no change is missed.
    QSignalSpy cellChanges(s.window().grid()->model(), &QAbstractItemModel::dataChanged);
    WindowFixture::typeIntoFocus(QStringLiteral("Falsch geschriebn"));
    // Its warning mark follows once the typing pauses.
    QTRY_VERIFY(
        std::any_of(cellChanges.begin(), cellChanges.end(), [](const QList<QVariant>& change) {
            // The third argument of dataChanged lists the changed roles. Looking for the
            // decoration role tells the new warning mark from the signals for the text itself.
            return change.at(2).value<QList<int>>().contains(Qt::DecorationRole);
        }));
    // From row 5 back to the old typo in row 4; F8 then has to stop at row 5, the one just typed.
    WindowFixture::pressKey(Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(s.window().currentTableRow(), MisspelledRow);
    WindowFixture::pressKey(Qt::Key_F8);
    QCOMPARE(s.window().currentTableRow(), MisspelledRow + 1);
}

void SpellingTest::languageWithoutDictionaryIsSaidOnce()
{
    const QString note = QStringLiteral("No spelling dictionary for Polski.");
    WindowFixture fixture;
    QStatusBar* statusBar = fixture.window().statusBar();
    QStringList notes;
    // Collects each message as it appears, because currentMessage() would miss a note that another
    // message has replaced.
    QObject::connect(statusBar, &QStatusBar::messageChanged, statusBar,
                     [&notes](const QString& text) { notes << text; });
    const QStringList files = {fixture.writeFile("en.lgb", original()),
                               fixture.writeFile("pl.lgb", destination("Polski"))};
    fixture.window().openFiles(files);
    fixture.activate();
    // Dattei would be flagged in a German file. With no dictionary for the language nothing is,
    // right or wrong.
    WindowFixture::typeIntoFocus(QStringLiteral("Plik Dattei"));
    QCOMPARE(fixture.window().grid()->cellEditor()->misspelledInSight(), Ranges());
    // Opening the same files a second time must not repeat the note, so its count stays at 1.
    fixture.window().openFiles(files);
    QCOMPARE(notes.count(note), 1);
}

void SpellingTest::chosenLanguageIsRememberedForTheFile()
{
    // Opens the language menu by itself, since choose() needs a visible menu to click, then waits
    // until the dictionary of the new language is loaded.
    const auto chooseLanguage = [](TF_LangMain& window, const QString& caption) {
        QMenu* languages = windowPart<QMenu>(window, "M_spellingLanguage");
        languages->popup(window.geometry().center());
        QTRY_VERIFY(languages->isVisible());
        Spelling::choose(languages, caption);
        Spelling::waitForDictionary(window);
    };
    Spelling s;
    WindowFixture::typeIntoFocus(QStringLiteral("Die Datei"));
    QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges());
    // The choice overrides the Deutsch of the header. Die is an English word as well, so Datei
    // alone is flagged, at 4 with 5 letters.
    chooseLanguage(s.window(), QStringLiteral("en_US"));
    QCOMPARE(s.cellEditor()->misspelledInSight(), Ranges({{4, 5}}));

    // The choice goes with the file to its new name.
    const QString copy = s.fixture.path(QStringLiteral("copy.lgb"));
    s.fixture.runWithFile(windowPart<QAction>(s.window(), "M_savedestas"), copy);
    s.fixture.endWindow();
    // Built without a fixture of its own, because it opens the files of the first one. It is given
    // that fixture's dialogs before a file is opened, so questions go to them and not to the
    // screen.
    TF_LangMain again;
    again.setUserDialogs(s.fixture.dialogs);
    again.show();
    again.openFiles({s.fixture.path(QStringLiteral("en.lgb")), copy});
    Spelling::waitForDictionary(again);
    QCOMPARE(again.session().spelling().language(), QStringLiteral("en_US"));
    // Gives up the choice, so the language comes from the header again: Deutsch, which is de_DE.
    chooseLanguage(again, QStringLiteral("As in the &Header"));
    QCOMPARE(again.session().spelling().language(), QStringLiteral("de_DE"));
}

QTEST_MAIN(SpellingTest)
#include "SpellingTest.moc"
