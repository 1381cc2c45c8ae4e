// Filling the window's translation memory from files and taking units out of
// it: pairs of language files, TMX in and out, and the concordance, through
// the menus on real files.
#include "FileNames.h"
#include "LangFileBuilder.h"
#include "MemorySearchDialog.h"
#include "StringGrid.h"
#include "TmxFile.h"
#include "TranslationMemory.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

namespace {

// BtnOK has the text OK whatever the language, so in a pair of these files its row counts as
// untranslated and gives no unit.
std::string fileIn(std::string_view language, std::string_view mail, std::string_view hello)
{
    LangFileBuilder file(language);
    file.section("FMain").line(".Caption=" + std::string(mail)).line("BtnOK.\x01=OK");
    file.section(".ResStrings").line("SHello=" + std::string(hello));
    return file.bytes();
}

using Texts = std::vector<std::pair<QString, QString>>;

// Source and translation of the memory's units of a pair (empty: any).
Texts unitsOf(const WindowFixture& fixture, const QString& target = {})
{
    Texts texts;
    // Opens the memory by its path, so the tests see what was stored and not what the window
    // shows. The order is that of forEachUnit, and the comparisons depend on it.
    TranslationMemory(fixture.memoryFile()).forEachUnit({}, target, [&](const MemoryUnit& unit) {
        texts.emplace_back(unit.source, unit.translation);
    });
    return texts;
}

void fill(const WindowFixture& fixture, const std::vector<MemoryUnit>& units)
{
    TranslationMemory(fixture.memoryFile()).add(units);
}

// The source language is fixed to "en"; only the target varies, so two units with one source can
// differ by target alone.
MemoryUnit unit(const QString& source, const QString& translation, const QString& target = "de")
{
    MemoryUnit unit;
    unit.source = source;
    unit.translation = translation;
    unit.sourceLanguage = QStringLiteral("en");
    unit.targetLanguage = target;
    return unit;
}

QString statusNote(const TF_LangMain& window)
{
    return windowPart<QStatusBar>(window)->currentMessage();
}

std::string tmx(const std::string& units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
           "<header srclang=\"en\" datatype=\"plaintext\"/>\n<body>\n" +
           units + "</body>\n</tmx>\n";
}

// The texts go in as they are, so a caller can pass inline elements, and must escape & and <
// itself where they are meant as text.
std::string tu(const std::string& source, const std::string& translation)
{
    return "<tu><tuv xml:lang=\"en\"><seg>" + source + "</seg></tuv><tuv xml:lang=\"de\"><seg>" +
           translation + "</seg></tuv></tu>\n";
}

// The source and target segments of each unit of a TMX file, as a reader
// of another tool sees them.
Texts tmxUnits(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    Texts texts;
    QStringList segments;
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText raises an error on a child element, so a segment with inline markup
        // would make the whole result empty.
        if (xml.isStartElement() && xml.name() == u"seg")
            segments << xml.readElementText();
        if (xml.isEndElement() && xml.name() == u"tu") {
            // Relies on the source segment coming before the target. A missing segment becomes an
            // empty string, which a comparison then shows as a difference.
            texts.emplace_back(segments.value(0), segments.value(1));
            segments.clear();
        }
    }
    // An error anywhere drops the units already read, so a file that is cut off cannot pass for a
    // shorter one.
    return xml.hasError() ? Texts{} : texts;
}

} // namespace

// The tests trigger menu actions while fixture.dialogs supplies the file names and collects the
// errors. The outcome is then checked in the stored memory, the written files, the status bar and
// the table.
class MemoryFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function. Settings outlive a window, so without this one
    // test's choices could reach the next.
    void init() { QSettings().clear(); }
    void addedFilesPutTheirTranslatedRowsIntoTheMemory();
    void tmxImportKeepsTheTextAndLeavesTheWindowAlive();
    void damagedTmxIsRefusedWithItsLineAndAddsNothing();
    void exportWritesThePairOfTheFilesOpenOrAll();
    void searchMarksTheHitsAndTakesATranslationIntoTheRow();
};

