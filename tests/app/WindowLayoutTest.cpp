/*
 * Checks the main window's geometry, its menus and how it closes, against widths and captions
 * written out in the tests. The header and the grid are separate widgets, so several tests ask
 * whether they stay in step when a section is resized, the window grows or the grid scrolls. Each
 * test builds its own WindowFixture and so starts with a new window. The width of the last section
 * depends on the window, so widthLeft works it out from the live widgets instead of a fixed
 * number.
 */
#include "FrozenHeader.h"
#include "LangAbout.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

using Widths = QList<int>;

namespace {

Widths columnWidths(const TF_LangMain& window)
{
    Widths widths;
    for (int column = 0; column < 4; ++column)
        widths << window.grid()->columnWidth(column);
    return widths;
}

QStringList shownCaptions(const QMenu* menu)
{
    // Hidden actions are left out and a visible separator becomes "-", so one list comparison
    // covers order, captions and grouping.
    QStringList captions;
    for (const QAction* action : menu->actions())
        if (action->isVisible())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// The translation section fills the grid's width after the other three, but
// keeps a width to type in.
int widthLeft(const TF_LangMain& window)
{
    // With sections of 100, 128 and 250 the last one starts at 478, so a viewport 900 wide leaves
    // 900 - 478 + 1 = 423. At 597 or less the result is the floor of 120.
    return std::max(120, window.grid()->viewport()->width() -
                             windowPart<FrozenHeader>(window)->sectionPosition(3) + 1);
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOneEmptyRowUnderTheHeader();
    void columnsFollowTheHeaderSections_data();
    void columnsFollowTheHeaderSections();
    void resizingTheWindowGivesTheRoomToGridAndEditLine();
    void headerScrollsSidewaysWithTheGrid();
    void menuShowsTheVisibleItems();
    void hiddenItemsExistButAreNeverShown_data();
    void hiddenItemsExistButAreNeverShown();
    void aboutBoxClosesWithEnterOrEsc_data();
    void aboutBoxClosesWithEnterOrEsc();
    void exitClosesAnUnmodifiedWindowWithoutAQuestion();
};

void WindowLayoutTest::startsWithOneEmptyRowUnderTheHeader()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    QHeaderView* header = windowPart<FrozenHeader>(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Nolvane Language Translate Tool"));
    QCOMPARE(window.model()->rowCount(), 1);
    for (int column = 0; column < 4; ++column)
        QVERIFY(fixture.cell(column, 0).isEmpty());
    QVERIFY(window.editLine()->text().isEmpty());
    QVERIFY(window.statusText().isEmpty());

    const QStringList captions{"Forms", "Items", "Original Text", "Translate To"};
    const Widths sections{100, 128, 250, widthLeft(window)};
    QCOMPARE(header->count(), 4);
    for (int section = 0; section < 4; ++section) {
        QCOMPARE(header->model()->headerData(section, Qt::Horizontal).toString(),
                 captions[section]);
        QCOMPARE(header->sectionSize(section), sections[section]);
    }
    QVERIFY(!header->sectionsMovable());
    QVERIFY(!header->sectionsClickable());
    // A column is narrower than its section: the first by 3 (100 gives 97), the others by 1 (128
    // gives 127, 250 gives 249).
    QCOMPARE(columnWidths(window), Widths({97, 127, 249, widthLeft(window) - 1}));
    // Header above the grid above the edit line.
    QVERIFY(header->geometry().bottom() <= window.grid()->geometry().top());
    QVERIFY(window.grid()->geometry().bottom() <= window.editLine()->geometry().top());
}

void WindowLayoutTest::columnsFollowTheHeaderSections_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("width");
    QTest::addColumn<Widths>("columns"); // -1: the translation column takes the width left
    QTest::newRow("Forms to 150") << 0 << 150 << Widths{147, 127, 249, -1};
    QTest::newRow("Items to 200") << 1 << 200 << Widths{97, 199, 249, -1};
    // A width set by hand on the last section stays, even past the viewport: 10000 gives 9999.
    QTest::newRow("Translate To to 10000") << 3 << 10000 << Widths{97, 127, 249, 9999};
    // 2 - 3 would be negative, so the column stops at 0; the next row checks the same for 0 - 1.
    QTest::newRow("Forms narrower than 3") << 0 << 2 << Widths{0, 127, 249, -1};
    QTest::newRow("Original Text to 0") << 2 << 0 << Widths{97, 127, 0, -1};
    // The last section would start at 100 + 128 + 2000 = 2228, which leaves nothing in a narrower
    // viewport, so it keeps 120 and its column 119.
    QTest::newRow("Original Text too wide for the window")
        << 2 << 2000 << Widths{97, 127, 1999, 119};
}

void WindowLayoutTest::columnsFollowTheHeaderSections()
{
    QFETCH(int, section);
    QFETCH(int, width);
    QFETCH(Widths, columns);
    WindowFixture fixture;
    windowPart<FrozenHeader>(fixture.window())->resizeSection(section, width);
    // Worked out after the resize, since widthLeft reads the section position that the resize has
    // moved: with Forms at 150 the last section starts at 528 instead of 478.
    if (columns[3] < 0)
        columns[3] = widthLeft(fixture.window()) - 1;
    QCOMPARE(columnWidths(fixture.window()), columns);
}

void WindowLayoutTest::resizingTheWindowGivesTheRoomToGridAndEditLine()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    QHeaderView* header = windowPart<FrozenHeader>(window);
    const QSize gridBefore = window.grid()->size();
    window.resize(window.width() + 300, window.height() + 200);
    // Lets the pending layout events run before the new sizes are read.
    QTest::qWait(0);
    QCOMPARE(window.grid()->width(), gridBefore.width() + 300);
    QCOMPARE(window.grid()->height(), gridBefore.height() + 200);
    QCOMPARE(window.editLine()->width(), window.centralWidget()->width());
    QCOMPARE(columnWidths(window), Widths({97, 127, 249, widthLeft(window) - 1}));
    QCOMPARE(header->sectionSize(3), widthLeft(window));
    // widthLeft would also match a section stuck at its floor of 120; a width above 550 shows that
    // it really stretched.
    QVERIFY(header->sectionSize(3) > 300 + 250);
}

