/*
 * Checks the menu commands that write one column of the translation table to a text file and read
 * one back, using a real window and real files. Each test first opens the same original and
 * translation, which gives three rows, then runs a command with a prepared answer for its file
 * dialog. What follows is compared with the expected table columns, file bytes, modified flag and
 * recorded dialogs or errors. The newest recorded request is the one under test, because opening
 * the sample has already recorded its own.
 */
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QTest>

namespace {

// Original texts Mail, OK, Hello; translations Post, (none), Hallo.
void openTranslatedSample(WindowFixture& fixture)
{
    LangFileBuilder original("English");
    original.section("FMain")
        .line(".Caption=Mail")
        .line("BtnOK.\x01=OK")
        .section(".ResStrings")
        .line("SHello=Hello");
    LangFileBuilder destination("Deutsch");
    destination.section("FMain")
        .line(".Caption=Post")
        .line("BtnOK.\x01=")
        .section(".ResStrings")
        .line("SHello=Hallo");
    // The original goes in first: opened after the destination, it would replace the destination's
    // header and mark the document as modified, and the tests below need that flag to start clear.
    TF_LangMain& window = fixture.window();
    fixture.runWithFile(windowPart<QAction>(window, "M_openorig"),
                        fixture.writeFile("orig.lgb", original.bytes()));
    fixture.runWithFile(windowPart<QAction>(window, "M_opendest"),
                        fixture.writeFile("dest.lgb", destination.bytes()));
}

// Reads one column from top to bottom; index 2 holds the original texts and 3 the translations.
// The bound matches the sample's three rows, so a sample of another size needs another bound.
QStringList column(const WindowFixture& fixture, int index)
{
    QStringList texts;
    for (int row = 0; row < 3; ++row)
        texts << fixture.cell(index, row);
    return texts;
}

} // namespace

class ColumnTextCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void saveColumn_data();
    void saveColumn();
    void loadColumn_data();
    void loadColumn();
    void cancelledOrFailedLoadLeavesTheColumn_data();
    void cancelledOrFailedLoadLeavesTheColumn();
};

void ColumnTextCommandsTest::saveColumn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("written");
    // The untranslated second row still gets a line of its own, so line n of the file stays row n
    // of the table.
    QTest::newRow("translations") << "SaveDestinationFile1"
                                  << "Save Destination File as Text"
                                  << QByteArray("Post\r\n\r\nHallo\r\n");
    QTest::newRow("original texts")
        << "MU_OriginalFileHeader1"
        << "Save Original File as Text" << QByteArray("Mail\r\nOK\r\nHello\r\n");
}

void ColumnTextCommandsTest::saveColumn()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QByteArray, written);
    WindowFixture fixture;
    openTranslatedSample(fixture);
    // The old content is 25 bytes long and the longest expected result 17, so a save that did not
    // truncate the file would leave a tail and fail the byte comparison.
    const QString target = fixture.writeFile("column.txt", "old text that is longer\r\n");

    fixture.runWithFile(fixture.window().findChild<QAction*>(command), target);

    const auto& request = fixture.dialogs.fileRequests.back();
    QVERIFY(request.save);
    QCOMPARE(request.dialog.title, title);
    QCOMPARE(request.dialog.filters, QStringList{"*.txt"});
    QCOMPARE(fixture.readFile(target), written.toStdString());
    QVERIFY(fixture.dialogs.errors.isEmpty());
    // Exporting a column is not an edit, so it must not cause a question about unsaved changes
    // later.
    QVERIFY(!fixture.window().typingFlags().modified);
}

