// Proves the line editor against the stock line edit: the same keys and
// double clicks on the same short text must leave both with the same text,
// caret and selection. The random sequences come from a seed the test
// prints; LINEEDITOR_SEED=<seed> repeats a run.
#include "LineEditor.h"

#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <optional>

namespace {

// One thing the user does: a key, a typed text or a double click on the
// character at an index.
struct Step
{
    QKeyCombination key = Qt::Key_unknown;
    QString typed;
    int clicked = -1;

    QString name() const
    {
        if (!typed.isEmpty())
            return u'"' + typed + u'"';
        if (clicked >= 0)
            return QStringLiteral("double click on %1").arg(clicked);
        return QKeySequence(key).toString();
    }
};
using Steps = QList<Step>;

Step press(QKeyCombination key)
{
    return {key, {}, -1};
}

Step type(const QString& text)
{
    return {Qt::Key_unknown, text, -1};
}

Step doubleClick(int character)
{
    return {Qt::Key_unknown, {}, character};
}

// The first key bound to a standard key on the platform under test.
QKeyCombination bound(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key).value(0)[0];
}

struct State
{
    QString text;
    int caret = 0;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const State&) const = default;
    QString toString() const
    {
        return QStringLiteral("\"%1\" caret %2 selection %3-%4")
            .arg(text)
            .arg(caret)
            .arg(selectionStart)
            .arg(selectionEnd);
    }
};

template <typename Edit> State stateOf(const Edit* edit)
{
    const int caret = edit->cursorPosition();
    const bool selected = edit->hasSelectedText();
    return {edit->text(), caret, selected ? edit->selectionStart() : caret,
            selected ? edit->selectionEnd() : caret};
}

// A stock line edit and the line editor, of the same size and font, each
// with a clipboard of its own. Neither takes the focus, so that a click on
// one cannot take away the selection of the other.
class Twins
{
public:
    Twins()
    {
        m_window.resize(320, 100);
        m_stock = new QLineEdit(&m_window);
        m_editor = new LineEditor(&m_window);
        m_stock->setGeometry(10, 10, 300, m_editor->sizeHint().height());
        m_editor->setGeometry(10, 50, 300, m_editor->sizeHint().height());
        m_stock->setFocusPolicy(Qt::NoFocus);
        m_editor->setFocusPolicy(Qt::NoFocus);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("window not shown");
    }

    void start(const QString& text, int caret, const QString& clipboard)
    {
        m_stock->setText(text);
        m_stock->setCursorPosition(caret);
        m_editor->setText(text);
        m_editor->setCursorPosition(caret);
        m_stockClipboard = m_editorClipboard = clipboard;
        m_lastEdit = Edit::None;
        m_historiesAlike = true;
    }

    // Applies `steps` to both; the first one after which they differ, or
    // an empty text.
    QString firstDifference(const Steps& steps)
    {
        for (qsizetype done = 0; done < steps.size(); ++done) {
            const Step& step = steps.at(done);
            if (!keepUndoStepsAlike(step))
                return {}; // what an undo does from here on may differ by design
            QPoint editorPoint;
            QPoint stockPoint;
            if (step.clicked >= 0) {
                const auto points = pointsOn(step.clicked);
                if (!points)
                    continue;
                std::tie(stockPoint, editorPoint) = *points;
            }
            applyToStock(step, stockPoint);
            apply(m_editor, step, m_editorClipboard, editorPoint);
            const State stock = stateOf(m_stock);
            const State editor = stateOf(m_editor);
            if (stock.text == editor.text && m_stockClipboard == m_editorClipboard &&
                leavesCaretItsOwnWay(step, stock, editor)) {
                followStock(stock);
                continue;
            }
            if (stock != editor || m_stockClipboard != m_editorClipboard)
                return QStringLiteral("after step %1 (%2): stock %3 clipboard \"%4\", "
                                      "editor %5 clipboard \"%6\"")
                    .arg(done)
                    .arg(steps.at(done).name(), stock.toString(), m_stockClipboard,
                         editor.toString(), m_editorClipboard);
        }
        return {};
    }

private:
    // Where to click on the character at `index`, in the stock line edit
    // and in the line editor: a quarter into it where the line editor shows
    // it, so that the nearer edge is plain, and where the stock line edit
    // finds the same caret position, a pixel or two away as each rounds its
    // own way. None where the character is too narrow or has no width of its
    // own (the tail of a cluster). The stock line edit places its text where
    // it paints it, as it is when the user clicks.
    std::optional<std::pair<QPoint, QPoint>> pointsOn(int index) const
    {
        const QRect rect = m_editor->characterRect(index);
        if (!rect.isValid() || rect.width() < 4)
            return std::nullopt;
        const QPoint editorPoint(rect.left() + rect.width() / 4, rect.center().y());
        const int position = m_editor->positionAt(editorPoint);
        m_stock->repaint();
        for (const int shift : {0, -1, 1, -2, 2, -3, 3}) {
            const QPoint stockPoint = editorPoint + QPoint(shift, 0);
            if (m_stock->cursorPositionAt(stockPoint) == position)
                return std::pair(stockPoint, editorPoint);
        }
        return std::nullopt;
    }

