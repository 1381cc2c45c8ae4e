// Typing and moving between rows in the main window, offscreen, with a
// thousand and with a million rows loaded. The work per key must not depend
// on the row count, so each pair of figures should be close.
#include "LangFileBuilder.h"
#include "LineEditor.h"
#include "ScriptedDialogs.h"
#include "SessionSpelling.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "WindowFixture.h"
#include "langmain.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr int KeysPerRun = 1000;

// One shown window per table size and filter, filled once: loading a
// million rows is not what is measured here. Every other row is translated,
// so that "Unfinished Rows" shows half of them.
// A row near the end may hold a translation of `longText` characters instead.
std::map<std::tuple<int, bool, int>, std::unique_ptr<TF_LangMain>>
    windows; // gone before the application

TF_LangMain& windowWithRows(int rows, bool filtered = false, int longText = 0)
{
    auto& window = windows[{rows, filtered, longText}];
    if (!window) {
        static QTemporaryDir folder;
        LangFileBuilder original;
        LangFileBuilder destination;
        original.section(".ResStrings");
        destination.section(".ResStrings");
        for (int row = 0; row < rows; ++row) {
            const std::string number = std::to_string(row);
            original.line("Item" + number + "=Source text " + number);
            if (longText > 0 && row == rows - 2)
                destination.line("Item" + number + "=" + std::string(longText, 'w'));
            else if (row % 2 == 1)
                destination.line("Item" + number + "=Translation " + number);
        }
        const QString stem = folder.filePath(QStringLiteral("%1-%2").arg(rows).arg(longText));
        original.writeTo((stem + "-original.lgb").toStdString());
        destination.writeTo((stem + "-destination.lgb").toStdString());
        // No question may wait for an answer; a journal left by an earlier
        // window on the same files is given up.
        static ScriptedDialogs noAnswers;
        window = std::make_unique<TF_LangMain>();
        window->setUserDialogs(noAnswers);
        window->openFiles({stem + "-original.lgb", stem + "-destination.lgb"});
        if (filtered)
            windowPart<QAction>(*window, "UnfinishedRows1")->trigger();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
    }
    // The workbench's shortcuts go to the active window.
    QApplication::setActiveWindow(window.get());
    // Work near the end, where a pass over the rows would cost most.
    window->grid()->setCurrentRow(window->grid()->model()->rowCount() - 2);
    QCoreApplication::processEvents();
    return *window;
}