void WindowLayoutTest::headerScrollsSidewaysWithTheGrid()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    QHeaderView* header = windowPart<FrozenHeader>(window);
    header->resizeSection(2, 600); // the columns no longer fit
    QCoreApplication::processEvents();
    QScrollBar* sideways = window.grid()->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    // The first three sections end here, at 100 + 128 + 600 = 828; the picture below is cut at
    // this width.
    const int fixedWidth = header->sectionPosition(3);
    const auto fixedPart = [&] {
        return header->grab().toImage().copy(0, 0, fixedWidth, header->height());
    };
    const QImage before = fixedPart();
    // Columns and sections differ by a few pixels, so their distance before scrolling is the
    // reference, not zero.
    const int gap = header->sectionViewportPosition(3) - window.grid()->columnViewportPosition(3);

    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(header->offset(), sideways->maximum());
    // The translation section moves with its column; the fixed ones stay.
    QCOMPARE(header->sectionViewportPosition(3) - window.grid()->columnViewportPosition(3), gap);
    QCOMPARE(fixedPart(), before);
}

void WindowLayoutTest::menuShowsTheVisibleItems()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    QCOMPARE(windowPart<QMenu>(window, "M_file")->title(), QStringLiteral("&File"));
    QCOMPARE(shownCaptions(windowPart<QMenu>(window, "M_file")),
             QStringList({"&Open lgb File", "&Save", "-", "&Open Original File...",
                          "Open &Destination File...", "Open &Recent", "-", "E&xit"}));
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({"&File", "&Edit", "&Go", "&View", "&Tools", "&Help"}));
    QCOMPARE(windowPart<QMenu>(window, "M_help")->title(), QStringLiteral("&Help"));
    QCOMPARE(shownCaptions(windowPart<QMenu>(window, "M_help")), QStringList({"&About..."}));
    QCOMPARE(windowPart<QAction>(window, "Save1")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+S")));
}

void WindowLayoutTest::hiddenItemsExistButAreNeverShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const std::pair<const char*, const char*> items[] = {
        {"M_origheader", "O&riginal File Header..."},
        {"MU_OriginalFileHeader1", "Save Original File as Text"},
        {"SaveDestinationFile1", "&Save Destination File as text"},
        {"N4", ""},
        {"SaveOriginalFileasText1", "Load Original File from Text"},
        {"SaveDestinationFileastext1", "Load Destination File from text"},
        {"N3", ""},
        {"M_destheader", "D&estination File Header..."},
        {"M_savedest", "&Save Destination File..."},
        {"M_savedestas", "Save Destination File &As..."},
    };
    for (const auto& [name, caption] : items)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption);
}

void WindowLayoutTest::hiddenItemsExistButAreNeverShown()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    WindowFixture fixture;
    // Looked up without windowPart, so a missing item fails this row instead of ending the whole
    // run through qFatal.
    const auto* action = fixture.window().findChild<QAction*>(name);
    QVERIFY(action);
    QVERIFY(windowPart<QMenu>(fixture.window(), "M_file")->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QVERIFY(!action->isVisible());
    QVERIFY(action->shortcut().isEmpty());
}

void WindowLayoutTest::aboutBoxClosesWithEnterOrEsc_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void WindowLayoutTest::aboutBoxClosesWithEnterOrEsc()
{
    QFETCH(int, key);
    WindowFixture fixture;
    QString caption;
    QString title;
    bool closedByKey = false;
    // Runs while the about box is open. What it sees is copied into the locals, because the dialog
    // is reached only through this reference; the cast throws when another dialog appears.
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        auto& about = dynamic_cast<TF_LangAbout&>(dialog);
        caption = about.windowTitle();
        title = about.Label1->text();
        QTest::keyClick(&about, Qt::Key(key));
        // Esc must accept as Enter does, where a plain QDialog would reject.
        closedByKey = !about.isVisible() && about.result() == QDialog::Accepted;
    };
    windowPart<QAction>(fixture.window(), "M_about")->trigger();
    // Without this check a command that opens nothing would show up only as an empty caption.
    QCOMPARE(fixture.dialogs.modalCount, 1);
    QCOMPARE(caption, QStringLiteral("About"));
    QCOMPARE(title, QStringLiteral("Nolvane Language Utility"));
    QVERIFY(closedByKey);
}

void WindowLayoutTest::exitClosesAnUnmodifiedWindowWithoutAQuestion()
{
    WindowFixture fixture;
    // Closing hides the window and the fixture still owns it, so its visibility can be read
    // afterwards.
    fixture.window().findChild<QAction*>(QStringLiteral("M_exit"))->trigger();
    QVERIFY(!fixture.window().isVisible());
    QVERIFY(fixture.dialogs.questions.isEmpty());
}

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