    enum class Edit
    {
        None,
        Typing,
        Backspacing,
        Deleting,
        DeletingWord,
        Cutting,
        Pasting,
        History
    };

    static Edit editOf(const Step& step)
    {
        const QKeyCombination key = step.key;
        if (!step.typed.isEmpty())
            return Edit::Typing;
        if (key == QKeyCombination(Qt::Key_Backspace))
            return Edit::Backspacing;
        if (key == QKeyCombination(Qt::Key_Delete))
            return Edit::Deleting;
        if (key == bound(QKeySequence::Cut))
            return Edit::Cutting;
        if (key == (Qt::ControlModifier | Qt::Key_Backspace) ||
            key == (Qt::ControlModifier | Qt::Key_Delete))
            return Edit::DeletingWord;
        if (key == bound(QKeySequence::Paste))
            return Edit::Pasting;
        if (key == bound(QKeySequence::Undo) || key == bound(QKeySequence::Redo))
            return Edit::History;
        return Edit::None;
    }

    // Both make an undo step of a run of typing or of deleting up to a move
    // of the caret, but cut the runs differently: the stock line edit where
    // Backspace gives way to Delete and before a deleted word (which it
    // selects first); the line editor joins all deleting around one caret,
    // back or forth, by character or by word. So that an undo takes
    // back the same in both, both get a caret move between edits of
    // different kinds. Where none can be made (in an empty text), an undo
    // may take back more in one of them: false from then on.
    bool keepUndoStepsAlike(const Step& step)
    {
        const Edit edit = editOf(step);
        if (edit == Edit::History) {
            m_lastEdit = edit;
            return m_historiesAlike;
        }
        if (edit == Edit::None)
            return true;
        const bool separate =
            m_lastEdit != Edit::None && (edit != m_lastEdit || edit == Edit::DeletingWord);
        m_lastEdit = edit;
        // Removing a selection ends an undo step in both.
        if (!separate || m_stock->hasSelectedText())
            return true;
        if (m_stock->text().isEmpty()) {
            m_historiesAlike = false;
            return true;
        }
        const int caret = m_stock->cursorPosition();
        const int elsewhere = caret == 0 ? 1 : 0;
        for (const int position : {elsewhere, caret}) {
            m_stock->setCursorPosition(position);
            m_editor->setCursorPosition(position);
        }
        return true;
    }

    // Where the two leave the caret and the selection differently on
    // purpose after the same change of the text:
    // - The stock line edit deletes a word by selecting it first, so undoing
    //   that brings the word back selected; the line editor brings back the
    //   caret where it was.
    // - The stock line edit's redo leaves the caret where the last of the
    //   edits it makes again leaves it: at times inside the text made again,
    //   and at times, a fault of its own, past the end of the text or with a
    //   selection from -1. The line editor leaves the caret after the text
    //   made again.
    static bool leavesCaretItsOwnWay(const Step& step, const State& stock, const State& editor)
    {
        if (step.key == bound(QKeySequence::Redo))
            return true;
        return step.key == bound(QKeySequence::Undo) &&
               editor.selectionStart == editor.selectionEnd &&
               stock.selectionStart < stock.selectionEnd &&
               (editor.caret == stock.selectionStart || editor.caret == stock.selectionEnd);
    }

