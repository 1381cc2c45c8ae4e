#include "KilledTypist.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>
#include <csignal>

namespace {

constexpr int StartMilliseconds = 30000;

bool failed(const char* what)
{
    qWarning("recovery typist: %s", what);
    return false;
}

} // namespace

bool ShareDataHomeWithTypists(const QTemporaryDir& folder)
{
    if (!folder.isValid())
        return false;
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    QCoreApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    return true;
}

bool RunTypistUntilKilled(const QStringList& arguments, const QByteArray& word)
{
    QProcess typist;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    typist.setProcessEnvironment(environment);
    typist.start(QStringLiteral(RECOVERY_TYPIST_PATH), arguments);
    if (!typist.waitForStarted() || !typist.waitForReadyRead(StartMilliseconds))
        return failed("did not start or said nothing");
    if (typist.readAllStandardOutput() != word + '\n')
        return failed("said something else");
    if (::kill(pid_t(typist.processId()), SIGKILL) != 0 || !typist.waitForFinished())
        return failed("could not be killed");
    return typist.exitStatus() == QProcess::CrashExit || failed("ended by itself");
}
