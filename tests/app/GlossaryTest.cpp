// The glossary in the window, through the menus and keys on real files: an
// imported TBX lists its terms in the reading pane and flags the rows that
// do not use them, Ctrl+Alt+N inserts a term's translation, Add Term takes
// the selected words, and a damaged file adds nothing.
#include "Glossary.h"

#include "GlossaryFile.h"
#include "GlossaryFixtures.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "SessionSpelling.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

namespace {

const LanguagePair EnglishGerman{QStringLiteral("en"), QStringLiteral("de")};

// aDamagedFileAddsNothing() cuts this after 60 characters, which falls inside the English term,
// right after "mail ", so a change to the first two lines moves that cut.
const std::string MailBoxEntry = R"(<termEntry id="t2">
 <langSet xml:lang="en"><tig><term>mail box</term></tig></langSet>
 <langSet xml:lang="de"><tig><term>Postfach</term></tig></langSet>
</termEntry>
)";

// Row 0 uses the folder term, row 1 misses the mail box term, row 2 is
// untranslated and row 3 has no term.
struct GlossaryWindow
{
    // Rows follow the original's lines. The destination has no LblNew line, which leaves row 2
    // untranslated. The window is activated first, so that the focus set by goTo(0) counts for the
    // keys pressed later.
    GlossaryWindow()
    {
        LangFileBuilder original("English");
        original.section("FMain")
            .line("LblMove.\x01=Move to the &folder")
            .line("LblEmpty.\x01=Empty the mail box")
            .line("LblNew.\x01=New folder")
            .line("LblTrash.\x01=Empty the Trash");
        LangFileBuilder destination("Deutsch");
        destination.section("FMain")
            .line("LblMove.\x01=In den &Ordner verschieben")
            .line("LblEmpty.\x01=Den Briefkasten leeren")
            .line("LblTrash.\x01=Den Papierkorb leeren");
        fixture.window().openFiles({fixture.writeFile("en.lgb", original.bytes()),
                                    fixture.writeFile("de.lgb", destination.bytes())});
        fixture.activate();
        goTo(0);
    }

    TF_LangMain& window() { return fixture.window(); }
    ReadingPane* pane() { return windowPart<ReadingPane>(window()); }
    QString statusNote() { return window().statusBar()->currentMessage(); }
    // Moves the grid to the row, which the reading pane follows, then focuses the cell editor:
    // pressKey() is given no widget, so the focus decides where a key lands.
    void goTo(int row)
    {
        window().grid()->setCurrentRow(row);
        window().grid()->cellEditor()->setFocus();
    }
    void importGlossary(const std::string& tbx)
    {
        fixture.runWithFile(windowPart<QAction>(window(), "ImportGlossary1"),
                            fixture.writeFile("terms.tbx", tbx));
        fixture.activate(); // after the progress dialog
    }
    // Opens the memory's file afresh instead of asking the window, so the result shows what has
    // really been stored.
    std::vector<std::string> glossaryTerms()
    {
        return GlossaryFixtures::Listed(Glossary(fixture.memoryFile()), EnglishGerman);
    }

    WindowFixture fixture;
};

// Where `word` starts in a label's one-line text.
QPoint pointOfWord(const QLabel& label, const QString& word)
{
    // The point is the middle of the word: for "Trash" in "Empty the Trash", the width of "Empty
    // the " plus half that of "Trash". The word must occur, as left() with -1 gives the whole text
    // and the point would fall beyond it.
    const QString text = label.text();
    const int before = label.fontMetrics().horizontalAdvance(text.left(text.indexOf(word)));
    return label.contentsRect().topLeft() +
           QPoint(before + label.fontMetrics().horizontalAdvance(word) / 2,
                  label.fontMetrics().height() / 2);
}

} // namespace

// Each test builds its own GlossaryWindow and gets its terms by an import or Add Term, so none
// depends on the terms of another.
class GlossaryTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, and so before its window is built, so that options stored by an
    // earlier test cannot reach it.
    void init() { QSettings().clear(); }
    void importedTermsShowInThePaneAndFlagRows();
    void importKeepsTheSpellingFindings();
    void ctrlAltNumberInsertsATermAtTheCaret();
    void addTermTakesTheSelectedWords();
    void aDamagedFileAddsNothing();
    void exportWritesTheTermsAsTbx();
};

