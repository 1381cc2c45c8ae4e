// Where the window opens on a real X display with a window manager (Xvfb and
// openbox), at a scale that makes the window larger than the screen: the
// window manager adds its frame only when it maps the window.
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int StartMilliseconds = 10000;
constexpr int ProbeMilliseconds = 30000;

// A process that ends with the test.
struct Server
{
    // Asks the process to end and waits for it, so that it is gone before the objects declared
    // ahead of it are destroyed.
    ~Server()
    {
        process.terminate();
        process.waitForFinished();
    }
    QProcess process;
};

// Reads x, y, width and height from four words in a row. A missing word counts as 0, so output cut
// short gives an empty rectangle, which fails the containment check instead of crashing.
QRect rectAt(const QStringList& words, int first)
{
    return {words.value(first).toInt(), words.value(first + 1).toInt(),
            words.value(first + 2).toInt(), words.value(first + 3).toInt()};
}

} // namespace

class ScreenPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeFrameOnScreenAtDoubleScale();
};

void ScreenPlacementTest::wholeFrameOnScreenAtDoubleScale()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        QSKIP("needs Xvfb and openbox");

    // Declared before the window manager and so destroyed after it: openbox ends while its display
    // is still there.
    Server display;
    // With -displayfd 1 the server picks a free display number and writes it to standard output
    // once it is ready. The first output is therefore both the signal to go on and the name: "99"
    // becomes ":99".
    display.process.start(xvfb,
                          {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    QVERIFY(display.process.waitForReadyRead(StartMilliseconds));
    const QString name =
        ':' + QString::fromLatin1(display.process.readAllStandardOutput()).trimmed();

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", name);
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    Server windowManager;
    windowManager.process.setProcessEnvironment(environment);
    windowManager.process.start(openbox, {"--sm-disable"});
    QVERIFY(windowManager.process.waitForStarted());

    QProcess probe;
    // Set after openbox has started with its own copy of the environment, so the scale applies to
    // the probe alone.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_SCALE_FACTOR", "2");
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(PLACEMENT_PROBE_PATH));
    QVERIFY(probe.waitForFinished(ProbeMilliseconds));
    const QStringList words =
        QString::fromLatin1(probe.readAllStandardOutput()).simplified().split(u' ');
    QCOMPARE(words.value(0), QStringLiteral("frame"));
    // Word 0 is "frame" and words 1 to 4 are its rectangle; word 5 is skipped, and words 6 to 9
    // are the screen's.
    const QRect frame = rectAt(words, 1);
    const QRect screen = rectAt(words, 6);
    QVERIFY2(screen.contains(frame), qPrintable(words.join(u' ')));
}

QTEST_MAIN(ScreenPlacementTest)
#include "ScreenPlacementTest.moc"