// Triggers one action three times on one memory: a pair whose headers name both languages, a pair
// where the target must be asked, and a pair with an unreadable file. The units add up over the
// runs: two German, one French, then none.
void MemoryFilesTest::addedFilesPutTheirTranslatedRowsIntoTheMemory()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // The open pair differs from the pair added later (Briefe against Post, Hi against Hello), so
    // units taken from the wrong files, or a change to the open table, would show.
    const QString openOriginal = fixture.writeFile("open-en.lgb", fileIn("English", "Mail", "Hi"));
    const QString openDestination =
        fixture.writeFile("open-de.lgb", fileIn("Deutsch", "Briefe", "Hi"));
    window.openFiles({openOriginal, openDestination});
    const QString original = fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello"));
    const QString german = fixture.writeFile("de.lgb", fileIn("Deutsch", "Post", "Hallo"));
    QAction* addFiles = windowPart<QAction>(window, "AddFilesToMemory1");

    fixture.dialogs.fileNames = {original, german};
    addFiles->trigger();
    QCOMPARE(fixture.dialogs.modalCount, 0); // the headers name the languages
    QCOMPARE(unitsOf(fixture, "de"), Texts({{"Mail", "Post"}, {"Hello", "Hallo"}}));
    TranslationMemory memory(fixture.memoryFile());
    // The origin is the destination file's name without its folder.
    QCOMPARE(memory.lookup("Mail", "en", "de", 100).at(0).unit.originFile, "de.lgb");
    QVERIFY2(statusNote(window).contains("2 units, 2 new"), qPrintable(statusNote(window)));
    // The files open stay as they were.
    QCOMPARE(window.document().FDestFileName(), toFileName(openDestination));
    QCOMPARE(fixture.cell(TranslationTable::TranslationColumn, 0), QStringLiteral("Briefe"));
    QVERIFY(!window.session().isModified());

    // A destination still with the original's header: its language is asked.
    const QString french = fixture.writeFile("fr.lgb", fileIn("English", "Courrier", "Hello"));
    fixture.dialogs.fileNames = {original, french};
    QString proposedSource;
    // Runs while trigger() is still inside the dialog, in place of the user. The proposed source
    // is kept for a check after trigger() returns, because a check that fails in the lambda leaves
    // only the lambda.
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        proposedSource = dialog.findChild<QLineEdit*>("SourceLanguage")->text();
        auto* target = dialog.findChild<QLineEdit*>("TargetLanguage");
        QVERIFY(target->text().isEmpty());
        WindowFixture::typeText(target, "fr");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    addFiles->trigger();
    QCOMPARE(proposedSource, QStringLiteral("en"));
    // Hello reads the same in both files and so counts as untranslated; only Mail gives a unit.
    QCOMPARE(unitsOf(fixture, "fr"), Texts({{"Mail", "Courrier"}}));

    // A file that is not a language file is named, and nothing is added.
    const QString notLanguage = fixture.writeFile("notes.txt", "just text");
    // The first file of the pair is a good one, so this also shows that one bad file stops the
    // whole pair.
    fixture.dialogs.fileNames = {original, notLanguage};
    addFiles->trigger();
    QCOMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY(fixture.dialogs.errors[0].contains(notLanguage));
    // Two German units and one French one from the runs before.
    QCOMPARE(unitsOf(fixture).size(), std::size_t(3));
}

// Checks two things in one import: what becomes of inline elements in a segment, and that events
// are still handled while a large file is read.
void MemoryFilesTest::tmxImportKeepsTheTextAndLeavesTheWindowAlive()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // Enough units that the import takes a while.
    std::string units = tu("Click <hi>Save</hi> <ph x=\"1\">&lt;b&gt;</ph>now",
                           "Klicken Sie <ph x=\"1\">&lt;b&gt;</ph>jetzt auf <hi>Speichern</hi>");
    // The numbers make the units distinct, so none replaces another: 20000 here and the one above
    // make the 20001 that are all reported as new.
    for (int i = 0; i < 20000; ++i)
        units += tu("Message number " + std::to_string(i), "Nachricht " + std::to_string(i));
    const QString file = fixture.writeFile("other.tmx", tmx(units));

    // While the import runs the window's events go on, under a modal progress dialog.
    QString modalDuringImport;
    // A zero timer fires only once events are processed, and trigger() does not return before the
    // import is over. If the import handled no events, the name would stay empty and the check
    // below would fail.
    QTimer::singleShot(0, &window, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modalDuringImport = QString::fromLatin1(modal->metaObject()->className());
    });
    fixture.dialogs.fileNames = {file};
    windowPart<QAction>(window, "ImportTmx1")->trigger();
    QVERIFY(fixture.dialogs.errors.isEmpty());
    QVERIFY2(modalDuringImport.contains("ProgressDialog"), qPrintable(modalDuringImport));
    // The progress dialog must be gone too, or it would go on blocking the window.
    QVERIFY(!QApplication::activeModalWidget());

    TranslationMemory memory(fixture.memoryFile());
    // The text inside hi stays, while ph goes with its content: "Click ", "Save", " " and "now"
    // join to "Click Save now". The lookup finds the unit by this plain text.
    const MemoryUnit imported = memory.lookup("Click Save now", "en", "de", 100).at(0).unit;
    QCOMPARE(imported.translation, QStringLiteral("Klicken Sie jetzt auf Speichern"));
    QCOMPARE(imported.originFile, QStringLiteral("other.tmx"));
    QCOMPARE(unitsOf(fixture).size(), std::size_t(20001));
    QVERIFY2(statusNote(window).contains("20001 units, 20001 new"), qPrintable(statusNote(window)));
}