// Follows row 1 from no finding to one and back: the import flags "Den Briefkasten leeren" for
// lacking "Postfach", and a new translation clears it.
void GlossaryTest::importedTermsShowInThePaneAndFlagRows()
{
    GlossaryWindow w;
    QCOMPARE(w.window().session().findings().count(), 0);
    w.importGlossary(GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry + MailBoxEntry));
    QCOMPARE(w.fixture.dialogs.errors, QStringList());
    QCOMPARE(w.statusNote(), QStringLiteral("Imported from terms.tbx: 2 terms, 2 new."));
    // Kept in the memory's file, since the memory is on.
    QCOMPARE(w.glossaryTerms().size(), 2u);

    // The access key does not hide "folder".
    QCOMPARE(w.pane()->termsText(),
             QStringLiteral("Ctrl+Alt+1   folder = Ordner / Verzeichnis   (where messages are "
                            "kept)"));
    // One of a term's translations is enough: row 0 has "Ordner" but not "Verzeichnis" and is
    // still not flagged.
    QCOMPARE(w.pane()->findingsText(), QString());
    w.goTo(3);
    QCOMPARE(w.pane()->termsText(), QString());

    // F8 goes to the one row whose translation misses a term.
    w.goTo(0);
    WindowFixture::pressKey(Qt::Key_F8);
    QCOMPARE(w.window().currentTableRow(), 1);
    QCOMPARE(w.pane()->termsText(), QStringLiteral("Ctrl+Alt+1   mail box = Postfach"));
    QCOMPARE(w.pane()->findingsText(),
             QStringLiteral("Warning: term \"mail box\" not translated as \"Postfach\""));
    QCOMPARE(w.window().session().findings().count(), 1);

    windowPart<QAction>(w.window(), "WarningRows1")->trigger();
    QCOMPARE(w.window().grid()->model()->rowCount(), 1);
    windowPart<QAction>(w.window(), "AllRows1")->trigger();

    // A translation that uses the term is checked again at once.
    w.goTo(1);
    w.fixture.typeTranslation(QStringLiteral("Das Postfach leeren"));
    QCOMPARE(w.window().session().findings().count(), 0);
    QCOMPARE(w.pane()->findingsText(), QString());
}

