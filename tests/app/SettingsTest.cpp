// What the window remembers from one start to the next, recent files, and
// files dropped on the window.
#include "FrozenHeader.h"
#include "LangFileBuilder.h"
#include "ReadingPane.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

namespace {

// Builds a language file with one item, the caption in section FMain. That item ends up in row 0
// of the table, so a test can tell which file was opened by reading a single cell.
std::string languageFile(std::string_view caption)
{
    LangFileBuilder file;
    file.section("FMain").line(".Caption=" + std::string(caption));
    return file.bytes();
}

QStringList recentCaptions(TF_LangMain& window)
{
    // The menu is not popped up here, so the signal Qt sends before showing a menu is emitted by
    // hand; whatever fills the menu at that point has run by the time the actions are read.
    emit windowPart<QMenu>(window, "M_recent")->aboutToShow();
    QStringList captions;
    for (QAction* action : windowPart<QMenu>(window, "M_recent")->actions())
        captions << action->text();
    return captions;
}

// Plays a drag and drop of local files on the middle of the window. sendEvent delivers at once, so
// the window has handled the drop when this returns. A failed QVERIFY leaves just this helper, not
// the calling test.
void drop(TF_LangMain& window, const QStringList& files)
{
    // Both events keep a pointer to this data rather than a copy, so it has to outlive them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowIsAsItWasLeft();
    void recentFilesOpenAgain();
    void droppedFilesOpen_data();
    void droppedFilesOpen();
};

void SettingsTest::init()
{
    // QTest runs init before each test function and each data row, so sizes and recent files
    // stored by one do not reach the next.
    QSettings().clear();
}

void SettingsTest::windowIsAsItWasLeft()
{
    {
        WindowFixture first;
        first.window().resize(700, 500);
        windowPart<FrozenHeader>(first.window())->resizeSection(1, 60);
        windowPart<QAction>(first.window(), "ReadingPaneShown1")->trigger();
        QVERIFY(first.window().close());
    }
    WindowFixture second;
    QCOMPARE(second.window().size(), QSize(700, 500));
    QCOMPARE(windowPart<FrozenHeader>(second.window())->sectionSize(1), 60);
    // A child of a hidden window also reports that it is not visible, so the action's check mark
    // is tested as well.
    QVERIFY(!windowPart<ReadingPane>(second.window())->isVisible());
    QVERIFY(!windowPart<QAction>(second.window(), "ReadingPaneShown1")->isChecked());
}

void SettingsTest::recentFilesOpenAgain()
{
    WindowFixture fixture;
    const QString one = fixture.writeFile("one.lgb", languageFile("One"));
    const QString original = fixture.writeFile("en.lgb", languageFile("Original"));
    const QString destination = fixture.writeFile("de.lgb", languageFile("Translated"));
    // The order matters for the captions below: the pair is opened last and so comes first, as one
    // entry named after its destination.
    fixture.window().openFiles({one});
    fixture.window().openFiles({original, destination});
    fixture.endWindow(); // a window still holding the files would be asked about

    WindowFixture later;
    QCOMPARE(recentCaptions(later.window()),
             QStringList({"&1 " + destination + " (original: en.lgb)", "&2 " + one}));
    windowPart<QMenu>(later.window(), "M_recent")->actions().at(0)->trigger();
    // cell takes the column first: 2 is the source text, 3 the translation. Row 0 is the one item
    // of these files.
    QCOMPARE(later.cell(2, 0), QStringLiteral("Original"));
    QCOMPARE(later.cell(3, 0), QStringLiteral("Translated"));

    QVERIFY(QFile::remove(one));
    // Fills the menu again before its second entry is triggered; the result is not needed.
    recentCaptions(later.window());
    windowPart<QMenu>(later.window(), "M_recent")->actions().at(1)->trigger();
    QCOMPARE(later.window().statusBar()->currentMessage(),
             one + " no longer exists; it was taken off the recent files.");
    QCOMPARE(recentCaptions(later.window()).size(), 1);
    // The entry that failed to open leaves the pair in the table.
    QCOMPARE(later.cell(2, 0), QStringLiteral("Original"));
}

void SettingsTest::droppedFilesOpen_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("errors");
    // A single file fills both columns, so its caption is expected as source and as translation.
    QTest::newRow("one language file") << QStringList{"de.lgb"} << "Translated"
                                       << "Translated" << 0;
    QTest::newRow("original and destination") << QStringList{"en.lgb", "de.lgb"} << "Original"
                                              << "Translated" << 0;
    QTest::newRow("not a language file") << QStringList{"notes.txt"} << ""
                                         << "" << 1;
    // Three files are refused as a whole: one error, and no cell is filled from the first two.
    QTest::newRow("three files") << QStringList{"en.lgb", "de.lgb", "de.lgb"} << ""
                                 << "" << 1;
}

void SettingsTest::droppedFilesOpen()
{
    QFETCH(QStringList, files);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(int, errors);
    WindowFixture fixture;
    // The files are written for each data row, so the rows differ just in what is dropped.
    fixture.writeFile("en.lgb", languageFile("Original"));
    fixture.writeFile("de.lgb", languageFile("Translated"));
    fixture.writeFile("notes.txt", "some notes");
    QStringList paths;
    for (const QString& file : files)
        paths << fixture.path(file);
    drop(fixture.window(), paths);
    QCOMPARE(fixture.cell(2, 0), source);
    QCOMPARE(fixture.cell(3, 0), translation);
    QCOMPARE(fixture.dialogs.errors.size(), errors);
}

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