    // Both go on from the caret and selection of the stock line edit, or
    // from the line editor's caret where the stock one has none to give.
    // Both are set anew: the stock line edit's faulty selection is not
    // always one it shows.
    void followStock(const State& stock)
    {
        const bool valid = stock.selectionStart >= 0 && stock.caret <= stock.text.size();
        const int caret = valid ? stock.caret : m_editor->cursorPosition();
        const int anchor = !valid                          ? caret
                           : caret == stock.selectionStart ? stock.selectionEnd
                                                           : stock.selectionStart;
        select(m_stock, anchor, caret);
        select(m_editor, anchor, caret);
    }

    template <typename Widget> static void select(Widget* edit, int anchor, int caret)
    {
        edit->setCursorPosition(anchor);
        if (caret != anchor)
            edit->setSelection(anchor, caret - anchor);
    }

    // Where the line editor differs from the stock line edit on purpose, the
    // stock one is given what does what the line editor means:
    // - Left and Right with a selection leave the caret at the selection's
    //   start or end, as the stock line edit does under the Linux keyboard
    //   schemes; under the Windows scheme of the test platform it steps on
    //   from the caret instead.
    // - Ctrl+Backspace and Ctrl+Delete with a selection delete only the
    //   selection; the stock line edit first stretches it by a word.
    void applyToStock(const Step& step, QPoint clickAt)
    {
        const bool selected = m_stock->hasSelectedText();
        if (selected && (step.key == QKeyCombination(Qt::Key_Left) ||
                         step.key == QKeyCombination(Qt::Key_Right)))
            m_stock->setCursorPosition(step.key == QKeyCombination(Qt::Key_Right)
                                           ? m_stock->selectionEnd()
                                           : m_stock->selectionStart());
        else if (selected && editOf(step) == Edit::DeletingWord)
            apply(m_stock, press(Qt::Key_Delete), m_stockClipboard, clickAt);
        else
            apply(m_stock, step, m_stockClipboard, clickAt);
    }

    template <typename Widget>
    void apply(Widget* edit, const Step& step, QString& clipboard, QPoint clickAt)
    {
        QGuiApplication::clipboard()->setText(clipboard);
        if (!step.typed.isEmpty()) {
            const QChar first = step.typed.at(0);
            const auto key = first.isLetterOrNumber() && first.unicode() < 0x80
                                 ? Qt::Key(first.toUpper().unicode())
                                 : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, edit, key, step.typed, Qt::NoModifier);
        } else if (step.clicked >= 0) {
            QTest::mouseDClick(edit, Qt::LeftButton, {}, clickAt);
        } else {
            QTest::keyClick(edit, step.key.key(), step.key.keyboardModifiers());
        }
        clipboard = QGuiApplication::clipboard()->text();
    }

    QWidget m_window;
    QLineEdit* m_stock;
    LineEditor* m_editor;
    QString m_stockClipboard;
    QString m_editorClipboard;
    Edit m_lastEdit = Edit::None;
    bool m_historiesAlike = true;
};

// A text to start from and what may be typed into it.
struct TextSet
{
    const char* name;
    QString text;
    QStringList typed;
};

QList<TextSet> textSets()
{
    const QString alef = QStringLiteral("\u05d0");
    return {
        {"ASCII", QStringLiteral("one two-three  four"), {"a", "b", " ", "."}},
        {"combining marks",
         QStringLiteral("e\u0301te\u0301 cafe\u0301 n\u0303"),
         {"e", "\u0301", " "}},
        {"surrogate pairs",
         QStringLiteral("a\U0001F600b \U0001F44D\U0001F3FDok"),
         {"\U0001F600", "a", " "}},
        {"Hebrew",
         QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"),
         {alef, QStringLiteral("\u05d1"), " "}},
        {"Hebrew and Latin",
         QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd def \u05e2\u05d5\u05dc\u05dd"),
         {alef, "x", " "}},
    };
}

