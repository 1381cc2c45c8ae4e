// Opening a language file of a million items through the window's "Open lgb
// File" command against loading the same file into a bare document, the
// response of the cell editor at the end of that table, and a find that
// matches nothing and a filter switched on and off there, against the load.
// Beside them, a window left alone and a whole repaint, with a short and
// with a 1 MB translation in the current row.
//
//   window_bench [--benchmark_filter=...]   (runs offscreen unless told otherwise)

#include "CodePage.h"
#include "FindBar.h"
#include "FindReplace.h"
#include "LangFileBuilder.h"
#include "LangPairGenerator.h"
#include "LineEditor.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TranslationModel.h"
#include "TranslationUpdate.h"
#include "WindowFixture.h"
#include "langmain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int ItemsPerSection = 1000;

class SilentMessages : public MessageSink
{
public:
    void showError(const std::string&) override {}
};

// Form sections of compact lines and one section of resource strings.
const QString& millionItemFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const int items = 1'000'000;
        LangFileBuilder file;
        for (int item = 0; item < items; ++item) {
            const int section = item / ItemsPerSection;
            if (item % ItemsPerSection == 0) {
                if (section == items / ItemsPerSection - 1)
                    file.section(".ResStrings");
                else
                    file.section("FForm" + std::to_string(section));
            }
            const std::string number = std::to_string(item);
            if (section == items / ItemsPerSection - 1)
                file.line("SText" + number + "=Resource text number " + number);
            else
                file.line("Button" + number + ".\x01=Caption of button " + number);
        }
        const QString filePath = dir.filePath("million.lgb");
        file.writeTo(filePath.toStdString());
        return filePath;
    }();
    return path;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs a window command to the repaint of its result; returns the seconds taken.
double timeCommand(TF_LangMain& window, QAction* command)
{
    QElapsedTimer timer;
    timer.start();
    command->trigger();
    window.repaint();
    QCoreApplication::processEvents();
    return seconds(timer);
}

// The mean times of a window command and of the same work on a bare
// document, and their ratio.
void reportAgainstDocument(benchmark::State& state, double windowSeconds, double documentSeconds)
{
    state.counters["document_ms"] = documentSeconds * 1e3 / double(state.iterations());
    state.counters["window_ms"] = windowSeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = windowSeconds / documentSeconds;
}

SilentMessages silentMessages;

// Returns the loaded document so that its release can stay outside a timing.
std::unique_ptr<TranslationDocument> loadDocument(const QString& path)
{
    auto document = std::make_unique<TranslationDocument>(silentMessages);
    if (!document->OpenLgbFile(path.toStdString()))
        qFatal("benchmark file rejected");
    return document;
}

