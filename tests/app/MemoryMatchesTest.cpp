// The translation memory's matches in the reading pane: looked up off the
// window's thread, shown after the same file's suggestions with the words
// that differ marked, and taken over by Ctrl+N, on a real memory file.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "MemoryLookup.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "TranslationMemory.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QThread>

namespace {

// Fills a real memory file, opens two language files on it in a window, and checks what the
// reading pane shows and what the Ctrl keys then do to row 0. Matches does this setup in its
// constructor and leaves the focus in the cell editor, where key() sends its presses. Same-file
// suggestions can be compared at once, but memory matches arrive later, so the tests poll for them
// before they press a key. The last test leaves the pane aside and puts its requests to a
// MemoryLookup of its own on the session's memory.
MemoryUnit unit(const char* source, const char* translation, QStringList origin)
{
    // Pads a short list with null strings, so that {} and {"other.lgb"} can be indexed up to 2
    // below.
    origin.resize(3);
    MemoryUnit unit;
    unit.source = QString::fromUtf8(source);
    unit.translation = QString::fromUtf8(translation);
    unit.sourceLanguage = QStringLiteral("en");
    unit.targetLanguage = QStringLiteral("de");
    unit.originFile = origin[0];
    unit.originSection = origin[1];
    unit.originItem = origin[2];
    return unit;
}

// Row 0 (LblWelcome) is untranslated; row 1 has its source and a translation.
struct Matches
{
    explicit Matches(std::string_view language = "English",
                     std::string_view translationLanguage = "Deutsch")
    {
        // Filled before the files are opened, by a temporary that is gone when the statement ends.
        // For row 0 the units are two exact sources, one with an extra "!", one with an extra
        // word, and "Mail", which is too different to be offered.
        TranslationMemory(fixture.memoryFile())
            .add(std::vector{
                unit("Welcome to the mail program", "Willkommen im Postprogramm",
                     {"de1.lgb", "FMain", "LblWelcome.Caption"}),
                unit("Welcome to the mail program", "Willkommen!", {"other.lgb"}),
                unit("Welcome to the mail program!", "Willkommen im Postprogramm ✉", {}),
                unit("Welcome to the new mail program", "Willkommen im neuen Postprogramm",
                     {"old.tmx"}),
                unit("Mail", "Post", {}),
            });
        LangFileBuilder original(language);
        original.section("FMain")
            .line("LblWelcome.\x01=Welcome to the mail program")
            .line("LblHello.\x01=Welcome to the mail program");
        LangFileBuilder destination(translationLanguage);
        destination.section("FMain").line("LblHello.\x01=Willkommen!");
        fixture.window().openFiles({fixture.writeFile("en.lgb", original.bytes()),
                                    fixture.writeFile("de.lgb", destination.bytes())});
        // The rows exist only after openFiles, and focus takes effect only in an active window,
        // hence this order.
        fixture.activate();
        window().grid()->setCurrentRow(0);
        window().grid()->cellEditor()->setFocus();
    }

    TF_LangMain& window() { return fixture.window(); }
    ReadingPane* pane() { return windowPart<ReadingPane>(window()); }
    // Ctrl is held unless told otherwise: key(Qt::Key_2) is Ctrl+2.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key(key), modifiers);
    }

    WindowFixture fixture;
};

} // namespace

class MemoryMatchesTest : public QObject
{
    Q_OBJECT

private slots:
    // A memory chosen in one test would otherwise still be in the settings for the next.
    void init() { QSettings().clear(); }
    void matchesFollowTheSameFileSuggestionsAndAreTaken();
    void unknownLanguagesAreAskedForInThePane();
    void matchesComeFromTheMemoryChosenLast();
    void anOvertakenLookupIsNotAnswered();
};

void MemoryMatchesTest::matchesFollowTheSameFileSuggestionsAndAreTaken()
{
    Matches w;
    // Row 1 has the same source and is translated, so it takes Ctrl+1 and the memory's matches
    // count on from Ctrl+2.
    QCOMPARE(w.pane()->suggestionsText(), QStringLiteral("Ctrl+1   Willkommen!   (1 row)"));
    QTRY_VERIFY(!w.pane()->memoryMatchesText().isEmpty());
    const QString matches = w.pane()->memoryMatchesText();
    // The closest match comes first, and bold marks what its source has beyond the row's. Empty
    // parts of an origin are left out, down to no brackets at all. The closing </div> right after
    // the third match proves that "Mail" got no Ctrl+5.
    QVERIFY2(matches.contains("Ctrl+2   100%   Willkommen im Postprogramm   for: Welcome to the "
                              "mail program   (de1.lgb / FMain / LblWelcome.Caption)<br>"
                              "Ctrl+3   96%   Willkommen im Postprogramm ✉   for: Welcome to "
                              "the mail program<b>!</b>   <i>(not usable: the code page cannot "
                              "hold it)</i><br>"
                              "Ctrl+4   87%   Willkommen im neuen Postprogramm   for: Welcome "
                              "to the <b>new</b> mail program   (old.tmx)</div>"),
             qPrintable(matches));
    // The memory's "Willkommen!" is the same file's Ctrl+1.
    QVERIFY(!matches.contains("Willkommen!"));

    // Taking a match must be a single undo step, so that one Ctrl+Z empties the cell again.
    const int steps = w.window().session().undoStack().count();
    w.key(Qt::Key_2);
    QCOMPARE(w.fixture.cell(3, 0), QStringLiteral("Willkommen im Postprogramm"));
    QCOMPARE(w.window().session().undoStack().count(), steps + 1);
    w.key(Qt::Key_Z);
    QCOMPARE(w.fixture.cell(3, 0), QString());

    // A translation the code page cannot hold is not taken, and the status bar says why.
    w.key(Qt::Key_3);
    QCOMPARE(w.fixture.cell(3, 0), QString());
    // index() and not count(): the step undone above stays on the stack and is still counted, so
    // count() would be steps + 1 here even though the refused Ctrl+3 pushed nothing.
    QCOMPARE(w.window().session().undoStack().index(), steps);
    QVERIFY2(
        w.window().statusBar()->currentMessage().startsWith("Ctrl+3 is not taken: the code page "),
        qPrintable(w.window().statusBar()->currentMessage()));

    w.key(Qt::Key_4);
    QCOMPARE(w.fixture.cell(3, 0), QStringLiteral("Willkommen im neuen Postprogramm"));
}

