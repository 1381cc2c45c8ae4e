// The list of a command's messages in the window: each with its section and
// item, leading to its row, and as large as its lines.
#include "LangFileBuilder.h"
#include "MessageListDialog.h"
#include "Navigation.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using Column = MessageListDialog::Column;

QTreeWidgetItem* messageItem(MessageListDialog& dialog, int index)
{
    return dialog.messageList()->topLevelItem(index);
}

QStringList rowTexts(const QTreeWidgetItem* item)
{
    return {item->text(Column::SectionColumn), item->text(Column::ItemColumn),
            item->text(Column::MessageColumn)};
}

// The events of a mouse: a double click comes after the click it began with.
void doubleClick(MessageListDialog& dialog, int index)
{
    QTreeWidget* list = dialog.messageList();
    const QPoint center = list->visualItemRect(messageItem(dialog, index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, center);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center);
}

void pressEnterOn(MessageListDialog& dialog, int index)
{
    QTreeWidget* list = dialog.messageList();
    list->setCurrentItem(messageItem(dialog, index));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
}

// Words up to `width` pixels in the list's font.
QString textOfWidth(const MessageListDialog& dialog, int width)
{
    QString text = QStringLiteral("Can not find original item:");
    const QFontMetrics metrics = dialog.messageList()->fontMetrics();
    while (metrics.horizontalAdvance(text) < width)
        text += QStringLiteral(" Item");
    return text;
}

} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void messagesNameTheirItemsAndLeadToTheirRows();
    void dialogOpensAsLargeAsItsLines();
};

// An import's entries: one of a row, hidden by the view's filter, and one of
// no row.
void MessagesTest::messagesNameTheirItemsAndLeadToTheirRows()
{
    WindowFixture fixture;
    LangFileBuilder original;
    original.section("FMain").line(".Caption=Mail").line("BtnOK.\x01=OK").line("BtnStop.\x01=Stop");
    LangFileBuilder destination;
    destination.section("FMain").line("BtnStop.\x01=Halt");
    TF_LangMain& window = fixture.window();
    window.openFiles({fixture.writeFile("en.lgb", original.bytes()),
                      fixture.writeFile("de.lgb", destination.bytes())});
    window.navigation().setRowFilter(Navigation::RowFilter::Unfinished);
    window.grid()->setCurrentRow(0);
    fixture.writeFile("de.po",
                      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "#, fuzzy\nmsgctxt \"FMain|BtnStop.Caption\"\n"
                      "msgid \"Stop\"\nmsgstr \"Anhalten\"\n\n"
                      "msgctxt \"FGone|X\"\nmsgid \"x\"\nmsgstr \"y\"\n");

    bool shown = false;
    fixture.dialogs.onMessages = [&](MessageListDialog& dialog) {
        shown = true;
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), "Entries not imported");
        QCOMPARE(dialog.countLabel()->text(), "2 messages:");
        const QTreeWidgetItem* header = dialog.messageList()->headerItem();
        QCOMPARE(rowTexts(header), (QStringList{"Section", "Item", "Message"}));
        QCOMPARE(rowTexts(messageItem(dialog, 0)),
                 (QStringList{"FMain", "BtnStop.Caption",
                              "Fuzzy translation of \"FMain|BtnStop.Caption\" not taken"}));
        QCOMPARE(rowTexts(messageItem(dialog, 1)),
                 (QStringList{"", "", "No item for context \"FGone|X\" in the original file"}));

        // The filter hides the row: the window shows all rows to get there.
        doubleClick(dialog, 0);
        QCOMPARE(window.currentTableRow(), 2);
        window.grid()->setCurrentRow(0);
        pressEnterOn(dialog, 0);
        QCOMPARE(window.currentTableRow(), 2);
        QVERIFY(dialog.isVisible());
        window.grid()->setCurrentRow(1);
        doubleClick(dialog, 1);
        QCOMPARE(window.currentTableRow(), 1);
        QVERIFY(dialog.isVisible());

        dialog.messageList()->selectAll();
        QTest::keyClick(dialog.messageList(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 "Fuzzy translation of \"FMain|BtnStop.Caption\" not taken\n"
                 "No item for context \"FGone|X\" in the original file");
        // Enter on a message of no row is the OK button's.
        pressEnterOn(dialog, 1);
        QVERIFY(!dialog.isVisible());
    };
    fixture.runWithFile(windowPart<QAction>(window, "ImportPo1"), fixture.path("de.po"));
    QVERIFY(shown);
}

void MessagesTest::dialogOpensAsLargeAsItsLines()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MessageListDialog probe("Error", {});
    // Wider than a fixed first size of the past, narrower than the screen.
    const QString fitting = textOfWidth(probe, screen.width() * 2 / 3);
    MessageListDialog dialog("Error", {{"Short"}, {fitting, "FMain", "Item"}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.messageList();
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QVERIFY(list->columnWidth(Column::MessageColumn) >=
            list->fontMetrics().horizontalAdvance(fitting));
    QVERIFY(list->columnWidth(Column::ItemColumn) >=
            list->fontMetrics().horizontalAdvance(QStringLiteral("Item")));

    // A line wider than the screen, among more lines than it holds, scrolls.
    MessageList many(200, {QStringLiteral("Short")});
    many.append({textOfWidth(probe, screen.width() * 2)});
    MessageListDialog wide("Error", many);
    wide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wide));
    QVERIFY(wide.frameGeometry().width() <= screen.width());
    QVERIFY(wide.frameGeometry().height() <= screen.height());
    QVERIFY(wide.messageList()->horizontalScrollBar()->maximum() > 0);
    QVERIFY(wide.messageList()->verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(MessagesTest)
#include "MessagesTest.moc"