void ColumnTextCommandsTest::loadColumn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<bool>("modified");

    const QString loadDestination = "SaveDestinationFileastext1";
    const QString destinationTitle = "Load  Destination File from Text";
    // An empty line inside the file loads as a single space, whereas a row for which the file has
    // no line becomes empty, as the next case shows.
    QTest::newRow("translations: empty line becomes a space")
        << loadDestination << destinationTitle << 3 << QByteArray("a\r\n\r\nc\r\n")
        << QStringList{"a", " ", "c"} << true;
    QTest::newRow("translations: fewer lines empty the rest")
        << loadDestination << destinationTitle << 3 << QByteArray("x\n") << QStringList{"x", "", ""}
        << true;
    // A lone carriage return ends a line too. The text splits into five lines, and 4 and 5 are
    // dropped because the table keeps its three rows.
    QTest::newRow("translations: extra lines dropped")
        << loadDestination << destinationTitle << 3 << QByteArray("1\r2\r3\r4\r5")
        << QStringList{"1", "2", "3"} << true;
    QTest::newRow("original texts: not a change to save")
        << "SaveOriginalFileasText1"
        << "Load  Original File from Text" << 2 << QByteArray("Brief\r\nJa\r\nHallo\r\n")
        << QStringList{"Brief", "Ja", "Hallo"} << false;
}

void ColumnTextCommandsTest::loadColumn()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(int, column);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, loaded);
    QFETCH(bool, modified);
    WindowFixture fixture;
    openTranslatedSample(fixture);
    TF_LangMain& window = fixture.window();
    // The two text columns are 2 and 3, so 5 - column gives the other one: 5 - 3 = 2 and 5 - 2 =
    // 3. The :: is needed because the fetched int hides the helper function of the same name.
    const QStringList otherBefore = ::column(fixture, 5 - column);

    fixture.runWithFile(window.findChild<QAction*>(command),
                        fixture.writeFile("column.txt", text.toStdString()));

    const auto& request = fixture.dialogs.fileRequests.back();
    QVERIFY(!request.save);
    QCOMPARE(request.dialog.title, title);
    QCOMPARE(request.dialog.filters, QStringList{"*.txt"});
    QCOMPARE(::column(fixture, column), loaded);
    QCOMPARE(::column(fixture, 5 - column), otherBefore);
    QCOMPARE(window.model()->rowCount(), 3);
    QCOMPARE(fixture.window().typingFlags().modified, modified);
    // The edit line always shows the current row's translation.
    QCOMPARE(window.editLine()->text(), fixture.cell(3, 0));

    // Save writes loaded translations; loaded original texts give it nothing to do.
    const std::string destinationBefore = fixture.readFile(fixture.path("dest.lgb"));
    windowPart<QAction>(window, "Save1")->trigger();
    QVERIFY(fixture.dialogs.errors.isEmpty());
    const std::string saved = fixture.readFile(fixture.path("dest.lgb"));
    QCOMPARE(saved != destinationBefore, modified);
    // The first row is the .Caption item. Including the line end in the search makes the whole
    // value match, so "1" would not be found in a line holding "12".
    if (modified)
        QVERIFY(saved.find(".Caption=" + loaded[0].toStdString() + "\r\n") != std::string::npos);
}

void ColumnTextCommandsTest::cancelledOrFailedLoadLeavesTheColumn_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("missing file") << false;
}

void ColumnTextCommandsTest::cancelledOrFailedLoadLeavesTheColumn()
{
    QFETCH(bool, cancel);
    WindowFixture fixture;
    openTranslatedSample(fixture);
    const QString missing = fixture.path("missing.txt");

    // An empty name plays the cancelled dialog; the other path lies in the fixture's directory but
    // is never written.
    fixture.runWithFile(windowPart<QAction>(fixture.window(), "SaveDestinationFileastext1"),
                        cancel ? QString() : missing);

    QCOMPARE(column(fixture, 3), QStringList({"Post", "", "Hallo"}));
    // Cancelling is silent, while a file that cannot be opened gives exactly one message with its
    // full path.
    QCOMPARE(fixture.dialogs.errors,
             cancel ? QStringList() : QStringList{"Cannot open file " + missing});
    QVERIFY(!fixture.window().typingFlags().modified);
}

QTEST_MAIN(ColumnTextCommandsTest)
#include "ColumnTextCommandsTest.moc"
