/*
 * Starts the typist program as a child process, follows its standard output line by line and ends
 * it with SIGKILL. The output is read in waitForLine alone; type() writes a command and then
 * relies on it for the answer. RunTypistUntilKilled puts the steps in order: start, wait for the
 * word, check that nothing else was said, kill.
 */
#include "KilledTypist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtDebug>
#include <csignal>
#include <sys/resource.h>

namespace {

// The longest wait for the typist to say something.
constexpr int SayMilliseconds = 30000;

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
    // Goes into this process's own environment, which a LiveTypist copies when it is made; one
    // started earlier keeps its old folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    QCoreApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    return true;
}

LiveTypist::LiveTypist(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(RECOVERY_TYPIST_PATH), arguments);
}

LiveTypist::~LiveTypist()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool LiveTypist::waitForLine(const QByteArray& start)
{
    QDeadlineTimer deadline(SayMilliseconds);
    for (;;) {
        while (m_process.canReadLine())
            m_lines << m_process.readLine().chopped(1);
        // m_read also moves past lines that do not match, so a later call cannot find a line that
        // this one skipped.
        for (; m_read < m_lines.size(); ++m_read) {
            if (m_lines[m_read].startsWith(start)) {
                ++m_read;
                return true;
            }
        }
        // The deadline covers the whole call: lines that do not match cannot prolong the wait.
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            return failed("did not say what was waited for");
    }
}

bool LiveTypist::type(int row, const QString& text)
{
    m_process.write(QByteArray::number(row) + ' ' + text.toUtf8() + '\n');
    return waitForLine("typed");
}

bool LiveTypist::limitFileSize(qint64 bytes)
{
    const pid_t pid = pid_t(m_process.processId());
    rlimit limit{};
    if (::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit) != 0)
        return failed("file size limit unknown");
    // Only the soft limit moves. The hard limit stays as read, so a negative size can raise the
    // soft one again without privileges.
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : rlim_t(bytes);
    return ::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0 || failed("file size not limited");
}

bool LiveTypist::kill()
{
    if (::kill(pid_t(m_process.processId()), SIGKILL) != 0 || !m_process.waitForFinished())
        return failed("could not be killed");
    // QProcess reports death by a signal as CrashExit.
    return m_process.exitStatus() == QProcess::CrashExit || failed("ended by itself");
}

bool RunTypistUntilKilled(const QStringList& arguments, const QByteArray& word)
{
    LiveTypist typist(arguments);
    if (!typist.waitForLine(word))
        return false;
    if (typist.lines() != QList<QByteArray>{word})
        return failed("said something else");
    return typist.kill();
}
