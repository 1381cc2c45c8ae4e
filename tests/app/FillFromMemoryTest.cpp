// Tools > Fill from Memory... on real files and a real memory: the rows it
// fills, the "from memory" mark of fuzzy fills and how it goes, and the one
// undo step.
#include "FillFromMemoryDialog.h"
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "TranslationMemory.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QBrush>
#include <QDialogButtonBox>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

namespace {

constexpr int TranslationColumn = 3;

// An English original with four untranslated rows besides a translated
// one, and a memory that holds: the first row's source exactly, the second
// one's nearly, the third one's with a translation no Western code page
// holds, and nothing like the fourth.
struct FillFixture
{
    FillFixture()
    {
        LangFileBuilder original("English");
        original.section("FMain")
            .line(".Caption=Mail")
            .line("BtnOpen.\x01=Open the file")
            .line("BtnSave.\x01=Save the files")
            .line("BtnQuit.\x01=Quit")
            .line("BtnPrint.\x01=Print");
        LangFileBuilder destination("Deutsch");
        destination.section("FMain").line(".Caption=Post");
        const auto unit = [](const char* source, const char* translation) {
            MemoryUnit made;
            made.source = QString::fromUtf8(source);
            made.translation = QString::fromUtf8(translation);
            made.sourceLanguage = QStringLiteral("en");
            made.targetLanguage = QStringLiteral("de");
            return made;
        };
        TranslationMemory(fixture.memoryFile())
            .add(std::vector<MemoryUnit>{unit("Open the file", "Datei öffnen"),
                                         unit("Save the file", "Datei speichern"),
                                         unit("Quit", "終了")});
        window().openFiles({fixture.writeFile("en.lgb", original.bytes()),
                            fixture.writeFile("de.lgb", destination.bytes())});
        fixture.activate();
    }

    TF_LangMain& window() { return fixture.window(); }
    const RowStates& states() { return window().session().rowStates(); }
    QString translation(int row) const { return fixture.cell(TranslationColumn, row); }
    QVariant background(int row)
    {
        return window().model()->data(window().model()->index(row, TranslationColumn),
                                      Qt::BackgroundRole);
    }

    // Tools > Fill from Memory... by its keys, the lowest similarity typed
    // unless it is left at the default; the progress dialog is left to end
    // by itself, or cancelled at once.
    void fill(std::optional<int> lowest, bool cancel = false)
    {
        fixture.dialogs.onModal = [lowest, cancel](QDialog& dialog) {
            if (auto* progress = qobject_cast<QProgressDialog*>(&dialog)) {
                if (cancel)
                    progress->findChild<QPushButton*>()->click();
                QTRY_VERIFY(!progress->isVisible());
                return;
            }
            QVERIFY(qobject_cast<FillFromMemoryDialog*>(&dialog));
            auto* spin = dialog.findChild<QSpinBox*>("MinimumSimilarity");
            QCOMPARE(spin->value(), 100);
            if (lowest) {
                spin->selectAll();
                WindowFixture::typeText(spin, QString::number(*lowest));
            }
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(windowPart<QMenu>(window(), "M_tools")->isVisible());
        QTest::keyClick(windowPart<QMenu>(window(), "M_tools"), Qt::Key_F);
        QTRY_VERIFY(!windowPart<QMenu>(window(), "M_tools")->isVisible());
        // Once the dialogs are gone, the window has the activation again.
        QTRY_VERIFY(window().isActiveWindow());
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window().grid()->cellEditor(), Qt::Key(key), modifiers);
    }

    WindowFixture fixture;
    static constexpr int Open = 1;
    static constexpr int Save = 2;
    static constexpr int Quit = 3;
    static constexpr int Print = 4;
};

} // namespace

class FillFromMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }
    void identicalMatchesFillByDefault();
    void fuzzyFillsAreMarkedAndOneUndoStep();
    void acceptingOrEditingClearsTheMark();
    void marksComeBackWithTheUnsavedChanges();
    void menuKeysWorkRightAfterTheFill();
};

void FillFromMemoryTest::identicalMatchesFillByDefault()
{
    FillFixture f;
    // Cancelled while it runs: nothing changes.
    f.fill(100, true);
    QCOMPARE(f.translation(FillFixture::Open), QString());
    QCOMPARE(f.window().statusBar()->currentMessage(), "Fill from Memory cancelled.");
    QVERIFY(!f.window().isWindowModified());

    f.fill(std::nullopt);
    QCOMPARE(f.fixture.dialogs.modalCount, 4);
    QCOMPARE(f.translation(FillFixture::Open), "Datei öffnen");
    QCOMPARE(f.states().state(FillFixture::Open), RowState::Translated);
    QCOMPARE(f.translation(FillFixture::Save), QString());
    QCOMPARE(f.translation(FillFixture::Quit), QString());
    QCOMPARE(f.window().statusBar()->currentMessage(),
             "Filled from memory: 1 at 100%, 0 below 100%. 1 row(s) had only matches that the "
             "code page cannot hold.");
    QCOMPARE(f.window().progressText(), "Translated: 2 of 5 (40%)");
}

