#include "LangFileBuilder.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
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
    void idleWindowPaintsOnlyABlinkingShortText_data();
    void idleWindowPaintsOnlyABlinkingShortText();
    void cellsShowTheStartAndEditTheWholeText();
};

void LongTextTest::initTestCase()
{
    QGuiApplication::styleHints()->setCursorFlashTime(FlashTime);
}

void LongTextTest::idleWindowPaintsOnlyABlinkingShortText_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::addColumn<std::size_t>("length");

    for (const bool inGrid : {true, false}) {
        const QByteArray field = inGrid ? "cell editor, " : "edit line, ";
        QTest::newRow(field + "1 MB text") << inGrid << LongLength;
        QTest::newRow(field + "short text") << inGrid << std::size_t(20);
    }
}

// Left alone, a window only blinks the caret of a short text, and that
// does not paint the grid's cell beneath the editor.
void LongTextTest::idleWindowPaintsOnlyABlinkingShortText()
{
    QFETCH(bool, inGrid);
    QFETCH(std::size_t, length);

    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    fixture.runWithFile(
        window.OpenlgbFile1,
        fixture.writeFile("long.lgb", fileWithCaption(textOfLength(length)).bytes()));
    fixture.activate();
    QLineEdit* field = inGrid ? window.grid()->cellEditor() : window.Edit1;
    field->setFocus();
    field->home(false); // the caret in sight, nothing selected
    QVERIFY(field->hasFocus());
    QCOMPARE(std::size_t(field->text().size()), length);
    // What the changes above left to paint is waited out, however slow the
    // machine: until only the caret of a short text still paints.
    for (int tries = 0; tries < 20; ++tries) {
        const PaintCounter settling;
        QTest::qWait(FlashTime);
        const int blinks = length == LongLength ? 0 : settling.paints(field);
        if (settling.allPaints() == blinks)
            break;
    }

    const PaintCounter counter;
    QTest::qWait(3 * FlashTime);
    if (length == LongLength) {
        QCOMPARE(counter.allPaints(), 0);
    } else {
        QVERIFY(counter.paints(field) > 0);
        QCOMPARE(counter.paints(window.grid()->viewport()), 0);
    }

    // On a short text the caret blinks again.
    window.grid()->setCurrentRow(1);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
}

void LongTextTest::cellsShowTheStartAndEditTheWholeText()
{
    WindowFixture fixture;
    TF_LangMain& window = fixture.window();
    const LangFileBuilder file = fileWithCaption(textOfLength(LongLength));
    fixture.runWithFile(window.OpenlgbFile1, fixture.writeFile("long.lgb", file.bytes()));
    const QModelIndex cell = window.grid()->model()->index(0, StringGrid::EditColumn);
    const QString whole = cell.data(Qt::EditRole).toString();
    QCOMPARE(std::size_t(whole.size()), LongLength);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), whole.left(TranslationModel::ShownLength));
    QCOMPARE(window.grid()->cellEditor()->text(), whole);
    QCOMPARE(window.Edit1->text(), whole);

    // A visit writes the text back whole.
    window.grid()->setCurrentRow(1);
    window.grid()->setCurrentRow(0);
    fixture.runWithFile(window.M_savedestas, fixture.path("visited.lgb"));
    QCOMPARE(fixture.readFile(fixture.path("visited.lgb")), file.bytes());

    QLineEdit* editor = window.grid()->cellEditor();
    editor->end(false);
    WindowFixture::typeText(editor, "!");
    QCOMPARE(fixture.cell(StringGrid::EditColumn, 0), whole + "!");
    QCOMPARE(window.Edit1->text(), whole + "!");
}

QTEST_MAIN(LongTextTest)
#include "LongTextTest.moc"