void typeCharacters(benchmark::State& state, LineEditor* (*field)(TF_LangMain&))
{
    TF_LangMain& window = windowWithRows(int(state.range(0)));
    LineEditor* target = field(window);
    target->setFocus();
    for (auto _ : state) {
        target->selectAll();
        for (int key = 0; key < KeysPerRun; ++key) {
            QTest::keyClick(target, char('a' + key % 26));
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

LineEditor* cellEditor(TF_LangMain& window)
{
    return window.grid()->cellEditor();
}

LineEditor* editLine(TF_LangMain& window)
{
    return window.editLine();
}

void BM_TypeInCellEditor(benchmark::State& state)
{
    typeCharacters(state, cellEditor);
}

void BM_TypeInEditLine(benchmark::State& state)
{
    typeCharacters(state, editLine);
}

// Characters typed at the end of a long translation: the field lays out only
// what is in sight, but the whole text still goes to the table per key.
void BM_TypeAtEndOfLongText(benchmark::State& state)
{
    TF_LangMain& window = windowWithRows(1000, false, int(state.range(0)));
    LineEditor* editor = window.grid()->cellEditor();
    editor->setFocus();
    for (auto _ : state) {
        editor->end(false);
        for (int key = 0; key < KeysPerRun; ++key) {
            QTest::keyClick(editor, char('a' + key % 26));
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

// Down from the edit line (which has the grid move) and Up in
// the cell editor, in turn, with the window repainted after each move.
void BM_MoveRows(benchmark::State& state)
{
    TF_LangMain& window = windowWithRows(int(state.range(0)));
    LineEditor* editor = window.grid()->cellEditor();
    for (auto _ : state) {
        for (int move = 0; move < KeysPerRun; ++move) {
            if (move % 2 == 0)
                QTest::keyClick(window.editLine(), Qt::Key_Down);
            else
                QTest::keyClick(editor, Qt::Key_Up);
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

// The workbench's keys with "Unfinished Rows" on: characters typed, Ctrl+J,
// Ctrl+B and row moves, in turn.
void BM_WorkbenchKeysFiltered(benchmark::State& state)
{
    TF_LangMain& window = windowWithRows(int(state.range(0)), true);
    LineEditor* editor = window.grid()->cellEditor();
    editor->setFocus();
    for (auto _ : state) {
        for (int key = 0; key < KeysPerRun; ++key) {
            switch (key % 4) {
            case 0:
                QTest::keyClick(editor, char('a' + key % 26));
                break;
            case 1:
                QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
                break;
            case 2:
                QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
                break;
            default:
                QTest::keyClick(editor, key % 8 == 3 ? Qt::Key_Down : Qt::Key_Up);
                break;
            }
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

// A character typed into a row, then Ctrl+Z and Ctrl+Shift+Z in turn.
void BM_UndoRedoTyping(benchmark::State& state)
{
    TF_LangMain& window = windowWithRows(int(state.range(0)));
    LineEditor* editor = window.grid()->cellEditor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Down); // the typing step ends with the visit
    for (auto _ : state) {
        for (int key = 0; key < KeysPerRun; ++key) {
            QTest::keyClick(editor, Qt::Key_Z,
                            key % 2 == 0 ? Qt::ControlModifier
                                         : Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::processEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

std::map<std::string, std::unique_ptr<TF_LangMain>> wordWindows; // gone before the application

// A row whose translation is a thousand characters of German words, some
// misspelled, in a window whose destination names `language`.
TF_LangMain& windowWithWords(const char* language)
{
    auto& window = wordWindows[language];
    if (!window) {
        static QTemporaryDir folder;
        std::string words;
        // One typo, where the typing is.
        for (int sentence = 0; words.size() < 1000; ++sentence)
            words += sentence == 7
                         ? "Die Datei wird gespeichert, bevor das Fenster geschlossn wird. "
                         : "Die Datei wird gespeichert, bevor das Fenster geschlossen wird. ";
        words.resize(1000);
        LangFileBuilder original;
        LangFileBuilder destination(language);
        original.section(".ResStrings").line("Item=The file is saved before the window closes.");
        destination.section(".ResStrings").line("Item=" + words);
        const QString stem = folder.filePath(QLatin1String(language));
        original.writeTo((stem + "-original.lgb").toStdString());
        destination.writeTo((stem + "-destination.lgb").toStdString());
        static ScriptedDialogs noAnswers;
        window = std::make_unique<TF_LangMain>();
        window->setUserDialogs(noAnswers);
        window->openFiles({stem + "-original.lgb", stem + "-destination.lgb"});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()) ||
            !QTest::qWaitFor([&] { return !window->session().spelling().isLoadingDictionary(); }))
            qFatal("window not ready");
    }
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    return *window;
}

// A letter typed into the middle of a thousand-character translation and
// taken back, in turn, with the field repainted after each key: with the
// spelling checked (German, whose dictionary is there) and not (Polish,
// whose dictionary is not). The goal: at most 1.2 times the cost without.
void BM_TypeIntoWords(benchmark::State& state)
{
    const bool spelling = state.range(0) != 0;
    TF_LangMain& window = windowWithWords(spelling ? "Deutsch" : "Polski");
    LineEditor* editor = window.grid()->cellEditor();
    editor->setFocus();
    editor->setCursorPosition(500);
    for (auto _ : state) {
        for (int key = 0; key < KeysPerRun; ++key) {
            QTest::keyClick(editor, key % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
            editor->repaint();
            QCoreApplication::processEvents();
        }
    }
    if (editor->misspelledInSight().isEmpty() == spelling)
        state.SkipWithError("the spelling is not as asked");
    state.SetLabel(spelling ? "spelling on" : "spelling off");
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

} // namespace

BENCHMARK(BM_TypeIntoWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoTyping)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbenchKeysFiltered)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInCellEditor)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInEditLine)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtEndOfLongText)->Arg(1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveRows)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows.clear();
    wordWindows.clear();
    return 0;
}