void MemoryFilesTest::damagedTmxIsRefusedWithItsLineAndAddsNothing()
{
    const std::string whole = tmx(tu("One", "Eins") + tu("Two", "Zwei") + tu("Three", "Drei"));
    const struct
    {
        const char* name;
        std::string content;
        int line; // where the reader stops
        const char* reason;
    } cases[] = {
        {"cut halfway", whole.substr(0, whole.find("Two")), 6, "end of document"},
        {"not TMX", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", 2, "not a TMX file"},
    };
    for (const auto& test : cases) {
        // A fixture for each case keeps the count of errors at one and the memory at the single
        // unit put in here.
        WindowFixture fixture;
        fill(fixture, {unit("Kept", "Behalten")});
        const QString file = fixture.writeFile("bad.tmx", test.content);
        fixture.dialogs.fileNames = {file};
        windowPart<QAction>(fixture.window(), "ImportTmx1")->trigger();
        QCOMPARE(fixture.dialogs.errors.size(), 1);
        const QString error = fixture.dialogs.errors[0];
        // The message begins with the path and the line, as in "bad.tmx:6:" after the folder, so
        // the user can go to the place.
        QVERIFY2(error.startsWith(file + ":" + QString::number(test.line) + ":"),
                 qPrintable(error));
        QVERIFY2(error.contains(test.reason, Qt::CaseInsensitive), qPrintable(error));
        // In the cut file unit One was complete before the reader stopped, yet it must not be
        // stored: an import adds its units entirely or not at all.
        QCOMPARE(unitsOf(fixture), Texts({{"Kept", "Behalten"}}));
    }
}

// Exports the same memory twice, first without open files and then with a pair open, and reads the
// results with an XML reader that knows nothing of TmxFile.
void MemoryFilesTest::exportWritesThePairOfTheFilesOpenOrAll()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // Mail appears with two targets to show that the language pair, not the source text, decides
    // what is exported. The third unit has & and < to test the escaping.
    fill(fixture, {unit("Mail", "Post"), unit("Mail", "Courrier", "fr"),
                   unit("Save & <close>", "Speichern & <schließen>")});
    QAction* exportTmx = windowPart<QAction>(window, "ExportTmx1");

    // No files open: the whole memory.
    const QString all = fixture.path("all.tmx");
    fixture.dialogs.fileNames = {all};
    exportTmx->trigger();
    QCOMPARE(tmxUnits(all), Texts({{"Mail", "Post"},
                                   {"Mail", "Courrier"},
                                   {"Save & <close>", "Speichern & <schließen>"}}));
    QVERIFY2(statusNote(window).contains("all 3 units"), qPrintable(statusNote(window)));

    // English to German files open: their pair only.
    window.openFiles({fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello")),
                      fixture.writeFile("de.lgb", fileIn("Deutsch", "Post", "Hallo"))});
    const QString german = fixture.path("de.tmx");
    fixture.dialogs.fileNames = {german};
    exportTmx->trigger();
    // The French Mail is left out, since the headers English and Deutsch stand for en and de.
    QCOMPARE(tmxUnits(german),
             Texts({{"Mail", "Post"}, {"Save & <close>", "Speichern & <schließen>"}}));
    QVERIFY2(statusNote(window).contains("2 units (en to de)"), qPrintable(statusNote(window)));
    QVERIFY(fixture.dialogs.errors.isEmpty());

    // What is written reads back into another memory.
    TranslationMemory copy(fixture.path("copy.sqlite"));
    // The copy starts as a memory at another path, so the unit looked up next can only come from
    // the exported file. It also shows that escaping and reading back cancel out.
    TmxFile::Import(german, copy);
    QCOMPARE(copy.lookup("Save & <close>", "en", "de", 100).at(0).unit.translation,
             QStringLiteral("Speichern & <schließen>"));
}

