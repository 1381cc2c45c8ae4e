#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyleHints>
#include <QTest>

namespace {

constexpr int FlashTime = 400; // milliseconds: the caret blinks every 200
constexpr std::size_t LongLength = 1 << 20;

std::string textOfLength(std::size_t length)
{
    const std::string words = "lorem ipsum dolor sit amet ";
    std::string text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

// A long text in which every stretch of a few words is found once only.
std::string numberedText(std::size_t length)
{
    std::string text;
    text.reserve(length + 16);
    for (int number = 0; text.size() < length; ++number)
        text += std::to_string(number) + ' ';
    text.resize(length);
    return text;
}

LangFileBuilder fileWithCaption(const std::string& caption)
{
    LangFileBuilder file;
    file.section("FMain").line(".Caption=" + caption).line(".Hint=short");
    return file;
}

// Counts the paint events each widget of the application receives.
class PaintCounter : public QObject
{
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int paints(const QObject* widget) const { return m_paints.value(widget); }
    int allPaints() const
    {
        int sum = 0;
        for (const int count : m_paints)
            sum += count;
        return sum;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }

private:
    QHash<const QObject*, int> m_paints;
};

} // namespace

class LongTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idleWindowPaintsOnlyTheCaret_data();
    void idleWindowPaintsOnlyTheCaret();
    void cellsShowTheStartAndEditTheWholeText();
    void onlyTheTextInSightIsLaidOut_data();
    void onlyTheTextInSightIsLaidOut();
};

namespace {

// Far more than a field of the window can show, far less than a long text.
constexpr qsizetype InSight = 2000;

LineEditor* fieldOf(TF_LangMain& window, bool inGrid)
{
    return inGrid ? window.grid()->cellEditor() : window.editLine();
}

} // namespace

void LongTextTest::initTestCase()
{
    QGuiApplication::styleHints()->setCursorFlashTime(FlashTime);
}

void LongTextTest::idleWindowPaintsOnlyTheCaret_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::addColumn<std::size_t>("length");

    for (const bool inGrid : {true, false}) {
        const QByteArray field = inGrid ? "cell editor, " : "edit line, ";
        QTest::newRow(field + "1 MB text") << inGrid << LongLength;
        QTest::newRow(field + "short text") << inGrid << std::size_t(20);
    }
}

// Left alone, a window only blinks the caret of the focused field, however
// long its text, and that does not paint the grid's cell beneath the editor.
void LongTextTest::idleWindowPaintsOnlyTheCaret()
{
    QFETCH(bool, inGrid);
    QFETCH(std::size_t, length);

    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    fixture.runWithFile(
        windowPart<QAction>(window, "OpenlgbFile1"),
        fixture.writeFile("long.lgb", fileWithCaption(textOfLength(length)).bytes()));
    fixture.activate();
    LineEditor* field = fieldOf(window, inGrid);
    field->setFocus();
    field->home(false); // the caret in sight, nothing selected
    QVERIFY(field->hasFocus());
    QCOMPARE(std::size_t(field->text().size()), length);
    // What the changes above left to paint is waited out, however slow the
    // machine: until only the caret still paints.
    for (int tries = 0; tries < 20; ++tries) {
        const PaintCounter settling;
        QTest::qWait(FlashTime);
        if (settling.paints(window.grid()->viewport()) == 0)
            break;
    }

    const PaintCounter counter;
    QTest::qWait(3 * FlashTime);
    QVERIFY(counter.paints(field) > 0);
    QCOMPARE(counter.paints(window.grid()->viewport()), 0);
    QCOMPARE(counter.paints(fieldOf(window, !inGrid)), 0);
    QVERIFY(field->visibleText().size() < InSight);
}

void LongTextTest::cellsShowTheStartAndEditTheWholeText()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    const LangFileBuilder file = fileWithCaption(textOfLength(LongLength));
    fixture.runWithFile(windowPart<QAction>(window, "OpenlgbFile1"),
                        fixture.writeFile("long.lgb", file.bytes()));
    const QModelIndex cell = window.grid()->model()->index(0, StringGrid::EditColumn);
    const QString whole = cell.data(Qt::EditRole).toString();
    QCOMPARE(std::size_t(whole.size()), LongLength);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), whole.left(TranslationModel::ShownLength));
    QCOMPARE(window.grid()->cellEditor()->text(), whole);
    QCOMPARE(window.editLine()->text(), whole);

    // A visit writes the text back whole.
    window.grid()->setCurrentRow(1);
    window.grid()->setCurrentRow(0);
    fixture.runWithFile(windowPart<QAction>(window, "M_savedestas"), fixture.path("visited.lgb"));
    QCOMPARE(fixture.readFile(fixture.path("visited.lgb")), file.bytes());

    LineEditor* editor = window.grid()->cellEditor();
    editor->end(false);
    WindowFixture::typeText(editor, "!");
    QCOMPARE(fixture.cell(StringGrid::EditColumn, 0), whole + "!");
    QCOMPARE(window.editLine()->text(), whole + "!");
}

void LongTextTest::onlyTheTextInSightIsLaidOut_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::newRow("cell editor") << true;
    QTest::newRow("edit line") << false;
}

// Wherever the caret goes in a long text, the field lays out the stretch
// around it, and a click there lands on the character under the mouse.
void LongTextTest::onlyTheTextInSightIsLaidOut()
{
    QFETCH(bool, inGrid);

    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    const std::string text = numberedText(LongLength);
    fixture.runWithFile(windowPart<QAction>(window, "OpenlgbFile1"),
                        fixture.writeFile("long.lgb", fileWithCaption(text).bytes()));
    fixture.activate();
    LineEditor* field = fieldOf(window, inGrid);
    field->setFocus();

    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "xyz");
    QCOMPARE(field->text(), QString::fromStdString(text) + QStringLiteral("xyz"));
    QVERIFY(field->visibleText().size() < InSight);
    QVERIFY(field->visibleText().endsWith(QStringLiteral("xyz")));

    QTest::keyClick(field, Qt::Key_Home);
    QVERIFY(field->visibleText().size() < InSight);
    QVERIFY(QString::fromStdString(text).startsWith(field->visibleText()));

    // In the middle: Home, then as many Right presses as a page of text.
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(field, Qt::Key_Right);
    QCOMPARE(field->cursorPosition(), 300);
    const QString shown = field->visibleText();
    QVERIFY(shown.size() < InSight);
    const int first = int(QString::fromStdString(text).indexOf(shown));
    QVERIFY(first > 0 && first <= 300);

    // A click lands on a character in sight.
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    QVERIFY(field->cursorPosition() > first);
    QVERIFY(field->cursorPosition() < first + shown.size());
}

QTEST_MAIN(LongTextTest)
#include "LongTextTest.moc"