QList<QKeyCombination> editingKeys()
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    return {Qt::Key_Backspace,
            Qt::Key_Delete,
            Qt::Key_Home,
            Qt::Key_End,
            shift | Qt::Key_Home,
            shift | Qt::Key_End,
            Qt::Key_Left,
            Qt::Key_Right,
            shift | Qt::Key_Left,
            shift | Qt::Key_Right,
            ctrl | Qt::Key_Left,
            ctrl | Qt::Key_Right,
            ctrl | shift | Qt::Key_Left,
            ctrl | shift | Qt::Key_Right,
            ctrl | Qt::Key_Backspace,
            ctrl | Qt::Key_Delete,
            bound(QKeySequence::SelectAll),
            bound(QKeySequence::Cut),
            bound(QKeySequence::Copy),
            bound(QKeySequence::Paste),
            bound(QKeySequence::Undo),
            bound(QKeySequence::Redo)};
}

Steps randomSteps(QRandomGenerator& random, const TextSet& set, int count)
{
    static const QList<QKeyCombination> keys = editingKeys();
    Steps steps;
    for (int made = 0; made < count; ++made) {
        const int choice = random.bounded(int(keys.size()) + 6);
        if (choice < keys.size())
            steps.append(press(keys.at(choice)));
        else if (choice == keys.size())
            steps.append(doubleClick(random.bounded(int(set.text.size()))));
        else
            steps.append(type(set.typed.at(random.bounded(int(set.typed.size()))))); // often
    }
    return steps;
}

quint32 seed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("LINEEDITOR_SEED").toUInt(&given);
    return given ? seed : 20261214;
}

} // namespace

class LineEditorStockTest : public QObject
{
    Q_OBJECT

private slots:
    void namedCases_data();
    void namedCases();
    void randomSequences();
};

void LineEditorStockTest::namedCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<Steps>("steps");
    const QKeyCombination selectAll = bound(QKeySequence::SelectAll);
    const QKeyCombination undo = bound(QKeySequence::Undo);
    // Selecting all ends an undo step even where the caret stays.
    QTest::newRow("typing over all, then on, is undone in two steps")
        << "ab" << 2 << Steps{press(selectAll),   type("x"), press(selectAll),
                              press(Qt::Key_End), type("y"), press(undo)};
    QTest::newRow("deleting all after a backspace is undone alone")
        << "abc" << 3
        << Steps{press(Qt::Key_Backspace), press(selectAll), press(Qt::Key_Delete), press(undo)};
}

void LineEditorStockTest::namedCases()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(Steps, steps);
    Twins twins;
    twins.start(text, caret, QStringLiteral("clip"));
    const QString difference = twins.firstDifference(steps);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void LineEditorStockTest::randomSequences()
{
    constexpr int Sequences = 40;
    constexpr int StepsEach = 30;
    const quint32 start = seed();
    qInfo("seed %u; LINEEDITOR_SEED=%u repeats this run", start, start);
    QRandomGenerator random(start);
    Twins twins;
    for (const TextSet& set : textSets()) {
        for (int sequence = 0; sequence < Sequences; ++sequence) {
            int caret = random.bounded(int(set.text.size()) + 1);
            if (caret < set.text.size() && set.text.at(caret).isLowSurrogate())
                --caret;
            const Steps steps = randomSteps(random, set, StepsEach);
            twins.start(set.text, caret, set.typed.first());
            const QString difference = twins.firstDifference(steps);
            if (difference.isEmpty())
                continue;
            QStringList names;
            for (const Step& step : steps)
                names.append(step.name());
            QFAIL(qPrintable(QStringLiteral("seed %1, %2 text, caret %3, steps %4; %5")
                                 .arg(start)
                                 .arg(QLatin1String(set.name))
                                 .arg(caret)
                                 .arg(names.join(QStringLiteral(", ")), difference)));
        }
    }
}

QTEST_MAIN(LineEditorStockTest)
#include "LineEditorStockTest.moc"