// Runs several searches in one dialog and takes hits into the same row, so each step starts from
// the text that the one before left there.
void MemoryFilesTest::searchMarksTheHitsAndTakesATranslationIntoTheRow()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // The Chinese translation is there for the last step, where it must be refused.
    fill(fixture, {unit("Save file", "Datei speichern"), unit("Save all", "Alle speichern"),
                   unit("Open file", "Datei öffnen"), unit("Save as", "中文")});
    window.openFiles({fixture.writeFile("en.lgb", fileIn("English", "Mail", "Hello")),
                      fixture.writeFile("de.lgb", fileIn("Deutsch", "Post", "Hello"))});
    fixture.activate();
    // Rows count from 0 across the sections: .Caption, BtnOK, SHello.
    window.grid()->setCurrentRow(2); // SHello
    const int row = window.currentTableRow();
    // Counted before the dialog opens, so that taking a translation can be shown to add exactly
    // one step.
    const int steps = window.session().undoStack().count();

    windowPart<QAction>(window, "SearchMemory1")->trigger();
    auto* dialog = windowPart<MemorySearchDialog>(window);
    QVERIFY(dialog->isVisible());
    auto* words = dialog->findChild<QLineEdit*>("SearchWords");
    auto* results = dialog->findChild<QTreeView*>("SearchResults");
    QAbstractItemModel* found = results->model();
    // Selecting all first makes the typed text replace the last search instead of adding to it.
    // Return starts the search.
    const auto search = [&](const QString& text) {
        words->setFocus();
        words->selectAll();
        WindowFixture::typeText(words, text);
        QTest::keyClick(words, Qt::Key_Return);
    };

    // Words in any order, in any case, in the source or the translation.
    search("FILE sav");
    // Both words must be found: "Save all" lacks "file" and "Open file" lacks "sav". The start of
    // a word is enough, so "sav" finds Save, and the mark covers just those letters in the case of
    // the text.
    QCOMPARE(found->rowCount(), 1);
    QCOMPARE(found->index(0, MemorySearchDialog::SourceColumn)
                 .data(MemorySearchDialog::MarkedTextRole)
                 .toString(),
             QStringLiteral("<b>Sav</b>e <b>file</b>"));
    QCOMPARE(found->index(0, MemorySearchDialog::LanguagesColumn).data().toString(),
             QStringLiteral("en → de"));
    search("datei");
    // No source contains the word; the hits come from the translations "Datei speichern" and
    // "Datei öffnen", in the order they were added.
    QCOMPARE(found->rowCount(), 2);
    QCOMPARE(found->index(1, MemorySearchDialog::TranslationColumn)
                 .data(MemorySearchDialog::MarkedTextRole)
                 .toString(),
             QStringLiteral("<b>Datei</b> öffnen"));

    // A double click takes the translation, as one step that undoes.
    const QRect second = results->visualRect(found->index(1, MemorySearchDialog::SourceColumn));
    // The events go to the viewport because visualRect gives its coordinates. The plain click
    // comes first, as it does with a real mouse, and must not take the translation as a further
    // step: the count below allows one.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(fixture.cell(TranslationTable::TranslationColumn, row),
             QStringLiteral("Datei öffnen"));
    QCOMPARE(window.session().undoStack().count(), steps + 1);
    // Brings back the file's own text, so the next step cannot pass on what this one left.
    window.session().undo();
    QCOMPARE(fixture.cell(TranslationTable::TranslationColumn, row), QStringLiteral("Hello"));

    // A phrase, and Enter on the result chosen.
    search("\"save all\"");
    QCOMPARE(found->rowCount(), 1);
    // The search leaves the focus in the words field. No row is picked here, so Return must act on
    // a result that the search itself made current.
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(fixture.cell(TranslationTable::TranslationColumn, row),
             QStringLiteral("Alle speichern"));
    QVERIFY(dialog->isVisible()); // open for the next search

    // A translation the code page cannot hold is refused.
    search("save as");
    QCOMPARE(found->rowCount(), 1);
    // Sent straight to the results, whatever has the focus.
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(fixture.dialogs.errors.size(), 1);
    QVERIFY2(fixture.dialogs.errors[0].contains("中文"), qPrintable(fixture.dialogs.errors[0]));
    // The row keeps the translation taken before, with nothing of the refused one written, not
    // even replacement characters.
    QCOMPARE(fixture.cell(TranslationTable::TranslationColumn, row),
             QStringLiteral("Alle speichern"));
}

// Makes the application object and runs the private slots as tests. They are found through the
// meta-object, and since the class stands in a .cpp file, moc's file has to be included after it.
QTEST_MAIN(MemoryFilesTest)
#include "MemoryFilesTest.moc"