// Row 2's source, "New folder", has the term. "Neuer " is six characters long, so Left puts the
// caret at 5, before the blank; "Ordner", the first of the two translations, adds six and leaves
// it at 11.
void GlossaryTest::ctrlAltNumberInsertsATermAtTheCaret()
{
    GlossaryWindow w;
    w.importGlossary(GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry));
    w.goTo(2);
    w.fixture.typeTranslation(QStringLiteral("Neuer "));
    LineEditor* edit = w.window().editLine();
    WindowFixture::pressKey(Qt::Key_Left);
    const int steps = w.window().session().undoStack().count();

    WindowFixture::pressKey(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(edit->text(), QStringLiteral("NeuerOrdner "));
    QCOMPARE(w.fixture.cell(3, 2), QStringLiteral("NeuerOrdner "));
    QCOMPARE(edit->cursorPosition(), 11);

    WindowFixture::pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.fixture.cell(3, 2), QStringLiteral("Neuer "));
    QCOMPARE(w.window().session().undoStack().count(), steps);

    // In the grid's cell editor as well; a key without a term does nothing.
    w.goTo(0);
    LineEditor* cellEditor = w.window().grid()->cellEditor();
    cellEditor->setCursorPosition(0);
    // Row 0 has one term, so Ctrl+Alt+1 inserts at the start and Ctrl+Alt+2 has nothing to insert.
    WindowFixture::pressKey(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    WindowFixture::pressKey(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(w.fixture.cell(3, 0), QStringLiteral("OrdnerIn den &Ordner verschieben"));
}

// Two selections have to stand at the same time, one in the edit line and one in the pane's source
// label, as the dialog fills a field from each.
void GlossaryTest::addTermTakesTheSelectedWords()
{
    GlossaryWindow w;
    w.goTo(3);
    // A word of the translation selected with the keys, one of the source with the mouse.
    w.window().editLine()->setFocus();
    // From the start of "Den Papierkorb leeren", Ctrl+Right passes "Den ", and the next jump, with
    // Shift, selects the second word.
    WindowFixture::pressKey(Qt::Key_Home);
    WindowFixture::pressKey(Qt::Key_Right, Qt::ControlModifier);
    WindowFixture::pressKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    auto* source = w.pane()->findChild<QLabel*>(QStringLiteral("SourceText"));
    QCOMPARE(source->text(), QStringLiteral("Empty the Trash"));
    QTest::mouseDClick(source, Qt::LeftButton, {}, pointOfWord(*source, "Trash"));

    QStringList prefilled;
    // Set before the keys that open the dialog, since it runs while the dialog is open. The
    // prefilled texts are read before anything is typed.
    w.fixture.dialogs.onModal = [&](QDialog& dialog) {
        for (const char* name : {"TermSource", "TermTranslations"})
            prefilled << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        auto* note = dialog.findChild<QLineEdit*>(QStringLiteral("TermNote"));
        WindowFixture::typeText(note, QStringLiteral("the deleted messages"));
        QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("TermCaseSensitive")),
                        Qt::Key_Space);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    WindowFixture::pressKey(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(prefilled, (QStringList{"Trash", "Papierkorb"}));
    QCOMPARE(w.glossaryTerms(),
             std::vector<std::string>{"en>de Trash=Papierkorb (the deleted messages) case"});
    // The pane follows at once.
    QCOMPARE(w.pane()->termsText(),
             QStringLiteral("Ctrl+Alt+1   Trash = Papierkorb   (the deleted messages)"));
    QCOMPARE(w.statusNote(), QStringLiteral("Added the term \"Trash\" to the glossary."));
}

// The check for terms after an import must leave the spelling findings alone. Row 1 gives the
// second finding, for "mail box"; row 3 has no term, so its finding can only come from
// "Papierkorp".
void GlossaryTest::importKeepsTheSpellingFindings()
{
    GlossaryWindow w;
    // The misspelt word is typed once the dictionary is loaded. Its finding may still come later,
    // hence the waiting compare below.
    QTRY_VERIFY(!w.window().session().spelling().isLoadingDictionary());
    w.goTo(3);
    w.fixture.typeTranslation(QStringLiteral("Den Papierkorp leeren"));
    QTRY_COMPARE(w.window().session().findings().count(), 1);
    w.importGlossary(GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry + MailBoxEntry));
    QCOMPARE(w.window().session().findings().count(), 2);
    QVERIFY(w.window().session().findings().hasFindings(3));
}

void GlossaryTest::aDamagedFileAddsNothing()
{
    GlossaryWindow w;
    // The first entry is whole; the file breaks off in the second.
    const std::string damaged = GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry);
    // What stands before the closing body tag keeps the folder entry whole. Its term is thus
    // complete when the error turns up, and must still not be stored.
    w.importGlossary(damaged.substr(0, damaged.find("</body>")) + MailBoxEntry.substr(0, 60));
    QCOMPARE(w.fixture.dialogs.errors.size(), 1);
    const QString error = w.fixture.dialogs.errors[0];
    QVERIFY2(error.startsWith(w.fixture.path("terms.tbx") + ":"), qPrintable(error));
    QVERIFY2(error.contains(QRegularExpression(":[0-9]+: .+")), qPrintable(error));
    QCOMPARE(w.glossaryTerms(), std::vector<std::string>());
    QCOMPARE(w.pane()->termsText(), QString());
}

// Reads the exported file back instead of comparing its bytes, so the layout may change as long as
// the translations, their order and the note survive. A term without a note comes back with an
// empty one.
void GlossaryTest::exportWritesTheTermsAsTbx()
{
    GlossaryWindow w;
    w.importGlossary(GlossaryFixtures::Tbx(GlossaryFixtures::FolderEntry + MailBoxEntry));
    const QString exported = w.fixture.path("exported.tbx");
    w.fixture.runWithFile(windowPart<QAction>(w.window(), "ExportGlossary1"), exported);
    QCOMPARE(w.statusNote(), QStringLiteral("Exported 2 terms to %1.").arg(exported));
    QStringList terms;
    for (const GlossaryTerm& term : GlossaryFile::readTerms(exported, EnglishGerman))
        terms << term.source + "=" + term.translations.join(u'|') + " (" + term.note + ")";
    QCOMPARE(terms, (QStringList{"folder=Ordner|Verzeichnis (where messages are kept)",
                                 "mail box=Postfach ()"}));
}

QTEST_MAIN(GlossaryTest)
#include "GlossaryTest.moc"
