#include "langmain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TF_LangMain mainWindow;
    F_LangMain = &mainWindow;
    mainWindow.show();
    return application.exec();
}
