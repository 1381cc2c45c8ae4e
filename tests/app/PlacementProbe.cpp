// Shows the main window on a real X display with a window manager, as a
// person starts the program, and says where its frame ended up:
//   placement_probe
//       prints "frame X Y W H screen X Y W H" (the frame and the screen's
//       available area) once the window manager has framed the window, or
//       "unframed" when it never did.
#include "langmain.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdio>

namespace {

constexpr int FrameMilliseconds = 10000;
constexpr int TryMilliseconds = 1000;

bool framed(QWidget& window, int milliseconds)
{
    return QTest::qWaitForWindowExposed(&window, milliseconds) &&
           QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); },
                           milliseconds);
}

// A window manager still starting may miss a window: a new one each time.
bool windowManagerFrames()
{
    for (int tries = FrameMilliseconds / TryMilliseconds; tries > 0; --tries) {
        QWidget window;
        window.show();
        if (framed(window, TryMilliseconds))
            return true;
    }
    return false;
}

QByteArray numbers(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toLatin1();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TF_LangMain window;
    if (!windowManagerFrames()) {
        std::puts("unframed");
        return 2;
    }
    window.show();
    if (!framed(window, FrameMilliseconds)) {
        std::puts("unframed");
        return 2;
    }
    QTest::qWait(500); // whatever the window manager still does with it
    const QByteArray line = "frame " + numbers(window.windowHandle()->frameGeometry()) +
                            " screen " + numbers(window.screen()->availableGeometry());
    std::puts(line.constData());
    return 0;
}