void BM_DocumentLoad(benchmark::State& state)
{
    const QString& path = millionItemFile();
    for (auto _ : state) {
        auto document = loadDocument(path);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Times only the open command and the paint; the window's construction and
// destruction are outside. Reports the ratio to the document load alone,
// measured in the same iteration.
void BM_OpenLgbFileInWindow(benchmark::State& state)
{
    const QString& path = millionItemFile();
    double documentSeconds = 0;
    double windowSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer documentTimer;
        documentTimer.start();
        auto document = loadDocument(path);
        documentSeconds += seconds(documentTimer);
        document.reset();

        ScriptedDialogs dialogs;
        auto window = std::make_unique<TF_LangMain>();
        window->setUserDialogs(dialogs);
        window->show();
        QCoreApplication::processEvents();
        dialogs.fileNames.push_back(path);
        state.ResumeTiming();

        windowSeconds += timeCommand(*window, windowPart<QAction>(*window, "OpenlgbFile1"));

        state.PauseTiming();
        if (window->model()->rowCount() != 1'000'000)
            state.SkipWithError("the table does not hold the file's items");
        window.reset();
        state.ResumeTiming();
    }
    reportAgainstDocument(state, windowSeconds, documentSeconds);
}
BENCHMARK(BM_OpenLgbFileInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Ctrl+End to the last row, one character typed there, and the repaint.
void BM_TypeInLastRow(benchmark::State& state)
{
    ScriptedDialogs dialogs;
    TF_LangMain window;
    window.setUserDialogs(dialogs);
    window.show();
    dialogs.fileNames.push_back(millionItemFile());
    windowPart<QAction>(window, "OpenlgbFile1")->trigger();
    LineEditor* editor = window.grid()->cellEditor();
    editor->setFocus();
    for (auto _ : state) {
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QTest::keyClick(editor, Qt::Key_X);
        window.repaint();
    }
    if (window.grid()->currentRow() != 999'999 ||
        !window.model()->cellText(3, 999'999).endsWith('x'))
        state.SkipWithError("the last row did not take the typed character");
}
BENCHMARK(BM_TypeInLastRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window with the million-item file open, the document load measured once
// beside it for the ratios.
struct OpenedMillion
{
    OpenedMillion()
    {
        QElapsedTimer timer;
        timer.start();
        loadDocument(millionItemFile()).reset();
        documentSeconds = seconds(timer);
        window.setUserDialogs(dialogs);
        window.show();
        window.openFiles({millionItemFile()});
        QCoreApplication::processEvents();
    }

    ScriptedDialogs dialogs;
    TF_LangMain window;
    double documentSeconds = 0;
};

void reportAgainstLoad(benchmark::State& state, double seconds, double documentSeconds)
{
    const double perIteration = seconds / double(state.iterations());
    state.counters["document_ms"] = documentSeconds * 1e3;
    state.counters["ratio_to_load"] = perIteration / documentSeconds;
}

// F3 with a text that no row holds: every row is looked at, and the count
// of matches is made again.
void BM_FindNothing(benchmark::State& state)
{
    OpenedMillion opened;
    windowPart<FindBar>(opened.window)->findField()->setText(QStringLiteral("no row holds this"));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        opened.window.findReplace().findNext(true);
        total += seconds(timer);
    }
    if (opened.window.grid()->currentRow() != 0)
        state.SkipWithError("a row matched");
    reportAgainstLoad(state, total, opened.documentSeconds);
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// "Unfinished Rows" on (every row of this file: its translations are its
// sources) and "All Rows" again, each with its repaint.
void BM_FilterOnAndOff(benchmark::State& state)
{
    OpenedMillion opened;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        windowPart<QAction>(opened.window, "UnfinishedRows1")->trigger();
        opened.window.repaint();
        windowPart<QAction>(opened.window, "AllRows1")->trigger();
        opened.window.repaint();
        total += seconds(timer) / 2; // one switch
    }
    reportAgainstLoad(state, total, opened.documentSeconds);
}
BENCHMARK(BM_FilterOnAndOff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A window whose current translation is `length` characters long, active,
// with the caret at the start of its cell editor.
struct OpenedLongText
{
    explicit OpenedLongText(std::size_t length)
    {
        const std::string words = "lorem ipsum dolor sit amet ";
        std::string text;
        while (text.size() < length)
            text += words;
        text.resize(length);
        LangFileBuilder file;
        file.section("FMain").line(".Caption=" + text).line(".Hint=short");
        const QString path = dir.filePath("long.lgb");
        file.writeTo(path.toStdString());
        window.setUserDialogs(dialogs);
        window.show();
        window.openFiles({path});
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("window not active");
        LineEditor* editor = window.grid()->cellEditor();
        editor->setFocus();
        editor->home(false);
        QTest::qWait(500); // what opening left to paint
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TF_LangMain window;
};

// One second of the event loop with nothing to do: the CPU column is the
// process's processor time in that second.
void BM_IdleSecond(benchmark::State& state)
{
    OpenedLongText opened(std::size_t(state.range(0)));
    for (auto _ : state)
        QTest::qWait(1000);
}
BENCHMARK(BM_IdleSecond)
    ->ArgName("chars")
    ->Arg(20)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

// The whole window painted again, as when it is activated or uncovered.
void BM_RepaintWindow(benchmark::State& state)
{
    OpenedLongText opened(std::size_t(state.range(0)));
    for (auto _ : state)
        opened.window.repaint();
}
BENCHMARK(BM_RepaintWindow)
    ->ArgName("chars")
    ->Arg(20)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The old original and destination of a million items and the next
// version of the original, with 1 % renamed keys, 1 % changed sources and
// 1 % similar ones.
struct VersionFiles
{
    VersionFiles()
    {
        LangPairGenerator::WritePair(Items, path("old-orig.lgb"), path("old-dest.lgb"));
        LangPairGenerator::WriteNewOriginal(Items, path("new-orig.lgb"));
    }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    static constexpr int Items = 1'000'000;
    QTemporaryDir dir;
};

// The window's command from the scripted file dialogs to the repaint of the
// result, against TranslationUpdate on a bare document in the same iteration.
void BM_UpdateInWindow(benchmark::State& state)
{
    const VersionFiles files;
    const CodePage codePage("windows-1252");
    double documentSeconds = 0;
    double windowSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer documentTimer;
        documentTimer.start();
        {
            TranslationDocument document(silentMessages);
            TranslationUpdate update(codePage);
            update.run(document, files.path("new-orig.lgb"), files.path("old-orig.lgb"),
                       files.path("old-dest.lgb"));
        }
        documentSeconds += seconds(documentTimer);

        ScriptedDialogs dialogs;
        auto window = std::make_unique<TF_LangMain>();
        window->setUserDialogs(dialogs);
        window->show();
        dialogs.fileNames = {QString::fromStdString(files.path("new-orig.lgb")),
                             QString::fromStdString(files.path("old-orig.lgb")),
                             QString::fromStdString(files.path("old-dest.lgb"))};
        windowPart<QAction>(*window, "M_openorig")->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        windowSeconds += timeCommand(*window, windowPart<QAction>(*window, "UpdateFromOlder1"));

        state.PauseTiming();
        if (window->session().rowStates().sourceChanged() == 0)
            qFatal("the update marked no changed source: %s", qPrintable(dialogs.errors.join(' ')));
        // As a user who closes without saving: the next iteration starts afresh.
        window->session().discardRecoveryJournal();
        window.reset();
        state.ResumeTiming();
    }
    reportAgainstDocument(state, windowSeconds, documentSeconds);
}
BENCHMARK(BM_UpdateInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

namespace {

// An English original and its German translation of 100,000 rows, a few
// words misspelled: what opening a translation costs with its dictionary.
std::pair<QString, QString> germanPair()
{
    static QTemporaryDir dir;
    static const std::pair<QString, QString> paths = [] {
        const int items = 100'000;
        LangFileBuilder original("English");
        LangFileBuilder destination("Deutsch");
        original.section("FMain");
        destination.section("FMain");
        for (int item = 0; item < items; ++item) {
            const std::string key = "Item" + std::to_string(item) + ".\x01=";
            original.line(key + "Save the file before the window closes");
            destination.line(key + (item % 1000 == 0
                                        ? "Die Datei vor dem Schliessen des Fensters speichern"
                                        : "Die Datei vor dem Schlie\xdf"
                                          "en des Fensters speichern"));
        }
        const std::pair<QString, QString> files = {dir.filePath("en.lgb"), dir.filePath("de.lgb")};
        original.writeTo(files.first.toStdString());
        destination.writeTo(files.second.toStdString());
        return files;
    }();
    return paths;
}

// The pair opened from the command line until the table is painted, each
// time in a new window, which loads the German dictionary.
void BM_OpenGermanPairInWindow(benchmark::State& state)
{
    const auto [original, destination] = germanPair();
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedDialogs dialogs;
        auto window = std::make_unique<TF_LangMain>();
        window->setUserDialogs(dialogs);
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        window->openFiles({original, destination});
        window->repaint();
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (window->model()->rowCount() != 100'000)
            state.SkipWithError("the table does not hold the files' items");
        window.reset();
        // The dictionary that loads meanwhile on another thread is not
        // left to compete with the next open.
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGermanPairInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
