#include "langmain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Names the folder that keeps the recovery journals.
    QApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    TF_LangMain mainWindow;
    F_LangMain = &mainWindow;
    mainWindow.show();
    // Files named on the command line open once the window is up, so that an
    // error box has a window to belong to.
    const QStringList files = QApplication::arguments().mid(1, 2);
    QTimer::singleShot(0, &mainWindow, [&mainWindow, files] { mainWindow.openFiles(files); });
    return application.exec();
}