void FillFromMemoryTest::fuzzyFillsAreMarkedAndOneUndoStep()
{
    FillFixture f;
    const QVariant untranslatedTint = f.background(FillFixture::Save);
    f.fill(80);
    QCOMPARE(f.translation(FillFixture::Open), "Datei öffnen");
    QCOMPARE(f.translation(FillFixture::Save), "Datei speichern");
    QCOMPARE(f.translation(FillFixture::Print), QString());
    QCOMPARE(f.states().state(FillFixture::Open), RowState::Translated);
    QCOMPARE(f.states().state(FillFixture::Save), RowState::FromMemory);
    // A tint of its own, where a translated row has none.
    QVERIFY(f.background(FillFixture::Save).canConvert<QBrush>());
    QVERIFY(f.background(FillFixture::Save) != untranslatedTint);
    QVERIFY(!f.background(FillFixture::Open).isValid());
    QCOMPARE(f.window().statusBar()->currentMessage(),
             "Filled from memory: 1 at 100%, 1 below 100%. 1 row(s) had only matches that the "
             "code page cannot hold.");
    QCOMPARE(f.window().progressText(), "Translated: 2 of 5 (40%), from memory: 1");
    QCOMPARE(f.states().findUnfinished(FillFixture::Open, true), FillFixture::Save);
    windowPart<QAction>(f.window(), "FromMemoryRows1")->trigger();
    QCOMPARE(f.window().grid()->model()->rowCount(), 1);
    windowPart<QAction>(f.window(), "AllRows1")->trigger();

    // One step takes back every fill, and brings them back with the mark.
    QCOMPARE(f.window().session().undoStack().undoText(), "Fill from Memory");
    f.key(Qt::Key_Z);
    QCOMPARE(f.translation(FillFixture::Open), QString());
    QCOMPARE(f.translation(FillFixture::Save), QString());
    QCOMPARE(f.states().fromMemory(), 0);
    QVERIFY(!f.window().isWindowModified());
    f.key(Qt::Key_Y);
    QCOMPARE(f.translation(FillFixture::Open), "Datei öffnen");
    QCOMPARE(f.states().state(FillFixture::Save), RowState::FromMemory);
}

void FillFromMemoryTest::acceptingOrEditingClearsTheMark()
{
    FillFixture f;
    f.fill(80);
    f.window().grid()->setCurrentRow(FillFixture::Save);
    f.window().grid()->cellEditor()->setFocus();
    // The reading pane says how to accept it.
    QVERIFY(
        windowPart<ReadingPane>(f.window())->sourceChangeText().contains("Ctrl+Enter accepts it"));

    // Ctrl+Enter takes the translation as it is and goes on to the next unfinished row.
    f.key(Qt::Key_Return);
    QCOMPARE(f.states().state(FillFixture::Save), RowState::Translated);
    QCOMPARE(f.translation(FillFixture::Save), "Datei speichern");
    QCOMPARE(f.window().currentTableRow(), FillFixture::Quit);
    QCOMPARE(f.window().progressText(), "Translated: 3 of 5 (60%)");

    f.key(Qt::Key_Z);
    QCOMPARE(f.states().state(FillFixture::Save), RowState::FromMemory);
    QCOMPARE(f.window().currentTableRow(), FillFixture::Save);

    // Any edit accepts as well.
    f.fixture.typeTranslation("Dateien speichern");
    QCOMPARE(f.states().state(FillFixture::Save), RowState::Translated);
}

void FillFromMemoryTest::marksComeBackWithTheUnsavedChanges()
{
    FillFixture f;
    f.fill(80);
    // Ended with the fills unsaved: the recovery journal keeps them.
    f.fixture.endWindow();

    WindowFixture again;
    again.dialogs.answers = {UserDialogs::Answer::Yes}; // restore the unsaved changes
    again.window().openFiles({f.fixture.path("en.lgb"), f.fixture.path("de.lgb")});
    QCOMPARE(again.cell(TranslationColumn, FillFixture::Save), "Datei speichern");
    const RowStates& states = again.window().session().rowStates();
    QCOMPARE(states.state(FillFixture::Save), RowState::FromMemory);
    QCOMPARE(states.state(FillFixture::Open), RowState::Translated);
}

// The progress dialog may close before the window manager ever focused it;
// the window must not be left without the activation, its menu keys typed
// into the cell instead.
void FillFromMemoryTest::menuKeysWorkRightAfterTheFill()
{
    FillFixture f;
    f.fill(std::nullopt);
    f.key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(windowPart<QMenu>(f.window(), "M_tools")->isVisible());
    QCOMPARE(f.window().grid()->cellEditor()->text(), "Post");
}

QTEST_MAIN(FillFromMemoryTest)
#include "FillFromMemoryTest.moc"
