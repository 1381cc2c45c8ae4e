/*
 * Pastes text into one of the two fields that edit a translation and checks what reaches the table
 * as bytes, what both fields then show and what the status line says. A table of cases feeds one
 * test function, which opens a fresh window and a one-row file for each case. Either field must
 * bring the other along, since both show the same cell. A refused paste must leave the cell and
 * the modified flag untouched.
 */
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QStatusBar>
#include <QTest>

class TypedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void pastedTextReachesTheCellAsStorableBytes_data();
    void pastedTextReachesTheCellAsStorableBytes();
};

void TypedTextTest::pastedTextReachesTheCellAsStorableBytes_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("cellBytes");
    QTest::addColumn<QString>("refused");

    // Four cases run in each of the two fields, eight in all; the prefix keeps their names apart.
    for (const bool inGrid : {false, true}) {
        const QByteArray field = inGrid ? "cell editor: " : "edit line: ";
        QTest::newRow(field + "code page letters")
            << inGrid << QString::fromUtf8("Café €") << QByteArray("Caf\xE9 \x80") << QString();
        // The pair \r\n counts as one break and gives one space, not two.
        QTest::newRow(field + "line breaks become spaces")
            << inGrid << QStringLiteral("one\r\ntwo\nthree\rfour")
            << QByteArray("one two three four") << QString();
        QTest::newRow(field + "NUL dropped")
            << inGrid << QStringLiteral("a") + QChar(0) + "b" << QByteArray("ab") << QString();
        // The paste is refused as a whole, so the cell keeps "Mail", and the message names the
        // first letter that doesn't fit.
        QTest::newRow(field + "letter outside the code page refused")
            << inGrid << QString::fromUtf8("Привет") << QByteArray("Mail")
            << QString::fromUtf8("П");
    }
}

void TypedTextTest::pastedTextReachesTheCellAsStorableBytes()
{
    QFETCH(bool, inGrid);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, cellBytes);
    QFETCH(QString, refused);

    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    // The expected bytes hold only for 1252, where é is 0xE9 and € is 0x80.
    QCOMPARE(window.codePage().name(), QByteArray("windows-1252"));
    LangFileBuilder file;
    file.section("FMain").line(".Caption=Mail");
    fixture.runWithFile(windowPart<QAction>(window, "OpenlgbFile1"),
                        fixture.writeFile("sample.lgb", file.bytes()));
    LineEditor* field = inGrid ? window.grid()->cellEditor() : window.editLine();
    LineEditor* mirror = inGrid ? window.editLine() : window.grid()->cellEditor();

    // A paste through the context menu: no key-down comes with it.
    field->selectAll();
    field->insert(pasted);

    const std::string_view stored = window.document().table().cell(3, 0);
    // The length is passed along, so a NUL left in the cell would show up as a difference and not
    // end the comparison early.
    QCOMPARE(QByteArray(stored.data(), qsizetype(stored.size())), cellBytes);
    QCOMPARE(field->text(), fixture.cell(3, 0));
    QCOMPARE(mirror->text(), fixture.cell(3, 0));
    // With nothing refused this is true for any message; the next check then demands that there is
    // none.
    QCOMPARE(window.statusBar()->currentMessage().contains(refused), true);
    QCOMPARE(window.statusBar()->currentMessage().isEmpty(), refused.isEmpty());
    // A changed translation is an unsaved change even without a key press.
    QCOMPARE(fixture.window().typingFlags().modified, refused.isEmpty());
}

QTEST_MAIN(TypedTextTest)
#include "TypedTextTest.moc"
