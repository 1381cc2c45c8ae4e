#include "InterfaceTranslation.h"
#include "langmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

namespace {

void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QCoreApplication::translate(
        "lgbtranslate",
        "Translation editor for the binary user-interface language files (.lgb) of a mail "
        "client.\n"
        "One file opens as both original and destination, so that Save writes the translations "
        "back into it; two open as original and then destination, e.g. to carry an old "
        "translation over to a new original.\n"
        "Exit status: 0 closed normally, 1 wrong usage."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The two syntax halves make the usage line read "[ORIGINAL [DESTINATION]]".
    parser.addPositionalArgument(
        QStringLiteral("ORIGINAL"),
        QCoreApplication::translate("lgbtranslate", "the language file to translate"),
        QStringLiteral("[ORIGINAL"));
    parser.addPositionalArgument(
        QStringLiteral("DESTINATION"),
        QCoreApplication::translate("lgbtranslate", "the translation merged into it"),
        QStringLiteral("[DESTINATION]]"));
}

// Answers --help and --version with a core application, before the window system is
// reached, so that they work without a display. Anything else waits for the GUI application,
// which takes Qt's own options out of the arguments first and lists them under --help-all.
void AnswerHelpOrVersion(int argc, char* argv[])
{
    QCoreApplication core(argc, argv);
    InterfaceTranslation::Install(core);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    const bool answered =
        parser.parse(QCoreApplication::arguments()) &&
        (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")));
    if (answered)
        parser.process(core);
}

} // namespace

int main(int argc, char* argv[])
{
    // Settings go to ~/.config/lgbtranslate/, not under "Unknown Organization".
    QApplication::setOrganizationName(QStringLiteral("lgbtranslate"));
    QApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    QApplication::setApplicationVersion(QStringLiteral(LGB_VERSION));
    AnswerHelpOrVersion(argc, argv);

    QApplication application(argc, argv);
    InterfaceTranslation::Install(application);
    QApplication::setDesktopFileName(QStringLiteral(LGB_APP_ID));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(application);
    if (parser.positionalArguments().size() > 2) {
        const QString error = QCoreApplication::translate(
            "lgbtranslate", "lgbtranslate: at most two files, ORIGINAL and DESTINATION");
        std::fputs(qPrintable(error + u'\n'), stderr);
        return 1;
    }

    TF_LangMain F_LangMain;
    F_LangMain.show();
    // Files named on the command line open once the window is up, so that an
    // error box has a window to belong to.
    const QStringList files = parser.positionalArguments();
    QTimer::singleShot(0, &F_LangMain, [&F_LangMain, files] { F_LangMain.openFiles(files); });
    return application.exec();
}