void MemoryMatchesTest::unknownLanguagesAreAskedForInThePane()
{
    Matches w("Elvish", "Dwarvish");
    // Compared without waiting, as no lookup is needed for this text. The pane takes rich text,
    // hence "&gt;".
    QCOMPARE(w.pane()->memoryMatchesText(),
             QStringLiteral("The memory's matches need the languages of these files: Tools &gt; "
                            "Memory Languages..."));

    // Must be set before the action is triggered, because the dialog is answered within that call.
    w.fixture.dialogs.onModal = [](QDialog& dialog) {
        for (auto [name, text] : {std::pair{"SourceLanguage", "en"}, {"TargetLanguage", "de"}}) {
            auto* field = dialog.findChild<QLineEdit*>(QLatin1String(name));
            // Typing then replaces whatever language the field proposes.
            field->selectAll();
            WindowFixture::typeText(field, QString::fromLatin1(text));
        }
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    windowPart<QAction>(w.window(), "MemoryLanguages1")->trigger();
    // The row has not changed since, so naming the languages must itself start the lookup.
    QTRY_VERIFY(w.pane()->memoryMatchesText().contains("100%"));
}

void MemoryMatchesTest::matchesComeFromTheMemoryChosenLast()
{
    Matches w;
    // The first memory's matches have to be on show before the switch, or their absence later
    // would prove nothing.
    QTRY_VERIFY(w.pane()->memoryMatchesText().contains("100%"));
    const QString other = w.fixture.path("other.sqlite");
    TranslationMemory(other).add(
        std::vector{unit("Welcome to the mail program", "Servus", {"other.lgb"})});

    w.fixture.runWithFile(windowPart<QAction>(w.window(), "MemoryFile1"), other);
    // Once "Servus" is there the new memory has answered, and a leftover "Postprogramm" would mean
    // that both were mixed.
    QTRY_VERIFY(w.pane()->memoryMatchesText().contains("Servus"));
    QVERIFY(!w.pane()->memoryMatchesText().contains("Postprogramm"));

    // A memory that cannot be opened offers nothing, not even what was shown.
    const QString blocked = w.fixture.writeFile("blocked", "") + "/memory.sqlite";
    // "blocked" is a plain file, so no folder of that name can be made to hold the memory,
    // whatever rights the user has.
    w.fixture.runWithFile(windowPart<QAction>(w.window(), "MemoryFile1"), blocked);
    QTRY_COMPARE(w.fixture.dialogs.errors.size(), 1);
    // Not polled: the pane must already be empty when the error is reported.
    QCOMPARE(w.pane()->memoryMatchesText(), QString());
    // The old match must be gone for the keys too, not just from the pane's text.
    w.key(Qt::Key_2);
    QCOMPARE(w.fixture.cell(3, 0), QString());
}

void MemoryMatchesTest::anOvertakenLookupIsNotAnswered()
{
    Matches w;
    // Separate from the pane's lookup, so that the window's own requests do not end up in
    // `answers`.
    MemoryLookup lookup(w.window().session().memory());
    std::vector<std::pair<int, QString>> answers;
    connect(&lookup, &MemoryLookup::found, this,
            [&](int row, const std::vector<MemoryMatch>& matches) {
                // front() of an empty vector is undefined, so a lookup without matches is noted as
                // a null string.
                answers.emplace_back(row, matches.empty() ? QString()
                                                          : matches.front().unit.translation);
            });
    const DocumentUnits::Languages languages{"en", "de"};
    // "Mail" is in the memory, so this request does have an answer that could be delivered.
    lookup.request(1, QStringLiteral("Mail"), languages);
    // The first answer is ready before the second request, yet comes too late.
    QThread::msleep(300);
    // msleep, unlike qWait, runs no events: the first answer cannot be delivered during the pause
    // and is still waiting when this request overtakes it.
    lookup.request(2, QStringLiteral("Welcome to the mail program"), languages);
    QTRY_COMPARE(answers.size(), std::size_t(1));
    // Lets events run a little longer, so that a late answer for row 1 would arrive and be
    // counted.
    QTest::qWait(100);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].first, 2);
}

QTEST_MAIN(MemoryMatchesTest)
#include "MemoryMatchesTest.moc"
